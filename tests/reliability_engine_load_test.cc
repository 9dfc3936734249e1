// Load on one company: four processes adding customers through g_actualiza
// at once, beside two gexpalm exports and a statistics run, on native files,
// on a folder database (SQLite) and on a database server (PostgreSQL). Every
// addition is there once and whole under its key, the table and its index
// agree, the exports and the statistics end well, and no lock is left held:
// the next addition and the next run go through.
//
// The suite adds kAltasSuite records a writer; GEX_CARGA_ALTAS=2000 gives the
// full load. The CPU each process used while it waited is printed (measured,
// not asserted).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/base_lib.h"
#include "base/motor/motor_gex.h"
#include "base/vel_app.h"
#include "resources/program_resources.h"
#include "testing/servidor_pg.h"
#include "testing/test_dir.h"
#include "testing/clientes_motor.h"
#include "tests/reliability_engine_run.h"

namespace {

constexpr int kEscritores = 4;
constexpr unsigned kAltasSuite = 150;
constexpr int kEstadisticas = 5;

unsigned AltasPorEscritor() {
  const char* n = std::getenv("GEX_CARGA_ALTAS");
  const long v = n ? std::atol(n) : 0;
  return v > 0 ? static_cast<unsigned>(v) : kAltasSuite;
}

struct Almacen {
  const char* nombre;
  const char* tipo;  // gexgen's --tipo: "" native, "paradox", "EMPRESA" (the server alias)
};
void PrintTo(const Almacen& a, std::ostream* os) { *os << a.nombre; }
const Almacen kAlmacenes[] = {{"Nativo", ""}, {"Sqlite", "paradox"}, {"Postgresql", "EMPRESA"}};

// A process that ended, with what it used.
struct Fin {
  int codigo = -1;
  double cpu = 0;   // user + system seconds
  double pared = 0; // seconds from start to end
};

class ReliabilityEngineLoadTest : public testing::TestWithParam<Almacen> {
 protected:
  void SetUp() override {
    if (std::string(GetParam().tipo) == "EMPRESA") {
      GEX_SERVIDOR_PG(srv);
      // A schema of this run's own: the server is the program's, shared by repeats.
      static int corridas = 0;
      std::ofstream(dir_ / "motor.ini") << "[EMPRESA]\nTipo=POSTGRESQL\nConexion=" << srv.Conexion()
                                        << "\nEsquema=carga_" << ::getpid() << "_" << ++corridas << "\n";
      ::setenv("GEX_ENGINE_CFG", (dir_ / "motor.ini").c_str(), 1);
    }
    empresa_ = dir_ / "e";
    registro_ = empresa_ + "/registry.reg";
    std::string args = "--out '" + empresa_ + "' --scale 1 --seed 11";
    if (*GetParam().tipo) args += std::string(" --tipo ") + GetParam().tipo;
    const Corrida g = CorrePrograma("gexgen", args);
    ASSERT_EQ(g.code, 0) << g.out;
    gexres::InstallProgramResources();
    app_ = std::make_unique<VelApp>("GEXPALM", nullptr, nullptr, "", 0);
  }
  void TearDown() override { ::unsetenv("GEX_ENGINE_CFG"); }

  // Starts f in a child process; its exit code is f's answer.
  template <typename F>
  pid_t Hijo(F f) {
    const pid_t p = ::fork();
    if (p == 0) ::_exit(f());
    if (p > 0) inicio_[p] = std::chrono::steady_clock::now();
    return p;
  }
  Fin Espera(pid_t p) {
    Fin f;
    int st = 0;
    rusage uso{};
    if (::wait4(p, &st, 0, &uso) != p) return f;
    f.codigo = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    f.cpu = static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
            static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
    f.pared = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio_[p]).count();
    return f;
  }

  // The last record number of the customers, read by a process of its own
  // (the children are forked with no database open); -1 on failure.
  long UltimoEnOtroProceso() {
    int tubo[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0) return -1;
    const pid_t p = Hijo([&] {
      const std::unique_ptr<motor::Motor> propio = motor::CreaMotorPropio();
      BaseLib::PonMotorBDE(propio.get());
      ClientesMotor c(empresa_);
      const long u = c.ok() ? c.Ultimo() : -1;
      return ::write(tubo[1], &u, sizeof u) == static_cast<ssize_t>(sizeof u) ? 0 : 1;
    });
    long u = -1;
    if (p > 0 && ::read(tubo[0], &u, sizeof u) != static_cast<ssize_t>(sizeof u)) u = -1;
    ::close(tubo[0]);
    ::close(tubo[1]);
    if (p > 0) Espera(p);
    return u;
  }

