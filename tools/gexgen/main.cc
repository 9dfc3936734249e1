// gexgen: writes a complete sample GEX company and everything a run of
// gexpalm needs beside it.
//
//   gexgen --out DIR [--scale N] [--seed S] [--company N] [--user NAME]
//          [--tipo paradox|dbase|ALIAS [--archivos 22,24,...]]
//
// DIR/datos/ receives the company's data files and indexes (written through
// g_actualiza and the index code of the library), its query definitions and
// catalogue; DIR/ the run's configuration, the Palm Desktop folder, the
// registry file, instala.ini and the stand-in viewer (see run_folder.h).
// --scale grows every table in proportion (1: a small fixture, 1000: about a
// million customers); --seed picks the data (same seed, same bytes);
// --company numbers the files (CLIE.D01 for 1); --user names the Palm user.
// --tipo keeps the chosen files (every data file of the company when
// --archivos is absent) as engine tables of that kind in the data folder's
// database, or in the server database of an alias of the engine
// configuration (GEX_ENGINE_CFG): the company is written natively and then moved as gexmigra
// a-motor moves it, so one seed gives the same records either way; the
// native files moved are removed and the company configuration (DIR/GEXWIN.NN)
// names the tables' kind.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "base/vel_app.h"
#include "platform/folder.h"
#include "platform/message.h"
#include "resources/program_resources.h"
#include "tools/gexgen/company.h"
#include "tools/gexgen/record_layout.h"
#include "tools/gexgen/run_folder.h"
#include "tools/gexmigra/migra.h"
#include "company/lst_vel_fil.h"

namespace {

struct Opciones {
  std::string out;
  long escala = 1;
  unsigned long long semilla = 1;
  long empresa = 1;
  std::string usuario = "Ventas";
  short tipo = 0;                 // 0: native files only
  std::string alias;              // tipo 13: the server alias
  std::vector<short> archivos;    // with tipo: the data files moved; empty: all
};

// UTF-8: it goes to a terminal.
constexpr const char* kUso =
    "uso: gexgen --out CARPETA [--scale N] [--seed S] [--company N] [--user NOMBRE]\n"
    "  Escribe una empresa de ejemplo completa en CARPETA/datos/ y, en CARPETA/, lo que\n"
    "  una corrida de gexpalm necesita (PalmGex.cfg, carpeta de Palm Desktop, registro).\n"
    "  --out CARPETA   carpeta donde se escribe (se crea)\n"
    "  --scale N       tama\xC3\xB1o, 1 (peque\xC3\xB1" "a) a 9999 (1000: un mill\xC3\xB3n de clientes); 1 por omisi\xC3\xB3n\n"
    "  --seed S        semilla de los datos (la misma semilla, los mismos bytes); 1\n"
    "  --company N     n\xC3\xBAmero de empresa, 1 a 99 (CLIE.D01 para 1); 1\n"
    "  --user NOMBRE   usuario Palm, 1 a 19 caracteres; Ventas\n"
    "  --tipo paradox|dbase|ALIAS  los archivos como tablas de base de datos de ese tipo o de ese alias\n"
    "  --archivos 22,24,...  con --tipo: solo esos archivos (todos por omisi\xC3\xB3n)\n"
    "  --help          muestra esta ayuda\n";

// Says what is wrong with the command line, then the usage, and ends (2).
[[noreturn]] void Uso(const std::string& texto) {
  std::fprintf(stderr, "gexgen: %s\n%s", plat::ToUtf8(texto).c_str(), kUso);
  std::exit(2);
}

long long Numero(const std::string& opcion, const char* s, long long lo, long long hi) {
  char* fin = nullptr;
  errno = 0;
  const long long v = std::strtoll(s, &fin, 10);
  if (errno || fin == s || *fin) Uso(opcion + " " + s + ": no es un n\xFAmero");
  if (v < lo || v > hi) Uso(opcion + " " + s + ": fuera de " + std::to_string(lo) + " a " + std::to_string(hi));
  return v;
}

// The engine kind named: paradox or dbase (another name is a server alias,
// which this program does not write).
// The kind (and alias) of --tipo.
void Tipo(const std::string& opcion, const char* v, Opciones& o) {
  gexmigra::Opciones m;
  if (!gexmigra::LeeTipo(v, m))
    Uso(opcion + " " + v + ": no est\xE1 disponible (paradox, dbase o un alias de GEX_ENGINE_CFG)");
  o.tipo = m.tipo;
  o.alias = m.alias;
}

std::vector<short> Numeros(const std::string& opcion, const char* v) {
  std::vector<short> out;
  for (const char* p = v; *p;) {
    char* fin = nullptr;
    const long n = std::strtol(p, &fin, 10);
    if (fin == p || n < 0 || n > 255 || (*fin && *fin != ','))
      Uso(opcion + " " + v + ": n\xFAmeros de archivo separados por comas");
    out.push_back(static_cast<short>(n));
    p = *fin == ',' ? fin + 1 : fin;
  }
  return out;
}

Opciones LeeOpciones(int argc, char** argv) {
  Opciones o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") {
      std::fputs(kUso, stdout);
      std::exit(0);
    }
    if (a != "--out" && a != "--scale" && a != "--seed" && a != "--company" && a != "--user" && a != "--tipo" &&
        a != "--archivos")
      Uso(a.rfind("-", 0) == 0 ? "opci\xF3n desconocida: " + a : "sobra " + a + ": cada valor va tras su opci\xF3n");
    if (i + 1 >= argc) Uso(a + ": falta el valor");
    const char* v = argv[++i];
    if (a == "--out") o.out = v;
    else if (a == "--scale") o.escala = Numero(a, v, 1, gexgen::kMaxEscala);
    else if (a == "--seed") o.semilla = static_cast<unsigned long long>(Numero(a, v, 0, 0x7FFFFFFFFFFFFFFFLL));
    else if (a == "--company") o.empresa = Numero(a, v, 1, 99);
    else if (a == "--tipo") Tipo(a, v, o);
    else if (a == "--archivos") o.archivos = Numeros(a, v);
    else o.usuario = v;
  }
  // The users.dat entry keeps the name in a signed length byte, and the
  // configuration reads at most 19 characters.
  if (o.out.empty()) Uso("falta --out CARPETA");
  if (o.usuario.empty() || o.usuario.size() > 19) Uso("--user " + o.usuario + ": de 1 a 19 caracteres");
  if (!o.archivos.empty() && o.tipo == 0) Uso("--archivos va con --tipo");
  while (o.out.size() > 1 && o.out.back() == '/') o.out.pop_back();
  return o;
}

