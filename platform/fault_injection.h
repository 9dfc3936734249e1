// Fault injection for tests: a switch on top of the system-call table of the
// file layer (platform/file_sys.h) that makes the Nth open, read, write, lock
// or rename from now fail, or that fills the disk at the Nth write.
//
//   plat::InjectFault(plat::FaultOp::kWrite, 3);   // the third write fails
//   ... run the code under test ...
//   plat::ClearFaults();                            // the real calls again
//
// Faults:
//   kError     the call fails once with EIO (for a lock, the lock is not
//              taken); later calls work again.
//   kDiskFull  only for writes: the Nth write that would grow its file moves
//              half of its bytes and then, like every later write that would
//              grow a file, fails with ENOSPC. Writes inside a file's present
//              size still work, as they do on a full disk. For the other
//              operations kDiskFull is kError.
// Counting is per operation and starts at arming; every call of that
// operation counts, whatever file it is for. One fault is armed at a time.
// CountCalls() counts without failing, so that a test can learn how many
// calls a sequence makes and then fail each one in turn.
//
// A sync (the data of a file written to the disk) counts and fails as a
// write, a whole-file lock as a lock, a rename that replaces as a rename.
// Only code that reaches the system through the table of platform/file_sys.h
// is affected (the files by handle, the atomic replacement, the process lock);
// the library is single-threaded, and so is the switch.
#pragma once

namespace plat {

enum class FaultOp { kOpen, kRead, kWrite, kLock, kRename };
enum class FaultKind { kError, kDiskFull };

// Arms the fault: the nth call (1 = the next one) of op fails as kind.
// Replaces any fault armed before and restarts every count.
void InjectFault(FaultOp op, long nth, FaultKind kind = FaultKind::kError);

// Counts the calls of every operation from now on, failing none.
void CountCalls();

// The calls of op seen since the last InjectFault or CountCalls.
long FaultCalls(FaultOp op);

// True once the armed fault has struck.
bool FaultStruck();

// Puts the real system calls back and stops counting.
void ClearFaults();

// Arms a fault for the lifetime of the object.
class ScopedFault {
 public:
  ScopedFault(FaultOp op, long nth, FaultKind kind = FaultKind::kError) { InjectFault(op, nth, kind); }
  ~ScopedFault() { ClearFaults(); }
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;
};

}  // namespace plat
