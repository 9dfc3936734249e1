// Loading the PostgreSQL backend.
#include "base/motor/modulo_pg.h"

#include <stdlib.h>

#include <string>

#include "platform/module_load.h"

namespace motor {
namespace {

void* g_modulo = nullptr;
FnAbreBasePg g_abre = nullptr;

// The module's file: GEX_MOTOR_PG, or the gexmotorpg module in this library's folder.
std::string RutaModulo() {
  if (const char* e = ::getenv("GEX_MOTOR_PG"); e && *e) return e;
  return plat::ModuleFolderOf(reinterpret_cast<const void*>(&ModuloPg)) + plat::ModuleFileName("gexmotorpg");
}

}  // namespace

FnAbreBasePg ModuloPg() {
  if (g_abre) return g_abre;
  if (!g_modulo) g_modulo = plat::LoadModule(RutaModulo());
  if (!g_modulo) return nullptr;
  g_abre = reinterpret_cast<FnAbreBasePg>(plat::ModuleSymbol(g_modulo, kSimboloAbreBasePg));
  return g_abre;
}

void LiberaModuloPg() {
  g_abre = nullptr;
  if (g_modulo) plat::FreeModule(g_modulo);
  g_modulo = nullptr;
}

}  // namespace motor