// The statistics host beside this program (build/bin/cifras).
std::string ProgramaCifras() {
  std::error_code error;
  const std::filesystem::path yo = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "cifras";
  return (yo.parent_path() / "cifras").string();
}

void CreaCarpeta(const std::string& dir) {
  if (!plat::MakeFolder(dir)) gexgen::Falla("gexgen: no se pudo crear %s", dir.c_str());
}

// Moves the chosen files into engine tables and removes their native files.
void MueveAMotor(const Opciones& o, const std::string& datos) {
  std::snprintf(BaseLib::SubdirExe, sizeof BaseLib::SubdirExe, "%s/", o.out.c_str());
  std::snprintf(BaseLib::ArchIni, sizeof BaseLib::ArchIni, "GEXWIN.INI");
  BaseLib::LoadConfig();
  gexmigra::Opciones m;
  m.tipo = o.tipo;
  m.alias = o.alias;
  m.archivos = o.archivos;
  // The files, their indexes and mask indexes, named natively before the move.
  const std::vector<short> archivos = gexmigra::ArchivosDeEmpresa(m, false);
  std::vector<std::string> nativos;
  {
    const short ninguno[] = {VelLstVelFil::kFinLista};
    LstVelFil nombres(ninguno);
    for (short i = 0; i < BaseLib::TotArchs; ++i) {
      const short d = BaseLib::ArchivoDe(i);
      if (std::find(archivos.begin(), archivos.end(), d) == archivos.end()) continue;
      char ruta[kLongRuta];
      nombres.IniNameArch(ruta, static_cast<unsigned short>(i));
      nativos.emplace_back(ruta);
    }
  }
  gexmigra::Informe inf;
  if (!gexmigra::AMotor(m, inf)) {
    for (const std::string& p : inf.problemas) plat::Diag("gexgen: " + p);
    gexgen::Falla("gexgen: no se pudieron pasar los archivos a tablas de base de datos en %s", datos.c_str());
  }
  for (const std::string& r : nativos) std::remove(r.c_str());
  std::printf("gexgen: %zu archivos como tablas de base de datos en %s\n", inf.movidos.size(), datos.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const Opciones o = LeeOpciones(argc, argv);
  CreaCarpeta(o.out);
  const std::string datos = o.out + "/" + gexgen::kCarpetaDatos;
  CreaCarpeta(datos);

  gexres::InstallProgramResources();
  VelApp app("gexgen", nullptr, nullptr, "", 0);
  static char subdir[kLongSubdir];
  if (datos.size() + 1 >= sizeof subdir) gexgen::Falla("gexgen: carpeta demasiado larga");
  std::snprintf(subdir, sizeof subdir, "%s/", datos.c_str());
  BaseLib::subdir = subdir;
  BaseLib::num_emp = static_cast<short>(o.empresa);
  BaseLib::num_usr = 1;
  std::snprintf(BaseLib::PreSist, sizeof BaseLib::PreSist, "GEX");
  if (!BaseLib::LoadFileDescription(32235)) gexgen::Falla("gexgen: no se pudo cargar el diccionario");

  {
    gexgen::Company c(o.escala, o.semilla);
    gexgen::GeneraCompania(c);
    std::printf("gexgen: %zu clientes, %zu proveedores, %zu vendedores, %zu productos en %s\n",
                c.clientes.size(), c.proveedores.size(), c.vendedores.size(), c.productos.size(),
                datos.c_str());
  }

  if (o.tipo != 0) MueveAMotor(o, datos);

  int n = 0;
  const std::string consultas = gexgen::EscribeConsultas(datos, &n);
  const int estadisticas = gexgen::EscribeEstadisticas(datos);
  gexgen::EscribeCarpetaEjecucion(o.out, consultas, static_cast<short>(o.empresa), o.usuario);
  gexgen::EscribeLanzadorCifras(o.out, ProgramaCifras());
  BaseLib::UnLoadFileDescription();
  char linea[512];
  std::snprintf(linea, sizeof linea, "gexgen: %d consultas, %d estad\xEDsticas, PalmGex.cfg y carpeta de Palm Desktop en %s\n",
                n, estadisticas, o.out.c_str());
  std::fputs(plat::ToUtf8(linea).c_str(), stdout);
  return 0;
}
