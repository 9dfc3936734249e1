// Files replaced whole: a temporary file beside the target, written to the
// disk and moved over it. The system's calls are in atomic_file_native.cc.
#include "platform/atomic_file.h"

#include <errno.h>

#include <atomic>

#include "platform/atomic_file_native.h"
#include "platform/file_handle.h"
#include "platform/file_handle_native.h"
#include "platform/path.h"

namespace plat {

namespace {

// A suffix that no other temporary file of this process is using, and that
// another process is unlikely to pick: the process number and a count.
std::string TempSuffix() {
  static std::atomic<unsigned> count{0};
  const unsigned long n = (native::ProcessNumber() << 16) ^ count.fetch_add(1);
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s(6, '0');
  unsigned long v = n;
  for (char& c : s) {
    c = kDigits[v % 36];
    v /= 36;
  }
  return s;
}

bool WriteAll(std::intptr_t f, const unsigned char* p, std::size_t n, std::uint64_t offset) {
  while (n != 0) {
    const long long w = native::WriteSome(f, p, n, static_cast<std::int64_t>(offset));
    if (w < 0) return false;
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
  // Only a file is replaced: a folder or a device of the name stays, and
  // the write is refused before it starts.
  if (!native::ReplaceableTarget(target_)) return false;
  const std::size_t sep = target_.rfind('/');
  const std::string folder = sep == std::string::npos ? std::string() : target_.substr(0, sep + 1);
  const std::string name = sep == std::string::npos ? target_ : target_.substr(sep + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = folder + "." + name + "." + TempSuffix();
    fd_ = native::CreateTemp(temp_);
    if (fd_ >= 0) return true;
    if (errno != EEXIST) break;
  }
  temp_.clear();
  return false;
}

bool AtomicFile::Write(const void* data, std::size_t n) { return WriteAt(end_, data, n); }

bool AtomicFile::WriteAt(std::uint64_t offset, const void* data, std::size_t n) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  if (!WriteAll(fd_, static_cast<const unsigned char*>(data), n, offset)) return false;
  if (offset + n > end_) end_ = offset + n;
  return true;
}

bool AtomicFile::Commit() {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  const bool keep = mode_ == Mode::kKeepTarget;
  bool ok = native::Seal(fd_, target_, keep);
  const int err = errno;
  if (!native::CloseFile(fd_) && ok) ok = false;
  else errno = err;
  fd_ = -1;
  if (ok && native::PutInPlace(temp_, target_, keep)) {
    temp_.clear();
    return true;
  }
  Abandon();
  return false;
}

void AtomicFile::Abandon() {
  const int err = errno;
  if (fd_ >= 0) native::CloseFile(fd_);
  fd_ = -1;
  if (!temp_.empty()) native::RemoveFile(temp_);
  temp_.clear();
  errno = err;
}

void AtomicFile::Discard() {
  Abandon();
  const int err = errno;
  if (!target_.empty()) native::RemoveFile(target_);
  errno = err;
}

bool ReplaceFile(std::string_view target, std::string_view contents) {
  AtomicFile f;
  return f.Create(target) && f.Write(contents.data(), contents.size()) && f.Commit();
}

bool CopyWholeFile(const char* source, std::string_view target, AtomicFile::Mode mode) {
  const int in = FileOpen(source, kDosRead | kDosDenyNone | kDosBinary, nullptr);
  if (in == 0) return false;
  AtomicFile out;
  bool ok = out.Create(target, mode);
  char block[32 * 1024];
  while (ok) {
    const long n = FileRead(in, block, sizeof block, nullptr);
    if (n < 0) ok = false;
    if (n <= 0) break;
    ok = out.Write(block, static_cast<std::size_t>(n));
  }
  FileClose(in, nullptr);
  return ok && out.Commit();
}

}  // namespace plat
