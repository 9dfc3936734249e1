// Query definition files and catalogues from outside input: the bytes become
// a definition file and a catalogue of a data folder of their own, which are
// loaded, written back and loaded again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/base_lib.h"
#include "fuzz/scratch_file.h"
#include "query/arch_config_cns.h"
#include "query/arch_gral_ini.h"
#include "query/var_cns.h"

namespace {

// The data folder of the run: the process's scratch folder.
std::string& Carpeta() {
  static std::string carpeta = fuzz::ScratchFolder();
  return carpeta;
}

void Escribe(const std::string& nombre, const uint8_t* data, size_t size) {
  if (!fuzz::WriteWhole(Carpeta() + nombre, data, size)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BaseLib::subdir = Carpeta().data();
  std::snprintf(BaseLib::PreSist, sizeof BaseLib::PreSist, "GEX");
  BaseLib::num_usr = 1;
  BaseLib::num_emp = 1;
  Escribe("GEX01001.C01", data, size);
  Escribe("CONSUL01.C01", data, size);

  {
    ArchConfigCns cfg("GEX01001.C01", 0);
    cfg.Inicia("GEX01001.C01", 1);
    if (VarCns* cns = cfg.Lee(nullptr)) {
      ArchConfigCns copia("GEX01002.C01", 0);
      copia.Esc(cns, nullptr);
      ArchConfigCns otra("GEX01002.C01", 0);
      otra.Inicia("GEX01002.C01", 1);
      otra.Lee(nullptr);
    }
    cfg.BorraColumnas();
  }
  ArchGralIni cat("CONSUL01.C01", 0);
  cat.LeeInfGral();
  for (int i = 0; i < 4 && cat.Lee(0, "CONSUL01.C01"); ++i) {
  }
  std::remove((Carpeta() + "GEX01002.C01").c_str());
  return 0;
}
