// The fault switch: what is armed, the counts, and what a call that strikes
// does. The wrappers of the system calls are in fault_injection_native.cc.
#include "platform/fault_injection.h"

#include <errno.h>

#include "platform/fault_injection_native.h"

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

}  // namespace

namespace native {

bool FaultStrikes(FaultOp op, bool noSpaceFits) {
  if (!Strikes(op)) return false;
  errno = noSpaceFits && St().kind == FaultKind::kDiskFull ? ENOSPC : EIO;
  return true;
}

long long FaultWriteAllowance(std::size_t n, bool grows) {
  State& s = St();
  if (s.diskFull && grows) {
    errno = ENOSPC;
    return -1;
  }
  // Only writes that would grow a file can find the disk full.
  if (s.armed && !s.struck && s.op == FaultOp::kWrite && s.kind == FaultKind::kDiskFull && !grows)
    return static_cast<long long>(n);
  if (!Strikes(FaultOp::kWrite)) return static_cast<long long>(n);
  if (s.kind != FaultKind::kDiskFull) {
    errno = EIO;
    return -1;
  }
  s.diskFull = true;
  // What fits before the disk is full: half of the bytes.
  const std::size_t part = n / 2;
  if (part == 0) {
    errno = ENOSPC;
    return -1;
  }
  return static_cast<long long>(part);
}

}  // namespace native

void InjectFault(FaultOp op, long nth, FaultKind kind) {
  St() = State{};
  State& s = St();
  s.armed = nth > 0;
  s.op = op;
  s.nth = nth;
  s.kind = kind;
  native::InstallFaults();
}

void CountCalls() {
  St() = State{};
  native::InstallFaults();
}

long FaultCalls(FaultOp op) { return St().calls[static_cast<int>(op)]; }

bool FaultStruck() { return St().struck; }

void ClearFaults() {
  St() = State{};
  native::RemoveFaults();
}

}  // namespace plat
