// ProcessLock: a lock that one process at a time holds on a file, for as long
// as the object lives: an exclusive advisory lock (flock) on the whole file,
// which is made empty when missing and stays afterwards. A lock held by a
// process that ended is released by the system. The descriptor is never
// inherited by a started program.
//
// Every call goes through the system-call table (platform/file_sys.h), so the
// fault switch of the tests reaches the open (kOpen) and the lock (kLock).
#pragma once
#include <cstdint>
#include <string_view>

namespace plat {

class ProcessLock {
 public:
  ProcessLock() = default;
  ~ProcessLock();
  ProcessLock(const ProcessLock&) = delete;
  ProcessLock& operator=(const ProcessLock&) = delete;

  enum class Result { kHeld, kBusy, kFailed };
  // Takes the lock of the file at path (either separator, taken as it
  // stands), waiting for it when wait is set. kHeld when this object now
  // holds it (or already did); kBusy when another holder has it and wait is
  // not set; kFailed when the file cannot be made or opened or the lock
  // cannot be taken, with errno saying why.
  Result Take(std::string_view path, bool wait);
  // Gives the lock up (closing the file).
  void Release();

  bool Held() const { return fd_ >= 0; }
  // The descriptor of the locked file, for reading what it holds.
  // (On Windows: the file's handle.)
  std::intptr_t Fd() const { return fd_; }

 private:
  std::intptr_t fd_ = -1;
};

}  // namespace plat
