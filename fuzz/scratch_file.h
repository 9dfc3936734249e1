// The scratch files of a fuzz process: one folder of its own under $TMPDIR
// (/tmp when unset), removed when the process exits; each input is written
// into a file of it whole before the code under test opens it.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

// "<TMPDIR>/gex_fuzz_XXXXXX/": made on first use, one per process so that
// parallel fuzzing jobs do not meet. fuzz/run gives each target a TMPDIR of
// its own and removes it, so a process that dies leaves nothing behind either.
inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/gex_fuzz_XXXXXX";
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    static std::string made;
    made = tmpl;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
    });
    return tmpl + "/";
  }();
  return folder;
}

// The file name+ext of the scratch folder.
inline std::string ScratchPath(const char* name, const char* ext) {
  return ScratchFolder() + name + ext;
}

// The scratch folder as the working folder while the object lives, for code
// that works in the working folder. libFuzzer's own paths (corpus folders,
// reproducers) are relative to the folder the run started in, which is the
// working folder again before the target checks what the code did.
class InScratchFolder {
 public:
  InScratchFolder() : home_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (home_ < 0 || ::chdir(ScratchFolder().c_str()) != 0) std::abort();
  }
  ~InScratchFolder() {
    if (::fchdir(home_) != 0) std::abort();
    ::close(home_);
  }
  InScratchFolder(const InScratchFolder&) = delete;
  InScratchFolder& operator=(const InScratchFolder&) = delete;

 private:
  int home_;
};

// Replaces what path holds with the size bytes of data; false when any
// write or the close fails.
inline bool WriteWhole(const std::string& path, const std::uint8_t* data, std::size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = true;
  while (size > 0 && ok) {
    ssize_t n = ::write(fd, data, size);
    ok = n > 0;
    if (ok) {
      data += n;
      size -= static_cast<std::size_t>(n);
    }
  }
  return ::close(fd) == 0 && ok;
}

}  // namespace fuzz
