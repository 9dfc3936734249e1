// The handle table, DOS open modes, sharing modes and record locks.
#include "platform/file_handle.h"

#include <errno.h>
#include <sys/resource.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/file_map.h"
#include "platform/file_sys.h"
#include "platform/path.h"

namespace plat {

namespace {

// Reserved bytes of the sharing marks, far beyond any record.
constexpr off_t kShareBase = off_t{1} << 62;
constexpr off_t kHasRead = kShareBase + 0;
constexpr off_t kHasWrite = kShareBase + 1;
constexpr off_t kDeniesRead = kShareBase + 2;
constexpr off_t kDeniesWrite = kShareBase + 3;
// Held while one open, delete or rename checks and sets the marks, so that
// two of them on the same file do not interleave.
constexpr off_t kGuard = kShareBase + 4;

constexpr int kMaxHandles = 32767;  // a handle fits a signed 16-bit value
constexpr int kDescriptorMargin = 64;

struct LockRange {
  std::int64_t offset;
  std::int64_t length;
  int depth;
};

struct Entry {
  int fd = -1;
  bool canRead = false;
  bool canWrite = false;
  std::int64_t pos = 0;
  std::vector<LockRange> locks;
  ReadMap map;
};

// Constant-initialised, so it is there before any other object of the
// program is made and outlives every one that closes a file when destroyed.
constinit std::vector<Entry> g_table;
std::vector<Entry>& Table() { return g_table; }
int g_open = 0;
int g_budget = 0;  // 0: the default

void SetCause(FileCause* cause, FileCause value) {
  if (cause) *cause = value;
}
bool Fail(FileCause* cause, FileCause value) {
  SetCause(cause, value);
  return false;
}
bool FailErrno(FileCause* cause) { return Fail(cause, CauseFromErrno(errno)); }

Entry* Find(int handle) {
  auto& t = Table();
  if (handle < 1 || handle > static_cast<int>(t.size())) return nullptr;
  Entry& e = t[static_cast<std::size_t>(handle - 1)];
  return e.fd >= 0 ? &e : nullptr;
}

int ComputeDefaultBudget() {
  struct rlimit rl {};
  long limit = 1024;
  if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
    limit = static_cast<long>(rl.rlim_cur);
  return static_cast<int>(std::clamp(limit - kDescriptorMargin, 1L, long{kMaxHandles}));
}
int DefaultBudget() {
  static const int budget = ComputeDefaultBudget();
  return budget;
}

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

bool SameFile(int fd, const std::string& path) {
  struct stat a {}, b {};
  return Sys().fstat(fd, &a) == 0 && Sys().stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

bool ValidMode(unsigned mode) {
  constexpr unsigned kKnown = kDosAccessMask | kDosShareMask | kDosNoInherit | kDosCreate |
                              kDosTruncate | kDosExclusive | kDosText | kDosBinary;
  if (mode & ~kKnown) return false;
  if ((mode & kDosAccessMask) == kDosAccessMask) return false;
  return (mode & kDosShareMask) <= kDosDenyNone;
}

void CloseFd(int fd) {
  int saved = errno;
  Sys().close(fd);
  errno = saved;
}

// Opens the descriptor for path: read-write whenever the file allows it (the
// locks need it), read-only for a read-only request on a file that cannot be
// written. Regular files only.
bool g_readOnlyFallback = false;

int OpenFd(const std::string& path, unsigned mode, bool* writable, FileCause* cause) {
  int extra = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (mode & kDosCreate) extra |= O_CREAT;
  if ((mode & kDosCreate) && (mode & kDosExclusive)) extra |= O_EXCL;
  int fd = Sys().open(path.c_str(), O_RDWR | extra, 0666);
  *writable = fd >= 0;
  const unsigned access = mode & kDosAccessMask;
  const bool readOnly = access == kDosRead ||
                        (g_readOnlyFallback && access == kDosReadWrite && !(mode & kDosCreate));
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
  *fd = OpenFd(path, kDosRead, &writable, cause);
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

}  // namespace

void SetReadOnlyFallback(bool on) { g_readOnlyFallback = on; }

int FileOpen(std::string_view name, unsigned mode, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  if (!ValidMode(mode)) return Fail(cause, FileCause::kInvalidMode), 0;
  if (g_open >= FileHandleBudget()) return Fail(cause, FileCause::kTooMany), 0;

  const unsigned access = mode & kDosAccessMask;
  const unsigned share = mode & kDosShareMask;
  const bool read = access != kDosWrite;
  bool write = access != kDosRead;
  const bool denyRead = share == kDosDenyAll || share == kDosDenyRead;
  const bool denyWrite = share == kDosDenyAll || share == kDosDenyWrite;

  int fd = -1;
  // The name is resolved again when a delete or rename took it away while
  // this open waited for the guard.
  for (int tries = 0; tries < 3 && fd < 0; ++tries) {
    std::string path = ResolvePath(name);
    bool writable;
    fd = OpenFd(path, mode, &writable, cause);
    if (fd < 0) return 0;
    if (!TakeGuard(fd, writable)) {
      FailErrno(cause);
      CloseFd(fd);
      return 0;
    }
    if (!SameFile(fd, path)) {
      CloseFd(fd);
      fd = -1;
      continue;
    }
    if (write && !writable) {
      // Read and write refused by permissions, granted for reading: a file
      // the program never writes is read through a handle that cannot write.
      if (!g_readOnlyFallback || access != kDosReadWrite || (mode & kDosCreate)) {
        CloseFd(fd);
        return Fail(cause, FileCause::kAccessDenied), 0;
      }
      write = false;
    }
    if (!ShareCheckAndMark(fd, read, write, denyRead, denyWrite, cause)) {
      CloseFd(fd);
      return 0;
    }
    if ((mode & kDosTruncate) && Sys().ftruncate(fd, 0) != 0) {
      FailErrno(cause);
      CloseFd(fd);
      return 0;
    }
    DropGuard(fd);
  }
  if (fd < 0) return Fail(cause, FileCause::kNotFound), 0;

  auto& t = Table();
  auto slot = std::find_if(t.begin(), t.end(), [](const Entry& e) { return e.fd < 0; });
  if (slot == t.end()) {
    t.emplace_back();
    slot = t.end() - 1;
  }
  slot->fd = fd;
  slot->canRead = read;
  slot->canWrite = write;
  slot->pos = 0;
  slot->locks.clear();
  ++g_open;
  return static_cast<int>(slot - t.begin()) + 1;
}

bool FileClose(int handle, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  Entry* e = Find(handle);
  if (!e) return Fail(cause, FileCause::kInvalidHandle);
  int fd = e->fd;
  e->fd = -1;
  e->locks.clear();
  // The next file given this handle is mapped for itself.
  e->map.Reset();
  --g_open;
  // The descriptor is gone whatever close answers; its locks and marks with it.
  if (Sys().close(fd) != 0 && errno != EINTR) return FailErrno(cause);
  return true;
}

namespace {

// Reads up to n bytes at offset: the count, or -1.
long ReadAt(Entry* e, std::int64_t offset, void* buf, std::size_t n, FileCause* cause) {
  if (!e->canRead) return Fail(cause, FileCause::kAccessDenied), -1;
  // Through the mapping while the real read is in use; a test that replaces
  // the read sees every one.
  if (n > 0 && Sys().pread == RealSys().pread && e->map.Copy(e->fd, offset, buf, n)) return static_cast<long>(n);
  std::size_t done = 0;
  auto* p = static_cast<unsigned char*>(buf);
  while (done < n) {
    ssize_t r = Sys().pread(e->fd, p + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      if (done == 0) return FailErrno(cause), -1;
      break;
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  if (done > 0) e->map.Reached(e->fd, offset + static_cast<std::int64_t>(done));
  return static_cast<long>(done);
}

// Writes up to n bytes at offset: the count, or -1.
long WriteAt(Entry* e, std::int64_t offset, const void* buf, std::size_t n, FileCause* cause) {
  if (!e->canWrite) return Fail(cause, FileCause::kAccessDenied), -1;
  std::size_t done = 0;
  const auto* p = static_cast<const unsigned char*>(buf);
  while (done < n) {
    ssize_t w = Sys().pwrite(e->fd, p + done, n - done, static_cast<off_t>(offset + done));
    if (w < 0) {
      if (errno == EINTR) continue;
      if (done == 0) return FailErrno(cause), -1;
      break;  // the count tells that the file could not take more
    }
    if (w == 0) break;
    done += static_cast<std::size_t>(w);
  }
  return static_cast<long>(done);
}

}  // namespace

long FileRead(int handle, void* buf, std::size_t n, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  Entry* e = Find(handle);
  if (!e) return Fail(cause, FileCause::kInvalidHandle), -1;
  const long r = ReadAt(e, e->pos, buf, n, cause);
  if (r > 0) e->pos += r;
  return r;
}

long FileWrite(int handle, const void* buf, std::size_t n, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  Entry* e = Find(handle);
  if (!e) return Fail(cause, FileCause::kInvalidHandle), -1;
  const long w = WriteAt(e, e->pos, buf, n, cause);
  if (w > 0) e->pos += w;
  return w;
}

long FileReadAt(int handle, std::int64_t offset, void* buf, std::size_t n, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  Entry* e = Find(handle);
  if (!e) return Fail(cause, FileCause::kInvalidHandle), -1;
  if (offset < 0) return Fail(cause, FileCause::kInvalidMode), -1;
  return ReadAt(e, offset, buf, n, cause);
}

bool FileSameAt(int handle, std::int64_t offset, const void* expected, std::size_t n) {
  Entry* e = Find(handle);
  // A test that replaces the read sees every read: nothing is taken unread.
  return e && e->canRead && Sys().pread == RealSys().pread && e->map.Same(e->fd, offset, expected, n);
}

long FileWriteAt(int handle, std::int64_t offset, const void* buf, std::size_t n, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  Entry* e = Find(handle);
  if (!e) return Fail(cause, FileCause::kInvalidHandle), -1;
  if (offset < 0) return Fail(cause, FileCause::kInvalidMode), -1;
  return WriteAt(e, offset, buf, n, cause);
}

std::int64_t FileSeek(int handle, std::int64_t offset, int origin, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  Entry* e = Find(handle);
  if (!e) return Fail(cause, FileCause::kInvalidHandle), -1;
  std::int64_t base;
  switch (origin) {
    case 0:
      base = 0;
      break;
    case 1:
      base = e->pos;
      break;
    case 2: {
      struct stat st {};
      if (Sys().fstat(e->fd, &st) != 0) return FailErrno(cause), -1;
      base = st.st_size;
      break;
    }
    default:
      return Fail(cause, FileCause::kInvalidMode), -1;
  }
  std::int64_t pos;
  if (__builtin_add_overflow(base, offset, &pos) || pos < 0 || pos >= kShareBase)
    return Fail(cause, FileCause::kInvalidMode), -1;
  e->pos = pos;
  return pos;
}

std::int64_t FileTell(int handle) {
  Entry* e = Find(handle);
  return e ? e->pos : -1;
}

bool FileDelete(std::string_view name, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  std::string path = ResolvePath(name);
  int fd;
  if (!OpenUnshared(path, &fd, cause)) return false;
  bool ok = Sys().unlink(path.c_str()) == 0 || FailErrno(cause);
  CloseFd(fd);
  return ok;
}

bool FileRename(std::string_view from, std::string_view to, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  std::string path = ResolvePath(from);
  bool targetFound = false;
  std::string target = ResolvePath(to, &targetFound);
  if (targetFound) return Fail(cause, FileCause::kTargetExists);
  int fd;
  if (!OpenUnshared(path, &fd, cause)) return false;
  bool ok = Sys().rename_noreplace(path.c_str(), target.c_str()) == 0 || FailErrno(cause);
  CloseFd(fd);
  return ok;
}

bool FileExists(std::string_view name) {
  bool found = false;
  std::string path = ResolvePath(name, &found);
  struct stat st {};
  return found && Sys().stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

LockResult FileLock(int handle, std::int64_t offset, std::int64_t length, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  Entry* e = Find(handle);
  if (!e) return Fail(cause, FileCause::kInvalidHandle), LockResult::kFailed;
  if (length == 0) return LockResult::kGranted;
  std::int64_t end;
  if (offset < 0 || length < 0 || __builtin_add_overflow(offset, length, &end) ||
      end > kShareBase)
    return Fail(cause, FileCause::kInvalidMode), LockResult::kFailed;
  for (LockRange& r : e->locks)
    if (r.offset == offset && r.length == length) {
      ++r.depth;
      return LockResult::kGranted;
    }
  if (LockCmd(e->fd, F_OFD_SETLK, F_WRLCK, offset, length) != 0) {
    if (errno == EAGAIN || errno == EACCES) return LockResult::kBusy;
    FailErrno(cause);
    return LockResult::kFailed;
  }
  e->locks.push_back({offset, length, 1});
  return LockResult::kGranted;
}

bool FileLockHeldHere(int handle, std::int64_t offset, std::int64_t length) {
  Entry* e = Find(handle);
  struct stat mine {};
  if (!e || length <= 0 || Sys().fstat(e->fd, &mine) != 0) return false;
  for (const Entry& other : Table()) {
    if (&other == e || other.fd < 0 || other.locks.empty()) continue;
    const bool overlaps = std::any_of(other.locks.begin(), other.locks.end(), [&](const LockRange& r) {
      return r.offset < offset + length && offset < r.offset + r.length;
    });
    struct stat st {};
    if (overlaps && Sys().fstat(other.fd, &st) == 0 && st.st_dev == mine.st_dev && st.st_ino == mine.st_ino)
      return true;
  }
  return false;
}

bool FileUnlock(int handle, std::int64_t offset, std::int64_t length, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  Entry* e = Find(handle);
  if (!e) return Fail(cause, FileCause::kInvalidHandle);
  if (length == 0) return true;
  auto it = std::find_if(e->locks.begin(), e->locks.end(), [&](const LockRange& r) {
    return r.offset == offset && r.length == length;
  });
  if (it == e->locks.end()) return Fail(cause, FileCause::kOther);
  if (--it->depth > 0) return true;
  e->locks.erase(it);
  return LockCmd(e->fd, F_OFD_SETLK, F_UNLCK, offset, length) == 0 || FailErrno(cause);
}

void SleepMs(int ms) { Sys().nanosleep_ms(ms); }

void SetFileHandleBudget(int budget) { g_budget = budget > 0 ? std::min(budget, kMaxHandles) : 0; }
int FileHandleBudget() { return g_budget > 0 ? g_budget : DefaultBudget(); }
int OpenFileHandles() { return g_open; }

}  // namespace plat
