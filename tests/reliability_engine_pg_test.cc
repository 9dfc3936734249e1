// A company on a database server (PostgreSQL) whose server is stopped and
// started again in the middle of a gexpalm export, and in the middle of
// additions through g_actualiza: the run says its failure with a failure
// code and queues no database whose walk broke, the additions that met the
// stop answer failure, none is half done, the table and its index agree;
// once the server is back the next run and the next additions work.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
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

using std::chrono::milliseconds;

class ReliabilityEnginePgTest : public testing::Test {
 protected:
  void SetUp() override {
    GEX_SERVIDOR_PG(compartido);
    ASSERT_TRUE(srv_.Listo()) << srv_.Motivo();
    std::ofstream(dir_ / "motor.ini") << "[EMPRESA]\nTipo=POSTGRESQL\nConexion=" << srv_.Conexion()
                                      << "\nEsquema=fallas\n";
    ::setenv("GEX_ENGINE_CFG", (dir_ / "motor.ini").c_str(), 1);
    empresa_ = dir_ / "e";
    registro_ = empresa_ + "/registry.reg";
    const Corrida g = CorrePrograma("gexgen", "--out '" + empresa_ + "' --scale 1 --seed 7 --tipo EMPRESA");
    ASSERT_EQ(g.code, 0) << g.out;
    gexres::InstallProgramResources();
    app_ = std::make_unique<VelApp>("GEXPALM", nullptr, nullptr, "", 0);
  }
  void TearDown() override { ::unsetenv("GEX_ENGINE_CFG"); }

  // Stops the server for a while, then starts it again.
  void Reinicia(milliseconds antes) {
    std::this_thread::sleep_for(antes);
    ASSERT_TRUE(srv_.Para());
    std::this_thread::sleep_for(milliseconds(200));
    ASSERT_TRUE(srv_.Arranca());
  }

  TestDir dir_;
  ServidorPg srv_;
  std::string empresa_, registro_;
  std::unique_ptr<VelApp> app_;
};

TEST_F(ReliabilityEnginePgTest, AServerStoppedMidExportFailsTheRunAndTheNextRunWorks) {
  const Corrida entera = CorreGexpalm(empresa_, registro_);
  ASSERT_EQ(entera.code, 0) << entera.out;
  const auto enteras = Encoladas(empresa_);
  ASSERT_GE(enteras.size(), 7u);

  int interrumpidas = 0;
  for (int ms : {30, 90, 200}) {
    VaciaCola(empresa_);
    const std::string err = dir_ / ("err" + std::to_string(ms));
    const pid_t p = ArrancaGexpalm(empresa_, registro_, err);
    Reinicia(milliseconds(ms));
    const int rc = EsperaPrograma(p);
    const std::string dicho = LeeArchivo(err);
    for (const auto& [nombre, bytes] : Encoladas(empresa_)) {
      ASSERT_TRUE(enteras.count(nombre)) << nombre;
      EXPECT_TRUE(bytes == enteras.at(nombre)) << "encolada a medias: " << nombre << " (" << ms << " ms)";
    }
    if (rc != 0) {
      ++interrumpidas;
      EXPECT_EQ(rc, 1) << dicho;
      EXPECT_NE(dicho.find("fallo"), std::string::npos) << dicho;
      EXPECT_LT(Encoladas(empresa_).size(), enteras.size()) << dicho;
    }
    // The server is back: the next run is whole.
    VaciaCola(empresa_);
    const Corrida otra = CorreGexpalm(empresa_, registro_);
    EXPECT_EQ(otra.code, 0) << otra.out;
    EXPECT_EQ(Encoladas(empresa_), enteras) << ms << " ms";
  }
  EXPECT_GT(interrumpidas, 0) << "ninguna parada alcanz\xF3 una corrida";
  std::printf("reliability_engine_pg: 3 reinicios durante gexpalm, %d corridas interrumpidas\n", interrumpidas);
}

