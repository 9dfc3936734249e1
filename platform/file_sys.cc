// The real system calls of the file layer.
#include "platform/file_sys.h"

#include <errno.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

namespace plat {

namespace {

int SysOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int SysClose(int fd) { return ::close(fd); }
ssize_t SysPread(int fd, void* buf, size_t n, off_t offset) { return ::pread(fd, buf, n, offset); }
ssize_t SysPwrite(int fd, const void* buf, size_t n, off_t offset) {
  return ::pwrite(fd, buf, n, offset);
}
int SysFstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int SysStat(const char* path, struct stat* st) { return ::stat(path, st); }
int SysFtruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int SysFcntlLock(int fd, int cmd, struct flock* lock) { return ::fcntl(fd, cmd, lock); }
int SysUnlink(const char* path) { return ::unlink(path); }

// rename that never replaces: renameat2 with RENAME_NOREPLACE, or, where the
// file system does not offer it, a hard link and the removal of the old name.
int SysRenameNoReplace(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::link(from, to) != 0) return -1;
  return ::unlink(from);
}

int SysSleepMs(int ms) {
  struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
  return ::nanosleep(&ts, nullptr);
}

void* SysMapRead(int fd, size_t len) {
  void* p = ::mmap(nullptr, len, PROT_READ, MAP_SHARED, fd, 0);
  return p == MAP_FAILED ? nullptr : p;
}
int SysUnmap(void* addr, size_t len) { return ::munmap(addr, len); }
int SysFsync(int fd) { return ::fsync(fd); }
int SysFchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int SysRenameReplace(const char* from, const char* to) { return ::rename(from, to); }
int SysFlock(int fd, int operation) { return ::flock(fd, operation); }

constexpr SysCalls kReal = {SysOpen,   SysClose,           SysPread,   SysPwrite,    SysFstat,
                            SysStat,   SysFtruncate,       SysFcntlLock, SysUnlink,
                            SysRenameNoReplace, SysSleepMs, SysMapRead, SysUnmap,
                            SysFsync,  SysFchmod,          SysRenameReplace, SysFlock};

}  // namespace

const SysCalls& RealSys() { return kReal; }

SysCalls& Sys() {
  static SysCalls table = kReal;
  return table;
}

}  // namespace plat
