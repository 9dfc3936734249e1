// Time of a whole export run of gexpalm over a sample company: every query
// of its PalmGex.cfg, without row limits, through the export run in this
// process (files, filters, walks, linked records, formatting, databases and
// their HotSync queue). Prints the time, the rows written and the rows per
// second.
//
// Runs the gexgen program that lies beside this one (build/bin) into a fresh
// folder first.
//
// usage: bench_queryrun_bench [--scale N] [--dir FOLDER] [--keep]   (N defaults to 100)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/vel_app.h"
#include "bench/sample_company.h"
#include "palm/export_run.h"
#include "palm/pdb_layout.h"
#include "platform/window.h"
#include "resources/program_resources.h"

namespace fs = std::filesystem;

namespace {

long Tray(plat::Hwnd, unsigned, std::uintptr_t, std::intptr_t) { return 1; }

// PalmGex.cfg without row limits: MaxReg -1 and no ",limit" of an entry.
void SinLimites(const fs::path& cfg) {
  std::ifstream in(cfg, std::ios::binary);
  std::string texto((std::istreambuf_iterator<char>(in)), {}), out;
  std::size_t i = 0;
  while (i < texto.size()) {
    std::size_t fin = texto.find('\n', i);
    std::string linea = texto.substr(i, fin == std::string::npos ? std::string::npos : fin - i + 1);
    i = fin == std::string::npos ? texto.size() : fin + 1;
    if (linea.rfind("MaxReg=", 0) == 0) linea = "MaxReg=-1\r\n";
    std::size_t coma = linea.find(',');
    if (linea.rfind("Consulta", 0) == 0 && coma != std::string::npos) linea = linea.substr(0, coma) + "\r\n";
    out += linea;
  }
  std::ofstream(cfg, std::ios::binary) << out;
}

// Data records of a .pdb: its record count (bytes 76-77) less the four
// description records.
long Filas(const fs::path& pdb) {
  std::ifstream in(pdb, std::ios::binary);
  unsigned char h[pdb::kHeaderSize] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  return (h[pdb::kHeaderSize - 2] << 8 | h[pdb::kHeaderSize - 1]) - static_cast<long>(pdb::kDescriptionRecords);
}

}  // namespace

int main(int argc, char** argv) {
  SampleCompany c;
  if (!c.Opciones(argc, argv, 100)) return 2;
  if (!c.Genera("queryrun_bench")) return 1;
  const fs::path out = c.out;
  const long escala = c.escala;
  SinLimites(out / "PalmGex.cfg");

  gexres::InstallProgramResources();
  const fs::path antes = fs::current_path();
  fs::current_path(out);
  ::setenv("GEX_REGISTRY", (out / "registry.reg").c_str(), 1);
  // The HTML headings of the exporter go nowhere, as in the tray program.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  double s = 0;
  {
    VelApp app("bench", nullptr, nullptr, "", 1);
    plat::Hwnd tray = plat::CreateWindow(&Tray);
    ParamPalm param("PalmGex.cfg");
    const auto t0 = std::chrono::steady_clock::now();
    ExportaConsultas(param, tray);
    s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    plat::DestroyWindow(tray);
  }
  fs::current_path(antes);
  long filas = 0, bases = 0;
  for (const auto& e : fs::directory_iterator(out))
    if (e.path().extension() == ".pdb") {
      filas += Filas(e.path());
      ++bases;
    }
  std::fprintf(stderr, "scale %ld: %ld databases, %ld rows in %.3f s, %.0f rows/s\n", escala, bases, filas, s,
               s > 0 ? filas / s : 0.0);
  c.Limpia();
  return bases > 0 ? 0 : 1;
}
