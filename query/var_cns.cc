// The in-memory definition of a query (see var_cns.h).
#include "query/var_cns.h"

#include "base/texts.h"

VarCns::VarCns(int16_t n)
    : numColsAlloc(n > 0 ? n : 0), columnas(n > 0 ? new ColCns[n]() : nullptr) {}

VarCns::~VarCns() { delete[] columnas; }

void VarCns::LiberaFormulas() {
  for (int i = 0; i < numColsAlloc; ++i) VelFarFree(columnas[i].formula);
}
