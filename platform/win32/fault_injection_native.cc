// The fault switch's wrappers of the Win32 file calls.
#include "platform/fault_injection_native.h"

#include <errno.h>
#include "platform/win32/windows_api.h"

#include "platform/file_sys.h"

namespace plat::native {

namespace {

// Puts wrappers around the Win32 file calls that leave the decision to FaultStrikes and
// FaultWriteAllowance and otherwise pass the call on to RealSys(). The wrappers keep no state and
// set no errno of their own. InstallFaults puts them into the table and RemoveFaults restores it.
void* FaultyCreate(const char* path, unsigned long access, unsigned long share, unsigned long disposition) {
  if (FaultStrikes(FaultOp::kOpen, disposition != OPEN_EXISTING)) return nullptr;
  return RealSys().create_file(path, access, share, disposition);
}

long long FaultyRead(void* h, void* buf, std::size_t n, std::int64_t offset) {
  if (FaultStrikes(FaultOp::kRead)) return -1;
  return RealSys().read_at(h, buf, n, offset);
}

bool Grows(void* h, std::size_t n, std::int64_t offset) {
  std::int64_t size = 0;
  // When the size cannot be read the write counts as growing. Ending exactly at the size does not:
  // 10 bytes at 90 in a file of 100 fit.
  if (RealSys().size(h, &size) != 0) return true;
  return offset + static_cast<std::int64_t>(n) > size;
}

long long FaultyWrite(void* h, const void* buf, std::size_t n, std::int64_t offset) {
  // A negative allowance fails the write. One below n makes it short, and the caller sees the
  // smaller count.
  const long long take = FaultWriteAllowance(n, Grows(h, n, offset));
  if (take < 0) return -1;
  return RealSys().write_at(h, buf, static_cast<std::size_t>(take), offset);
}

int FaultyFlush(void* h) {
  // A flush is put to the switch as a kWrite operation.
  if (FaultStrikes(FaultOp::kWrite, true)) return -1;
  return RealSys().flush(h);
}

int FaultyLock(void* h, std::int64_t offset, std::int64_t length, bool wait) {
  if (FaultStrikes(FaultOp::kLock)) return -1;
  return RealSys().lock(h, offset, length, wait);
}

int FaultyMove(const char* from, const char* to, bool replace) {
  if (FaultStrikes(FaultOp::kRename, true)) return -1;
  return RealSys().move(from, to, replace);
}

}  // namespace

void InstallFaults() {
  // Entries not named here, such as close and remove, keep their current functions.
  SysCalls& t = Sys();
  t.create_file = FaultyCreate;
  t.read_at = FaultyRead;
  t.write_at = FaultyWrite;
  t.flush = FaultyFlush;
  t.lock = FaultyLock;
  t.move = FaultyMove;
}

// Copies the whole real table back, so it also undoes any other replaced entry.
void RemoveFaults() { Sys() = RealSys(); }

}  // namespace plat::native
