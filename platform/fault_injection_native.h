// The system's side of the fault switch (platform/fault_injection.h).
//
// platform/fault_injection.cc keeps the switch itself: what is armed, the
// counts, and what a call that strikes does. A system's
// fault_injection_native.cc puts its wrappers of the system-call table
// (platform/file_sys.h) in place and takes them out again; each wrapper asks
// the switch below before it makes the real call.
#pragma once
#include <cstddef>

#include "platform/fault_injection.h"

namespace plat::native {

// Puts the wrappers into the table in place of the real calls.
void InstallFaults();
// Puts the real calls back for every entry the wrappers took.
void RemoveFaults();

// Counts a call of op; true when it is the one to fail, with errno set: EIO,
// or ENOSPC for a disk-full fault where noSpaceFits (an open that creates, a
// rename, a sync).
bool FaultStrikes(FaultOp op, bool noSpaceFits = false);

// For a write of n bytes (grows: whether it would make its file longer): how
// many bytes the real write is to take, or -1 (errno set) when it fails.
long long FaultWriteAllowance(std::size_t n, bool grows);

}  // namespace plat::native
