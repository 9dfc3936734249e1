// Fuzz target: PalmGex.cfg of any content as the export run reads it, with a
// stand-in query run. Every query run gets a definition file name of at most
// 19 characters that names a file of the data folder (or, with wildcards,
// matches one), a run never runs more
// queries than NumCons says, the user is a terminated text, and the run posts
// the end of the program whatever the file held.
//
// Input: the file. A NumCons above kMaxCons is left out: the run reads the
// file anew for every entry, so a huge count is only slow.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/vel_app.h"
#include "fuzz/scratch_file.h"
#include "palm/export_run.h"
#include "palm/informe_corrida.h"
#include "palm/run_state.h"
#include "platform/folder.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "platform/window.h"
#include "resources/program_resources.h"

namespace {

constexpr size_t kMaxInput = 8 * 1024;
constexpr long kMaxCons = 200;

long g_calls = 0;

void StandIn(VelApp*, const char* nombre, std::int16_t) {
  ++g_calls;
  const size_t n = strnlen(nombre, 50);
  if (n == 0 || n > 19 || !EsArchConsulta(nombre)) __builtin_trap();
  if (strnlen(Usuario, kUsuarioSize) >= kUsuarioSize) __builtin_trap();
  // A path with wildcards (in the name or in DirDatos) runs when some file
  // matches it.
  const std::string ruta = std::string(DirDatos) + nombre;
  if (!std::strpbrk(ruta.c_str(), "*?") && !plat::Exists(ruta)) __builtin_trap();
}

long TrayProc(plat::Hwnd, unsigned, std::uintptr_t, std::intptr_t) { return 1; }

// The scratch folder with its data folder: two definitions, one in lower case.
void Prepare() {
  static bool done = [] {
    gexres::InstallProgramResources();
    new VelApp("GEXWEB 2.0", nullptr, nullptr, "", 0);
    SetEjecutaConsulta(&StandIn);
    const std::string datos = fuzz::ScratchFolder() + "datos";
    if (!plat::MakeFolder(datos)) std::abort();
    for (const char* f : {"/GEX01001.C01", "/GEX01002.C01", "/gex01003.c01", "/GEX01001.E01"}) {
      static const std::uint8_t kDef[] = "definici\xF3n";
      if (!fuzz::WriteWhole(datos + f, kDef, sizeof kDef - 1)) std::abort();
    }
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  Prepare();
  const std::string cfg = fuzz::ScratchPath("PalmGex", ".cfg");
  if (!fuzz::WriteWhole(cfg, data, size)) return 0;
  char num[32] = {};
  GetPrivateProfileString("Archivos", "NumCons", "", num, sizeof num, cfg.c_str());
  const long total = std::atol(num);
  if (total > kMaxCons) return 0;

  g_calls = 0;
  Continua = 0;
  MaxReg = 0;
  Usuario[0] = '\0';
  Informe.Reinicia();
  plat::Hwnd tray = plat::CreateWindow(&TrayProc);
  bool destroyed = false;
  {
    fuzz::InScratchFolder scratch;
    ParamPalm param("PalmGex.cfg");
    ExportaConsultas(param, tray);
  }
  plat::Msg m;
  while (plat::PeekMessage(&m, tray, 0, 0, plat::PM_REMOVE)) destroyed |= m.message == plat::WM_DESTROY;
  plat::DestroyWindow(tray);
  if (!destroyed || g_calls > (total > 0 ? total : 0)) __builtin_trap();
  return 0;
}
