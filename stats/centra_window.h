// Centring a window on its parent.
#pragma once
#include "platform/window.h"

// Where a window of rectangle ventana goes when centred on padre: each
// half-difference of the sizes rounded toward zero, a negative position made
// positive, then shifted by dx and dy; the size is kept.
plat::Rect CentraRect(const plat::Rect& ventana, const plat::Rect& padre, int dx, int dy);

// Moves ventana to the centre of padre (CentraRect of their rectangles),
// keeping its size and repainting it. Nothing happens when either is null.
void CentraWindow(plat::Hwnd ventana, plat::Hwnd padre, int dx, int dy);
