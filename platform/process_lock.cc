// Whole-file locks between processes.
#include "platform/process_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>

#include <string>

#include "platform/file_sys.h"
#include "platform/path.h"

namespace plat {

ProcessLock::~ProcessLock() { Release(); }

ProcessLock::Result ProcessLock::Take(std::string_view path, bool wait) {
  if (fd_ >= 0) return Result::kHeld;
  const std::string p = SysPath(path);
  const int fd = Sys().open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Result::kFailed;
  while (Sys().flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
    if (errno == EINTR) continue;
    const int err = errno;
    Sys().close(fd);
    errno = err;
    return err == EWOULDBLOCK ? Result::kBusy : Result::kFailed;
  }
  fd_ = fd;
  return Result::kHeld;
}

void ProcessLock::Release() {
  if (fd_ >= 0) Sys().close(fd_);
  fd_ = -1;
}

}  // namespace plat
