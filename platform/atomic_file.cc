// Files replaced whole: a temporary file beside the target, synced and
// renamed over it.
#include "platform/atomic_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "platform/file_sys.h"
#include "platform/path.h"

namespace plat {

namespace {

// The mode a file created in a folder gets.
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A suffix that no other temporary file of this process is using, and that
// another process is unlikely to pick: the process id and a count.
std::string TempSuffix() {
  static std::atomic<unsigned> count{0};
  const unsigned long n = (static_cast<unsigned long>(::getpid()) << 16) ^ count.fetch_add(1);
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s(6, '0');
  unsigned long v = n;
  for (char& c : s) {
    c = kDigits[v % 36];
    v /= 36;
  }
  return s;
}

bool PwriteAll(int fd, const unsigned char* p, std::size_t n, std::uint64_t offset) {
  while (n != 0) {
    const ssize_t w = Sys().pwrite(fd, p, n, static_cast<off_t>(offset));
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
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
  struct stat st;
  if (Sys().stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  const std::size_t sep = target_.rfind('/');
  const std::string folder = sep == std::string::npos ? std::string() : target_.substr(0, sep + 1);
  const std::string name = sep == std::string::npos ? target_ : target_.substr(sep + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = folder + "." + name + "." + TempSuffix();
    fd_ = Sys().open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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
  if (!PwriteAll(fd_, static_cast<const unsigned char*>(data), n, offset)) return false;
  if (offset + n > end_) end_ = offset + n;
  return true;
}

bool AtomicFile::Commit() {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  mode_t bits = NewFileMode();
  struct stat st;
  if (mode_ == Mode::kKeepTarget && Sys().stat(target_.c_str(), &st) == 0) bits = st.st_mode & 07777;
  bool ok = Sys().fchmod(fd_, bits) == 0 && Sys().fsync(fd_) == 0;
  const int err = errno;
  if (Sys().close(fd_) != 0 && ok) ok = false;
  else errno = err;
  fd_ = -1;
  if (ok && Sys().rename_replace(temp_.c_str(), target_.c_str()) == 0) {
    temp_.clear();
    return true;
  }
  Abandon();
  return false;
}

void AtomicFile::Abandon() {
  const int err = errno;
  if (fd_ >= 0) Sys().close(fd_);
  fd_ = -1;
  if (!temp_.empty()) Sys().unlink(temp_.c_str());
  temp_.clear();
  errno = err;
}

void AtomicFile::Discard() {
  Abandon();
  const int err = errno;
  if (!target_.empty()) Sys().unlink(target_.c_str());
  errno = err;
}

bool ReplaceFile(std::string_view target, std::string_view contents) {
  AtomicFile f;
  return f.Create(target) && f.Write(contents.data(), contents.size()) && f.Commit();
}

}  // namespace plat
