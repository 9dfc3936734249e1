// The library's own engine.
#include "base/motor/motor_gex.h"

#include <stdlib.h>
#include <string.h>

#include <cstdio>
#include <map>
#include <string>

#include "base/motor/config_motor.h"
#include "base/motor/modulo_pg.h"
#include "base/motor/sqlite_motor.h"
#include "platform/message.h"
#include "platform/path.h"
#include "platform/wipe.h"

namespace motor {
namespace {

// One hook serves all engines in the process. AbreAlias reads it just before it opens a server
// alias, so a change affects later opens and not the databases already kept.
FnLogin g_login = nullptr;

// Folds a to z alone and leaves other bytes as they are: "ventas" and "VENTAS" give one key, while
// an accented letter keeps its case and makes a different one.
std::string Mayusculas(std::string_view s) {
  std::string m(s);
  for (char& c : m)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return m;
}

// AbreBase sends a name to one of two caches, keyed by real folder path or by folded alias. A
// STANDARD alias goes on to the folder path, so it shares one Base with direct opens of that
// folder and both maps hold it.
class MotorGex final : public Motor {
 public:
  bool Inicia(const char*, const char*) override { return true; }
  void Termina() override {
    // The maps drop their databases before the module is released, because destroying a server
    // database may run the module's code.
    carpetas_.clear();
    alias_.clear();
    LiberaModuloPg();
  }
  bool TipoAlias(const char* alias, char* out, std::size_t size) override {
    AliasMotor a;
    if (!alias || !LeeAlias(alias, a) || size == 0) return false;
    std::snprintf(out, size, "%s", a.tipo.c_str());
    return true;
  }
  std::string Alias() override {
    std::string out;
    for (const std::string& a : NombresAlias()) {
      if (!out.empty()) out += '\t';
      out += a;
    }
    return out;
  }
  short AbreBase(std::string_view nombre, bool porCarpeta, std::shared_ptr<Base>& out) override {
    out.reset();
    return porCarpeta ? AbreCarpeta(nombre, out) : AbreAlias(nombre, out);
  }

 private:
  short AbreCarpeta(std::string_view nombre, std::shared_ptr<Base>& out) {
    // One database per folder, whatever spelling names it.
    bool hay = false;
    const std::string real = plat::ResolvePath(nombre.empty() ? std::string_view(".") : nombre, &hay);
    if (!hay) return kBaseDesconocida;
    std::string clave;
    if (!plat::CanonicalPath(real, &clave)) return kBaseDesconocida;
    if (auto it = carpetas_.find(clave); it != carpetas_.end()) {
      out = it->second;
      return kOk;
    }
    const short res = AbreBaseSqlite(clave, out);
    // Success alone is remembered, so a folder that failed to open is tried again on the next
    // call.
    if (res == kOk) carpetas_[clave] = out;
    return res;
  }

  short AbreAlias(std::string_view nombre, std::shared_ptr<Base>& out) {
    const std::string clave = Mayusculas(nombre);
    // A hit skips the configuration: an alias edited while its database is kept is not noticed
    // until Termina empties the map.
    if (auto it = alias_.find(clave); it != alias_.end()) {
      out = it->second;
      return kOk;
    }
    AliasMotor a;
    if (!LeeAlias(nombre, a)) return kBaseDesconocida;
    if (a.tipo == "STANDARD") {
      const short r = AbreCarpeta(a.ruta, out);
      if (r == kOk) alias_[clave] = out;
      return r;
    }
    if (a.tipo != "POSTGRESQL") return kBaseDesconocida;
    const FnAbreBasePg abre = ModuloPg();
    if (!abre) {
      plat::Diag("No se puede cargar el m\xF3" "dulo de PostgreSQL para el alias " + a.nombre);
      return kBaseDesconocida;
    }
    ConexionPg datos;
    datos.alias = a.nombre;
    datos.conexion = a.conexion;
    datos.esquema = a.esquema;
    if (g_login) {
      char usuario[80] = {}, clave80[80] = {};
      g_login(usuario, clave80);
      // The last byte is forced to zero so that a hook which fills all 80 bytes still leaves a
      // terminated string of at most 79.
      usuario[79] = clave80[79] = '\0';
      datos.usuario = usuario;
      datos.clave = clave80;
      plat::WipeBytes(clave80, sizeof clave80);
    }
    const short r = abre(datos, out);
    // datos.clave has to last until abre returns, so it is wiped here, later than the stack buffer
    // it was copied from.
    plat::WipeBytes(datos.clave.data(), datos.clave.size());
    if (r == kAccesoNegado)
      plat::Diag("El alias " + a.nombre +
                 " lleva una contrase\xF1" "a en Conexion=: no se usa; la contrase\xF1" "a va en el archivo "
                 ".pgpass o en el de servicios de PostgreSQL");
    if (r == kOk) alias_[clave] = out;
    return r;
  }

  std::map<std::string, std::shared_ptr<Base>> carpetas_;
  std::map<std::string, std::shared_ptr<Base>> alias_;
};

}  // namespace

// The new engine starts with empty maps but shares the login hook.
std::unique_ptr<Motor> CreaMotorPropio() { return std::make_unique<MotorGex>(); }

Motor& MotorPropio() {
  static MotorGex motor;
  return motor;
}

void PonLogin(FnLogin fn) { g_login = fn; }

}  // namespace motor
