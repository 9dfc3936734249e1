// Start of the statistics program.
#include "palm/statistics_start.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/path.h"
#include "platform/process.h"

namespace {
constexpr std::size_t kCommandChars = 9;
}

bool PideCifras(const char* commandLine) {
  char head[kCommandChars + 1] = {};
  if (commandLine) std::strncpy(head, commandLine, kCommandChars);
  return std::atol(head) != 0;
}

pid_t StartCifras(const char* commandLine) {
  if (!PideCifras(commandLine)) return 0;

  std::string here = plat::CurrentFolder();
  bool found = false;
  std::string program = plat::ResolvePath(here + "Cifras.exe", &found);
  if (!found) program = plat::ResolvePath(here + "Cifras", &found);
  if (!found) return 0;

  return plat::StartProgram(program);
}
