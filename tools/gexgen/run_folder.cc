#include "tools/gexgen/run_folder.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "palm/users_dat.h"
#include "platform/byte_order.h"
#include "platform/folder.h"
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


// users.dat (palm/users_dat.h): the user, after another one to pass over
// unless the user is that one.
std::string UsersDat(const std::string& usuario, const std::string& carpeta) {
  std::vector<PalmUser> usuarios;
  if (!plat::EqualNoCase(usuario, kOtroUsuario)) usuarios.push_back({kIdOtroUsuario, kOtroUsuario, kCarpetaOtroUsuario});
  usuarios.push_back({kIdUsuario, usuario, carpeta});
  return UsersDatImage(usuarios);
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
  AppendU16be(s, 0x0001);        // resource database
  AppendU16be(s, 1);             // version
  AppendU32be(s, 0x35353535);    // creation, modification, backup dates
  AppendU32be(s, 0x35353535);
  AppendU32be(s, 0);
  AppendU32be(s, 0);             // modification number
  AppendU32be(s, 0);             // application info
  AppendU32be(s, 0);             // sort info
  s += "appl";
  s += "VelL";
  AppendU32be(s, 0);             // unique id seed
  AppendU32be(s, 0);             // next record list
  AppendU16be(s, static_cast<unsigned>(rcs.size()));
  std::uint32_t off = static_cast<std::uint32_t>(78 + 10 * rcs.size() + 2);
  for (const Rc& r : rcs) {
    s += r.tipo;
    AppendU16be(s, r.id);
    AppendU32be(s, off);
    off += static_cast<std::uint32_t>(r.datos.size());
  }
  AppendU16be(s, 0);
  for (const Rc& r : rcs) s += r.datos;
  return s;
}

void CreaCarpeta(const std::string& dir) {
  if (!plat::MakeFolder(dir)) Falla("gexgen: no se pudo crear %s", dir.c_str());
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
