// The fault switch on Windows: wrappers put into the table of Win32 file
// calls in place of the real ones, counting them and failing the chosen one.
#include "platform/fault_injection.h"

#include <errno.h>
#include "platform/win32/windows_api.h"

#include "platform/file_sys.h"

namespace plat {

namespace {

// Makes a chosen file operation fail on purpose by swapping wrappers into the table that Sys()
// returns. Each wrapper asks Strikes, which counts the call and says whether this is the one to
// fail; otherwise the call goes on to RealSys(), never back through the table, which would
// recurse. InjectFault or CountCalls resets the one shared State and installs the wrappers, and
// ClearFaults undoes both.
constexpr int kOps = 5;

struct State {
  bool armed = false;
  FaultOp op = FaultOp::kOpen;
  long nth = 0;
  FaultKind kind = FaultKind::kError;
  bool struck = false;
  bool diskFull = false;
  // Indexed by the value of FaultOp, so kOps has to grow with that enum.
  long calls[kOps] = {};
};

State& St() {
  static State s;
  return s;
}

bool Strikes(FaultOp op) {
  State& s = St();
  // Counts before any test, so CountCalls works with nothing armed. Counting starts at 1 and a
  // fault strikes once: with nth 3, calls 1 and 2 pass, 3 fails and 4 passes again.
  long n = ++s.calls[static_cast<int>(op)];
  if (!s.armed || s.struck || s.op != op || n != s.nth) return false;
  s.struck = true;
  return true;
}

void* FaultyCreate(const char* path, unsigned long access, unsigned long share, unsigned long disposition) {
  if (Strikes(FaultOp::kOpen)) {
    // Opening an existing file takes no new space, so even the disk-full kind reports EIO there.
    errno = St().kind == FaultKind::kDiskFull && disposition != OPEN_EXISTING ? ENOSPC : EIO;
    return nullptr;
  }
  return RealSys().create_file(path, access, share, disposition);
}

long long FaultyRead(void* h, void* buf, std::size_t n, std::int64_t offset) {
  if (Strikes(FaultOp::kRead)) {
    errno = EIO;
    return -1;
  }
  return RealSys().read_at(h, buf, n, offset);
}

bool Grows(void* h, std::size_t n, std::int64_t offset) {
  std::int64_t size = 0;
  if (RealSys().size(h, &size) != 0) return true;
  // In a file of 100 bytes, 10 bytes at offset 90 do not grow it, but 11 do. An unknown size
  // counts as growing.
  return offset + static_cast<std::int64_t>(n) > size;
}

long long FaultyWrite(void* h, const void* buf, std::size_t n, std::int64_t offset) {
  State& s = St();
  const bool grows = Grows(h, n, offset);
  // Once the disk-full fault has struck, later growing writes keep failing, while writes within
  // the file still work.
  if (s.diskFull && grows) {
    errno = ENOSPC;
    return -1;
  }
  // While a disk-full fault waits, writes that do not grow the file pass uncounted, so they do not
  // use up nth.
  if (s.armed && !s.struck && s.op == FaultOp::kWrite && s.kind == FaultKind::kDiskFull && !grows)
    return RealSys().write_at(h, buf, n, offset);
  if (Strikes(FaultOp::kWrite)) {
    if (s.kind != FaultKind::kDiskFull) {
      errno = EIO;
      return -1;
    }
    s.diskFull = true;
    // A disk that fills up takes part of the data first: of 100 bytes, 50 are written and the
    // short count is returned. A single byte has no half, so it fails at once.
    const std::size_t part = n / 2;
    if (part == 0) {
      errno = ENOSPC;
      return -1;
    }
    return RealSys().write_at(h, buf, part, offset);
  }
  return RealSys().write_at(h, buf, n, offset);
}

int FaultyFlush(void* h) {
  // Flushes share the counter of kWrite, so nth can land on a flush. That does not set diskFull.
  if (Strikes(FaultOp::kWrite)) {
    errno = St().kind == FaultKind::kDiskFull ? ENOSPC : EIO;
    return -1;
  }
  return RealSys().flush(h);
}

int FaultyLock(void* h, std::int64_t offset, std::int64_t length, bool wait) {
  if (Strikes(FaultOp::kLock)) {
    errno = EIO;
    return -1;
  }
  return RealSys().lock(h, offset, length, wait);
}

int FaultyMove(const char* from, const char* to, bool replace) {
  if (Strikes(FaultOp::kRename)) {
    errno = St().kind == FaultKind::kDiskFull ? ENOSPC : EIO;
    return -1;
  }
  return RealSys().move(from, to, replace);
}

void Install() {
  SysCalls& t = Sys();
  // Just these six entries are replaced; size, close and remove stay real, so cleanup after a
  // fault still works.
  t.create_file = FaultyCreate;
  t.read_at = FaultyRead;
  t.write_at = FaultyWrite;
  t.flush = FaultyFlush;
  t.lock = FaultyLock;
  t.move = FaultyMove;
}

}  // namespace

void InjectFault(FaultOp op, long nth, FaultKind kind) {
  St() = State{};
  State& s = St();
  // With nth of 0 or less nothing fails, but calls are still counted.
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
  // The counts go too, so FaultCalls and FaultStruck must be read before this.
  St() = State{};
  Sys() = RealSys();
}

}  // namespace plat