  TestDir dir_;
  std::string empresa_, registro_;
  std::unique_ptr<VelApp> app_;
  std::map<pid_t, std::chrono::steady_clock::time_point> inicio_;
};

TEST_P(ReliabilityEngineLoadTest, WritersExportsAndStatisticsAtOnceLoseNothingAndLeaveNoLock) {
  const unsigned altas = AltasPorEscritor();
  const long antes = UltimoEnOtroProceso();
  ASSERT_GT(antes, 0);
  const Corrida sola = CorreGexpalm(empresa_, registro_);
  ASSERT_EQ(sola.code, 0) << sola.out;
  const std::size_t bases = Encoladas(empresa_).size();

  // The two exports one after the other (a second at the same time in the
  // same folder would find the run's lock taken) and the statistics start
  // first: the writers begin while they read.
  const pid_t exportador = Hijo([&] {
    for (int k = 0; k < 2; ++k) {
      VaciaCola(empresa_);
      const Corrida r = CorreGexpalm(empresa_, registro_);
      if (r.code != 0) {
        std::fprintf(stderr, "%s", r.out.c_str());
        return 10 + r.code;
      }
      if (Encoladas(empresa_).size() != bases) return 9;
    }
    return 0;
  });
  const pid_t estadisticas = Hijo([&] {
    for (int n = 1; n <= kEstadisticas; ++n) {
      const Corrida r = CorrePrograma("cifras", "exporta " + std::to_string(n) + " --texto", Flujos::kSoloError,
                                      "cd '" + empresa_ + "' &&");
      if (r.code != 0) {
        std::fprintf(stderr, "cifras %d: %s", n, r.out.c_str());
        return 10 + n;
      }
    }
    return 0;
  });
  std::vector<pid_t> escritores;
  for (int w = 0; w < kEscritores; ++w)
    escritores.push_back(Hijo([&, w] {
      const std::unique_ptr<motor::Motor> propio = motor::CreaMotorPropio();
      BaseLib::PonMotorBDE(propio.get());
      ClientesMotor c(empresa_);
      if (!c.ok()) return 255;
      int fallidas = 0;
      for (unsigned i = 0; i < altas; ++i)
        if (c.Alta(w, i) == 0) ++fallidas;
      return fallidas > 250 ? 250 : fallidas;
    }));
  ASSERT_GT(exportador, 0);
  ASSERT_GT(estadisticas, 0);

  std::string cpu;
  char linea[160];
  for (std::size_t w = 0; w < escritores.size(); ++w) {
    const Fin f = Espera(escritores[w]);
    EXPECT_EQ(f.codigo, 0) << "escritor " << w << ": altas fallidas o no empez\xF3";
    std::snprintf(linea, sizeof linea, " escritor %zu %.2f s de CPU en %.2f s;", w, f.cpu, f.pared);
    cpu += linea;
  }
  const Fin e = Espera(exportador), s = Espera(estadisticas);
  EXPECT_EQ(e.codigo, 0) << "las exportaciones fallaron";
  EXPECT_EQ(s.codigo, 0) << "las estad\xEDsticas fallaron";
  std::printf("reliability_engine_load %s: %d escritores x %u altas;%s exportaciones %.2f s de CPU en %.2f s; "
              "estad\xEDsticas %.2f s en %.2f s\n",
              GetParam().nombre, kEscritores, altas, cpu.c_str(), e.cpu, e.pared, s.cpu, s.pared);

  // Every addition once, whole, under its key.
  const std::unique_ptr<motor::Motor> propio = motor::CreaMotorPropio();
  BaseLib::PonMotorBDE(propio.get());
  {
    ClientesMotor c(empresa_);
    ASSERT_TRUE(c.ok());
    const long ultimo = c.Ultimo();
    EXPECT_EQ(ultimo, antes + static_cast<long>(kEscritores * altas));
    std::set<std::pair<int, unsigned>> vistas;
    long malas = 0;
    for (long n = antes + 1; n <= ultimo; ++n) {
      const ClientesMotor::Leido l = c.Lee(static_cast<unsigned>(n));
      const bool bien = l.vivo && l.problema.empty() && l.w >= 0 && l.w < kEscritores && l.i < altas &&
                        vistas.insert({l.w, l.i}).second && c.Encuentra(static_cast<unsigned>(n), l.clave);
      if (!bien && ++malas <= 5) ADD_FAILURE() << "registro " << n << ": " << l.problema << " (" << l.w << ", " << l.i << ")";
    }
    EXPECT_EQ(vistas.size(), static_cast<std::size_t>(kEscritores * altas));
    const Concordancia a = c.Concuerda();
    EXPECT_TRUE(a.ok()) << (a.problemas.empty() ? "" : a.problemas.front());
    EXPECT_EQ(a.vivos, ultimo);
    // No lock left held: the next addition and the next run go through.
    EXPECT_EQ(c.Alta(kEscritores, 0), static_cast<unsigned>(ultimo) + 1) << g_mensaje;
  }
  BaseLib::PonMotorBDE(nullptr);
  VaciaCola(empresa_);
  const Corrida otra = CorreGexpalm(empresa_, registro_);
  EXPECT_EQ(otra.code, 0) << otra.out;
  EXPECT_EQ(Encoladas(empresa_).size(), bases);
}

