// The working folder lock of an export run.
#include "palm/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/path.h"

namespace {
constexpr const char* kLockName = "gexpalm.lck";
}

RunLock::~RunLock() {
  if (fd_ >= 0) ::close(fd_);
}

RunLock::Result RunLock::Acquire() {
  // Opening the file again would give a second descriptor whose flock conflicts with our own, and
  // the answer would be kBusy.
  if (fd_ >= 0) return Result::kAcquired;
  std::string path = plat::CurrentFolder() + kLockName;
  // O_CLOEXEC keeps a program started by the run from inheriting the lock.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Result::kCannotCreate;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Read before close, which may change errno.
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? Result::kBusy : Result::kCannotCreate;
  }
  fd_ = fd;
  return Result::kAcquired;
}
