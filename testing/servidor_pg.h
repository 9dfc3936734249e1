// A throwaway PostgreSQL server for tests: its own cluster in a fresh
// temporary folder, reachable only through a Unix socket in that folder (no
// network), trust logins for the user gex, fsync off. It runs as a user
// other than root (postgres, else nobody) when the tests run as root.
//
// Each test program starts at most one (ServidorPg::DelProceso), on first
// use, and stops it when the program ends; a test may start its own to stop
// and start it (server restarts).
//
// Where PostgreSQL is not installed the tests that need it skip with a
// message, unless GEX_REQUIRE_PG=1 (CI), where they fail.
#pragma once
#include <fcntl.h>
#include <glob.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "testing/test_dir.h"

class ServidorPg {
 public:
  // Starts a server; Listo() tells whether it runs, Motivo() why not.
  ServidorPg() {
    bin_ = Programas();
    if (bin_.empty()) {
      motivo_ = "PostgreSQL no est\xE1 instalado (initdb no se encuentra)";
      return;
    }
    if (dir_.path().empty()) {
      motivo_ = "no se puede crear la carpeta temporal";
      return;
    }
    if (::geteuid() == 0) {
      const passwd* pw = ::getpwnam("postgres");
      if (!pw) pw = ::getpwnam("nobody");
      if (!pw) {
        motivo_ = "no hay un usuario sin privilegios para el servidor";
        return;
      }
      usuario_ = pw->pw_name;
      if (::chown(dir_.path().c_str(), pw->pw_uid, pw->pw_gid) != 0) {
        motivo_ = "no se puede ceder la carpeta temporal al usuario del servidor";
        return;
      }
    }
    if (!Corre("initdb -D " + Datos() + " -A trust -U gex -E SQL_ASCII --locale=C --no-sync")) {
      motivo_ = "initdb fall\xF3";
      return;
    }
    listo_ = Arranca();
    if (!listo_) {
      motivo_ = "el servidor no arranc\xF3";
      return;
    }
    Vigila();
  }
  ~ServidorPg() {
    if (listo_) Para();
    if (vigia_ >= 0) ::close(vigia_);
  }
  ServidorPg(const ServidorPg&) = delete;
  ServidorPg& operator=(const ServidorPg&) = delete;

  // The program's server, started on first use (nullptr never).
  static ServidorPg& DelProceso() {
    static std::unique_ptr<ServidorPg> uno = std::make_unique<ServidorPg>();
    return *uno;
  }

  bool Listo() const { return listo_; }
  // The folder of the server's socket.
  const std::string& Carpeta() const { return dir_.path(); }
  const std::string& Motivo() const { return motivo_; }

  // A libpq connection text for database db.
  std::string Conexion(const std::string& db = "postgres") const {
    return "host=" + dir_.path() + " user=gex dbname=" + db;
  }

  bool Arranca() {
    return Corre("pg_ctl -D " + Datos() + " -o \"-c listen_addresses='' -k " + dir_.path() +
                 " -c fsync=off -c max_connections=200\" -w -l " + dir_.path() + "/log start");
  }
  // Stops the server at once (as a crash would, for the client).
  bool Para() { return Corre("pg_ctl -D " + Datos() + " -m immediate -w stop"); }

 private:
  std::string Datos() const { return dir_.path() + "/data"; }

  // A watcher outside the test's process group stops the server and removes
  // its folder when the test program ends in any way (a crash, a kill), so
  // that no server outlives its tests.
  void Vigila() {
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0) return;
    const pid_t p = ::fork();
    if (p == 0) {
      ::setsid();
      ::close(tubo[1]);
      char c;
      while (::read(tubo[0], &c, 1) > 0) {
      }
      // A server the program stopped itself has no pid file left (and its
      // folder may be going already).
      if (::access((Datos() + "/postmaster.pid").c_str(), F_OK) == 0)
        Corre("pg_ctl -D " + Datos() + " -m immediate -w stop");
      std::error_code ec;
      std::filesystem::remove_all(dir_.path(), ec);
      ::_exit(0);
    }
    ::close(tubo[0]);
    if (p > 0) vigia_ = tubo[1];
    else ::close(tubo[1]);
  }

  // The folder of initdb and pg_ctl: pg_config's, else the newest installed.
  static std::string Programas() {
    if (FILE* p = ::popen("pg_config --bindir 2>/dev/null", "r")) {
      char buf[512] = {};
      const bool leido = std::fgets(buf, sizeof buf, p) != nullptr;
      ::pclose(p);
      std::string d = leido ? buf : "";
      while (!d.empty() && (d.back() == '\n' || d.back() == '\r')) d.pop_back();
      if (!d.empty() && ::access((d + "/initdb").c_str(), X_OK) == 0) return d;
    }
    glob_t g{};
    std::string d;
    if (::glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &g) == 0 && g.gl_pathc > 0) {
      d = g.gl_pathv[g.gl_pathc - 1];
      d.resize(d.size() - std::string("/initdb").size());
    }
    ::globfree(&g);
    return d;
  }

  bool Corre(const std::string& orden) const {
    std::string linea = bin_ + "/" + orden + " >>" + dir_.path() + "/ordenes.log 2>&1";
    if (!usuario_.empty()) linea = "runuser -u " + usuario_ + " -- sh -c \"" + Escapa(linea) + "\"";
    return std::system(linea.c_str()) == 0;
  }
  static std::string Escapa(const std::string& s) {
    std::string o;
    for (char c : s) {
      if (c == '"' || c == '\\' || c == '$' || c == '`') o += '\\';
      o += c;
    }
    return o;
  }

  TestDir dir_;
  std::string bin_;
  std::string usuario_;
  std::string motivo_;
  bool listo_ = false;
  int vigia_ = -1;
};

// In a test: the program's server, or skip (fail under GEX_REQUIRE_PG=1).
#define GEX_SERVIDOR_PG(var)                                                       \
  ServidorPg& var = ServidorPg::DelProceso();                                      \
  do {                                                                             \
    if (!var.Listo()) {                                                            \
      const char* req = std::getenv("GEX_REQUIRE_PG");                             \
      if (req && std::string(req) == "1") FAIL() << "PostgreSQL: " << var.Motivo(); \
      GTEST_SKIP() << "Sin PostgreSQL: " << var.Motivo();                          \
    }                                                                              \
  } while (0)
