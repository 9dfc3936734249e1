// Statistic definition files from outside input: the bytes become a
// definition file in the data folder of a small generated company. The
// definition is read (with its filter), written back and read again, and
// written once more: the two written files must say the same (what is
// written is read as it was). Then the statistics host runs it over the
// company; a definition it cannot run is a failure with its reason, never a
// crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/base_lib.h"
#include "base/vel_app.h"
#include "fuzz/scratch_file.h"
#include "resources/program_resources.h"
#include "stats/arch_config_est.h"
#include "stats/est_var_estad.h"
#include "stats/estad_gexw.h"
#include "stats/gex_lib.h"
#include "tools/cifras/catalogo.h"
#include "tools/cifras/corrida.h"
#include "tools/gexgen/company.h"

namespace {

// The data folder of the run: the process's scratch folder.
std::string& Carpeta() {
  static std::string carpeta = fuzz::ScratchFolder();
  return carpeta;
}

void Escribe(const std::string& nombre, const uint8_t* data, size_t size) {
  if (!fuzz::WriteWhole(Carpeta() + nombre, data, size)) std::abort();
}

VelApp* App() {
  static VelApp app("CIFRAS", nullptr, nullptr, "", 0);
  return &app;
}

// A written definition file line by line, each value without the blanks
// around it: a profile value is read without them, so a title that ends in a
// blank is read back without it (the format's own rule, not a change).
std::string Contenido(const std::string& nombre) {
  std::string bytes;
  if (std::FILE* f = std::fopen((Carpeta() + nombre).c_str(), "rb")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
  }
  std::string lineas;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t fin = bytes.find('\n', i);
    if (fin == std::string::npos) fin = bytes.size();
    std::string_view l(bytes.data() + i, fin - i);
    const auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    const std::size_t igual = l.find('=');
    std::string_view valor = igual == std::string_view::npos ? l : l.substr(igual + 1);
    while (!valor.empty() && blanco(valor.front())) valor.remove_prefix(1);
    while (!valor.empty() && blanco(valor.back())) valor.remove_suffix(1);
    if (igual != std::string_view::npos) lineas.append(l.substr(0, igual + 1));
    lineas.append(valor).push_back('\n');
    i = fin + 1;
  }
  return lineas;
}

// The program's resources and dictionary, once.
void Prepara() {
  static bool hecho = [] {
    gexres::InstallProgramResources();
    App();
    BaseLib::subdir = Carpeta().data();
    std::snprintf(BaseLib::SubdirExe, sizeof BaseLib::SubdirExe, "%s", Carpeta().c_str());
    std::snprintf(BaseLib::PreSist, sizeof BaseLib::PreSist, "GEX");
    BaseLib::num_usr = 1;
    BaseLib::num_emp = 1;
    if (!BaseLib::LoadFileDescription(32235)) std::abort();
    std::snprintf(reinterpret_cast<char*>(GexLib::parm + GexLib::kParmDirectorio),
                  sizeof GexLib::parm - GexLib::kParmDirectorio, "%s", Carpeta().c_str());
    g_arma_mascaras();
    // The company the definitions run over: the smallest sample, made once.
    gexgen::Company c(1, 5);
    gexgen::GeneraCompania(c);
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
    if (InfGener_Est* leido = otra.Lee(&otrasVars)) {
      ArchConfigEst tercera("GEX01003.E01");
      tercera.Esc(leido, &otrasVars);
      if (Contenido("GEX01002.E01") != Contenido("GEX01003.E01")) std::abort();
    }
  }
  EstadGEXw est(nullptr, &vars, EstadGEXw::TablaDeCorrida(*inf), inf, "", 0);
  est.ConfCnsEst();
  {
    cifras::Entrada entrada;
    entrada.archivo = "GEX01001.E01";
    entrada.nombre = entrada.archivo;
    cifras::Corrida corrida(App(), entrada);
    std::string error;
    if (corrida.Carga(&error)) corrida.Corre(false, &error);
  }
  std::remove((Carpeta() + "GEX01002.E01").c_str());
  std::remove((Carpeta() + "GEX01003.E01").c_str());
  return 0;
}
