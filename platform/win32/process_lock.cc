// Whole-file locks between processes on Windows: LockFileEx on the first
// byte of the file, which a process that ended releases with its handles.
#include "platform/process_lock.h"

#include <errno.h>

#include <string>

#include "platform/file_sys.h"
#include "platform/path.h"
#include "platform/win32/windows_api.h"

namespace plat {

ProcessLock::~ProcessLock() { Release(); }

ProcessLock::Result ProcessLock::Take(std::string_view path, bool wait) {
  if (fd_ >= 0) return Result::kHeld;
  const std::string p = SysPath(path);
  void* h = Sys().create_file(p.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              OPEN_ALWAYS);
  if (!h) return Result::kFailed;
  if (Sys().lock(h, 0, 1, wait) != 0) {
    const int err = errno;
    Sys().close(h);
    errno = err;
    return err == EACCES || err == EAGAIN ? Result::kBusy : Result::kFailed;
  }
  fd_ = reinterpret_cast<std::intptr_t>(h);
  return Result::kHeld;
}

void ProcessLock::Release() {
  if (fd_ >= 0) Sys().close(reinterpret_cast<void*>(fd_));
  fd_ = -1;
}

}  // namespace plat
