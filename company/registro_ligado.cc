// The record of a linked table (see registro_ligado.h).
#include "company/registro_ligado.h"

#include "base/vel_fil.h"

bool LeeRegistroLigado(VelFil* idx, VelFil* dat, const char* llave, char* buf, int tope) {
  if (idx == nullptr || dat == nullptr || dat->LongReg() > tope) return false;
  unsigned reg = 0;
  return idx->Busca(llave, reg) != 0 && reg != 0 && dat->Lee(reg, buf) == 0;
}
