// gexmigra: checks a company's files and moves them between native files and
// engine tables (tools/gexmigra/migra.h).
//
//   gexmigra revisa|a-motor|a-nativo --gex RUTA_GEXWIN --empresa N
//            [--tipo paradox|dbase|ALIAS] [--destino CARPETA] [--archivos 22,24,...]
//            [--simula]
//
// RUTA_GEXWIN is the program's folder: it holds the company configuration
// (GEXWIN.NN) and PalmGex.cfg, whose DirDatos names the data folder (relative
// to RUTA_GEXWIN; without it, RUTA_GEXWIN itself). Exit status 0 when all went
// well, 1 when something would not survive or failed (each said on standard
// error with its file, record and field), 2 for a wrong command line.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/base_lib.h"
#include "base/vel_app.h"
#include "platform/message.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "tools/gexmigra/migra.h"

namespace {

[[noreturn]] void Uso() {
  std::fprintf(stderr,
               "uso: gexmigra revisa|a-motor|a-nativo --gex RUTA_GEXWIN --empresa N [--tipo paradox|dbase|ALIAS]\n"
               "                [--destino CARPETA] [--archivos 22,24,...] [--simula]\n");
  std::exit(2);
}

// What a person reads goes to standard error as UTF-8.
void Di(const std::string& texto) { plat::Diag(texto); }

std::string ConSeparador(std::string c) {
  if (!c.empty() && !plat::EndsWithSep(c)) c += '/';
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) Uso();
  const std::string orden = argv[1];
  if (orden != "revisa" && orden != "a-motor" && orden != "a-nativo") Uso();
  std::string gex;
  long empresa = 0;
  gexmigra::Opciones o;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--simula") {
      o.simula = true;
      continue;
    }
    if (i + 1 >= argc) Uso();
    const std::string v = argv[++i];
    if (a == "--gex") {
      gex = v;
    } else if (a == "--empresa") {
      char* fin = nullptr;
      empresa = std::strtol(v.c_str(), &fin, 10);
      if (*fin || empresa < 1 || empresa > 99) Uso();
    } else if (a == "--tipo") {
      if (!gexmigra::LeeTipo(v, o)) {
        Di("gexmigra: el tipo " + v + " no est\xE1 disponible (paradox, dbase o un alias de GEX_ENGINE_CFG)");
        return 2;
      }
    } else if (a == "--destino") {
      o.destino = v;
    } else if (a == "--archivos") {
      for (const char* p = v.c_str(); *p;) {
        char* fin = nullptr;
        const long n = std::strtol(p, &fin, 10);
        if (fin == p || n < 0 || n > 255) Uso();
        o.archivos.push_back(static_cast<short>(n));
        p = *fin == ',' ? fin + 1 : fin;
        if (*fin && *fin != ',') Uso();
      }
    } else {
      Uso();
    }
  }
  if (gex.empty() || empresa == 0) Uso();
  gex = ConSeparador(gex);

  gexres::InstallProgramResources();
  VelApp app("gexmigra", nullptr, nullptr, "", 0);
  std::snprintf(BaseLib::SubdirExe, sizeof BaseLib::SubdirExe, "%s", gex.c_str());
  std::snprintf(BaseLib::ArchIni, sizeof BaseLib::ArchIni, "GEXWIN.INI");
  BaseLib::num_emp = static_cast<short>(empresa);
  static char subdir[kLongSubdir];
  char datos[kLongSubdir] = "";
  GetPrivateProfileString("Archivos", "DirDatos", "", datos, sizeof datos, (gex + "PalmGex.cfg").c_str());
  std::string carpeta = datos[0] ? std::string(datos) : std::string();
  if (carpeta.empty() || !(plat::IsSep(carpeta[0]))) carpeta = gex + carpeta;
  carpeta = ConSeparador(carpeta);
  if (carpeta.size() >= sizeof subdir) {
    Di("gexmigra: la carpeta de datos es demasiado larga");
    return 1;
  }
  std::snprintf(subdir, sizeof subdir, "%s", carpeta.c_str());
  BaseLib::subdir = subdir;
  if (!BaseLib::LoadFileDescription(gexres::kDictionaryId) || !BaseLib::LoadConfig()) {
    Di("gexmigra: no se pudo cargar el diccionario de archivos");
    return 1;
  }
  if (isatty(2))
    o.progreso = [](const std::string& archivo, long hechos, long total) {
      std::fprintf(stderr, "\r%s: %ld/%ld registros", plat::ToUtf8(archivo).c_str(), hechos, total);
      if (hechos == total) std::fprintf(stderr, "\n");
      std::fflush(stderr);
    };

  gexmigra::Informe inf;
  const bool ok = orden == "revisa"    ? gexmigra::Revisa(o, inf)
                  : orden == "a-motor" ? gexmigra::AMotor(o, inf)
                                       : gexmigra::ANativo(o, inf);
  for (const std::string& p : inf.problemas) Di("gexmigra: " + p);
  if (ok) {
    if (orden == "revisa" || o.simula)
      Di("gexmigra: la empresa puede moverse sin p\xE9rdidas");
    else
      Di("gexmigra: " + std::to_string(inf.movidos.size()) + " archivos y " + std::to_string(inf.registros) +
         " registros copiados");
  }
  BaseLib::UnLoadFileDescription();
  return ok ? 0 : 1;
}
