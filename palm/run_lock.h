// The lock that keeps two export runs out of one working folder: they would
// share the line file TempC.tmp and the databases of the same names.
//
// The lock is an exclusive advisory lock on the file "gexpalm.lck" in the
// working folder, held while the RunLock lives; the file itself stays (an
// empty file). A lock held by a process that ended is released by the system.
#pragma once
#include "platform/process_lock.h"

class RunLock {
 public:
  RunLock() = default;
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  enum class Result { kAcquired, kBusy, kCannotCreate };
  // kAcquired when this process now holds the working folder (or already
  // did); kBusy when another run holds it; kCannotCreate when the lock file
  // cannot be made, opened or locked (a read-only folder, a folder of that
  // name, a failed lock call); errno then tells why.
  Result Acquire();

 private:
  plat::ProcessLock lock_;
};
