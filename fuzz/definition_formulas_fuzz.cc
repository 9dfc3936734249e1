// Fuzz target: a query definition file of any content loaded and, when it
// loads, its column formulas compiled over the data dictionary tables of its
// query type, as a query run does before its first row. Nothing may crash,
// hang or read out of bounds; the error text is a terminated text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/base_lib.h"
#include "base/vel_app.h"
#include "fuzz/scratch_file.h"
#include "query/arch_config_cns.h"
#include "query/obten_reg.h"
#include "query/var_cns.h"
#include "resources/program_resources.h"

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
  static VelApp* app = [] {
    gexres::InstallProgramResources();
    return new VelApp("GEXWEB 2.0", nullptr, nullptr, "", 0);
  }();
  (void)app;
  BaseLib::subdir = Carpeta().data();
  std::snprintf(BaseLib::PreSist, sizeof BaseLib::PreSist, "GEX");
  BaseLib::num_usr = 1;
  BaseLib::num_emp = 1;
  Escribe("GEX01001.C01", data, size);

  ArchConfigCns cfg("GEX01001.C01", 0);
  cfg.Inicia("GEX01001.C01", 1);
  if (VarCns* cns = cfg.Lee(nullptr)) {
    ObtenReg o(cns, 1, 0, 0, nullptr, nullptr, 1);
    if (std::strlen(o.DaError()) > 1024) __builtin_trap();
  }
  cfg.BorraColumnas();
  return 0;
}
