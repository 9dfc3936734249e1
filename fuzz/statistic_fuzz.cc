// Statistic definition files from outside input: the bytes become a
// definition file of a data folder of its own, which is read (with its
// filter), written back and read again; the output query of its first
// level is built for a run over it (nothing is walked).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/base_lib.h"
#include "base/vel_app.h"
#include "fuzz/scratch_file.h"
#include "resources/program_resources.h"
#include "stats/arch_config_est.h"
#include "stats/est_var_estad.h"
#include "stats/estad_gexw.h"
#include "stats/gex_lib.h"

namespace {

// The data folder of the run: the process's scratch folder.
std::string& Carpeta() {
  static std::string carpeta = fuzz::ScratchFolder();
  return carpeta;
}

void Escribe(const std::string& nombre, const uint8_t* data, size_t size) {
  if (!fuzz::WriteWhole(Carpeta() + nombre, data, size)) std::abort();
}

// The program's resources and dictionary, once.
void Prepara() {
  static bool hecho = [] {
    gexres::InstallProgramResources();
    static VelApp app("CIFRAS", nullptr, nullptr, "", 0);
    BaseLib::subdir = Carpeta().data();
    std::snprintf(BaseLib::SubdirExe, sizeof BaseLib::SubdirExe, "%s", Carpeta().c_str());
    std::snprintf(BaseLib::PreSist, sizeof BaseLib::PreSist, "GEX");
    BaseLib::num_usr = 1;
    BaseLib::num_emp = 1;
    if (!BaseLib::LoadFileDescription(32235)) std::abort();
    g_arma_mascaras();
    return true;
  }();
  (void)hecho;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Prepara();
  Escribe("GEX01001.E01", data, size);
  ArchConfigEst arch("GEX01001.E01");
  EstVarEstad vars(0);
  InfGener_Est* inf = arch.Lee(&vars);
  if (inf == nullptr) return 0;
  {
    ArchConfigEst copia("GEX01002.E01");
    copia.Esc(inf, &vars);
    ArchConfigEst otra("GEX01002.E01");
    EstVarEstad otrasVars(0);
    otra.Lee(&otrasVars);
  }
  EstadGEXw est(nullptr, &vars, EstadGEXw::TablaDeCorrida(*inf), inf, "", 0);
  est.ConfCnsEst();
  std::remove((Carpeta() + "GEX01002.E01").c_str());
  return 0;
}
