// A company on engine tables (SQLite) whose disk fills up, and whose data
// folder becomes read-only: additions through g_actualiza answer failure
// with a message and are never half done, the table and its index agree,
// a gexpalm run says its failure and queues no partial database; once the
// room or the right to write is back, additions and runs work again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/base_lib.h"
#include "base/g_actualiza.h"
#include "base/motor/motor_gex.h"
#include "base/vel_app.h"
#include "resources/program_resources.h"
#include "testing/test_dir.h"
#include "testing/clientes_motor.h"
#include "tests/reliability_engine_mounts.h"
#include "tests/reliability_engine_run.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kDisco = 8 * 1024 * 1024;
constexpr int kIntentos = 400;

class ReliabilityEngineDiskTest : public testing::Test {
 protected:
  void SetUp() override {
    GEX_MONTAJES_PROPIOS();
    gexres::InstallProgramResources();
    app_ = std::make_unique<VelApp>("GEXPALM", nullptr, nullptr, "", 0);
    raiz_ = dir_ / "disco";
    empresa_ = raiz_ + "/e";
    registro_ = empresa_ + "/registry.reg";
    fs::create_directories(raiz_);
  }
  // The sample company on engine tables, in empresa_ (made elsewhere: gexgen
  // needs room for its native files too).
  void Genera() {
    const std::string hecha = dir_ / "hecha";
    const Corrida g = CorrePrograma("gexgen", "--out '" + hecha + "' --scale 1 --seed 5 --tipo paradox");
    ASSERT_EQ(g.code, 0) << g.out;
    fs::copy(hecha, empresa_, fs::copy_options::recursive);
  }
  // Additions of writer w from i on until n have been tried: every one that
  // answered success is whole under its key, the others left nothing; the
  // control record counts exactly the successes. Answers the failures.
  int Altas(ClientesMotor& c, int w, unsigned n, std::string& mensaje) {
    const long antes = c.Ultimo();
    EXPECT_GE(antes, 0);
    std::vector<unsigned> bien;
    int fallidas = 0;
    for (unsigned i = 0; i < n; ++i) {
      const unsigned r = c.Alta(w, i);
      if (r == 0) {
        ++fallidas;
        if (mensaje.empty()) mensaje = g_mensaje;
      } else {
        EXPECT_EQ(r, static_cast<unsigned>(antes) + 1 + bien.size());
        bien.push_back(r);
      }
    }
    EXPECT_EQ(c.Ultimo(), antes + static_cast<long>(bien.size()));
    for (unsigned r : bien) {
      const ClientesMotor::Leido l = c.Lee(r);
      EXPECT_TRUE(l.vivo && l.problema.empty() && l.w == w) << r << " " << l.problema;
      EXPECT_TRUE(c.Encuentra(r, l.clave)) << r;
    }
    const ClientesMotor::Leido siguiente = c.Lee(static_cast<unsigned>(c.Ultimo()) + 1);
    EXPECT_FALSE(siguiente.vivo);
    const Concordancia a = c.Concuerda();
    EXPECT_TRUE(a.ok()) << (a.problemas.empty() ? "" : a.problemas.front());
    EXPECT_EQ(a.vivos, c.Ultimo());
    return fallidas;
  }

  TestDir dir_;
  MontajesPropios montajes_;
  std::unique_ptr<VelApp> app_;
  std::string raiz_, empresa_, registro_;
};

TEST_F(ReliabilityEngineDiskTest, AFullDiskFailsAdditionsAndTheRunWithoutLeavingAnythingHalfDone) {
  ASSERT_TRUE(montajes_.Tmpfs(raiz_, kDisco));
  Genera();
  const std::string relleno = raiz_ + "/relleno";

  // The undisturbed run: what every queued database must be.
  const Corrida entera = CorreGexpalm(empresa_, registro_);
  ASSERT_EQ(entera.code, 0) << entera.out;
  const auto enteras = Encoladas(empresa_);
  ASSERT_GE(enteras.size(), 7u);
  VaciaCola(empresa_);

  {
    ClientesMotor c(empresa_);
    ASSERT_TRUE(c.ok());
    std::string mensaje;
    ASSERT_TRUE(MontajesPropios::Llena(relleno));
    const int fallidas = Altas(c, 1, kIntentos, mensaje);
    EXPECT_GT(fallidas, 0) << "el disco lleno no se not\xF3";
    EXPECT_FALSE(mensaje.empty());
    std::printf("disco lleno: %d de %d altas fallaron: %s\n", fallidas, kIntentos, mensaje.c_str());

    const Corrida llena = CorreGexpalm(empresa_, registro_);
    EXPECT_EQ(llena.code, 1) << llena.out;
    EXPECT_NE(llena.out.find("fallo"), std::string::npos) << llena.out;
    for (const auto& [nombre, bytes] : Encoladas(empresa_)) {
      ASSERT_TRUE(enteras.count(nombre)) << nombre;
      EXPECT_TRUE(bytes == enteras.at(nombre)) << "encolada a medias: " << nombre;
    }
    std::printf("gexpalm con el disco lleno: %s", llena.out.c_str());

    // Room again: the additions work and are whole.
    fs::remove(relleno);
    mensaje.clear();
    EXPECT_EQ(Altas(c, 2, 20, mensaje), 0) << mensaje;
  }
  VaciaCola(empresa_);
  const Corrida otra = CorreGexpalm(empresa_, registro_);
  EXPECT_EQ(otra.code, 0) << otra.out;
  EXPECT_EQ(Encoladas(empresa_).size(), enteras.size());
}

TEST_F(ReliabilityEngineDiskTest, AReadOnlyDatabaseFailsAdditionsAndStillExports) {
  Genera();
  const Corrida entera = CorreGexpalm(empresa_, registro_);
  ASSERT_EQ(entera.code, 0) << entera.out;
  const auto enteras = Encoladas(empresa_);
  ASSERT_GE(enteras.size(), 7u);
  VaciaCola(empresa_);

  const std::string datos = empresa_ + "/datos";
  ASSERT_TRUE(montajes_.SoloLectura(datos));
  {
    ClientesMotor c(empresa_);
    ASSERT_TRUE(c.ok());
    std::string mensaje;
    EXPECT_EQ(Altas(c, 1, 5, mensaje), 5);
    EXPECT_FALSE(mensaje.empty());
    std::printf("solo lectura: %s\n", mensaje.c_str());
  }
  // An export only reads: it is whole.
  const Corrida leida = CorreGexpalm(empresa_, registro_);
  EXPECT_EQ(leida.code, 0) << leida.out;
  EXPECT_EQ(Encoladas(empresa_), enteras);
  VaciaCola(empresa_);

  ASSERT_TRUE(montajes_.Desmonta(datos));
  {
    // The next run: a process keeps the database it opened read-only as it
    // found it, so the additions go through an engine of their own.
    const std::unique_ptr<motor::Motor> nuevo = motor::CreaMotorPropio();
    BaseLib::PonMotorBDE(nuevo.get());
    ClientesMotor c(empresa_);
    ASSERT_TRUE(c.ok());
    std::string mensaje;
    EXPECT_EQ(Altas(c, 2, 5, mensaje), 0) << mensaje;
    BaseLib::PonMotorBDE(nullptr);
  }
  const Corrida otra = CorreGexpalm(empresa_, registro_);
  EXPECT_EQ(otra.code, 0) << otra.out;
  EXPECT_EQ(Encoladas(empresa_).size(), enteras.size());
}

}  // namespace
