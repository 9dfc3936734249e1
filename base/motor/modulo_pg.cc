// Loading the PostgreSQL backend.
#include "base/motor/modulo_pg.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <string>

namespace motor {
namespace {

void* g_modulo = nullptr;
FnAbreBasePg g_abre = nullptr;

// The module's file: GEX_MOTOR_PG, or libgexmotorpg.so in this library's folder.
std::string RutaModulo() {
  if (const char* e = ::getenv("GEX_MOTOR_PG"); e && *e) return e;
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&ModuloPg), &info) && info.dli_fname) {
    std::string r(info.dli_fname);
    const std::size_t barra = r.rfind('/');
    if (barra != std::string::npos) return r.substr(0, barra + 1) + "libgexmotorpg.so";
  }
  return "libgexmotorpg.so";
}

}  // namespace

FnAbreBasePg ModuloPg() {
  if (g_abre) return g_abre;
  if (!g_modulo) g_modulo = ::dlopen(RutaModulo().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!g_modulo) return nullptr;
  g_abre = reinterpret_cast<FnAbreBasePg>(::dlsym(g_modulo, kSimboloAbreBasePg));
  return g_abre;
}

void LiberaModuloPg() {
  g_abre = nullptr;
  if (g_modulo) ::dlclose(g_modulo);
  g_modulo = nullptr;
}

}  // namespace motor
