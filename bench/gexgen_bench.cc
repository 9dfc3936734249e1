// Time to write a sample company with gexgen, and its rate in records.
//
// Runs the gexgen program that lies beside this one (build/bin) into a fresh
// folder, then counts the records of every data file (the last record
// number of its control record; each record also put one to three keys
// into indexes) and prints the time, the records, the records per second
// and the bytes written.
//
// usage: bench_gexgen_bench [--scale N] [--dir FOLDER] [--keep]   (N defaults to 1000)

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/base_lib.h"
#include "base/vel_app.h"
#include "base/vel_dat.h"
#include "bench/sample_company.h"
#include "resources/program_resources.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  SampleCompany c;
  if (!c.Opciones(argc, argv, 1000)) return 2;
  if (!c.Genera("gexgen_bench")) return 1;
  const std::string out = c.out.string();
  const long escala = c.escala;
  const double s = c.segundos;

  gexres::InstallProgramResources();
  VelApp app("bench", nullptr, nullptr, "", 0);
  static char subdir[kLongSubdir];
  std::snprintf(subdir, sizeof subdir, "%s/datos/", out.c_str());
  BaseLib::subdir = subdir;
  BaseLib::num_emp = 1;
  if (!BaseLib::LoadFileDescription(32235)) return 1;
  unsigned long long registros = 0, bytes = 0;
  for (short n = 0; n < BaseLib::TotArchs; ++n) {
    const ARCHIVOS_SYS* e = BaseLib::Entrada(n);
    if (!e || e->EsIndice() || e->tipo != kTipoNativo || e->longitud <= 0) continue;
    char ruta[kLongRuta];
    BaseLib::DameNombreCompleto(ruta, BaseLib::subdir, static_cast<unsigned short>(n));
    unsigned char ctl[4] = {};
    std::ifstream(ruta, std::ios::binary).read(reinterpret_cast<char*>(ctl), 4);
    registros += GetU32le(ctl);
  }
  for (const auto& f : fs::recursive_directory_iterator(out))
    if (f.is_regular_file()) bytes += f.file_size();
  BaseLib::UnLoadFileDescription();
  std::printf("gexgen --scale %ld: %.2f s, %llu data records (%.0f records/s), %.0f MB on disk\n", escala, s,
              registros, static_cast<double>(registros) / s, static_cast<double>(bytes) / 1e6);
  c.Limpia();
  return 0;
}
