// The PostgreSQL backend is a module of its own (libgexmotorpg.so, beside
// libvel22web.so; GEX_MOTOR_PG names another file), loaded when the first
// server alias is opened, so that programs that never use a server need no
// client library. The module exports one function, kSimboloAbreBasePg, of
// type FnAbreBasePg.
#pragma once
#include <memory>
#include <string>

#include "base/motor/motor.h"

namespace motor {

// What a server database is opened with. usuario/clave are the login hook's
// answer (empty: libpq's own settings decide); they are never logged.
struct ConexionPg {
  std::string alias;
  std::string conexion;  // libpq connection text, without a password
  std::string esquema;   // checked name, or empty
  std::string usuario;
  std::string clave;
};

// Opens the database: 0 with out set; kAccesoNegado when the connection
// text carries a password; kValorInvalido for a bad schema name or
// connection text; kErrorMotor when the server cannot be reached.
using FnAbreBasePg = short (*)(const ConexionPg& datos, std::shared_ptr<Base>& out);
inline constexpr const char* kSimboloAbreBasePg = "GexAbreBasePg";

// The module's function, loading it on first use; nullptr when it cannot be
// loaded.
FnAbreBasePg ModuloPg();
// Lets the module go (the engine's Termina): databases still held elsewhere
// stay usable, since the module is never unmapped while the process runs.
void LiberaModuloPg();

}  // namespace motor
