// Start of the statistics program.
#include "palm/statistics_start.h"

#include <spawn.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/path.h"

extern char** environ;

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

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return 0;
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}
