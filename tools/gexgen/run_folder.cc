#include "tools/gexgen/run_folder.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/path.h"
#include "tools/gexgen/ini_text.h"
#include "tools/gexgen/record_layout.h"

namespace gexgen {
namespace {

// Queries whose configuration entry carries a row limit of its own
// ("GEX01001.C01,50"), and the limit; the others take MaxReg.
inline constexpr int kCadaCuantasConLimite = 3;
inline constexpr int kLimitePropio = 25;
inline constexpr int kMaxReg = 200;

// The user that the configuration does not name, so that the search of
// users.dat has an entry to pass over.
inline constexpr std::int32_t kIdOtroUsuario = 2;
inline constexpr const char* kOtroUsuario = "Almac\xE9n";
inline constexpr const char* kCarpetaOtroUsuario = "AlmacenA";
inline constexpr std::int32_t kIdUsuario = 1234;

void PutU16be(std::string& s, unsigned v) {
  s += static_cast<char>(v >> 8);
  s += static_cast<char>(v);
}
void PutU32be(std::string& s, std::uint32_t v) {
  PutU16be(s, v >> 16);
  PutU16be(s, v & 0xFFFF);
}
void PutU32le(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
}

// users.dat as the Palm Desktop keeps it:
//   OFFSET SIZE MEANING
//   0      1    number of users
//   1      12   (not read)
//   13     ...  per user: id (4, LSB first), name length, name, folder
//                length, folder, 12 bytes (not read)
std::string UsersDat(const std::string& usuario, const std::string& carpeta) {
  const bool otro = !plat::EqualNoCase(usuario, kOtroUsuario);
  std::string s(13, '\0');
  s[0] = otro ? 2 : 1;
  auto entrada = [&s](std::int32_t id, const std::string& nombre, const std::string& dir) {
    PutU32le(s, static_cast<std::uint32_t>(id));
    s += static_cast<char>(nombre.size());
    s += nombre;
    s += static_cast<char>(dir.size());
    s += dir;
    s.append(12, '\0');
  };
  if (otro) entrada(kIdOtroUsuario, kOtroUsuario, kCarpetaOtroUsuario);
  entrada(kIdUsuario, usuario, carpeta);
  return s;
}

// The user's folder in the Palm Desktop folder: the letters and digits of
// the name (at most 8), as the Palm Desktop makes it; "Usuario" when none.
std::string CarpetaUsuario(const std::string& usuario) {
  std::string dir;
  for (char ch : usuario) {
    const bool ok = (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    if (ok && dir.size() < 8) dir += ch;
  }
  return dir.empty() ? "Usuario" : dir;
}

// velkodb.prc, standing in for the handheld viewer: a Palm resource
// database (attribute 0x0001) of type "appl" with the application's name
// ('tAIN') and version ('tver').
//   OFFSET SIZE MEANING
//   0      78   header (name, attributes, version, dates, type, creator, count)
//   78     10n  resource list: type (4), id (2), offset (4)
//   ...    2    gap
//   ...         the resources
std::string Visor() {
  struct Rc {
    const char* tipo;
    unsigned id;
    std::string datos;
  };
  const std::vector<Rc> rcs = {{"tAIN", 1000, std::string("VelkoDB", 8)},
                               {"tver", 1000, std::string("1.0", 4)}};
  std::string s;
  std::string nombre = "VelkoDB";
  nombre.resize(32, '\0');
  s += nombre;
  PutU16be(s, 0x0001);        // resource database
  PutU16be(s, 1);             // version
  PutU32be(s, 0x35353535);    // creation, modification, backup dates
  PutU32be(s, 0x35353535);
  PutU32be(s, 0);
  PutU32be(s, 0);             // modification number
  PutU32be(s, 0);             // application info
  PutU32be(s, 0);             // sort info
  s += "appl";
  s += "VelL";
  PutU32be(s, 0);             // unique id seed
  PutU32be(s, 0);             // next record list
  PutU16be(s, static_cast<unsigned>(rcs.size()));
  std::uint32_t off = static_cast<std::uint32_t>(78 + 10 * rcs.size() + 2);
  for (const Rc& r : rcs) {
    s += r.tipo;
    PutU16be(s, r.id);
    PutU32be(s, off);
    off += static_cast<std::uint32_t>(r.datos.size());
  }
  PutU16be(s, 0);
  for (const Rc& r : rcs) s += r.datos;
  return s;
}

void CreaCarpeta(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) Falla("gexgen: no se pudo crear %s", dir.c_str());
}

}  // namespace

void EscribeCarpetaEjecucion(const std::string& dir, const std::string& consultas, short empresa,
                             const std::string& usuario) {
  IniText cfg;
  cfg.Seccion("Archivos");
  cfg.Clave("RutaGexwin", ".\\");
  cfg.Clave("DirDatos", std::string(kCarpetaDatos) + "\\");
  std::vector<std::string> nombres;
  std::istringstream in(consultas);
  for (std::string n; std::getline(in, n);) nombres.push_back(n);
  cfg.Clave("NumCons", static_cast<long>(nombres.size()));
  for (std::size_t i = 0; i < nombres.size(); ++i) {
    std::string valor = nombres[i];
    if (i % kCadaCuantasConLimite == 0) valor += "," + std::to_string(kLimitePropio);
    cfg.Clave("Consulta" + std::to_string(i + 1), valor);
  }
  cfg.Clave("MaxReg", kMaxReg);
  cfg.Clave("Empresa", empresa);
  cfg.Clave("Usuario", usuario);
  EscribeArchivo(dir + "/PalmGex.cfg", cfg.Texto());

  IniText instala;
  instala.Seccion("Instala");
  instala.Clave("Se_copia", "Si");
  EscribeArchivo(dir + "/instala.ini", instala.Texto());
  EscribeArchivo(dir + "/velkodb.prc", Visor());

  const std::string palm = dir + "/" + kCarpetaPalm;
  CreaCarpeta(palm);
  const std::string carpeta = CarpetaUsuario(usuario);
  EscribeArchivo(palm + "/users.dat", UsersDat(usuario, carpeta));
  CreaCarpeta(palm + "/" + carpeta);
  if (!plat::EqualNoCase(usuario, kOtroUsuario)) CreaCarpeta(palm + "/" + kCarpetaOtroUsuario);

  std::string reg = "REGEDIT4\r\n\r\n";
  reg += "[HKEY_CURRENT_USER\\Software\\Palm Computing\\Pilot Desktop\\Core]\r\n";
  reg += "\"Path\"=\"";
  reg += kCarpetaPalm;
  reg += "\"\r\n\r\n";
  reg += "[HKEY_CURRENT_USER\\Software\\Palm Computing\\Pilot Desktop\\HotSync Manager]\r\n";
  EscribeArchivo(dir + "/registry.reg", reg);
}

void EscribeLanzadorCifras(const std::string& dir, const std::string& programa) {
  // The path between single quotes, each quote of it closed, escaped and
  // reopened, so that the shell takes it as it is.
  std::string citado = "'";
  for (char c : programa) citado += c == '\'' ? std::string("'\\''") : std::string(1, c);
  citado += "'";
  std::string guion = "#!/bin/sh\n";
  guion += "# Cifras: the statistics of the company of this folder (PalmGex.cfg).\n";
  guion += "programa=" + citado + "\n";
  guion += "if [ ! -x \"$programa\" ]; then\n";
  guion += "  echo \"Cifras: no se encuentra el programa $programa\" >&2\n";
  guion += "  exit 2\n";
  guion += "fi\n";
  guion += "exec \"$programa\" \"$@\"\n";
  const std::string ruta = dir + "/Cifras";
  EscribeArchivo(ruta, guion);
  if (::chmod(ruta.c_str(), 0755) != 0) Falla("gexgen: no se pudo hacer ejecutable %s", ruta.c_str());
}

}  // namespace gexgen
