// Centring a window on its parent.
#pragma once

// A window's rectangle in screen coordinates.
struct RectVentana {
  int left;
  int top;
  int right;
  int bottom;
};

// Where a window of rectangle ventana goes when centred on padre: each
// half-difference of the sizes rounded toward zero, a negative position made
// positive, then shifted by dx and dy; the size is kept.
RectVentana CentraRect(const RectVentana& ventana, const RectVentana& padre, int dx, int dy);
