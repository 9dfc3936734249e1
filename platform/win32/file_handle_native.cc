// Files by handle on Windows: DOS open modes become CreateFileA's access and
// share modes, so the system itself keeps the sharing between handles and
// processes; record locks are LockFileEx locks.
//
// As on Windows, a lock is mandatory: another handle's read or write of locked
// bytes fails (access denied), where the Linux layer keeps locks advisory.
#include "platform/file_handle_native.h"

#include <errno.h>
#include "platform/win32/windows_api.h"

#include <string>

#include "platform/file_sys.h"
#include "platform/path.h"

namespace plat {

namespace native {

namespace {

void* H(File f) { return reinterpret_cast<void*>(f); }

unsigned long ShareMode(unsigned mode) {
  switch (mode & kDosShareMask) {
    case kDosDenyAll: return 0;
    case kDosDenyWrite: return FILE_SHARE_READ;
    case kDosDenyRead: return FILE_SHARE_WRITE;
    default: return FILE_SHARE_READ | FILE_SHARE_WRITE;
  }
}

unsigned long Disposition(unsigned mode) {
  const bool create = mode & kDosCreate, truncate = mode & kDosTruncate;
  if (create && (mode & kDosExclusive)) return CREATE_NEW;
  if (create) return truncate ? CREATE_ALWAYS : OPEN_ALWAYS;
  return truncate ? TRUNCATE_EXISTING : OPEN_EXISTING;
}

void CloseQuietly(void* h) {
  const int saved = errno;
  Sys().close(h);
  errno = saved;
}

// The volume and file number of an open file: one value per file, whatever
// name or handle reached it.
bool FileId(void* h, BY_HANDLE_FILE_INFORMATION* info) { return ::GetFileInformationByHandle(h, info) != 0; }

}  // namespace

File Open(std::string_view name, unsigned mode, bool readOnlyFallback, bool* write, FileCause* cause) {
  const unsigned access = mode & kDosAccessMask;
  const bool read = access != kDosWrite;
  const std::string path = ResolvePath(name);
  const unsigned long share = ShareMode(mode);
  const unsigned long desired = (read ? GENERIC_READ : 0) | (*write ? GENERIC_WRITE : 0);
  void* h = Sys().create_file(path.c_str(), desired, share, Disposition(mode));
  if (!h && readOnlyFallback && access == kDosReadWrite && !(mode & kDosCreate) &&
      ::GetLastError() == ERROR_ACCESS_DENIED) {
    // A file the program never writes, read through a handle that cannot write.
    *write = false;
    h = Sys().create_file(path.c_str(), GENERIC_READ, share, Disposition(mode));
  }
  if (!h) return FailErrno(cause), kNoFile;
  if (::GetFileType(h) != FILE_TYPE_DISK) {
    CloseQuietly(h);
    return Fail(cause, FileCause::kAccessDenied), kNoFile;
  }
  return reinterpret_cast<File>(h);
}

bool Close(std::size_t, File f) { return Sys().close(H(f)) == 0; }

bool ReadMapped(std::size_t, File, std::int64_t, void*, std::size_t) { return false; }
bool SameMapped(std::size_t, File, std::int64_t, const void*, std::size_t) { return false; }
void ReadReached(std::size_t, File, std::int64_t) {}

long long ReadSome(File f, void* buf, std::size_t n, std::int64_t offset) {
  return Sys().read_at(H(f), buf, n, offset);
}

long long WriteSome(File f, const void* buf, std::size_t n, std::int64_t offset) {
  return Sys().write_at(H(f), buf, n, offset);
}

bool Size(File f, std::int64_t* size) { return Sys().size(H(f), size) == 0; }

LockResult Lock(File f, std::span<const LockRange> held, std::int64_t offset, std::int64_t length,
                FileCause* cause) {
  // A range overlapping one this handle holds is busy.
  for (const LockRange& r : held)
    if (offset < r.offset + r.length && r.offset < offset + length) return LockResult::kBusy;
  if (Sys().lock(H(f), offset, length, false) == 0) return LockResult::kGranted;
  if (errno == EACCES || errno == EAGAIN) return LockResult::kBusy;
  FailErrno(cause);
  return LockResult::kFailed;
}

bool Unlock(File f, std::int64_t offset, std::int64_t length) { return Sys().unlock(H(f), offset, length) == 0; }

bool SameFile(File a, File b) {
  BY_HANDLE_FILE_INFORMATION x{}, y{};
  return FileId(H(a), &x) && FileId(H(b), &y) && x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
         x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

// No descriptor limit to follow.
int DefaultBudget() { return kMaxHandles; }

// A file another handle has open is refused by the system (sharing).
bool Delete(const std::string& path, FileCause* cause) {
  return Sys().remove(path.c_str()) == 0 || FailErrno(cause);
}

bool Rename(const std::string& path, const std::string& target, FileCause* cause) {
  if (Sys().move(path.c_str(), target.c_str(), false) == 0) return true;
  return errno == EEXIST ? Fail(cause, FileCause::kTargetExists) : FailErrno(cause);
}

bool IsFile(const std::string& path) {
  const DWORD a = ::GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

void Sleep(int ms) { Sys().sleep_ms(ms); }

}  // namespace native

}  // namespace plat
