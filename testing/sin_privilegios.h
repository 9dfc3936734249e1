// Runs a piece of a test as a user whose permissions are checked: in a child
// process that, when the test runs as root, gives up root for the user
// "nobody" (65534) first. Root reads and writes every file whatever its mode,
// so a test of what permissions refuse needs this.
#pragma once
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

inline constexpr uid_t kUsuarioSinPrivilegios = 65534;

// The exit code of body run in the child (its answer), or -1 when the child
// could not give up root or did not end normally. Folders body needs must be
// open to others (mode 0755 or so).
inline int ComoUsuarioSinPrivilegios(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (::geteuid() == 0 &&
        (::setgid(kUsuarioSinPrivilegios) != 0 || ::setuid(kUsuarioSinPrivilegios) != 0))
      ::_exit(255);
    ::_exit(body() & 0x7F);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  const int code = WEXITSTATUS(status);
  return code == 255 ? -1 : code;
}
