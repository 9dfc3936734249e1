// The sign of a movement's quantity (see cant_minv.h).
#include "palm/cant_minv.h"

#include "company/registros_gex.h"

void CambSignoCantMinv(char* movimiento) {
  if (static_cast<signed char>(movimiento[reg::kMinvTipoMov]) <= 50) return;
  reg::PonDoble(movimiento, reg::kMinvCant, -reg::Doble(movimiento, reg::kMinvCant));
}
