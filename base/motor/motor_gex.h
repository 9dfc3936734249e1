// The library's own engine: folder databases (kinds PARADOX and DBASE) on
// SQLite (base/motor/sqlite_motor.h); server aliases from the engine
// configuration named by GEX_ENGINE_CFG (base/motor/config_motor.h): Tipo
// POSTGRESQL through the PostgreSQL module (base/motor/modulo_pg.h), Tipo
// STANDARD as the folder database of its Ruta.
//
// Databases are kept open for the life of the engine (until Termina), one per
// folder (compared by real path) or alias (compared without case).
#pragma once
#include <memory>

#include "base/motor/motor.h"

namespace motor {

// The engine installed when no other is (BaseLib::PonMotorBDE(nullptr)).
Motor& MotorPropio();
// Another engine of the same kind, with databases of its own (a child
// process after fork must not use its parent's connections).
std::unique_ptr<Motor> CreaMotorPropio();

// The program's login hook for server databases: fills user name and
// password (80-byte buffers) before a server alias is opened. Null (the
// default): libpq's own settings (service file, .pgpass, PGUSER) decide.
using FnLogin = void (*)(char* usuario, char* clave);
void PonLogin(FnLogin fn);

}  // namespace motor
