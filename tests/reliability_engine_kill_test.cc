// A process adding customers through g_actualiza to an engine table (SQLite)
// is killed with SIGKILL at a random point, round after round over the same
// database: each time the database opens, the table and its index agree,
// every addition that answered success is there whole, and at most the
// addition in flight is missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/base_lib.h"
#include "base/motor/motor_gex.h"
#include "base/vel_app.h"
#include "resources/program_resources.h"
#include "testing/programa.h"
#include "testing/test_dir.h"
#include "testing/clientes_motor.h"

namespace {

constexpr int kRondas = 10;

// Adds the customers of writer w until it is killed; writes the record
// number of every addition that answered success to out.
[[noreturn]] void AnadeSiempre(const std::string& empresa, int w, int out) {
  const std::unique_ptr<motor::Motor> propio = motor::CreaMotorPropio();
  BaseLib::PonMotorBDE(propio.get());
  ClientesMotor c(empresa);
  if (!c.ok()) ::_exit(2);
  for (unsigned i = 0;; ++i) {
    const unsigned r = c.Alta(w, i);
    if (r == 0) ::_exit(3);
    if (::write(out, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(4);
  }
}

TEST(ReliabilityEngineKillTest, AdditionsKilledAtRandomPointsLoseAtMostTheAdditionInFlight) {
  gexres::InstallProgramResources();
  VelApp app("GEXPALM", nullptr, nullptr, "", 0);
  TestDir dir;
  const std::string empresa = dir / "e";
  const Corrida g = CorrePrograma("gexgen", "--out '" + empresa + "' --scale 1 --seed 5 --tipo paradox --archivos 22");
  ASSERT_EQ(g.code, 0) << g.out;

  const unsigned semilla = std::random_device{}();
  SCOPED_TRACE("semilla " + std::to_string(semilla));
  std::mt19937 azar(semilla);
  long confirmadas = 0, enVuelo = 0;
  for (int ronda = 1; ronda <= kRondas; ++ronda) {
    SCOPED_TRACE("ronda " + std::to_string(ronda));
    int tubo[2];
    ASSERT_EQ(::pipe2(tubo, O_CLOEXEC), 0);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
      ::close(tubo[0]);
      AnadeSiempre(empresa, ronda, tubo[1]);
    }
    ::close(tubo[1]);
    // The first addition answered, then a random while more.
    unsigned r = 0;
    std::vector<unsigned> dichas;
    ASSERT_EQ(::read(tubo[0], &r, sizeof r), static_cast<ssize_t>(sizeof r));
    dichas.push_back(r);
    std::this_thread::sleep_for(std::chrono::microseconds(1000 + azar() % 150000));
    ::kill(hijo, SIGKILL);
    int st = 0;
    ::waitpid(hijo, &st, 0);
    ASSERT_TRUE(WIFSIGNALED(st)) << "el proceso termin\xF3 solo: " << st;
    while (::read(tubo[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) dichas.push_back(r);
    ::close(tubo[0]);

    // The next process: an engine of its own.
    const std::unique_ptr<motor::Motor> propio = motor::CreaMotorPropio();
    BaseLib::PonMotorBDE(propio.get());
    {
      ClientesMotor c(empresa);
      ASSERT_TRUE(c.ok());
      const long ultimo = c.Ultimo();
      ASSERT_GE(ultimo, static_cast<long>(dichas.back()));
      EXPECT_LE(ultimo, static_cast<long>(dichas.back()) + 1) << "m\xE1s de una alta en vuelo";
      for (std::size_t k = 1; k < dichas.size(); ++k) EXPECT_EQ(dichas[k], dichas[k - 1] + 1);
      // Every record counted is whole and found under its key.
      for (unsigned n = dichas.front(); n <= static_cast<unsigned>(ultimo); ++n) {
        const ClientesMotor::Leido l = c.Lee(n);
        EXPECT_TRUE(l.vivo && l.problema.empty() && l.w == ronda) << n << " " << l.problema;
        EXPECT_TRUE(c.Encuentra(n, l.clave)) << n;
      }
      EXPECT_FALSE(c.Lee(static_cast<unsigned>(ultimo) + 1).vivo);
      const Concordancia a = c.Concuerda();
      EXPECT_TRUE(a.ok()) << (a.problemas.empty() ? "" : a.problemas.front());
      EXPECT_EQ(a.vivos, ultimo);
      confirmadas += static_cast<long>(dichas.size());
      enVuelo += ultimo - static_cast<long>(dichas.back());
    }
    BaseLib::PonMotorBDE(nullptr);
    if (HasFailure()) break;
  }
  std::printf("reliability_engine_kill: %d procesos matados, %ld altas confirmadas, %ld en vuelo que quedaron\n",
              kRondas, confirmadas, enVuelo);
}

}  // namespace
