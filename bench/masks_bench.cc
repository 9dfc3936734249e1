// Formatting of column values, the work done for every value of every row of
// an export: PicMasc of numbers and texts, a numeric format laid and taken
// back, and a date.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string_view>

#include "base/fech.h"
#include "base/picture_mask.h"
#include "query/masks.h"
#include "query/vel_fto.h"

namespace {

void BM_PicMascDouble(benchmark::State& state) {
  double v = 1234567.891;
  char out[64];
  for (auto _ : state) {
    // The second argument must agree with what the pointer refers to: here 3 goes with a double, 2
    // with an int32_t and 5 with text.
    PicMasc("###,###,###.##", 3, &v, out);
    benchmark::DoNotOptimize(out);
    v += 0.01;
  }
}
BENCHMARK(BM_PicMascDouble);

void BM_PicMascInteger(benchmark::State& state) {
  int32_t v = 42;
  char out[64];
  for (auto _ : state) {
    PicMasc("[$]###,###", 2, &v, out);
    benchmark::DoNotOptimize(out);
    ++v;
  }
}
BENCHMARK(BM_PicMascInteger);

// Same mask, type and starting value as BM_PicMascInteger, so the two times compare u_picmasc with
// PicMasc directly.
void BM_BasePictureInteger(benchmark::State& state) {
  int32_t v = 42;
  char out[64];
  for (auto _ : state) {
    u_picmasc("[$]###,###", 2, &v, out);
    benchmark::DoNotOptimize(out);
    ++v;
  }
}
BENCHMARK(BM_BasePictureInteger);

// A column's amount: the mask read in place from its fixed field.
void BM_BasePictureAmountField(benchmark::State& state) {
  char campo[250] = {};
  // Only the 14 mask characters are copied, without a terminator; the zeroed array supplies it.
  // strnlen then finds 14, and would stop at 250 if the mask filled the field.
  std::memcpy(campo, "###,###,##0.00", 14);
  const std::string_view masc(campo, strnlen(campo, sizeof campo));
  double v = -1234.56;
  char out[256];
  for (auto _ : state) {
    u_picmasc(masc, 3, &v, out);
    benchmark::DoNotOptimize(out);
    // The sum turns positive after 3337 steps (1234.56 / 0.37 is about 3336.7), so a longer run
    // times both signs.
    v += 0.37;
  }
}
BENCHMARK(BM_BasePictureAmountField);

void BM_VelFtoNumMake(benchmark::State& state) {
  for (auto _ : state) {
    // Built inside the loop because laying out the format is what is timed; reading GetMax gives
    // the optimizer a result it must keep.
    VelFtoNum fto("[$]###,###");
    benchmark::DoNotOptimize(fto.GetMax());
  }
}
BENCHMARK(BM_VelFtoNumMake);

void BM_PicMascText(benchmark::State& state) {
  char texto[] = "Comercial del Norte, S.A. de C.V.";
  char out[64];
  for (auto _ : state) {
    PicMasc("##############################", 5, texto, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_PicMascText);

void BM_VelFtoNumRoundTrip(benchmark::State& state) {
  // Built once outside the loop, so its construction is not timed. Each pass masks the number into
  // out, then UFtoMasc reads that same buffer, so the two calls must keep their order.
  VelFtoNum fto("[$(]###,###,###.##");
  char out[64];
  char plano[64];
  for (auto _ : state) {
    fto.FtoMasc("-1234567.891", out);
    fto.UFtoMasc(out, plano);
    benchmark::DoNotOptimize(plano);
  }
}
BENCHMARK(BM_VelFtoNumRoundTrip);

void BM_EvalFech(benchmark::State& state) {
  const fech f{5, 3, 101};
  char out[16];
  for (auto _ : state) {
    // The date is 5 March 2001 (101 + 1900). BM_EvalFechDigits differs only in having mm for mes,
    // so the gap between them is the cost of the month's form.
    eval_fech(out, &f, "dd/mes/aa");
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_EvalFech);

void BM_EvalFechDigits(benchmark::State& state) {
  const fech f{5, 3, 101};
  char out[16];
  for (auto _ : state) {
    eval_fech(out, &f, "dd/mm/aa");
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_EvalFechDigits);

}  // namespace

BENCHMARK_MAIN();
