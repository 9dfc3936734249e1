// gexpalm: runs every query listed in PalmGex.cfg of the working folder and
// queues each result as a Palm database for the handheld's next HotSync.
//
// Command line: a leading decimal number; when it is not 0 the statistics
// program Cifras of the working folder is started after the run.
// Signals: SIGTERM, SIGINT and SIGHUP stop the run after the current row (its
// database is still written and queued); SIGUSR1 and SIGUSR2 stand for a double
// click on the tray icon and its menu command "&Iniciar exportaci\xF3n ".
//
// No SIGFPE handler is installed: floating-point exceptions stay masked, and
// integer divisions are guarded where they are made.
#include <string>

#include "base/vel_app.h"
#include "palm/tray.h"
#include "platform/message.h"
#include "resources/program_resources.h"

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  // A tray program has no standard output: what the exporters write there
  // goes nowhere.
  plat::DiscardStandardOutput();
  gexres::InstallProgramResources();
  int code;
  {
    VelApp app("GEXWEB 2.0", nullptr, nullptr, commandLine.c_str(), 1);
    code = EjecutaGexPalm(commandLine.c_str());
  }
  return code;
}
