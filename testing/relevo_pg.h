// A relay in front of a test server (testing/servidor_pg.h): a Unix socket
// of its own that passes every byte both ways, and can cut the connection at
// the next COMMIT as a network or a server that goes away at that moment
// would: after the COMMIT reached the server and ran (its answer is lost),
// or before it reaches the server. Connections made after that pass
// untouched.
#pragma once
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "testing/test_dir.h"

class RelevoPg {
 public:
  // servidor: the folder of the server's socket (its host= of libpq).
  explicit RelevoPg(const std::string& servidor) : servidor_(servidor + "/.s.PGSQL.5432") {
    escucha_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un a = Direccion(dir_.path() + "/.s.PGSQL.5432");
    if (escucha_ < 0 || ::bind(escucha_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(escucha_, 16) != 0)
      return;
    hilo_ = std::thread([this] { Corre(); });
  }
  ~RelevoPg() {
    fin_ = true;
    if (hilo_.joinable()) hilo_.join();
    if (escucha_ >= 0) ::close(escucha_);
  }
  RelevoPg(const RelevoPg&) = delete;
  RelevoPg& operator=(const RelevoPg&) = delete;

  bool Listo() const { return hilo_.joinable(); }
  std::string Conexion(const std::string& db = "postgres") const {
    return "host=" + dir_.path() + " user=gex dbname=" + db;
  }
  // The next COMMIT a client sends reaches the server and runs (llega), or
  // not; either way the connection is cut and no answer comes back.
  void CortaEnElProximoCommit(bool llega) {
    llega_ = llega;
    armado_ = true;
  }
  // Whether the connection was cut.
  bool Cortada() const { return cortada_; }

 private:
  struct Par {
    int cliente, servidor;
    int commit = 0;  // 1: a COMMIT was sent; cut when it runs
  };
  static sockaddr_un Direccion(const std::string& ruta) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, ruta.c_str(), sizeof a.sun_path - 1);
    return a;
  }
  static void Cierra(Par& p) {
    ::close(p.cliente);
    ::close(p.servidor);
    p.cliente = p.servidor = -1;
  }
  // Whether the client's messages in m run a statement: a simple query or
  // an execution of a prepared one.
  static bool Ejecuta(const std::string& m) {
    for (std::size_t i = 0; i + 5 <= m.size();) {
      if (m[i] == 'Q' || m[i] == 'E') return true;
      const auto b = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(m[i + k])); };
      const std::uint32_t largo = b(1) << 24 | b(2) << 16 | b(3) << 8 | b(4);
      if (largo < 4) return false;
      i += 1 + largo;
    }
    return false;
  }
  // Passes what fd has to otro, when pasa (given what was read) lets it:
  // false when the connection ended.
  template <class F>
  static bool Pasa(int fd, int otro, std::string* visto, F pasa) {
    char buf[8192];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    if (visto) visto->assign(buf, static_cast<std::size_t>(n));
    if (visto && !pasa(*visto)) return true;
    for (ssize_t hecho = 0; hecho < n;) {
      const ssize_t w = ::write(otro, buf + hecho, static_cast<std::size_t>(n - hecho));
      if (w <= 0) return false;
      hecho += w;
    }
    return true;
  }
  void Corre() {
    std::vector<Par> pares;
    while (!fin_) {
      std::vector<pollfd> fds{{escucha_, POLLIN, 0}};
      for (const Par& p : pares) {
        fds.push_back({p.cliente, POLLIN, 0});
        fds.push_back({p.servidor, POLLIN, 0});
      }
      if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        const int c = ::accept4(escucha_, nullptr, nullptr, SOCK_CLOEXEC);
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un a = Direccion(servidor_);
        if (c >= 0 && s >= 0 && ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) {
          pares.push_back({c, s});
        } else {
          if (c >= 0) ::close(c);
          if (s >= 0) ::close(s);
        }
        continue;  // the poll set changed
      }
      for (std::size_t i = 0; i < pares.size(); ++i) {
        Par& p = pares[i];
        const short desdeCliente = fds[1 + 2 * i].revents, desdeServidor = fds[2 + 2 * i].revents;
        if (desdeCliente & (POLLIN | POLLHUP)) {
          std::string visto;
          const bool paso = Pasa(p.cliente, p.servidor, &visto, [&](const std::string& m) {
            if (armado_ && m.find("COMMIT") != std::string::npos) {
              armado_ = false;
              p.commit = 1;
            }
            return !(p.commit == 1 && !llega_ && Ejecuta(m));
          });
          if (p.commit == 1 && Ejecuta(visto)) {
            // Cut: after the server ran the COMMIT, or before it had it.
            if (llega_) std::this_thread::sleep_for(std::chrono::milliseconds(300));
            Cierra(p);
            cortada_ = true;
            continue;
          }
          if (!paso) {
            Cierra(p);
            continue;
          }
        }
        if (p.cliente >= 0 && (desdeServidor & (POLLIN | POLLHUP)) && !Pasa(p.servidor, p.cliente, nullptr, [](const std::string&) { return true; }))
          Cierra(p);
      }
      std::erase_if(pares, [](const Par& p) { return p.cliente < 0; });
    }
    for (Par& p : pares) Cierra(p);
  }

  TestDir dir_;
  std::string servidor_;
  int escucha_ = -1;
  std::thread hilo_;
  std::atomic<bool> fin_{false}, armado_{false}, llega_{false}, cortada_{false};
};
