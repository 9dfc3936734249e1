// gexpalm over a company on a database server that is stopped and started
// again in the middle of the run: the run says the failure and ends with a
// failure code; a query whose walk broke is written but not queued; every
// database that is queued is whole (the same bytes as an undisturbed run).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "testing/servidor_pg.h"
#include "testing/test_dir.h"

namespace fs = std::filesystem;

namespace {

// The queued databases of the company: name → bytes.
std::map<std::string, std::string> Encoladas(const std::string& dir) {
  std::map<std::string, std::string> out;
  const fs::path cola = fs::path(dir) / "Palm" / "Ventas" / "install";
  if (!fs::exists(cola)) return out;
  for (const auto& f : fs::directory_iterator(cola))
    if (f.path().extension() == ".pdb") out[f.path().filename().string()] = ReadBytes(f.path());
  return out;
}

void VaciaCola(const std::string& dir) {
  const fs::path cola = fs::path(dir) / "Palm" / "Ventas" / "install";
  if (!fs::exists(cola)) return;
  for (const auto& f : fs::directory_iterator(cola))
    if (f.path().extension() == ".pdb") fs::remove(f.path());
}

// Starts gexpalm in dir; its standard error goes to err.
pid_t Gexpalm(const std::string& dir, const std::string& err) {
  const std::string programa = fs::absolute("bin/gexpalm").string();
  const pid_t p = ::fork();
  if (p == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(120);
    const std::string registro = "GEX_REGISTRY=" + dir + "/registry.reg";
    ::putenv(const_cast<char*>(registro.c_str()));
    if (FILE* f = std::fopen(err.c_str(), "w")) ::dup2(::fileno(f), 2);
    if (FILE* nulo = std::fopen("/dev/null", "w")) ::dup2(::fileno(nulo), 1);
    ::execl(programa.c_str(), "gexpalm", "0", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return p;
}

int Espera(pid_t p) {
  int st = 0;
  ::waitpid(p, &st, 0);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(ServidorCaidoTest, ARunWhoseServerRestartsSaysSoAndQueuesOnlyWholeDatabases) {
  GEX_SERVIDOR_PG(compartido);
  ServidorPg srv;
  ASSERT_TRUE(srv.Listo()) << srv.Motivo();
  TestDir dir;
  std::ofstream(dir / "motor.ini") << "[EMPRESA]\nTipo=POSTGRESQL\nConexion=" << srv.Conexion() << "\nEsquema=caida\n";
  ::setenv("GEX_ENGINE_CFG", (dir / "motor.ini").c_str(), 1);
  const std::string empresa = dir / "empresa";
  ASSERT_EQ(std::system(("bin/gexgen --out " + empresa + " --scale 1 --seed 7 --tipo EMPRESA >/dev/null 2>&1").c_str()), 0);

  // The undisturbed run: what every queued database must be.
  ASSERT_EQ(Espera(Gexpalm(empresa, dir / "err0")), 0) << ReadBytes(dir / "err0");
  const auto enteras = Encoladas(empresa);
  ASSERT_GE(enteras.size(), 7u);

  int interrumpidas = 0, incompletas = 0;
  for (int ms : {20, 60, 120, 200, 300, 450, 650}) {
    VaciaCola(empresa);
    const std::string err = dir / ("err" + std::to_string(ms));
    const pid_t p = Gexpalm(empresa, err);
    ::usleep(static_cast<useconds_t>(ms) * 1000);
    ASSERT_TRUE(srv.Para());
    ::usleep(100 * 1000);
    ASSERT_TRUE(srv.Arranca());
    const int rc = Espera(p);
    const std::string dicho = ReadBytes(err);
    const auto cola = Encoladas(empresa);
    for (const auto& [nombre, bytes] : cola) {
      ASSERT_TRUE(enteras.count(nombre)) << nombre;
      EXPECT_TRUE(bytes == enteras.at(nombre)) << "encolada a medias: " << nombre << " (" << ms << " ms)";
    }
    if (rc == 0) {
      EXPECT_EQ(cola.size(), enteras.size()) << ms << " ms\n" << dicho;
    } else {
      EXPECT_EQ(rc, 1) << dicho;
      EXPECT_NE(dicho.find("fallo"), std::string::npos) << dicho;
      EXPECT_LT(cola.size(), enteras.size()) << dicho;
      ++interrumpidas;
      if (dicho.find("incompleta") != std::string::npos) ++incompletas;
    }
  }
  // The stops met the run (at its opening or in a walk) at least once.
  EXPECT_GT(interrumpidas, 0);
  std::printf("reinicios 7, corridas interrumpidas %d, con una consulta incompleta %d\n", interrumpidas, incompletas);
  ::unsetenv("GEX_ENGINE_CFG");
}

}  // namespace
