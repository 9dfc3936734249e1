// Rounding of money and quantity values.
#pragma once

// Rounded to the unit u: floor(x / u + 0.5 + 0.00000001) x u when |u| is
// above 0.00001, else x unchanged.
double g_redo(double x, double u);
// Cut to the unit u: floor(x / u) x u when |u| is above 0.00001, else x.
double g_trun(double x, double u);
// A float of a record as a double: rounded to 0.00001, then to 6 decimals.
double g_ftod(float f);
