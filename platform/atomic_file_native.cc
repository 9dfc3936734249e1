// Files replaced whole on Linux: created with O_EXCL, given their permission
// bits, fsync'ed and renamed over the target.
#include "platform/atomic_file_native.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_sys.h"

namespace plat::native {

namespace {

int Fd(std::intptr_t f) { return static_cast<int>(f); }

// The mode a file created in a folder gets.
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

unsigned long ProcessNumber() { return static_cast<unsigned long>(::getpid()); }

bool ReplaceableTarget(const std::string& target) {
  struct stat st;
  if (Sys().stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  return true;
}

std::intptr_t CreateTemp(const std::string& path) {
  return Sys().open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

bool Seal(std::intptr_t f, const std::string& target, bool keepTarget) {
  mode_t bits = NewFileMode();
  struct stat st;
  if (keepTarget && Sys().stat(target.c_str(), &st) == 0) bits = st.st_mode & 07777;
  return Sys().fchmod(Fd(f), bits) == 0 && Sys().fsync(Fd(f)) == 0;
}

bool CloseFile(std::intptr_t f) { return Sys().close(Fd(f)) == 0; }

bool PutInPlace(const std::string& temp, const std::string& target, bool) {
  return Sys().rename_replace(temp.c_str(), target.c_str()) == 0;
}

void RemoveFile(const std::string& path) { Sys().unlink(path.c_str()); }

}  // namespace plat::native
