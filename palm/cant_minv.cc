// The sign of a movement's quantity (see cant_minv.h).
#include "palm/cant_minv.h"

#include <cstring>

#include "company/registros_gex.h"

void CambSignoCantMinv(char* movimiento) {
  if (static_cast<signed char>(movimiento[reg::kMinvTipoMov]) <= 50) return;
  double cant;
  std::memcpy(&cant, movimiento + reg::kMinvCant, sizeof cant);
  cant = -cant;
  std::memcpy(movimiento + reg::kMinvCant, &cant, sizeof cant);
}
