// The engine configuration.
#include "base/motor/config_motor.h"

#include <stdlib.h>

#include <cctype>

#include "platform/path.h"
#include "platform/profile.h"

namespace motor {
namespace {

// Finds an alias by walking the section names of the INI file and reading the keys of the first
// section that matches. Nothing is kept between calls: each one asks for the environment variable
// and builds its ProfileFile again. An unset or empty variable counts as no configuration.
const char* Archivo() {
  const char* f = ::getenv("GEX_ENGINE_CFG");
  return f && *f ? f : nullptr;
}

// A missing key gives an empty text through the "" default, and a negative count is taken as 0;
// buf bounds a value to 1024 bytes.
std::string Toma(const ProfileFile& cfg, const char* seccion, const char* clave) {
  std::string buf(1024, '\0');
  const int n = cfg.Get(seccion, clave, "", buf.data(), static_cast<int>(buf.size()));
  buf.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
  return buf;
}

// The section names of the file: a list of texts ended by an empty one.
std::vector<std::string> Secciones(const ProfileFile& cfg) {
  std::string buf(65536, '\0');
  const int n = cfg.Get(nullptr, nullptr, "", buf.data(), static_cast<int>(buf.size()));
  std::vector<std::string> out;
  std::size_t i = 0;
  // For "UNO\0DOS\0\0" i goes 0, 4, 8 and stops there, at the empty name or at the end of the
  // count.
  while (n > 0 && i < static_cast<std::size_t>(n) && buf[i]) {
    const std::size_t fin = buf.find('\0', i);
    out.emplace_back(buf, i, fin - i);
    i = fin + 1;
  }
  return out;
}

}  // namespace

bool LeeAlias(std::string_view nombre, AliasMotor& out) {
  const char* archivo = Archivo();
  if (!archivo || nombre.empty()) return false;
  const ProfileFile cfg(archivo);
  for (const std::string& s : Secciones(cfg)) {
    if (!plat::EqualNoCase(s, nombre)) continue;
    out.nombre = s;
    out.tipo = Toma(cfg, s.c_str(), "Tipo");
    for (char& c : out.tipo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out.conexion = Toma(cfg, s.c_str(), "Conexion");
    out.esquema = Toma(cfg, s.c_str(), "Esquema");
    out.ruta = Toma(cfg, s.c_str(), "Ruta");
    return true;
  }
  return false;
}

std::vector<std::string> NombresAlias() {
  const char* archivo = Archivo();
  if (!archivo) return {};
  return Secciones(ProfileFile(archivo));
}

}  // namespace motor