// One writer adding customers until alto is closed: every attempt's record
// number (0 for a failure) goes to out; a pause between attempts.
[[noreturn]] void Escritor(const std::string& empresa, int alto, int out) {
  const std::unique_ptr<motor::Motor> propio = motor::CreaMotorPropio();
  BaseLib::PonMotorBDE(propio.get());
  ClientesMotor c(empresa);
  if (!c.ok()) ::_exit(2);
  char x;
  for (unsigned i = 0; ::read(alto, &x, 1) < 0; ++i) {
    const unsigned r = c.Alta(1, i);
    if (::write(out, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(4);
    std::this_thread::sleep_for(milliseconds(r == 0 ? 20 : 2));
  }
  ::_exit(0);
}

TEST_F(ReliabilityEnginePgTest, AServerStoppedMidAdditionsFailsThemWholeAndTheNextAdditionsWork) {
  long antes = 0;
  {
    const std::unique_ptr<motor::Motor> propio = motor::CreaMotorPropio();
    BaseLib::PonMotorBDE(propio.get());
    ClientesMotor c(empresa_);
    ASSERT_TRUE(c.ok());
    antes = c.Ultimo();
    BaseLib::PonMotorBDE(nullptr);
  }
  int alto[2], numeros[2];
  ASSERT_EQ(::pipe2(alto, O_CLOEXEC | O_NONBLOCK), 0);
  ASSERT_EQ(::pipe2(numeros, O_CLOEXEC), 0);
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    ::close(alto[1]);
    ::close(numeros[0]);
    Escritor(empresa_, alto[0], numeros[1]);
  }
  ::close(alto[0]);
  ::close(numeros[1]);
  unsigned r = 0;
  ASSERT_EQ(::read(numeros[0], &r, sizeof r), static_cast<ssize_t>(sizeof r));
  std::vector<unsigned> intentos{r};
  Reinicia(milliseconds(100));
  std::this_thread::sleep_for(milliseconds(500));
  ::close(alto[1]);
  while (::read(numeros[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) intentos.push_back(r);
  ::close(numeros[0]);
  ASSERT_EQ(EsperaPrograma(hijo), 0);

  std::vector<unsigned> bien;
  int fallidas = 0, trasLaCaida = 0;
  for (unsigned n : intentos) {
    if (n == 0) {
      ++fallidas;
      trasLaCaida = 0;
    } else {
      bien.push_back(n);
      ++trasLaCaida;
    }
  }
  EXPECT_GT(fallidas, 0) << "la parada no alcanz\xF3 las altas";
  EXPECT_GT(trasLaCaida, 0) << "ninguna alta despu\xE9s de arrancar el servidor";
  std::printf("reliability_engine_pg: %zu altas intentadas durante un reinicio, %d fallaron\n", intentos.size(),
              fallidas);

  const std::unique_ptr<motor::Motor> propio = motor::CreaMotorPropio();
  BaseLib::PonMotorBDE(propio.get());
  {
    ClientesMotor c(empresa_);
    ASSERT_TRUE(c.ok());
    const long ultimo = c.Ultimo();
    // An addition whose commit's answer was lost with the server may be
    // there although it answered failure; every one that answered success is.
    EXPECT_GE(ultimo, antes + static_cast<long>(bien.size()));
    EXPECT_LE(ultimo, antes + static_cast<long>(intentos.size()));
    for (unsigned n : bien) {
      const ClientesMotor::Leido l = c.Lee(n);
      EXPECT_TRUE(l.vivo && l.problema.empty() && l.w == 1) << n << " " << l.problema;
    }
    for (long n = antes + 1; n <= ultimo; ++n) {
      const ClientesMotor::Leido l = c.Lee(static_cast<unsigned>(n));
      EXPECT_TRUE(l.vivo && l.problema.empty()) << n << " " << l.problema;
    }
    EXPECT_FALSE(c.Lee(static_cast<unsigned>(ultimo) + 1).vivo);
    const Concordancia a = c.Concuerda();
    EXPECT_TRUE(a.ok()) << (a.problemas.empty() ? "" : a.problemas.front());
    EXPECT_EQ(a.vivos, ultimo);
    EXPECT_EQ(c.Alta(2, 0), static_cast<unsigned>(ultimo) + 1) << g_mensaje;
  }
  BaseLib::PonMotorBDE(nullptr);
}

}  // namespace
