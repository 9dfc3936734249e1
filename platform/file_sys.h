// The system calls of the file layer, behind one table so that tests can
// replace an entry (for example to make the Nth write fail). Every call of
// platform/file_*, platform/atomic_file and platform/process_lock goes through
// Sys(); nothing else in the file layer touches the system directly.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace plat {

#ifdef _WIN32
// On Windows the table holds the Win32 file calls (platform/win32/file_sys.cc).
// A file is a Win32 handle; a failure answers -1 (or null) with errno set from
// the system's error code, so that the causes map as on Linux.
struct SysCalls {
  // CreateFileA with a desired access, share mode and creation disposition.
  void* (*create_file)(const char* path, unsigned long access, unsigned long share,
                       unsigned long disposition);
  int (*close)(void* h);
  long long (*read_at)(void* h, void* buf, std::size_t n, std::int64_t offset);
  long long (*write_at)(void* h, const void* buf, std::size_t n, std::int64_t offset);
  int (*size)(void* h, std::int64_t* size);
  int (*set_end)(void* h, std::int64_t length);
  // LockFileEx (exclusive, without waiting unless wait) and UnlockFileEx.
  int (*lock)(void* h, std::int64_t offset, std::int64_t length, bool wait);
  int (*unlock)(void* h, std::int64_t offset, std::int64_t length);
  int (*remove)(const char* path);
  // MoveFileExA, replacing the target only when replace is set.
  int (*move)(const char* from, const char* to, bool replace);
  int (*flush)(void* h);
  int (*sleep_ms)(int ms);
};
#else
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
#endif

// The table in use; tests may change its entries and must restore them.
SysCalls& Sys();
// The table of the real system calls.
const SysCalls& RealSys();

}  // namespace plat
