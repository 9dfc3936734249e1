// The accumulation tree of a statistics run: a million accumulations over
// three dimensions (customer, product, month; two accumulators), as a run adds
// them, and what the tree holds afterwards.
//
// Arguments: customers, products, months; keys drawn at random, so 20,000 x
// 50 x 24 makes a new leaf for nearly every record and 2,000 x 10 x 6 adds
// about eight records to every leaf.
//   IndexOrder    records sorted by customer (a walk by the customer index),
//                 products and months in any order
//   SharedPaths   records sorted by all three keys: consecutive records add
//                 to the same leaf
//   RandomOrder   records in no order (sibling lists searched from their
//                 heads)
//
// Counters: leaves made, bytes the tree holds per leaf.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/fech.h"
#include "stats/acum_est.h"

namespace {

constexpr int kRegistros = 1000000;

struct Registro {
  char cliente[5];
  char producto[5];
  char mes[3];
  double valores[2];
};

std::vector<Registro> Registros(int clientes, int productos, int meses, std::uint32_t semilla) {
  std::mt19937 azar(semilla);
  std::vector<Registro> v(kRegistros);
  for (Registro& r : v) {
    char b[12];
    std::snprintf(b, sizeof b, "%05u", static_cast<unsigned>(azar() % static_cast<unsigned>(clientes)));
    std::memcpy(r.cliente, b, 5);
    std::snprintf(b, sizeof b, "%05u", static_cast<unsigned>(azar() % static_cast<unsigned>(productos)));
    std::memcpy(r.producto, b, 5);
    int m = static_cast<int>(azar() % static_cast<unsigned>(meses));
    fech f = {1, static_cast<int8_t>(m % 12 + 1), static_cast<uint8_t>(120 + m / 12)};
    f.dia = static_cast<int8_t>(_DaUltimoDiaDelMes(&f));
    std::memcpy(r.mes, &f, 3);
    r.valores[0] = static_cast<double>(azar() % 1000) / 100;
    r.valores[1] = 1;
  }
  return v;
}

DefAcumEst Definicion() {
  DefAcumEst d;
  d.numNiveles = 3;
  d.numAcum = 2;
  d.lonClave = {5, 5, 3};
  d.tipoClave = {5, 5, 6};
  return d;
}

// Distinct (customer, product, month): the leaves the tree will hold.
std::int64_t Hojas(const std::vector<Registro>& registros) {
  std::set<std::string> claves;
  for (const Registro& r : registros) claves.emplace(r.cliente, offsetof(Registro, valores));
  return static_cast<std::int64_t>(claves.size());
}

void Acumula(benchmark::State& state, const std::vector<Registro>& registros) {
  const DefAcumEst def = Definicion();
  const std::int64_t hojas = Hojas(registros);
  Acum_Est arbol;
  std::size_t bytes = 0;
  for (auto _ : state) {
    arbol.Inicia(&def);
    for (const Registro& r : registros) {
      const char* claves[] = {r.cliente, r.producto, r.mes};
      if (!arbol.Suma_Nodo(r.valores, claves)) state.SkipWithError("Suma_Nodo failed");
    }
    benchmark::ClobberMemory();
    bytes = arbol.Bytes();
    arbol.Libera();
  }
  state.counters["leaves"] = static_cast<double>(hojas);
  state.counters["bytes_per_leaf"] = static_cast<double>(bytes) / static_cast<double>(hojas);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(registros.size()));
}

bool PorCliente(const Registro& a, const Registro& b) { return std::memcmp(a.cliente, b.cliente, 5) < 0; }

bool PorClaves(const Registro& a, const Registro& b) { return std::memcmp(&a, &b, offsetof(Registro, valores)) < 0; }

enum Orden { kPorCliente, kPorClaves, kSinOrden };

// The records of the arguments (customers, products, months), made once.
const std::vector<Registro>& Datos(const benchmark::State& state, Orden orden) {
  static std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t, int>, std::vector<Registro>> hechos;
  auto clave = std::tuple{state.range(0), state.range(1), state.range(2), static_cast<int>(orden)};
  auto it = hechos.find(clave);
  if (it != hechos.end()) return it->second;
  auto v = Registros(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                     static_cast<int>(state.range(2)), 1);
  if (orden == kPorCliente) std::stable_sort(v.begin(), v.end(), PorCliente);
  if (orden == kPorClaves) std::stable_sort(v.begin(), v.end(), PorClaves);
  return hechos.emplace(clave, std::move(v)).first->second;
}

void BM_IndexOrder(benchmark::State& state) { Acumula(state, Datos(state, kPorCliente)); }
BENCHMARK(BM_IndexOrder)->Args({20000, 50, 24})->Args({2000, 10, 6})->Unit(benchmark::kMillisecond);

void BM_SharedPaths(benchmark::State& state) { Acumula(state, Datos(state, kPorClaves)); }
BENCHMARK(BM_SharedPaths)->Args({2000, 10, 6})->Unit(benchmark::kMillisecond);

void BM_RandomOrder(benchmark::State& state) { Acumula(state, Datos(state, kSinOrden)); }
BENCHMARK(BM_RandomOrder)->Args({100, 100, 100})->Args({2000, 10, 6})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
