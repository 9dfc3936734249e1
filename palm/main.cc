// gexpalm: runs every query listed in PalmGex.cfg of the working folder and
// queues each result as a Palm database for the handheld's next HotSync.
//
// Command line: a leading decimal number; when it is not 0 the statistics
// program Cifras of the working folder is started after the run.
// Signals: SIGTERM, SIGINT and SIGHUP stop the run after the current row (its
// database is still written and queued); SIGUSR1 and SIGUSR2 stand for a double
// click on the tray icon and its menu command "&Iniciar exportaci\xF3n ".
//
// --help prints the usage on standard output and exports nothing; any other
// word beginning with "--" prints it on standard error (exit code 2).
// Exit codes: palm/informe_corrida.h.
//
// No SIGFPE handler is installed: floating-point exceptions stay masked, and
// integer divisions are guarded where they are made.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/vel_app.h"
#include "palm/tray.h"
#include "platform/file_handle.h"
#include "platform/message.h"
#include "resources/program_resources.h"

namespace {

// Written as UTF-8: it goes to a terminal.
constexpr const char* kUso =
    "uso: gexpalm [N]\n"
    "  Exporta cada consulta de PalmGex.cfg (en la carpeta de trabajo) a una base de\n"
    "  datos Palm (.pdb) y la encola para la pr\xC3\xB3xima HotSync del usuario Palm.\n"
    "  N       n\xC3\xBAmero inicial: si no es 0, al terminar se inicia el programa de\n"
    "          estad\xC3\xADsticas Cifras.exe (o Cifras) de la carpeta de trabajo\n"
    "  --help  muestra esta ayuda\n"
    "Se\xC3\xB1" "ales: SIGTERM, SIGINT o SIGHUP detienen la exportaci\xC3\xB3n tras la fila en curso.\n"
    "C\xC3\xB3" "digos de salida:\n"
    "  0  todas las consultas exportadas y encoladas\n"
    "  1  alguna consulta fall\xC3\xB3, se omiti\xC3\xB3 o no se encol\xC3\xB3\n"
    "  2  la exportaci\xC3\xB3n no pudo empezar (configuraci\xC3\xB3n, carpeta de datos, diccionario)\n"
    "  3  otra exportaci\xC3\xB3n ocupa la carpeta\n"
    "  4  detenida por una se\xC3\xB1" "al\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUso, stdout);
      return 0;
    }
    if (std::strncmp(argv[i], "--", 2) == 0) {
      std::fprintf(stderr, "gexpalm: opci\xC3\xB3n desconocida: %s\n%s", argv[i], kUso);
      return 2;
    }
  }
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  // A tray program has no standard output: what the exporters write there
  // goes nowhere.
  plat::DiscardStandardOutput();
  gexres::InstallProgramResources();
  // gexpalm reads the data folder and never writes it.
  plat::SetReadOnlyFallback(true);
  int code;
  {
    VelApp app("GEXWEB 2.0", nullptr, nullptr, commandLine.c_str(), 1);
    code = EjecutaGexPalm(commandLine.c_str());
  }
  return code;
}
