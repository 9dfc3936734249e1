// Centring a window on its parent (see centra_window.h).
#include "stats/centra_window.h"

#include <cstdlib>

plat::Rect CentraRect(const plat::Rect& v, const plat::Rect& p, int dx, int dy) {
  const int ancho = v.right - v.left;
  const int alto = v.bottom - v.top;
  // The sign is dropped before dx is added, so a shift can still give a negative position: -100
  // becomes 100, and a dx of -150 then gives -50.
  const int x = std::abs(p.left + ((p.right - p.left) - ancho) / 2) + dx;
  const int y = std::abs(p.top + ((p.bottom - p.top) - alto) / 2) + dy;
  return {x, y, x + ancho, y + alto};
}

void CentraWindow(plat::Hwnd ventana, plat::Hwnd padre, int dx, int dy) {
  if (ventana == nullptr || padre == nullptr) return;
  plat::Rect v, p;
  // A rectangle that cannot be read leaves ventana where it is.
  if (!plat::GetWindowRect(ventana, &v) || !plat::GetWindowRect(padre, &p)) return;
  const plat::Rect r = CentraRect(v, p, dx, dy);
  plat::MoveWindow(ventana, r.left, r.top, r.right - r.left, r.bottom - r.top, true);
}
