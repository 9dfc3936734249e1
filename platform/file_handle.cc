// The handle table, DOS open modes, positions, record-lock nesting and the
// handle budget: the same on every system. The system calls are in
// file_handle_native.cc.
#include "platform/file_handle.h"

#include <algorithm>
#include <vector>

#include "platform/file_handle_native.h"
#include "platform/path.h"

namespace plat {

namespace {

using native::Fail;
using native::FailErrno;
using native::SetCause;

// One slot of the table; handle h lives at index h - 1. A file of kNoFile marks the slot free, and
// slots are never removed, so closing one handle leaves the numbers of the others valid.
struct Entry {
  native::File file = native::kNoFile;
  bool canRead = false;
  // Holds the access granted, not the access asked for: a read-write open that fell back to
  // reading leaves this false.
  bool canWrite = false;
  std::int64_t pos = 0;
  // Each exact range appears once, however often it was locked; depth carries the repeats.
  std::vector<native::LockRange> locks;
};

// Constant-initialised, so it is there before any other object of the
// program is made and outlives every one that closes a file when destroyed.
constinit std::vector<Entry> g_table;
// Equals the number of slots whose file is not kNoFile. FileOpen and FileClose keep it in step, so
// the budget check needs no scan.
int g_open = 0;
int g_budget = 0;  // 0: the default
bool g_readOnlyFallback = false;

// Answers null for 0, negative numbers, numbers past the table and closed slots. The pointer goes
// into the vector, so it must not be kept across a FileOpen, which may grow the table.
Entry* Find(int handle) {
  if (handle < 1 || handle > static_cast<int>(g_table.size())) return nullptr;
  Entry& e = g_table[static_cast<std::size_t>(handle - 1)];
  return e.file != native::kNoFile ? &e : nullptr;
}

// The native layer files its read mappings under this same index, so e must point into g_table.
std::size_t Slot(const Entry* e) { return static_cast<std::size_t>(e - g_table.data()); }

bool ValidMode(unsigned mode) {
  constexpr unsigned kKnown = kDosAccessMask | kDosShareMask | kDosNoInherit | kDosCreate |
                              kDosTruncate | kDosExclusive | kDosText | kDosBinary;
  if (mode & ~kKnown) return false;
  if ((mode & kDosAccessMask) == kDosAccessMask) return false;
  // The share field is compared as a number: mode 0x52 gives 0x50, above 0x40, and is refused.
  return (mode & kDosShareMask) <= kDosDenyNone;
}

// Ranges are half-open, so neighbours do not meet: for 0 to 10 against 10 to 20, the test 10 < 10
// fails.
bool Overlaps(const native::LockRange& r, std::int64_t offset, std::int64_t length) {
  return r.offset < offset + length && offset < r.offset + r.length;
}

// Reads up to n bytes at offset: the count, or -1.
long ReadAt(Entry* e, std::int64_t offset, void* buf, std::size_t n, FileCause* cause) {
  if (!e->canRead) return Fail(cause, FileCause::kAccessDenied), -1;
  // The mapping gives all n bytes or none, so on false the loop below starts from the first byte.
  if (n > 0 && native::ReadMapped(Slot(e), e->file, offset, buf, n)) return static_cast<long>(n);
  std::size_t done = 0;
  auto* p = static_cast<unsigned char*>(buf);
  // One call may return less than asked. Reading 8 bytes at offset 6 of a 10-byte file gets 4,
  // then 0 at offset 10, and the answer is 4.
  while (done < n) {
    const long long r = native::ReadSome(e->file, p + done, n - done, offset + static_cast<std::int64_t>(done));
    if (r < 0) {
      // An error is reported only when nothing was read; after some bytes their count is the
      // answer and *cause stays as it was.
      if (done == 0) return FailErrno(cause), -1;
      break;
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  if (done > 0) native::ReadReached(Slot(e), e->file, offset + static_cast<std::int64_t>(done));
  return static_cast<long>(done);
}

// Writes up to n bytes at offset: the count, or -1.
long WriteAt(Entry* e, std::int64_t offset, const void* buf, std::size_t n, FileCause* cause) {
  if (!e->canWrite) return Fail(cause, FileCause::kAccessDenied), -1;
  std::size_t done = 0;
  const auto* p = static_cast<const unsigned char*>(buf);
  while (done < n) {
    const long long w = native::WriteSome(e->file, p + done, n - done, offset + static_cast<std::int64_t>(done));
    if (w < 0) {
      if (done == 0) return FailErrno(cause), -1;
      break;  // the count tells that the file could not take more
    }
    // A call that takes nothing ends the loop, which would otherwise repeat without progress.
    if (w == 0) break;
    done += static_cast<std::size_t>(w);
  }
  return static_cast<long>(done);
}

}  // namespace

void SetReadOnlyFallback(bool on) { g_readOnlyFallback = on; }

int FileOpen(std::string_view name, unsigned mode, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  if (!ValidMode(mode)) return Fail(cause, FileCause::kInvalidMode), 0;
  // Checked before the native open, so an open refused for the budget neither creates nor
  // truncates a file.
  if (g_open >= FileHandleBudget()) return Fail(cause, FileCause::kTooMany), 0;

  const unsigned access = mode & kDosAccessMask;
  const bool read = access != kDosWrite;
  // Not const, because native::Open may turn it off; the slot then stores the result.
  bool write = access != kDosRead;
  const native::File file = native::Open(name, mode, g_readOnlyFallback, &write, cause);
  if (file == native::kNoFile) return 0;

  // The lowest free slot is reused, so the table grows only when every slot is in use. With
  // handles 1 to 3 open, closing 2 makes the next open answer 2.
  auto slot = std::find_if(g_table.begin(), g_table.end(),
                           [](const Entry& e) { return e.file == native::kNoFile; });
  if (slot == g_table.end()) {
    g_table.emplace_back();
    slot = g_table.end() - 1;
  }
  slot->file = file;
  slot->canRead = read;
  slot->canWrite = write;
  slot->pos = 0;
  slot->locks.clear();
  ++g_open;
  return static_cast<int>(slot - g_table.begin()) + 1;
}

bool FileClose(int handle, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  Entry* e = Find(handle);
  if (!e) return Fail(cause, FileCause::kInvalidHandle);
  const native::File file = e->file;
  // The slot is freed before the system is asked, so the handle is invalid even when the close
  // reports a failure.
  e->file = native::kNoFile;
  e->locks.clear();
  --g_open;
  // The file is gone whatever the system answers; its locks with it.
  return native::Close(Slot(e), file) || FailErrno(cause);
}

long FileRead(int handle, void* buf, std::size_t n, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  Entry* e = Find(handle);
  if (!e) return Fail(cause, FileCause::kInvalidHandle), -1;
  const long r = ReadAt(e, e->pos, buf, n, cause);
  // A failed or empty read leaves the position alone.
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

bool FileReadMapped(int handle, std::int64_t offset, void* buf, std::size_t n) {
  Entry* e = Find(handle);
  if (!e || !e->canRead || offset < 0 || n == 0 || !native::ReadMapped(Slot(e), e->file, offset, buf, n))
    return false;
  e->pos = offset + static_cast<std::int64_t>(n);
  return true;
}

bool FileSameAt(int handle, std::int64_t offset, const void* expected, std::size_t n) {
  Entry* e = Find(handle);
  return e && e->canRead && native::SameMapped(Slot(e), e->file, offset, expected, n);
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
    case 2:
      // The size is asked afresh each time, since other handles and processes may change it.
      if (!native::Size(e->file, &base)) return FailErrno(cause), -1;
      break;
    default:
      return Fail(cause, FileCause::kInvalidMode), -1;
  }
  std::int64_t pos;
  // The sum is checked before use, and a refused seek keeps the old position: from 4, moving by -6
  // gives -2 and the position stays 4. A position past the end of the file is accepted.
  if (__builtin_add_overflow(base, offset, &pos) || pos < 0 || pos >= native::kOffsetLimit)
    return Fail(cause, FileCause::kInvalidMode), -1;
  e->pos = pos;
  return pos;
}

std::int64_t FileTell(int handle) {
  Entry* e = Find(handle);
  return e ? e->pos : -1;
}

LockResult FileLock(int handle, std::int64_t offset, std::int64_t length, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  Entry* e = Find(handle);
  if (!e) return Fail(cause, FileCause::kInvalidHandle), LockResult::kFailed;
  // Must not reach the system: to fcntl a length of 0 means everything from offset onwards, which
  // would take in the sharing marks.
  if (length == 0) return LockResult::kGranted;
  std::int64_t end;
  // The end may equal the limit, as it is exclusive: one byte at 2^62 - 1 is allowed, two would
  // touch the first reserved byte.
  if (offset < 0 || length < 0 || __builtin_add_overflow(offset, length, &end) ||
      end > native::kOffsetLimit)
    return Fail(cause, FileCause::kInvalidMode), LockResult::kFailed;
  // Only an exact match nests; any other range goes to the system as a new lock.
  for (native::LockRange& r : e->locks)
    if (r.offset == offset && r.length == length) {
      ++r.depth;
      return LockResult::kGranted;
    }
  const LockResult result = native::Lock(e->file, e->locks, offset, length, cause);
  if (result == LockResult::kGranted) e->locks.push_back({offset, length, 1});
  return result;
}

bool FileLockHeldHere(int handle, std::int64_t offset, std::int64_t length) {
  Entry* e = Find(handle);
  if (!e || length <= 0) return false;
  for (const Entry& other : g_table) {
    if (&other == e || other.file == native::kNoFile || other.locks.empty()) continue;
    const bool overlaps = std::any_of(other.locks.begin(), other.locks.end(),
                                      [&](const native::LockRange& r) { return Overlaps(r, offset, length); });
    // The overlap is tested first because SameFile has to ask the system about both files.
    if (overlaps && native::SameFile(other.file, e->file)) return true;
  }
  return false;
}

bool FileUnlock(int handle, std::int64_t offset, std::int64_t length, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  Entry* e = Find(handle);
  if (!e) return Fail(cause, FileCause::kInvalidHandle);
  if (length == 0) return true;
  auto it = std::find_if(e->locks.begin(), e->locks.end(), [&](const native::LockRange& r) {
    return r.offset == offset && r.length == length;
  });
  if (it == e->locks.end()) return Fail(cause, FileCause::kOther);
  // After two locks of a range, the first unlock takes depth from 2 to 1 and the system lock
  // stays; the second reaches 0 and releases it.
  if (--it->depth > 0) return true;
  e->locks.erase(it);
  return native::Unlock(e->file, offset, length) || FailErrno(cause);
}

bool FileDelete(std::string_view name, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  return native::Delete(ResolvePath(name), cause);
}

bool FileRename(std::string_view from, std::string_view to, FileCause* cause) {
  SetCause(cause, FileCause::kNone);
  const std::string path = ResolvePath(from);
  bool targetFound = false;
  const std::string target = ResolvePath(to, &targetFound);
  // Answers early for a name already there. On Linux the native rename also refuses to replace,
  // which covers a target created after this check.
  if (targetFound) return Fail(cause, FileCause::kTargetExists);
  return native::Rename(path, target, cause);
}

bool FileExists(std::string_view name) {
  bool found = false;
  const std::string path = ResolvePath(name, &found);
  // The name found may be a folder, so its kind is checked too.
  return found && native::IsFile(path);
}

void SleepMs(int ms) { native::Sleep(ms); }

// A budget below the number of open handles closes none of them; new opens fail until enough are
// closed.
void SetFileHandleBudget(int budget) { g_budget = budget > 0 ? std::min(budget, native::kMaxHandles) : 0; }
int FileHandleBudget() { return g_budget > 0 ? g_budget : native::DefaultBudget(); }
int OpenFileHandles() { return g_open; }

}  // namespace plat
