// File systems of a test's own: a small tmpfs that fills up (writes fail
// with ENOSPC) and a folder made read-only by a bind mount (EROFS, for root
// too). They are mounted in a mount namespace of the test process, which its
// children share and nobody else sees, and go with the process however it
// ends. They need the right to mount (root); without it the tests skip.
#pragma once
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

class MontajesPropios {
 public:
  // Whether the process has its own mount namespace (made on first use).
  static bool Listo(std::string& motivo) {
    static const std::string falla = [] {
      if (::unshare(CLONE_NEWNS) != 0) return std::string("no se puede crear un espacio de montajes: ") + std::strerror(errno);
      if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("no se pueden hacer privados los montajes: ") + std::strerror(errno);
      return std::string();
    }();
    motivo = falla;
    return falla.empty();
  }

  // A tmpfs of bytes at dir (an existing folder).
  bool Tmpfs(const std::string& dir, std::size_t bytes) {
    const std::string opciones = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, opciones.c_str()) != 0) return false;
    montados_.push_back(dir);
    return true;
  }

  // dir read-only, for everybody.
  bool SoloLectura(const std::string& dir) {
    if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    montados_.push_back(dir);
    return ::mount(nullptr, dir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

  // Takes away the last mount made on dir.
  bool Desmonta(const std::string& dir) {
    for (auto it = montados_.rbegin(); it != montados_.rend(); ++it)
      if (*it == dir) {
        montados_.erase(std::next(it).base());
        return ::umount2(dir.c_str(), MNT_DETACH) == 0;
      }
    return false;
  }

  // Fills the file system of dir: a file relleno written until no byte is
  // left. Answers whether the disk is full.
  static bool Llena(const std::string& relleno) {
    const int fd = ::open(relleno.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::vector<char> bloque(64 * 1024, 'x');
    std::size_t n = bloque.size();
    for (;;) {
      const ssize_t w = ::write(fd, bloque.data(), n);
      if (w > 0) continue;
      if (w < 0 && errno == ENOSPC && n > 1) {
        n /= 2;  // the last pages, down to the last byte
        continue;
      }
      break;
    }
    const bool lleno = errno == ENOSPC;
    ::close(fd);
    return lleno;
  }

  MontajesPropios() = default;
  MontajesPropios(const MontajesPropios&) = delete;
  MontajesPropios& operator=(const MontajesPropios&) = delete;
  ~MontajesPropios() {
    for (auto it = montados_.rbegin(); it != montados_.rend(); ++it) ::umount2(it->c_str(), MNT_DETACH);
  }

 private:
  std::vector<std::string> montados_;
};

// In a test: the process's own mount namespace, or skip.
#define GEX_MONTAJES_PROPIOS()                                            \
  do {                                                                    \
    std::string motivo_montajes;                                          \
    if (!MontajesPropios::Listo(motivo_montajes))                         \
      GTEST_SKIP() << "Sin montajes propios: " << motivo_montajes;        \
  } while (0)
