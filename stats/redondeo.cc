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
  // The unit is below the one g_redo rounds to, so the rounding is done here.
  const double x = std::floor(static_cast<double>(f) / kUnidadMinima + 0.5) * kUnidadMinima;
  char texto[64];
  std::snprintf(texto, sizeof texto, "%.6f", x);
  return std::strtod(texto, nullptr);
}
