// The sign of the quantity of an inventory movement: the kinds above 50 take
// stock out, and their quantity is shown negative.
#pragma once

// When the movement kind (Tipo_mov, read as a signed byte) is greater than
// 50, the quantity (Cant, a double) of the movement record changes sign in
// place: kind 51 turns 3 into -3, kind 50 keeps it.
void CambSignoCantMinv(char* movimiento);
