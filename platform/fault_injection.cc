// The fault switch: wrappers put into the system-call table in place of the
// real calls, counting them and failing the chosen one.
#include "platform/fault_injection.h"

#include <errno.h>
#include <sys/stat.h>

#include "platform/file_sys.h"

namespace plat {

namespace {

constexpr int kOps = 5;

struct State {
  bool armed = false;      // a fault is waiting (or has struck)
  FaultOp op = FaultOp::kOpen;
  long nth = 0;
  FaultKind kind = FaultKind::kError;
  bool struck = false;
  bool diskFull = false;   // a kDiskFull fault has struck: growing writes fail
  long calls[kOps] = {};
};

State& St() {
  static State s;
  return s;
}

// Counts a call of op; true when this call is the one to fail.
bool Strikes(FaultOp op) {
  State& s = St();
  long n = ++s.calls[static_cast<int>(op)];
  if (!s.armed || s.struck || s.op != op || n != s.nth) return false;
  s.struck = true;
  return true;
}

int FaultyOpen(const char* path, int flags, mode_t mode) {
  if (Strikes(FaultOp::kOpen)) {
    errno = St().kind == FaultKind::kDiskFull && (flags & O_CREAT) ? ENOSPC : EIO;
    return -1;
  }
  return RealSys().open(path, flags, mode);
}

ssize_t FaultyPread(int fd, void* buf, size_t n, off_t offset) {
  if (Strikes(FaultOp::kRead)) {
    errno = EIO;
    return -1;
  }
  return RealSys().pread(fd, buf, n, offset);
}

// The bytes of a write at offset that lie beyond the file's present end.
size_t Growth(int fd, size_t n, off_t offset) {
  struct stat st;
  if (RealSys().fstat(fd, &st) != 0) return n;
  off_t end = offset + static_cast<off_t>(n);
  return end > st.st_size ? static_cast<size_t>(end - (offset > st.st_size ? offset : st.st_size)) : 0;
}

ssize_t FaultyPwrite(int fd, const void* buf, size_t n, off_t offset) {
  State& s = St();
  const bool grows = Growth(fd, n, offset) > 0;
  if (s.diskFull && grows) {
    errno = ENOSPC;
    return -1;
  }
  if (s.armed && !s.struck && s.op == FaultOp::kWrite && s.kind == FaultKind::kDiskFull) {
    // Only writes that would grow a file can find the disk full.
    if (!grows) return RealSys().pwrite(fd, buf, n, offset);
  }
  if (Strikes(FaultOp::kWrite)) {
    if (s.kind != FaultKind::kDiskFull) {
      errno = EIO;
      return -1;
    }
    s.diskFull = true;
    // What fits before the disk is full: half of the bytes.
    size_t part = n / 2;
    if (part == 0) {
      errno = ENOSPC;
      return -1;
    }
    return RealSys().pwrite(fd, buf, part, offset);
  }
  return RealSys().pwrite(fd, buf, n, offset);
}

int FaultyLock(int fd, int cmd, struct flock* lock) {
  if (Strikes(FaultOp::kLock)) {
    errno = EIO;
    return -1;
  }
  return RealSys().fcntl_lock(fd, cmd, lock);
}

int FaultyRename(const char* from, const char* to) {
  if (Strikes(FaultOp::kRename)) {
    errno = St().kind == FaultKind::kDiskFull ? ENOSPC : EIO;
    return -1;
  }
  return RealSys().rename_noreplace(from, to);
}

int FaultyRenameReplace(const char* from, const char* to) {
  if (Strikes(FaultOp::kRename)) {
    errno = St().kind == FaultKind::kDiskFull ? ENOSPC : EIO;
    return -1;
  }
  return RealSys().rename_replace(from, to);
}

// Writing a file's data to the disk is a write: it fails as one.
int FaultySync(int fd) {
  if (Strikes(FaultOp::kWrite)) {
    errno = St().kind == FaultKind::kDiskFull ? ENOSPC : EIO;
    return -1;
  }
  return RealSys().fsync(fd);
}

int FaultyFlock(int fd, int operation) {
  if (Strikes(FaultOp::kLock)) {
    errno = EIO;
    return -1;
  }
  return RealSys().flock(fd, operation);
}

void Install() {
  SysCalls& t = Sys();
  t.open = FaultyOpen;
  t.pread = FaultyPread;
  t.pwrite = FaultyPwrite;
  t.fcntl_lock = FaultyLock;
  t.rename_noreplace = FaultyRename;
  t.rename_replace = FaultyRenameReplace;
  t.fsync = FaultySync;
  t.flock = FaultyFlock;
}

}  // namespace

void InjectFault(FaultOp op, long nth, FaultKind kind) {
  St() = State{};
  State& s = St();
  s.armed = nth > 0;
  s.op = op;
  s.nth = nth;
  s.kind = kind;
  Install();
}

void CountCalls() {
  St() = State{};
  Install();
}

long FaultCalls(FaultOp op) { return St().calls[static_cast<int>(op)]; }

bool FaultStruck() { return St().struck; }

void ClearFaults() {
  St() = State{};
  SysCalls& t = Sys();
  const SysCalls& real = RealSys();
  t.open = real.open;
  t.pread = real.pread;
  t.pwrite = real.pwrite;
  t.fcntl_lock = real.fcntl_lock;
  t.rename_noreplace = real.rename_noreplace;
  t.rename_replace = real.rename_replace;
  t.fsync = real.fsync;
  t.flock = real.flock;
}

}  // namespace plat
