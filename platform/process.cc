// Process start with posix_spawn.
#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cerrno>
#include <filesystem>

extern char** environ;

namespace plat {

pid_t StartProgram(const std::string& path) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return 0;
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::string program = path;
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

bool WaitProgram(pid_t pid, int timeoutMs) {
  for (int waited = 0;; waited += 5) {
    const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) return true;
    if (waited >= timeoutMs) return false;
    const struct timespec pause {0, 5 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
}

std::string ThisProgram() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

}  // namespace plat
