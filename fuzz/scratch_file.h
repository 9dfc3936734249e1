// The scratch file of a fuzz process: each input is written into it whole
// before the code under test opens it.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// "/tmp/gex_<name>_fuzz_<pid><ext>": one file per process, so parallel
// fuzzing jobs do not meet.
inline std::string ScratchPath(const char* name, const char* ext) {
  return std::string("/tmp/gex_") + name + "_fuzz_" + std::to_string(::getpid()) + ext;
}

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
