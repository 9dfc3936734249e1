// The library's own engine: folder databases (kinds PARADOX and DBASE) on
// SQLite (base/motor/sqlite_motor.h); server aliases from the engine
// configuration named by GEX_ENGINE_CFG (an INI file of ours, one section per
// alias: Tipo=POSTGRESQL|STANDARD, Conexion=, Esquema=, Ruta=).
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

}  // namespace motor
