// Opening the company (see compania.h).
#include "tools/cifras/compania.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/base_lib.h"
#include "base/vel_app.h"
#include "palm/export_run.h"
#include "palm/run_state.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "resources/program_resources.h"
#include "stats/gex_lib.h"

namespace cifras {
namespace {

constexpr const char* kCfg = "PalmGex.cfg";
constexpr const char* kSeccion = "Archivos";
// The message the run takes off the host window's queue between records.
constexpr unsigned kMensajeCorrida = plat::WM_USER + 1;

long VentanaCifras(plat::Hwnd h, unsigned m, std::uintptr_t w, std::intptr_t l) {
  return plat::DefWindowProc(h, m, w, l);
}

// A folder given on the command line, absolute and with its separator.
std::string Carpeta(const std::string& texto) {
  // A relative folder is taken from the current one and its dots are resolved: in /srv,
  // "x/../datos" becomes "/srv/datos/".
  std::string c = std::filesystem::absolute(texto).lexically_normal().string();
  if (c.empty() || c.back() != '/') c += '/';
  return c;
}

}  // namespace

Compania::Compania() = default;

// The engine's globals would otherwise go on naming a destroyed window. They are shared by the
// whole process, so only one company can be open at a time.
Compania::~Compania() {
  if (ventana_ != nullptr) plat::DestroyWindow(ventana_);
  GexLib::hwnd = nullptr;
  GexLib::wmIdent = 0;
}

bool Compania::Abre(const Opciones& o, std::string* error) {
  trabajo_ = plat::CurrentFolder();
  const std::string cfg = trabajo_ + kCfg;
  const bool hayCfg = plat::Exists(cfg);
  // Without PalmGex.cfg the run can go on only if --datos names the folder. This is checked before
  // any global is touched.
  if (!hayCfg && o.datos.empty()) {
    *error = "no se encuentra " + std::string(kCfg) + " en " + trabajo_ +
             "; indique la carpeta de datos con --datos";
    return false;
  }

  gexres::InstallProgramResources();
  app_ = std::make_unique<VelApp>("Cifras", nullptr, nullptr, "", 1);
  PreparaSistema(kCfg);

  // The data folder and the company, as the export run reads them.
  char buf[kLongSubdir + 1] = {};
  if (!o.datos.empty()) {
    datos_ = Carpeta(o.datos);
  } else if (GetPrivateProfileString(kSeccion, "DirDatos", "", buf, sizeof buf, cfg.c_str()) > 0) {
    datos_ = buf;
    // A backslash may end the folder here, so the check below goes through ResolvePath first.
    if (datos_.back() != '/' && datos_.back() != '\\') datos_ += '\\';
  } else {
    datos_ = trabajo_;
  }
  // A text as long as the array leaves no room for its terminator, and snprintf would cut it
  // without a word.
  if (datos_.size() >= sizeof DirDatos) {
    *error = "la carpeta de datos es demasiado larga: " + datos_;
    return false;
  }
  std::snprintf(DirDatos, sizeof DirDatos, "%s", datos_.c_str());
  std::error_code e;
  if (!std::filesystem::is_directory(plat::ResolvePath(datos_), e)) {
    *error = "no existe la carpeta de datos " + datos_;
    return false;
  }
  // The option comes first, with 0 meaning that none was given; then PalmGex.cfg; without either
  // the member keeps its 1.
  if (o.empresa != 0) {
    empresa_ = static_cast<short>(o.empresa);
  } else if (hayCfg && GetPrivateProfileString(kSeccion, "Empresa", "1", buf, sizeof buf, cfg.c_str()) > 0) {
    empresa_ = static_cast<short>(std::atol(buf));
  }
  BaseLib::num_emp = empresa_;
  BaseLib::num_usr = static_cast<short>(o.usuario);

  // The engine's globals.
  std::memset(GexLib::parm, 0, sizeof GexLib::parm);
  GexLib::parm[GexLib::kParmRedondeo] = 'N';
  GexLib::parm[GexLib::kParmDoctoCxC] = 'N';
  GexLib::parm[GexLib::kParmDocto] = 'N';
  // The folder goes at the end of the parameter block, so the room runs from its offset to the
  // end, with one byte for the terminator.
  if (datos_.size() + 1 > sizeof GexLib::parm - GexLib::kParmDirectorio) {
    *error = "la carpeta de datos es demasiado larga: " + datos_;
    return false;
  }
  std::memcpy(GexLib::parm + GexLib::kParmDirectorio, datos_.c_str(), datos_.size() + 1);
  GexLib::g_num_usr = static_cast<std::int8_t>(o.usuario);
  GexLib::TotNodos = 0;
  GexLib::TotNodosWeb = 0;
  // Made after the last check that can fail, so a failed opening leaves no window for the
  // destructor to destroy.
  ventana_ = plat::CreateWindow(VentanaCifras);
  GexLib::hwnd = ventana_;
  GexLib::wmIdent = kMensajeCorrida;
  g_arma_mascaras();
  return true;
}

}  // namespace cifras
