// The fault switch's wrappers of the Linux system calls.
#include "platform/fault_injection_native.h"

#include <errno.h>
#include <sys/stat.h>

#include "platform/file_sys.h"

namespace plat::native {

namespace {

// The wrappers make the real call through RealSys(), not Sys(), which would lead back to the
// wrapper itself. An open with O_CREAT may report ENOSPC, as it needs room for a new file.
int FaultyOpen(const char* path, int flags, mode_t mode) {
  if (FaultStrikes(FaultOp::kOpen, flags & O_CREAT)) return -1;
  return RealSys().open(path, flags, mode);
}

ssize_t FaultyPread(int fd, void* buf, size_t n, off_t offset) {
  if (FaultStrikes(FaultOp::kRead)) return -1;
  return RealSys().pread(fd, buf, n, offset);
}

// The bytes of a write at offset that lie beyond the file's present end.
size_t Growth(int fd, size_t n, off_t offset) {
  // When the size cannot be learned, the whole write counts as growth. With 10 bytes in the file,
  // 4 bytes at offset 8 end at 12 and grow it by 2; at offset 20 all 4 count, but not the gap
  // before them.
  struct stat st;
  if (RealSys().fstat(fd, &st) != 0) return n;
  off_t end = offset + static_cast<off_t>(n);
  return end > st.st_size ? static_cast<size_t>(end - (offset > st.st_size ? offset : st.st_size)) : 0;
}

ssize_t FaultyPwrite(int fd, const void* buf, size_t n, off_t offset) {
  // take may be less than n: the caller then sees an ordinary short write, and its next growing
  // write gets ENOSPC.
  const long long take = FaultWriteAllowance(n, Growth(fd, n, offset) > 0);
  if (take < 0) return -1;
  return RealSys().pwrite(fd, buf, static_cast<size_t>(take), offset);
}

// Every call of this entry counts, whatever cmd or lock type it carries, in the same sequence as
// flock.
int FaultyLock(int fd, int cmd, struct flock* lock) {
  if (FaultStrikes(FaultOp::kLock)) return -1;
  return RealSys().fcntl_lock(fd, cmd, lock);
}

int FaultyRename(const char* from, const char* to) {
  if (FaultStrikes(FaultOp::kRename, true)) return -1;
  return RealSys().rename_noreplace(from, to);
}

int FaultyRenameReplace(const char* from, const char* to) {
  if (FaultStrikes(FaultOp::kRename, true)) return -1;
  return RealSys().rename_replace(from, to);
}

// Writing a file's data to the disk is a write: it fails as one.
int FaultySync(int fd) {
  // Shares its count with pwrite. A disk-full fault that lands here gives ENOSPC once but does not
  // mark the disk as full for later writes.
  if (FaultStrikes(FaultOp::kWrite, true)) return -1;
  return RealSys().fsync(fd);
}

int FaultyFlock(int fd, int operation) {
  if (FaultStrikes(FaultOp::kLock)) return -1;
  return RealSys().flock(fd, operation);
}

}  // namespace

// Repeating this is harmless, since the wrappers never call what the table held before. Entries
// not listed, such as unlink, keep working while a fault is armed.
void InstallFaults() {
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

// Must name the same entries as InstallFaults; one left out would go on counting calls after the
// faults were cleared.
void RemoveFaults() {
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

}  // namespace plat::native