// A writer that finds the update lock taken by another process waits for
// it, then adds: once, whole, under the next number. What it used while it
// waited is printed. (Every file is opened in the children: a process that
// forks with a database open hands its state to the child.)
TEST_P(ReliabilityEngineLoadTest, AWriterThatFindsTheUpdateLockTakenWaitsAndThenAdds) {
  constexpr int kEsperaMs = 1000;
  int tomado[2], suelta[2];
  ASSERT_EQ(::pipe2(tomado, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(suelta, O_CLOEXEC), 0);
  // The holder: takes the lock, says so, and lets it go when told; its exit
  // code says whether anybody added meanwhile.
  const pid_t duenio = Hijo([&] {
    const std::unique_ptr<motor::Motor> propio = motor::CreaMotorPropio();
    BaseLib::PonMotorBDE(propio.get());
    ClientesMotor c(empresa_);
    if (!c.ok() || c.dat().Reserva(0, 1) != 1) return 255;
    const long antes = c.Ultimo();
    char x = 'L';
    if (::write(tomado[1], &x, 1) != 1 || ::read(suelta[0], &x, 1) != 1) return 254;
    const bool solo = c.Ultimo() == antes;
    return c.dat().Reserva(0, 0) == 1 && solo ? 0 : 1;
  });
  ASSERT_GT(duenio, 0);
  char x = 0;
  ASSERT_EQ(::read(tomado[0], &x, 1), 1);
  const pid_t escritor = Hijo([&] {
    const std::unique_ptr<motor::Motor> propio = motor::CreaMotorPropio();
    BaseLib::PonMotorBDE(propio.get());
    ClientesMotor c(empresa_);
    if (!c.ok()) return 255;
    const long antes = c.Ultimo();
    return c.Alta(kEscritores, 0) == static_cast<unsigned>(antes) + 1 ? 0 : 1;
  });
  ASSERT_GT(escritor, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(kEsperaMs));
  ASSERT_EQ(::write(suelta[1], &x, 1), 1);
  EXPECT_EQ(Espera(duenio).codigo, 0) << "alguien a\xF1" "adi\xF3 sin el bloqueo";
  const Fin f = Espera(escritor);
  EXPECT_EQ(f.codigo, 0);
  for (int fd : {tomado[0], tomado[1], suelta[0], suelta[1]}) ::close(fd);
  std::printf("reliability_engine_load %s: un escritor esper\xF3 el bloqueo %d ms: %.3f s de CPU en %.2f s\n",
              GetParam().nombre, kEsperaMs, f.cpu, f.pared);

  const std::unique_ptr<motor::Motor> propio = motor::CreaMotorPropio();
  BaseLib::PonMotorBDE(propio.get());
  {
    ClientesMotor c(empresa_);
    ASSERT_TRUE(c.ok());
    const unsigned ultimo = static_cast<unsigned>(c.Ultimo());
    const ClientesMotor::Leido l = c.Lee(ultimo);
    EXPECT_TRUE(l.vivo && l.problema.empty() && l.w == kEscritores && l.i == 0) << l.problema;
    EXPECT_TRUE(c.Encuentra(ultimo, l.clave));
    EXPECT_FALSE(c.Lee(ultimo + 1).vivo);
  }
  BaseLib::PonMotorBDE(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Almacenes, ReliabilityEngineLoadTest, testing::ValuesIn(kAlmacenes),
                         [](const testing::TestParamInfo<Almacen>& i) { return std::string(i.param.nombre); });

}  // namespace
