// Writing a Palm database: rows streamed through the line file into the .pdb.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "palm/pdb_writer.h"

namespace {

void BM_WriteDatabase(benchmark::State& state) {
  // The process id keeps simultaneous runs in separate folders, so the remove_all at the end
  // cannot delete another run's files.
  const auto dir = std::filesystem::temp_directory_path() / ("pdb_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The writer is given a bare name and no folder, hence the change of working directory; it is
  // restored before the folder is removed.
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const int rows = static_cast<int>(state.range(0));
  // The literal is split after \xED because a hex escape takes in every hex digit that follows,
  // and the a would become part of it.
  const char* values[10] = {"C00123", "Ferreter\xED" "a L\xF3pez y Asociados", "1,234,567.89", "12/05/24",
                            "Calle Reforma 123", "Monterrey", "N.L.", "81-1234-5678", "A", "0.00"};
  for (auto _ : state) {
    PdbWriter w;
    std::snprintf(w.name, sizeof w.name, "Banco");
    w.fieldCount = 10;
    for (int f = 0; f < 10; ++f) std::snprintf(w.labels[f], sizeof w.labels[f], "Campo %d", f);
    w.OpenTemp();
    for (int r = 0; r < rows && !w.RowLimitReached(); ++r) {
      for (const char* v : values) w.AppendValue(v);
      w.EndLine();
      w.AddLine(nullptr);
    }
    w.CreateDatabase();
    w.CopyDataRecords();
    w.CloseDatabase();
    w.CloseTemp();
    w.RemoveTemp();
    if (!w.ok()) state.SkipWithError("the database was not written");
  }
  state.SetItemsProcessed(state.iterations() * rows);
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}
// The larger size nears the format's limit: 65529 rows plus four description records make 65533,
// and the record count has 16 bits (at most 65535).
BENCHMARK(BM_WriteDatabase)->Arg(1000)->Arg(65529)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
