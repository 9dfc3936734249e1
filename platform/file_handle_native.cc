// Files by handle on Linux: descriptors opened with O_CLOEXEC, sharing modes
// kept as open-file-description locks on reserved bytes, record locks as OFD
// write locks, reads served from the handle's read mapping.
#include "platform/file_handle_native.h"

#include <errno.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_map.h"
#include "platform/file_sys.h"
#include "platform/path.h"

namespace plat {

namespace native {

namespace {

// Reserved bytes of the sharing marks, far beyond any record.
constexpr off_t kShareBase = kOffsetLimit;
constexpr off_t kHasRead = kShareBase + 0;
constexpr off_t kHasWrite = kShareBase + 1;
constexpr off_t kDeniesRead = kShareBase + 2;
constexpr off_t kDeniesWrite = kShareBase + 3;
// Held while one open, delete or rename checks and sets the marks, so that
// two of them on the same file do not interleave.
constexpr off_t kGuard = kShareBase + 4;

constexpr int kDescriptorMargin = 64;

// The read mapping of each slot of the handle table. Constant-initialised,
// like the table, so that it outlives every object that reads when destroyed.
constinit std::vector<ReadMap> g_maps;

[[gnu::noinline]] ReadMap& GrowMaps(std::size_t slot) {
  g_maps.resize(slot + 1);
  return g_maps[slot];
}

// (Inline for the reads through the mapping; the table grows seldom.)
inline ReadMap& MapOf(std::size_t slot) {
  if (slot < g_maps.size()) [[likely]]
    return g_maps[slot];
  return GrowMaps(slot);
}

int Fd(File f) { return static_cast<int>(f); }

// One byte-range lock command on a descriptor's open file description.
int LockCmd(int fd, int cmd, short type, off_t start, off_t len) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = len;
  int rc;
  do rc = Sys().fcntl_lock(fd, cmd, &fl);
  while (rc != 0 && errno == EINTR);
  if (rc == 0 && cmd == F_OFD_GETLK) return fl.l_type == F_UNLCK ? 0 : 1;
  return rc;
}

// True when another handle holds any mark at byte (0/1), -1 on error.
int Marked(int fd, off_t byte) { return LockCmd(fd, F_OFD_GETLK, F_WRLCK, byte, 1); }

// The guard, taken with waiting: a write lock when the descriptor can write,
// else a read lock (which still waits for every writer of the guard).
bool TakeGuard(int fd, bool writable) {
  return LockCmd(fd, F_OFD_SETLKW, writable ? F_WRLCK : F_RDLCK, kGuard, 1) == 0;
}
void DropGuard(int fd) { LockCmd(fd, F_OFD_SETLK, F_UNLCK, kGuard, 1); }

bool SamePath(int fd, const std::string& path) {
  struct stat a {}, b {};
  return Sys().fstat(fd, &a) == 0 && Sys().stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

void CloseFd(int fd) {
  int saved = errno;
  Sys().close(fd);
  errno = saved;
}

// Opens the descriptor for path: read-write whenever the file allows it (the
// locks need it), read-only for a read-only request on a file that cannot be
// written. Regular files only.
int OpenFd(const std::string& path, unsigned mode, bool readOnlyFallback, bool* writable,
           FileCause* cause) {
  int extra = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (mode & kDosCreate) extra |= O_CREAT;
  if ((mode & kDosCreate) && (mode & kDosExclusive)) extra |= O_EXCL;
  int fd = Sys().open(path.c_str(), O_RDWR | extra, 0666);
  *writable = fd >= 0;
  const unsigned access = mode & kDosAccessMask;
  const bool readOnly = access == kDosRead ||
                        (readOnlyFallback && access == kDosReadWrite && !(mode & kDosCreate));
  if (fd < 0 && readOnly &&
      (errno == EACCES || errno == EROFS || errno == EPERM || errno == EISDIR))
    fd = Sys().open(path.c_str(), O_RDONLY | extra, 0666);
  if (fd < 0) {
    FailErrno(cause);
    return -1;
  }
  struct stat st {};
  if (Sys().fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    CloseFd(fd);
    Fail(cause, FileCause::kAccessDenied);
    return -1;
  }
  return fd;
}

// Checks the marks of the other handles against this open and sets its own.
// Called with the guard held.
bool ShareCheckAndMark(int fd, bool read, bool write, bool denyRead, bool denyWrite,
                       FileCause* cause) {
  struct Need {
    bool wanted;
    off_t byte;
  };
  const Need checks[] = {{read, kDeniesRead},
                         {write, kDeniesWrite},
                         {denyRead, kHasRead},
                         {denyWrite, kHasWrite}};
  for (const Need& n : checks) {
    if (!n.wanted) continue;
    int m = Marked(fd, n.byte);
    if (m < 0) return FailErrno(cause);
    if (m > 0) return Fail(cause, FileCause::kAccessDenied);
  }
  const Need marks[] = {{read, kHasRead},
                        {write, kHasWrite},
                        {denyRead, kDeniesRead},
                        {denyWrite, kDeniesWrite}};
  for (const Need& n : marks)
    if (n.wanted && LockCmd(fd, F_OFD_SETLK, F_RDLCK, n.byte, 1) != 0) return FailErrno(cause);
  return true;
}

// Opens path for a delete or rename, and answers whether no other handle has
// it open. Leaves the guard held on *fd when true.
bool OpenUnshared(const std::string& path, int* fd, FileCause* cause) {
  bool writable;
  *fd = OpenFd(path, kDosRead, false, &writable, cause);
  if (*fd < 0) return false;
  if (!TakeGuard(*fd, writable)) {
    FailErrno(cause);
    CloseFd(*fd);
    return false;
  }
  for (off_t byte : {kHasRead, kHasWrite}) {
    int m = Marked(*fd, byte);
    if (m != 0) {
      if (m < 0) FailErrno(cause);
      else SetCause(cause, FileCause::kAccessDenied);
      CloseFd(*fd);
      return false;
    }
  }
  return true;
}

int ComputeDefaultBudget() {
  struct rlimit rl {};
  long limit = 1024;
  if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
    limit = static_cast<long>(rl.rlim_cur);
  return static_cast<int>(std::clamp(limit - kDescriptorMargin, 1L, long{kMaxHandles}));
}

}  // namespace

File Open(std::string_view name, unsigned mode, bool readOnlyFallback, bool* write, FileCause* cause) {
  const unsigned access = mode & kDosAccessMask;
  const unsigned share = mode & kDosShareMask;
  const bool read = access != kDosWrite;
  const bool denyRead = share == kDosDenyAll || share == kDosDenyRead;
  const bool denyWrite = share == kDosDenyAll || share == kDosDenyWrite;

  int fd = -1;
  // The name is resolved again when a delete or rename took it away while
  // this open waited for the guard.
  for (int tries = 0; tries < 3 && fd < 0; ++tries) {
    std::string path = ResolvePath(name);
    bool writable;
    fd = OpenFd(path, mode, readOnlyFallback, &writable, cause);
    if (fd < 0) return kNoFile;
    if (!TakeGuard(fd, writable)) {
      FailErrno(cause);
      CloseFd(fd);
      return kNoFile;
    }
    if (!SamePath(fd, path)) {
      CloseFd(fd);
      fd = -1;
      continue;
    }
    if (*write && !writable) {
      // Read and write refused by permissions, granted for reading: a file
      // the program never writes is read through a handle that cannot write.
      if (!readOnlyFallback || access != kDosReadWrite || (mode & kDosCreate)) {
        CloseFd(fd);
        return Fail(cause, FileCause::kAccessDenied), kNoFile;
      }
      *write = false;
    }
    if (!ShareCheckAndMark(fd, read, *write, denyRead, denyWrite, cause)) {
      CloseFd(fd);
      return kNoFile;
    }
    if ((mode & kDosTruncate) && Sys().ftruncate(fd, 0) != 0) {
      FailErrno(cause);
      CloseFd(fd);
      return kNoFile;
    }
    DropGuard(fd);
  }
  if (fd < 0) return Fail(cause, FileCause::kNotFound), kNoFile;
  return fd;
}

bool Close(std::size_t slot, File f) {
  // The next file given this handle is mapped for itself.
  MapOf(slot).Reset();
  // The descriptor is gone whatever close answers; its locks and marks with it.
  return Sys().close(Fd(f)) == 0 || errno == EINTR;
}

bool ReadMapped(std::size_t slot, File f, std::int64_t offset, void* buf, std::size_t n) {
  // Through the mapping while the real read is in use; a test that replaces
  // the read sees every one.
  return Sys().pread == RealSys().pread && MapOf(slot).Copy(Fd(f), offset, buf, n);
}

bool SameMapped(std::size_t slot, File f, std::int64_t offset, const void* expected, std::size_t n) {
  // A test that replaces the read sees every read: nothing is taken unread.
  return Sys().pread == RealSys().pread && MapOf(slot).Same(Fd(f), offset, expected, n);
}

void ReadReached(std::size_t slot, File f, std::int64_t end) { MapOf(slot).Reached(Fd(f), end); }

long long ReadSome(File f, void* buf, std::size_t n, std::int64_t offset) {
  ssize_t r;
  do r = Sys().pread(Fd(f), buf, n, static_cast<off_t>(offset));
  while (r < 0 && errno == EINTR);
  return r;
}

long long WriteSome(File f, const void* buf, std::size_t n, std::int64_t offset) {
  ssize_t w;
  do w = Sys().pwrite(Fd(f), buf, n, static_cast<off_t>(offset));
  while (w < 0 && errno == EINTR);
  return w;
}

bool Size(File f, std::int64_t* size) {
  struct stat st {};
  if (Sys().fstat(Fd(f), &st) != 0) return false;
  *size = st.st_size;
  return true;
}

LockResult Lock(File f, std::span<const LockRange>, std::int64_t offset, std::int64_t length,
                FileCause* cause) {
  if (LockCmd(Fd(f), F_OFD_SETLK, F_WRLCK, offset, length) == 0) return LockResult::kGranted;
  if (errno == EAGAIN || errno == EACCES) return LockResult::kBusy;
  FailErrno(cause);
  return LockResult::kFailed;
}

bool Unlock(File f, std::int64_t offset, std::int64_t length) {
  return LockCmd(Fd(f), F_OFD_SETLK, F_UNLCK, offset, length) == 0;
}

bool SameFile(File a, File b) {
  struct stat sa {}, sb {};
  return Sys().fstat(Fd(a), &sa) == 0 && Sys().fstat(Fd(b), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

int DefaultBudget() {
  static const int budget = ComputeDefaultBudget();
  return budget;
}

bool Delete(const std::string& path, FileCause* cause) {
  int fd;
  if (!OpenUnshared(path, &fd, cause)) return false;
  bool ok = Sys().unlink(path.c_str()) == 0 || FailErrno(cause);
  CloseFd(fd);
  return ok;
}

bool Rename(const std::string& path, const std::string& target, FileCause* cause) {
  int fd;
  if (!OpenUnshared(path, &fd, cause)) return false;
  bool ok = Sys().rename_noreplace(path.c_str(), target.c_str()) == 0 || FailErrno(cause);
  CloseFd(fd);
  return ok;
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return Sys().stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void Sleep(int ms) { Sys().nanosleep_ms(ms); }

}  // namespace native

}  // namespace plat
