// The engine's aliases and drivers.
#include "base/motor/alias_bde.h"

#include <string>

#include "base/base_lib.h"
#include "base/motor/motor.h"
#include "base/texts.h"
#include "platform/path.h"

namespace {

// Answers from the engine configuration which aliases and drivers exist and whether a path suits a
// driver type. IsValidPath passes both type names through Mayusculas, so they compare in one
// spelling, and tries the alias before the folder. The two list functions initialize the engine
// first and return a new text.
std::string Mayusculas(const char* t) {
  std::string s(t ? t : "");
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s == "SQL SERVER" ? "SYBASE" : s;
}

}  // namespace

bool IsValidPath(const char* path, const char* tipoDriver) {
  if (!path) return false;
  std::string ruta(path);
  if (!ruta.empty() && plat::EndsWithSep(ruta)) ruta.pop_back();
  const std::string driver = Mayusculas(tipoDriver);
  char tipo[64] = {};
  if (!ruta.empty() && BaseLib::MotorBDE().TipoAlias(ruta.c_str(), tipo, sizeof tipo)) {
    const std::string t = Mayusculas(tipo);
    if (t != "STANDARD") return t == driver;
    return driver == "PARADOX" || driver == "DBASE" || driver == "STANDARD";
  }
  // No alias has this name, so only the folder-based types can still accept it.
  if (driver != "PARADOX" && driver != "DBASE" && driver != "VELKO") return false;
  return plat::IsFolder(ruta);
}

char* DameDrvsBDE() {
  BaseLib::InicializaBDE();
  return VelStrDup("VELKO\tPARADOX\tDBASE\tPOSTGRESQL");
}

char* DameAliasBDE() {
  BaseLib::InicializaBDE();
  return VelStrDup(BaseLib::MotorBDE().Alias().c_str());
}
