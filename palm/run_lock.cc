// The working folder lock of an export run.
#include "palm/run_lock.h"

#include <string>

#include "platform/path.h"

namespace {
// Tries the process lock on a fixed file name in the current folder and translates its outcome for
// the caller.
constexpr const char* kLockName = "gexpalm.lck";
}

RunLock::~RunLock() = default;

RunLock::Result RunLock::Acquire() {
  switch (lock_.Take(plat::CurrentFolder() + kLockName, false)) {
    case plat::ProcessLock::Result::kHeld:
      return Result::kAcquired;
    case plat::ProcessLock::Result::kBusy:
      return Result::kBusy;
    case plat::ProcessLock::Result::kFailed:
      break;
  }
  // kFailed arrives here through its break.
  return Result::kCannotCreate;
}
