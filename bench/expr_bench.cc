// Nanoseconds per evaluation of typical column formulas, compiled once as a
// query run compiles them and evaluated against the current records. The
// counter allocs_per_eval counts the heap allocations made while evaluating
// (operator new is replaced below); it must stay 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "query/evalua.h"
#include "query/interprete.h"
#include "testing/tablas_prueba.h"

namespace {
std::atomic<long> g_asignaciones{0};
}  // namespace

// The replacements pair malloc with free; the compiler, seeing them inlined
// into the standard ones, would warn of a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  g_asignaciones.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  g_asignaciones.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n == 0 ? 1 : n);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

void Evalua(benchmark::State& state, const char* formula) {
  static const InfTablaVars inf{6, {0, 1, 2, 3, 4, 5}};
  prueba::Registros regs;
  InterpEval interp(1);
  if (!interp.Inicializa(&inf)) {
    state.SkipWithError("Inicializa");
    return;
  }
  const std::string linea = std::string("eva ") + formula;
  const LineaCns l{linea.c_str(), nullptr};
  std::int16_t errores = 0;
  if (!interp.carga_mem(&l, prueba::kNumTablas, prueba::kTablas, errores, nullptr)) {
    state.SkipWithError(interp.da_error(0));
    return;
  }
  Codigo* codigo = interp.DaPrograma(0);
  char texto[kLonResultado];
  Resultado res{texto, 0, 0};
  const long antes = g_asignaciones.load();
  for (auto _ : state) {
    ejecuta(res, codigo, prueba::kTablas, regs.records, prueba::kNumTablas);
    benchmark::DoNotOptimize(res.numero);
    benchmark::DoNotOptimize(texto[0]);
  }
  state.counters["allocs_per_eval"] = benchmark::Counter(
      static_cast<double>(g_asignaciones.load() - antes) / static_cast<double>(state.iterations()));
}

BENCHMARK_CAPTURE(Evalua, campo_texto, "<Clie-Nombre>");
BENCHMARK_CAPTURE(Evalua, campo_numero, "<Clie-Saldo>");
BENCHMARK_CAPTURE(Evalua, aritmetica_dos_campos, "<Clie-Saldo>*<Clie-Descuento>");
BENCHMARK_CAPTURE(Evalua, comparacion, "<Clie-Saldo>>1000");
BENCHMARK_CAPTURE(Evalua, concatenacion, "<Clie-Nombre>+\" \"+<Vend-Nombre>");

}  // namespace

BENCHMARK_MAIN();
