// Reading one level of a statistic's results: a result object over a level
// of N keys (the customers of a run), read node by node in tree order, and
// sorted by key and by an accumulator (largest first) before it is read.
// Equal totals are frequent (a tenth of the values repeat), so the sort's
// ties are part of the work.
//
// Arguments: the number of keys on the level (100,000 and 1,000,000).
//   TreeOrder     CambRuta, then SacaInfo(1 ... N)
//   ByKey         CambRuta, Ordena(1), SacaInfo(1 ... N)
//   ByTotalDesc   CambRuta, Ordena(-2), SacaInfo(1 ... N)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>

#include "stats/acum_est.h"
#include "stats/comparacion_claves.h"
#include "stats/obten_nodo_format.h"

namespace {

struct Nivel {
  DefAcumEst def;
  Acum_Est arbol;
};

// The tree of n keys of 7 characters, in key order, two values each.
Acum_Est& Arbol(int n) {
  static std::map<int, std::unique_ptr<Nivel>> hechos;
  auto it = hechos.find(n);
  if (it != hechos.end()) return it->second->arbol;
  auto nivel = std::make_unique<Nivel>();
  nivel->def.numNiveles = 1;
  nivel->def.numAcum = 2;
  nivel->def.lonClave = {7};
  nivel->def.tipoClave = {kClaveTexto};
  nivel->arbol.Inicia(&nivel->def);
  std::mt19937 az(11);
  for (int i = 0; i < n; ++i) {
    char clave[16];
    std::snprintf(clave, sizeof clave, "%7d", i % 10000000);
    const double v[] = {az() % 10 == 0 ? 100.0 : static_cast<double>(az() % 100000), 1};
    const char* k[] = {clave};
    nivel->arbol.Suma_Nodo(v, k);
  }
  return hechos.emplace(n, std::move(nivel)).first->second->arbol;
}

void Lee(benchmark::State& state, std::int8_t orden) {
  Acum_Est& arbol = Arbol(static_cast<int>(state.range(0)));
  double suma = 0;
  for (auto _ : state) {
    ObtenNodoFormat o(&arbol, nullptr, nullptr, nullptr);
    o.CambRuta(1);
    if (orden != 0) o.Ordena(orden);
    for (std::uint32_t n = 1; o.SacaInfo(n); ++n) suma += o.Valor(0);
  }
  benchmark::DoNotOptimize(suma);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TreeOrder(benchmark::State& state) { Lee(state, 0); }
BENCHMARK(BM_TreeOrder)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ByKey(benchmark::State& state) { Lee(state, 1); }
BENCHMARK(BM_ByKey)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ByTotalDesc(benchmark::State& state) { Lee(state, -2); }
BENCHMARK(BM_ByTotalDesc)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
