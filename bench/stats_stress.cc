// The accumulation tree under load: a level of many distinct keys and a tree
// of many accumulations, each at two sizes, one ten times the other, so that
// a step that grows faster than the work shows in the ratio of the times.
//
//   bench_stats_stress KEYS ACCUMULATIONS
//
// level: one dimension of KEYS / 10, then KEYS distinct keys (7 characters)
//   added in no order (as a walk by document number meets its customers),
//   two accumulators; then every key read back in key order.
// tree: ACCUMULATIONS / 10, then ACCUMULATIONS additions over three
//   dimensions (customer of 5 characters, product of 5, month), keys drawn
//   at random from 200,000 customers x 50 products x 24 months.
// Prints one line per size:
//   level KEYS SECONDS NS_A_KEY BYTES_A_KEY READ_SECONDS
//   tree ACCUMULATIONS SECONDS NS_AN_ACCUMULATION LEAVES BYTES_A_LEAF
// Bytes are the heap in use (the tree, its key stores and indexes) after
// the additions less before, over the keys (leaves). Exit 1 when a result
// is wrong (a key missing, a total off).
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include "base/fech.h"
#include "stats/acum_est.h"
#include "stats/comparacion_claves.h"

namespace {

using Reloj = std::chrono::steady_clock;

double Segundos(Reloj::time_point a, Reloj::time_point b) { return std::chrono::duration<double>(b - a).count(); }

std::size_t Heap() { return mallinfo2().uordblks; }

bool Nivel(std::uint32_t n) {
  std::vector<std::uint32_t> orden(n);
  std::iota(orden.begin(), orden.end(), 0u);
  std::shuffle(orden.begin(), orden.end(), std::mt19937(7));
  std::vector<char> claves(static_cast<std::size_t>(n) * 8);
  for (std::uint32_t i = 0; i < n; ++i) std::snprintf(&claves[i * 8ull], 8, "%7u", orden[i]);

  DefAcumEst def;
  def.numNiveles = 1;
  def.numAcum = 2;
  def.lonClave = {7};
  def.tipoClave = {kClaveTexto};
  const std::size_t antes = Heap();
  const Reloj::time_point t0 = Reloj::now();
  bool bien = true;
  {
    Acum_Est arbol;
    bien = arbol.Inicia(&def);
    for (std::uint32_t i = 0; i < n && bien; ++i) {
      const double v[] = {static_cast<double>(orden[i]), 1};
      const char* k[] = {&claves[i * 8ull]};
      bien = arbol.Suma_Nodo(v, k);
    }
    const Reloj::time_point t1 = Reloj::now();
    const std::size_t bytes = Heap() - antes;
    // Read back in key order: every key once, its own value.
    std::uint32_t leidas = 0;
    for (std::uint32_t i = 1; bien; ++i) {
      const char* k = arbol.Clave_Dimension(0, 0, i, nullptr);
      if (k == nullptr) break;
      char esperada[8];
      std::snprintf(esperada, sizeof esperada, "%7u", i - 1);
      double v[2];
      const char* camino[] = {k};
      arbol.Obten_Nodo(1, v, camino);
      bien = std::memcmp(k, esperada, 7) == 0 && v[0] == i - 1 && v[1] == 1;
      ++leidas;
    }
    const Reloj::time_point t2 = Reloj::now();
    bien = bien && leidas == n;
    std::printf("level %u %.4f %.1f %.1f %.4f\n", n, Segundos(t0, t1), Segundos(t0, t1) * 1e9 / n,
                static_cast<double>(bytes) / n, Segundos(t1, t2));
  }
  if (!bien) std::fprintf(stderr, "bench_stats_stress: the level of %u keys is wrong\n", n);
  return bien;
}

struct Registro {
  char cliente[5];
  char producto[5];
  char mes[3];
};

bool Arbol(std::uint32_t n) {
  std::mt19937 az(11);
  std::vector<Registro> regs(n);
  for (Registro& r : regs) {
    char b[12];
    std::snprintf(b, sizeof b, "%05u", static_cast<unsigned>(az() % 200000));
    std::memcpy(r.cliente, b, 5);
    std::snprintf(b, sizeof b, "%05u", static_cast<unsigned>(az() % 50));
    std::memcpy(r.producto, b, 5);
    const int m = static_cast<int>(az() % 24);
    fech f = {1, static_cast<std::int8_t>(m % 12 + 1), static_cast<std::uint8_t>(124 + m / 12)};
    std::memcpy(r.mes, &f, 3);
  }
  DefAcumEst def;
  def.numNiveles = 3;
  def.numAcum = 2;
  def.lonClave = {5, 5, 3};
  def.tipoClave = {kClaveTexto, kClaveTexto, kClaveFecha};
  const std::size_t antes = Heap();
  const Reloj::time_point t0 = Reloj::now();
  bool bien = true;
  {
    Acum_Est arbol;
    bien = arbol.Inicia(&def);
    for (std::uint32_t i = 0; i < n && bien; ++i) {
      const double v[] = {1, static_cast<double>(i % 1000)};
      const char* k[] = {regs[i].cliente, regs[i].producto, regs[i].mes};
      bien = arbol.Suma_Nodo(v, k);
    }
    const Reloj::time_point t1 = Reloj::now();
    const std::size_t bytes = Heap() - antes;
    double total[2];
    arbol.Obten_Nodo(0, total, nullptr);
    bien = bien && total[0] == n;
    // Leaves: the distinct paths.
    std::sort(regs.begin(), regs.end(), [](const Registro& a, const Registro& b) { return std::memcmp(&a, &b, sizeof a) < 0; });
    const auto hojas = static_cast<std::size_t>(
        std::unique(regs.begin(), regs.end(), [](const Registro& a, const Registro& b) { return std::memcmp(&a, &b, sizeof a) == 0; }) -
        regs.begin());
    std::printf("tree %u %.4f %.1f %zu %.1f\n", n, Segundos(t0, t1), Segundos(t0, t1) * 1e9 / n, hojas,
                static_cast<double>(bytes) / static_cast<double>(hojas));
  }
  if (!bien) std::fprintf(stderr, "bench_stats_stress: the tree of %u accumulations is wrong\n", n);
  return bien;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s KEYS ACCUMULATIONS\n", argv[0]);
    return 2;
  }
  const auto claves = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
  const auto acumulaciones = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
  bool bien = Nivel(claves / 10) && Nivel(claves);
  bien = bien && Arbol(acumulaciones / 10) && Arbol(acumulaciones);
  return bien ? 0 : 1;
}
