// Rounding of money and quantity values (see redondeo.h).
#include "stats/redondeo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr double kUnidadMinima = 0.00001;
constexpr double kAjuste = 0.00000001;
}  // namespace

double g_redo(double x, double u) {
  if (std::fabs(u) <= kUnidadMinima) return x;
  return std::floor(x / u + 0.5 + kAjuste) * u;
}

double g_trun(double x, double u) {
  if (std::fabs(u) <= kUnidadMinima) return x;
  return std::floor(x / u) * u;
}

double g_ftod(float f) {
  // The unit is below the one g_redo rounds to, so the rounding is done here:
  // k units of 0.00001, whose value is that of their text with six decimals.
  const double k = std::floor(static_cast<double>(f) / kUnidadMinima + 0.5);
  // Below 1e14 units the text of k * 0.00001 is exactly 10k millionths, and
  // the quotient of the two exact doubles 10k and 1e6 is the double nearest
  // to it, which is what reading the text gives.
  if (std::fabs(k) < 1e14) return (k * 10) / 1e6;
  char texto[64];
  std::snprintf(texto, sizeof texto, "%.6f", k * kUnidadMinima);
  return std::strtod(texto, nullptr);
}
