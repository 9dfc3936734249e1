// Additions through g_actualiza to a customer table of the engine while one
// engine call fails: every call of every kind made during 40 additions fails
// in turn, one run each. After every run the table and its index agree
// (company/concordancia.h), no addition is half done (the control record
// counts exactly the additions that answered success, and the record after
// it does not exist), every addition that answered success is there under its
// key, and the next addition works.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "base/g_actualiza.h"
#include "base/motor/motor_falla.h"
#include "base/motor/motor_gex.h"
#include "base/vel_app.h"
#include "base/vel_dat.h"
#include "company/concordancia.h"
#include "company/lst_vel_fil.h"
#include "company/numeros_gex.h"
#include "resources/program_resources.h"
#include "testing/test_dir.h"

namespace {

constexpr short kClientes = gex::arch::kClie, kIdxClientes = gex::ind::kClie;
constexpr int kAltas = 40;

class ReliabilityEngineTest : public testing::Test {
 protected:
  void SetUp() override {
    const int rc = std::system(("bin/gexgen --out " + dir_.path() +
                                "/e --scale 1 --seed 5 --tipo paradox --archivos 22 >/dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
    gexres::InstallProgramResources();
    app_ = std::make_unique<VelApp>("GEXPALM", nullptr, nullptr, "", 0);
    propio_ = motor::CreaMotorPropio();
    fallas_ = std::make_unique<motor::MotorConFallas>(*propio_);
    BaseLib::PonMotorBDE(fallas_.get());
    std::snprintf(subdir_, sizeof subdir_, "%s/e/datos/", dir_.path().c_str());
    BaseLib::subdir = subdir_;
    std::snprintf(BaseLib::SubdirExe, sizeof BaseLib::SubdirExe, "%s/e/", dir_.path().c_str());
    std::snprintf(BaseLib::ArchIni, sizeof BaseLib::ArchIni, "GEXWIN.INI");
    BaseLib::num_emp = 1;
    ASSERT_TRUE(BaseLib::LoadFileDescription(32235) && BaseLib::LoadConfig());
    short numeros[] = {kClientes, kIdxClientes, VelLstVelFil::kFinLista};
    ASSERT_TRUE(CreaLstArch(&lista_, numeros, BaseLib::arch_sys, 0));
    dat_ = dynamic_cast<VelDat*>(lista_->SacaLst(kClientes));
    idx_ = lista_->SacaLst(kIdxClientes);
    ASSERT_TRUE(dat_ && idx_);
    ASSERT_EQ(dat_->TipoFile(), VelFil::kTipoDatBDE);
  }
  void TearDown() override {
    if (lista_) lista_->CierraTodo(nullptr);
    delete lista_;
    BaseLib::UnLoadFileDescription();
    BaseLib::PonMotorBDE(nullptr);
  }
  std::uint32_t Ultimo() {
    std::vector<char> ctl(static_cast<std::size_t>(dat_->LongReg()));
    EXPECT_EQ(dat_->Lee(0, ctl.data()), 0);
    return GetU32le(reinterpret_cast<unsigned char*>(ctl.data()));
  }
  // Adds a customer under the next automatic number: the record number or 0.
  unsigned Alta() {
    std::vector<char> rec(static_cast<std::size_t>(dat_->LongReg()), ' ');
    std::memcpy(rec.data() + 6, "NUEVO", 5);
    return g_actualiza(dat_, idx_, 0, rec.data(), rec.data(), 5, 1, 1, nullptr);
  }
  // The record reg holds an addition, and the index finds it under its key.
  void EsAlta(unsigned reg) {
    std::vector<char> rec(static_cast<std::size_t>(dat_->LongReg()));
    ASSERT_EQ(dat_->Lee(reg, rec.data()), 0) << reg;
    EXPECT_EQ(std::string(rec.data() + 6, 5), "NUEVO") << reg;
    char clave[VelFil::kMaxCve + 1] = {};
    std::memcpy(clave, rec.data(), 5);
    unsigned encontrado = 0;
    EXPECT_TRUE(idx_->Busca(clave, encontrado)) << reg;
    EXPECT_EQ(encontrado, reg) << clave;
  }

  TestDir dir_;
  char subdir_[kLongSubdir] = {};
  std::unique_ptr<VelApp> app_;
  std::unique_ptr<motor::Motor> propio_;
  std::unique_ptr<motor::MotorConFallas> fallas_;
  VelLstVelFil* lista_ = nullptr;
  VelDat* dat_ = nullptr;
  VelFil* idx_ = nullptr;
};

TEST_F(ReliabilityEngineTest, EveryFailedEngineCallDuringAdditionsLeavesTheTableAndItsIndexInAgreement) {
  struct Clase {
    motor::Operacion op;
    const char* nombre;
    short resultado;
  } clases[] = {
      {motor::Operacion::kLectura, "lectura", motor::kErrorMotor},
      {motor::Operacion::kEscritura, "escritura", motor::kDiscoLleno},
      {motor::Operacion::kTransaccion, "transacci\xC3\xB3n", motor::kDiscoLleno},
      {motor::Operacion::kBloqueo, "bloqueo", motor::kErrorMotor},
  };
  for (const Clase& c : clases) {
    long corridas = 0;
    for (long n = 1;; ++n) {
      SCOPED_TRACE(std::string(c.nombre) + " " + std::to_string(n));
      const std::uint32_t antes = Ultimo();
      fallas_->Arma(c.op, n, c.resultado);
      std::vector<unsigned> altas;
      int fallidas = 0;
      for (int i = 0; i < kAltas; ++i) {
        const unsigned r = Alta();
        if (r != 0)
          altas.push_back(r);
        else
          ++fallidas;
      }
      const bool golpeo = fallas_->Golpeo();
      fallas_->Desarma();
      // A run that met no nth call has passed every call of the kind.
      if (!golpeo) {
        EXPECT_EQ(fallidas, 0);
        break;
      }
      ++corridas;
      EXPECT_LE(fallidas, 1);
      ASSERT_EQ(Ultimo(), antes + altas.size());
      for (std::size_t i = 0; i < altas.size(); ++i) ASSERT_EQ(altas[i], antes + 1 + i);
      std::vector<char> rec(static_cast<std::size_t>(dat_->LongReg()));
      EXPECT_NE(dat_->Lee(Ultimo() + 1, rec.data()), 0);
      for (unsigned r : altas) EsAlta(r);
      const Concordancia a = RevisaConcordancia(*dat_, *idx_, kIdxClientes);
      ASSERT_TRUE(a.ok()) << a.problemas.front();
      EXPECT_EQ(a.vivos, static_cast<long>(Ultimo()));
      const unsigned siguiente = Alta();
      ASSERT_EQ(siguiente, Ultimo());
      EsAlta(siguiente);
      ASSERT_LT(n, 100000) << "the kind is never exhausted";
    }
    std::printf("reliability_engine: %s: %ld runs of %d additions, one failed call each\n", c.nombre, corridas,
                kAltas);
  }
}

}  // namespace
