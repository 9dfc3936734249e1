// Centring a window on its parent (see centra_window.h).
#include "stats/centra_window.h"

#include <cstdlib>

RectVentana CentraRect(const RectVentana& v, const RectVentana& p, int dx, int dy) {
  const int ancho = v.right - v.left;
  const int alto = v.bottom - v.top;
  const int x = std::abs(p.left + ((p.right - p.left) - ancho) / 2) + dx;
  const int y = std::abs(p.top + ((p.bottom - p.top) - alto) / 2) + dy;
  return {x, y, x + ancho, y + alto};
}
