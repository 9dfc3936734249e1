// Azar: the generator's own pseudo-random numbers (splitmix64), so that one
// seed gives the same company on every machine and every library version.
#pragma once
#include <cstdint>

namespace gexgen {

class Azar {
 public:
  explicit Azar(std::uint64_t semilla) : estado_(semilla) {}

  std::uint64_t Siguiente() {
    std::uint64_t z = (estado_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 ... n - 1 (n > 0).
  long Hasta(long n) { return static_cast<long>(Siguiente() % static_cast<std::uint64_t>(n)); }
  // lo ... hi.
  long Entre(long lo, long hi) { return lo + Hasta(hi - lo + 1); }
  // True with a chance of pct in 100.
  bool Pct(int pct) { return Hasta(100) < pct; }
  // An amount with two decimals in lo ... hi.
  double Importe(double lo, double hi) {
    return static_cast<double>(Entre(static_cast<long>(lo * 100), static_cast<long>(hi * 100))) / 100.0;
  }

 private:
  std::uint64_t estado_;
};

}  // namespace gexgen
