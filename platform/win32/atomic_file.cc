// Files replaced whole on Windows: a temporary file beside the target,
// flushed to the disk and moved over it (MoveFileExA, replacing and written
// through).
#include "platform/atomic_file.h"

#include <errno.h>
#include "platform/win32/windows_api.h"

#include <atomic>

#include "platform/file_sys.h"
#include "platform/path.h"

namespace plat {

namespace {

// Builds the new contents in a temporary file beside the target and moves it over the target only
// in Commit, so a failure before that leaves the old file whole. The order is Create, then Write
// or WriteAt, then Commit; Abandon cleans up after a failed Commit, before a new Create and on
// destruction. The open handle is kept as an integer in fd_, with -1 for none, and a non-empty
// temp_ marks a file still to be deleted. Failures return false with the reason in errno.
void* H(std::intptr_t fd) { return reinterpret_cast<void*>(fd); }

// Mixes the process id with a counter and writes six base-36 digits, lowest first: 37 becomes
// "110000". Names may still collide; CREATE_NEW in Create catches that.
std::string TempSuffix() {
  static std::atomic<unsigned> count{0};
  const unsigned long n = (static_cast<unsigned long>(::GetCurrentProcessId()) << 16) ^ count.fetch_add(1);
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s(6, '0');
  unsigned long v = n;
  for (char& c : s) {
    c = kDigits[v % 36];
    v /= 36;
  }
  return s;
}

bool WriteAll(void* h, const unsigned char* p, std::size_t n, std::uint64_t offset) {
  while (n != 0) {
    const long long w = Sys().write_at(h, p, n, static_cast<std::int64_t>(offset));
    if (w < 0) return false;
    // A write that makes no progress is treated as a full disk; otherwise the loop would never
    // end.
    if (w == 0) {
      errno = ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
    offset += static_cast<std::uint64_t>(w);
  }
  return true;
}

}  // namespace

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Create(std::string_view target, Mode mode) {
  Abandon();
  target_ = SysPath(target);
  mode_ = mode;
  end_ = 0;
  const DWORD a = ::GetFileAttributesA(target_.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing target would
  // look like a directory.
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) {
    errno = EISDIR;
    return false;
  }
  const std::size_t sep = target_.rfind('/');
  const std::string folder = sep == std::string::npos ? std::string() : target_.substr(0, sep + 1);
  const std::string name = sep == std::string::npos ? target_ : target_.substr(sep + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = folder + "." + name + "." + TempSuffix();
    void* h = Sys().create_file(temp_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    if (h) {
      fd_ = reinterpret_cast<std::intptr_t>(h);
      return true;
    }
    // Only a name already taken is worth another suffix; any other error would come back each
    // time.
    if (errno != EEXIST) break;
  }
  // The last name tried is not our file, so it is forgotten before Abandon could delete it.
  temp_.clear();
  return false;
}

bool AtomicFile::Write(const void* data, std::size_t n) { return WriteAt(end_, data, n); }

bool AtomicFile::WriteAt(std::uint64_t offset, const void* data, std::size_t n) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  if (!WriteAll(H(fd_), static_cast<const unsigned char*>(data), n, offset)) return false;
  // end_ is the furthest byte written: 5 bytes at offset 10 make it 15, and a later write at 0
  // leaves it there. Write appends at this point.
  if (offset + n > end_) end_ = offset + n;
  return true;
}

bool AtomicFile::Commit() {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  // A read-only target stays read-only; the new file gets its attribute.
  const DWORD a = ::GetFileAttributesA(target_.c_str());
  const bool readOnly = mode_ == Mode::kKeepTarget && a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
  // The data must reach the disk before the move, or a crash could leave the target's name on an
  // incomplete file.
  bool ok = Sys().flush(H(fd_)) == 0;
  const int err = errno;
  // The first failure keeps its errno: an error from close counts only when the flush succeeded.
  if (Sys().close(H(fd_)) != 0 && ok) ok = false;
  else errno = err;
  fd_ = -1;
  // Windows refuses to move over a read-only file, so the attribute is lifted for the move and put
  // back on both outcomes.
  if (ok && readOnly) ::SetFileAttributesA(target_.c_str(), a & ~DWORD{FILE_ATTRIBUTE_READONLY});
  if (ok && Sys().move(temp_.c_str(), target_.c_str(), true) == 0) {
    if (readOnly) ::SetFileAttributesA(target_.c_str(), a);
    temp_.clear();
    return true;
  }
  if (readOnly) ::SetFileAttributesA(target_.c_str(), a);
  Abandon();
  return false;
}

// Can be called repeatedly. The file is closed before it is removed because it was opened without
// sharing, and errno is kept so that the caller sees the original failure.
void AtomicFile::Abandon() {
  const int err = errno;
  if (fd_ >= 0) Sys().close(H(fd_));
  fd_ = -1;
  if (!temp_.empty()) Sys().remove(temp_.c_str());
  temp_.clear();
  errno = err;
}

// Removes the target as well, so after a successful Commit it deletes the file just put in place.
void AtomicFile::Discard() {
  Abandon();
  const int err = errno;
  if (!target_.empty()) Sys().remove(target_.c_str());
  errno = err;
}

bool ReplaceFile(std::string_view target, std::string_view contents) {
  AtomicFile f;
  return f.Create(target) && f.Write(contents.data(), contents.size()) && f.Commit();
}

}  // namespace plat
