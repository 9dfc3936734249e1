// The engine configuration: the INI file named by GEX_ENGINE_CFG, one
// section per alias.
//
//   [ALIAS]
//   Tipo=POSTGRESQL | STANDARD
//   Conexion=<libpq connection text>   (POSTGRESQL; a password is refused)
//   Esquema=<schema>                   (POSTGRESQL; empty: the server's default)
//   Ruta=<folder>                      (STANDARD: a folder database)
//
// The library only reads this file; logins come from libpq's own settings
// (service file, .pgpass) or from the program's login hook, never from here.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace motor {

struct AliasMotor {
  std::string nombre;  // as the section spells it
  std::string tipo;    // upper case
  std::string conexion;
  std::string esquema;
  std::string ruta;
};

// The alias nombre (compared without case): false when there is no
// configuration or no such section.
bool LeeAlias(std::string_view nombre, AliasMotor& out);

// The names of the configuration's aliases, in file order.
std::vector<std::string> NombresAlias();

}  // namespace motor
