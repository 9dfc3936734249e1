// The handle table on Windows: DOS open modes become CreateFileA's access and
// share modes, so the system itself keeps the sharing between handles and
// processes; record locks are LockFileEx locks.
//
// As on Windows, a lock is mandatory: another handle's read or write of locked
// bytes fails (access denied), where the Linux layer keeps locks advisory.
#include "platform/file_handle.h"

#include <errno.h>
#include "platform/win32/windows_api.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_sys.h"
#include "platform/path.h"

namespace plat {

namespace {

// Offsets at and beyond 2^62 are refused as on Linux, where those bytes keep
// the sharing marks: a file reads the same on both systems.
constexpr std::int64_t kLimit = std::int64_t{1} << 62;
// Caps the table size, since a handle is its slot's index plus one.
constexpr int kMaxHandles = 32767;  // a handle fits a signed 16-bit value

// One range granted to a handle. depth counts how often FileLock granted exactly this offset and
// length, so the system lock is taken once and given back at the last FileUnlock.
struct LockRange {
  std::int64_t offset;
  std::int64_t length;
  int depth;
};

// A slot is free exactly when h is null. Slots are not erased, because that would shift the later
// ones and change the handles callers hold.
struct Entry {
  void* h = nullptr;
  bool canRead = false;
  bool canWrite = false;
  std::int64_t pos = 0;
  std::vector<LockRange> locks;
};

constinit std::vector<Entry> g_table;
// Count of slots whose h is set: FileOpen raises it, FileClose lowers it, and FileOpen compares it
// with the budget.
int g_open = 0;
// Zero means no budget is set, and FileHandleBudget then answers kMaxHandles.
int g_budget = 0;
bool g_readOnlyFallback = false;

void SetCause(FileCause* cause, FileCause value) {
  if (cause) *cause = value;
}
// The false result lets bool functions return the call directly; the others discard it with a
// comma, as in "return Fail(...), -1".
bool Fail(FileCause* cause, FileCause value) {
  SetCause(cause, value);
  return false;
}
bool FailErrno(FileCause* cause) { return Fail(cause, CauseFromErrno(errno)); }

// Handle 1 is slot 0, so zero, negative and closed handles all give null. The pointer goes into
// g_table, and a FileOpen that grows the table may move the slots, so it must not be kept across
// one.
Entry* Find(int handle) {
  if (handle < 1 || handle > static_cast<int>(g_table.size())) return nullptr;
  Entry& e = g_table[static_cast<std::size_t>(handle - 1)];
  return e.h ? &e : nullptr;
}

bool ValidMode(unsigned mode) {
  constexpr unsigned kKnown = kDosAccessMask | kDosShareMask | kDosNoInherit | kDosCreate |
                              kDosTruncate | kDosExclusive | kDosText | kDosBinary;
  if (mode & ~kKnown) return false;
  if ((mode & kDosAccessMask) == kDosAccessMask) return false;
  return (mode & kDosShareMask) <= kDosDenyNone;
}

// DOS modes say what others are denied, the Windows flags what they are allowed, so the sense
// turns round: deny write leaves only FILE_SHARE_READ. FILE_SHARE_DELETE is not given in any mode,
// which is why deleting an open file fails.
unsigned long ShareMode(unsigned mode) {
  switch (mode & kDosShareMask) {
    case kDosDenyAll: return 0;
    case kDosDenyWrite: return FILE_SHARE_READ;
    case kDosDenyRead: return FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE;
  }
}

// Exclusive creation is tested first: a new file has nothing to truncate. Without kDosCreate the
// exclusive bit has no effect.
unsigned long Disposition(unsigned mode) {
  const bool create = mode & kDosCreate, truncate = mode & kDosTruncate;
  if (create && (mode & kDosExclusive)) return CREATE_NEW;
  if (create) return truncate ? CREATE_ALWAYS : OPEN_ALWAYS;
  return truncate ? TRUNCATE_EXISTING : OPEN_EXISTING;
}

// Closing may change errno, and the caller may still need the earlier value.
void CloseQuietly(void* h) {
  const int saved = errno;
  Sys().close(h);
  errno = saved;
}

}  // namespace

void SetReadOnlyFallback(bool on) { g_readOnlyFallback = on; }

// Returns a handle from 1 up, or 0 on failure. Mode and budget are checked before the system call,
// so an open refused for either neither creates nor truncates a file.
int FileOpen(std::string_view name, unsigned mode, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  if (!ValidMode(mode)) return Fail(cause, FileCause::kInvalidMode), 0;
  if (g_open >= FileHandleBudget()) return Fail(cause, FileCause::kTooMany), 0;

  const unsigned access = mode & kDosAccessMask;
  const bool read = access != kDosWrite;
  bool write = access != kDosRead;
  const std::string path = ResolvePath(name);
  const unsigned long share = ShareMode(mode);
  unsigned long desired = (read ? GENERIC_READ : 0) | (write ? GENERIC_WRITE : 0);
  void* h = Sys().create_file(path.c_str(), desired, share, Disposition(mode));
  // Only a read-write open that does not create is tried again, and only after access denied; a
  // sharing conflict still fails. The entry then has canWrite false, so later writes are refused
  // in WriteAt.
  if (!h && g_readOnlyFallback && access == kDosReadWrite && !(mode & kDosCreate) &&
      ::GetLastError() == ERROR_ACCESS_DENIED) {
    // A file the program never writes, read through a handle that cannot write.
    write = false;
    h = Sys().create_file(path.c_str(), GENERIC_READ, share, Disposition(mode));
  }
  if (!h) return FailErrno(cause), 0;
  // A name can also open a device or pipe, which has no positions to read at or ranges to lock.
  if (::GetFileType(h) != FILE_TYPE_DISK) {
    CloseQuietly(h);
    return Fail(cause, FileCause::kAccessDenied), 0;
  }

  // The lowest free slot is reused: with handles 1 and 3 open, the next is 2. The table therefore
  // grows only when every slot is taken.
  auto slot = std::find_if(g_table.begin(), g_table.end(), [](const Entry& e) { return !e.h; });
  if (slot == g_table.end()) {
    g_table.emplace_back();
    // emplace_back may move the table, so the iterator is taken anew.
    slot = g_table.end() - 1;
  }
  slot->h = h;
  slot->canRead = read;
  slot->canWrite = write;
  slot->pos = 0;
  slot->locks.clear();
  ++g_open;
  return static_cast<int>(slot - g_table.begin()) + 1;
}

// The slot is freed before the system call and stays free even if that fails, so the handle is
// invalid afterwards either way. The locks are only forgotten here, because the system drops them
// with the handle.
bool FileClose(int handle, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  Entry* e = Find(handle);
  if (!e) return Fail(cause, FileCause::kInvalidHandle);
  void* h = e->h;
  e->h = nullptr;
  e->locks.clear();
  --g_open;
  return Sys().close(h) == 0 || FailErrno(cause);
}

namespace {

// Loops because one read_at may deliver less than asked. An error after some bytes ends the loop
// and returns their count with the cause untouched: if 60 of 100 bytes arrive before a failure,
// the result is 60. Only a failure on the first call gives -1; 0 means end of file or n of zero.
long ReadAt(Entry* e, std::int64_t offset, void* buf, std::size_t n, FileCause* cause) {
  if (!e->canRead) return Fail(cause, FileCause::kAccessDenied), -1;
  std::size_t done = 0;
  auto* p = static_cast<unsigned char*>(buf);
  while (done < n) {
    const long long r = Sys().read_at(e->h, p + done, n - done, offset + static_cast<std::int64_t>(done));
    if (r < 0) {
      if (done == 0) return FailErrno(cause), -1;
      break;
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return static_cast<long>(done);
}

// Same rule as ReadAt: a partial write returns its count, not an error, so callers must compare
// the result with n.
long WriteAt(Entry* e, std::int64_t offset, const void* buf, std::size_t n, FileCause* cause) {
  if (!e->canWrite) return Fail(cause, FileCause::kAccessDenied), -1;
  std::size_t done = 0;
  const auto* p = static_cast<const unsigned char*>(buf);
  while (done < n) {
    const long long w = Sys().write_at(e->h, p + done, n - done, offset + static_cast<std::int64_t>(done));
    if (w < 0) {
      if (done == 0) return FailErrno(cause), -1;
      break;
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
  // Moves by what was really read, so an error or the end of the file leaves the position where it
  // was.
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

// Takes its own offset and leaves the position used by FileRead, FileWrite and FileSeek alone.
long FileReadAt(int handle, std::int64_t offset, void* buf, std::size_t n, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  Entry* e = Find(handle);
  if (!e) return Fail(cause, FileCause::kInvalidHandle), -1;
  if (offset < 0) return Fail(cause, FileCause::kInvalidMode), -1;
  return ReadAt(e, offset, buf, n, cause);
}

long FileWriteAt(int handle, std::int64_t offset, const void* buf, std::size_t n, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  Entry* e = Find(handle);
  if (!e) return Fail(cause, FileCause::kInvalidHandle), -1;
  if (offset < 0) return Fail(cause, FileCause::kInvalidMode), -1;
  return WriteAt(e, offset, buf, n, cause);
}

// Changes only the position kept in the entry; the system's file pointer plays no part, since each
// read and write passes its offset. In a file of 100 bytes, origin 2 with offset -10 gives 90,
// while -101 is refused and the old position stays. Positions past the end are accepted.
std::int64_t FileSeek(int handle, std::int64_t offset, int origin, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  Entry* e = Find(handle);
  if (!e) return Fail(cause, FileCause::kInvalidHandle), -1;
  std::int64_t base;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = e->pos; break;
    case 2:
      if (Sys().size(e->h, &base) != 0) return FailErrno(cause), -1;
      break;
    default: return Fail(cause, FileCause::kInvalidMode), -1;
  }
  std::int64_t pos;
  if (__builtin_add_overflow(base, offset, &pos) || pos < 0 || pos >= kLimit)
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
  // A file another handle has open is refused by the system (sharing).
  return Sys().remove(ResolvePath(name).c_str()) == 0 || FailErrno(cause);
}

// The lookup refuses a target that is already there. One that appears between lookup and move is
// caught by the move itself, which is told not to replace and reports EEXIST.
bool FileRename(std::string_view from, std::string_view to, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  const std::string path = ResolvePath(from);
  bool targetFound = false;
  const std::string target = ResolvePath(to, &targetFound);
  if (targetFound) return Fail(cause, FileCause::kTargetExists);
  if (Sys().move(path.c_str(), target.c_str(), false) == 0) return true;
  return errno == EEXIST ? Fail(cause, FileCause::kTargetExists) : FailErrno(cause);
}

bool FileExists(std::string_view name) {
  bool found = false;
  const std::string path = ResolvePath(name, &found);
  if (!found) return false;
  const DWORD a = ::GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// An exact repeat of a held range only raises its depth, a partial overlap is busy, and anything
// else goes to the system. With 100 to 109 held, offset 100 length 10 is granted again, offset 105
// length 10 is busy, and offset 110 length 5 only touches the range and is asked of the system.
// Busy leaves the cause at kNone.
LockResult FileLock(int handle, std::int64_t offset, std::int64_t length, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  Entry* e = Find(handle);
  if (!e) return Fail(cause, FileCause::kInvalidHandle), LockResult::kFailed;
  // Granted without a record; FileUnlock likewise accepts length zero without looking for one.
  if (length == 0) return LockResult::kGranted;
  std::int64_t end;
  if (offset < 0 || length < 0 || __builtin_add_overflow(offset, length, &end) || end > kLimit)
    return Fail(cause, FileCause::kInvalidMode), LockResult::kFailed;
  for (LockRange& r : e->locks)
    if (r.offset == offset && r.length == length) {
      ++r.depth;
      return LockResult::kGranted;
    }
  // A range overlapping one this handle holds is busy, as on Linux.
  for (const LockRange& r : e->locks)
    if (offset < r.offset + r.length && r.offset < end) return LockResult::kBusy;
  // The false means do not wait: a range locked elsewhere answers at once.
  if (Sys().lock(e->h, offset, length, false) != 0) {
    if (errno == EACCES || errno == EAGAIN) return LockResult::kBusy;
    FailErrno(cause);
    return LockResult::kFailed;
  }
  e->locks.push_back({offset, length, 1});
  return LockResult::kGranted;
}

namespace {

// The volume and file number of an open file: one value per file, whatever
// name or handle reached it.
bool FileId(void* h, BY_HANDLE_FILE_INFORMATION* info) { return ::GetFileInformationByHandle(h, info) != 0; }

// File numbers are unique only within a volume, so the serial number is compared as well.
bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace

// Tells whether another handle in this table holds an overlapping lock on the same file; locks of
// other processes are not seen. The overlap is tested first, so the system is asked for a file's
// identity only when it matters.
bool FileLockHeldHere(int handle, std::int64_t offset, std::int64_t length) {
  Entry* e = Find(handle);
  BY_HANDLE_FILE_INFORMATION mine{};
  if (!e || length <= 0 || !FileId(e->h, &mine)) return false;
  for (const Entry& other : g_table) {
    if (&other == e || !other.h || other.locks.empty()) continue;
    const bool overlaps = std::any_of(other.locks.begin(), other.locks.end(), [&](const LockRange& r) {
      return r.offset < offset + length && offset < r.offset + r.length;
    });
    BY_HANDLE_FILE_INFORMATION info{};
    if (overlaps && FileId(other.h, &info) && SameFile(info, mine)) return true;
  }
  return false;
}

// Offset and length must match a granted range exactly; part of a range, or two joined, fails with
// kOther. A range granted twice stays locked in the system until the second call.
bool FileUnlock(int handle, std::int64_t offset, std::int64_t length, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  Entry* e = Find(handle);
  if (!e) return Fail(cause, FileCause::kInvalidHandle);
  if (length == 0) return true;
  auto it = std::find_if(e->locks.begin(), e->locks.end(),
                         [&](const LockRange& r) { return r.offset == offset && r.length == length; });
  if (it == e->locks.end()) return Fail(cause, FileCause::kOther);
  if (--it->depth > 0) return true;
  e->locks.erase(it);
  return Sys().unlock(e->h, offset, length) == 0 || FailErrno(cause);
}

void SleepMs(int ms) { Sys().sleep_ms(ms); }

// Zero or less removes the budget, and larger values are cut to kMaxHandles. Lowering it closes
// nothing: FileOpen just refuses until enough handles are closed.
void SetFileHandleBudget(int budget) { g_budget = budget > 0 ? std::min(budget, kMaxHandles) : 0; }
int FileHandleBudget() { return g_budget > 0 ? g_budget : kMaxHandles; }
int OpenFileHandles() { return g_open; }

}  // namespace plat
