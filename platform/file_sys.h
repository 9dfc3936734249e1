// The system calls of the file layer, behind one table so that tests can
// replace an entry (for example to make the Nth write fail). Every call of
// platform/file_*, platform/atomic_file and platform/process_lock goes through
// Sys(); nothing else in the file layer touches the system directly.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace plat {

struct SysCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*close)(int fd);
  ssize_t (*pread)(int fd, void* buf, size_t n, off_t offset);
  ssize_t (*pwrite)(int fd, const void* buf, size_t n, off_t offset);
  int (*fstat)(int fd, struct stat* st);
  int (*stat)(const char* path, struct stat* st);
  int (*ftruncate)(int fd, off_t length);
  int (*fcntl_lock)(int fd, int cmd, struct flock* lock);  // F_OFD_* commands
  int (*unlink)(const char* path);
  int (*rename_noreplace)(const char* from, const char* to);
  int (*nanosleep_ms)(int ms);
  // A shared read-only mapping of len bytes from the start of fd's file, or
  // nullptr; and its removal.
  void* (*map_read)(int fd, size_t len);
  int (*unmap)(void* addr, size_t len);
  // Writing a whole file anew: its data to the disk, its permission bits, a
  // rename that replaces the target, and an advisory lock of the whole file
  // (flock operations).
  int (*fsync)(int fd);
  int (*fchmod)(int fd, mode_t mode);
  int (*rename_replace)(const char* from, const char* to);
  int (*flock)(int fd, int operation);
};

// The table in use; tests may change its entries and must restore them.
SysCalls& Sys();
// The table of the real system calls.
const SysCalls& RealSys();

}  // namespace plat
