// Per-row costs of the base library's value formatting: picture masks, number
// texts, typed dates and day numbers, as an export pays them for every column.
#include <benchmark/benchmark.h>

#include "base/fech.h"
#include "base/numbers.h"
#include "base/picture_mask.h"

namespace {

void BM_PictureMask(benchmark::State& state) {
  double v = -1234567.891;
  char destino[32];
  for (auto _ : state) {
    benchmark::DoNotOptimize(u_picmasc("###,###,###.##", kNumDouble, &v, destino));
    v += 0.37;
  }
}
BENCHMARK(BM_PictureMask);

void BM_NumberText(benchmark::State& state) {
  double v = 1234.5;
  char b[kNumTexto + 1];
  for (auto _ : state) {
    benchmark::DoNotOptimize(u_numtoa(kNumDouble, &v, b));
    v += 0.01;
  }
}
BENCHMARK(BM_NumberText);

void BM_TypedDate(benchmark::State& state) {
  fech f;
  for (auto _ : state) benchmark::DoNotOptimize(u_valfe("290200", &f));
}
BENCHMARK(BM_TypedDate);

void BM_DayDifference(benchmark::State& state) {
  fech a = {1, 1, 125}, b = {31, 12, 118};
  for (auto _ : state) {
    benchmark::DoNotOptimize(u_comfe(a, b));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DayDifference);

void BM_DayToDate(benchmark::State& state) {
  fech f;
  int32_t n = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(u_dia_fecha(n, &f));
    n = n % 80000 + 1;
  }
}
BENCHMARK(BM_DayToDate);

}  // namespace

BENCHMARK_MAIN();
