// The record test and the phonetic codes: the filter runs once for every
// record of a walk, the codes once for every name of a mask index.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "company/fonetico.h"
#include "palm/prueba_filtro.h"
#include "palm/my_var_estad.h"
#include "company/registros_gex.h"

namespace {

// Builds 1000 blank-filled records of 317 bytes that differ in key, class and status, so the
// filter meets a mix of values: record 101 gets A1 and status A, 102 gets B2, and 100 gets A1 but
// status S.
std::vector<std::string> Clientes() {
  std::vector<std::string> recs;
  for (int i = 0; i < 1000; ++i) {
    std::string r(317, ' ');
    char clave[6];
    // Right-justified to five characters, so 42 becomes three blanks and 42, and the keys sort as
    // text in numeric order.
    std::snprintf(clave, sizeof clave, "%5d", i);
    r.replace(reg::kClPvClave, 5, clave);
    r.replace(reg::kClPvClasific, 2, i % 3 ? "A1" : "B2");
    r[reg::kClPvStatus] = i % 5 ? 'A' : 'S';
    // Overwrites the blanks with binary zeros, because this field isn't text.
    std::memset(r.data() + reg::kClPvFchUlt, 0, 3);
    recs.push_back(r);
  }
  return recs;
}

// Conditions and records are prepared before the loop, so only Ejecuta and the step to the next
// record are timed.
void BM_FiltroClientes(benchmark::State& state) {
  MyVarEstad crudo(kTablaClientes);
  std::strcpy(crudo.clavD, "100");
  std::strcpy(crudo.clavH, "900");
  std::strcpy(crudo.clasif, "A?");
  crudo.status = 'A';
  MyVarEstad v(kTablaClientes);
  v.InitVars(&crudo, kTablaClientes);
  PruebaFiltro p(22);
  p.PonContexto(&v, nullptr);
  const std::vector<std::string> recs = Clientes();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(p.Ejecuta(recs[i].data()));
    // Wraps from record 999 to 0, as the iteration count is chosen by the library.
    i = (i + 1) % recs.size();
  }
}
BENCHMARK(BM_FiltroClientes);

// Tests one unchanging record, so each iteration repeats the same work.
void BM_FiltroDocumentos(benchmark::State& state) {
  MyVarEstad crudo(kTablaFacturas);
  crudo.tipo = 'F';
  crudo.emitida = 2;
  crudo.sinMov = 32;
  crudo.fechaD = fech{1, 1, 125};
  MyVarEstad v(kTablaFacturas);
  v.InitVars(&crudo, kTablaFacturas);
  PruebaFiltro p(24);
  p.PonContexto(&v, nullptr);
  std::string r(189, ' ');
  r[reg::kFactTipDoc] = 'F';
  r[reg::kFactStatus] = 'E';
  // Stored as the byte 0xFF.
  r[reg::kFactBloq] = -1;
  const fech f{5, 3, 125};
  std::memcpy(r.data() + reg::kFactFechaDoc, &f, 3);
  for (auto _ : state) benchmark::DoNotOptimize(p.Ejecuta(r.data()));
}
BENCHMARK(BM_FiltroDocumentos);

void BM_CodigosTexto(benchmark::State& state) {
  char codigos[kMaxCodigos][kLonCodigo + 1];
  for (auto _ : state) {
    benchmark::DoNotOptimize(CodigosTexto("FERRETERIA LA CASA DE LAS TORRES SA DE CV", codigos));
  }
}
BENCHMARK(BM_CodigosTexto);

}  // namespace

BENCHMARK_MAIN();
