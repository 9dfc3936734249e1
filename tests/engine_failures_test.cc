// Engine tables when the engine fails: a walk, a write or a commit that fails
// answers failure, never the end of the table and never success, and leaves
// no partial row. The engine is the library's own behind a switch that fails
// one call of a kind (base/motor/motor_falla.h).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "base/g_actualiza.h"
#include "base/motor/motor_falla.h"
#include "base/motor/motor_gex.h"
#include "base/vel_app.h"
#include "base/vel_dat.h"
#include "company/lst_vel_fil.h"
#include "resources/program_resources.h"
#include "testing/test_dir.h"

namespace {

constexpr short kClientes = 22, kIdxClientes = 0;

class FallasDelMotor : public testing::Test {
 protected:
  void SetUp() override {
    const int rc = std::system(("bin/gexgen --out " + dir_.path() +
                                "/e --scale 1 --seed 3 --tipo paradox --archivos 22 >/dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
    gexres::InstallProgramResources();
    app_ = std::make_unique<VelApp>("GEXPALM", nullptr, nullptr, "", 0);
    // Databases of their own, behind the switch.
    propio_ = motor::CreaMotorPropio();
    fallas_ = std::make_unique<motor::MotorConFallas>(*propio_);
    BaseLib::PonMotorBDE(fallas_.get());
    std::snprintf(subdir_, sizeof subdir_, "%s/e/datos/", dir_.path().c_str());
    anterior_ = BaseLib::subdir;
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
    // The folder text is the fixture's: the next test must not find it.
    BaseLib::subdir = anterior_;
  }
  std::uint32_t Ultimo() {
    std::vector<char> ctl(static_cast<std::size_t>(dat_->LongReg()));
    EXPECT_EQ(dat_->Lee(0, ctl.data()), 0);
    return GetU32le(reinterpret_cast<unsigned char*>(ctl.data()));
  }
  // Adds a customer with an automatic number: the record number or 0.
  unsigned Alta() {
    std::vector<char> rec(static_cast<std::size_t>(dat_->LongReg()), ' ');
    std::memcpy(rec.data() + 6, "NUEVO", 5);
    return g_actualiza(dat_, idx_, 0, rec.data(), rec.data(), 5, 1, 1, nullptr);
  }

  TestDir dir_;
  char subdir_[kLongSubdir] = {};
  char* anterior_ = nullptr;
  std::unique_ptr<VelApp> app_;
  std::unique_ptr<motor::Motor> propio_;
  std::unique_ptr<motor::MotorConFallas> fallas_;
  VelLstVelFil* lista_ = nullptr;
  VelDat* dat_ = nullptr;
  VelFil* idx_ = nullptr;
};

TEST_F(FallasDelMotor, AWalkThatFailsAnswersFailureNotTheEnd) {
  VelFil::Red = 1;  // every step asks the engine
  unsigned r = 0;
  ASSERT_TRUE(idx_->Mueve(r, 1));
  fallas_->Arma(motor::Operacion::kLectura, 3, motor::kErrorMotor);
  int pasos = 0;
  while (idx_->Mueve(r, 1)) ++pasos;
  EXPECT_TRUE(fallas_->Golpeo());
  EXPECT_EQ(pasos, 2);
  EXPECT_EQ(idx_->GetStatus(), 1);  // a walk that ran off its end leaves 0
  fallas_->Desarma();
  r = 0;
  pasos = 0;
  while (idx_->Mueve(r, 1)) ++pasos;
  EXPECT_EQ(idx_->GetStatus(), 0);
  EXPECT_GT(pasos, 2);
}

TEST_F(FallasDelMotor, AnAdditionWhoseWriteFailsLeavesNothing) {
  const std::uint32_t antes = Ultimo();
  // The row's write, then the control record's write.
  for (long n : {1L, 2L}) {
    fallas_->Arma(motor::Operacion::kEscritura, n, motor::kDiscoLleno);
    EXPECT_EQ(Alta(), 0u) << n;
    EXPECT_TRUE(fallas_->Golpeo()) << n;
    fallas_->Desarma();
    EXPECT_EQ(Ultimo(), antes) << n;
    std::vector<char> rec(static_cast<std::size_t>(dat_->LongReg()));
    EXPECT_NE(dat_->Lee(antes + 1, rec.data()), 0) << n;
  }
  EXPECT_EQ(Alta(), antes + 1);
}

TEST_F(FallasDelMotor, AnAdditionWhoseCommitFailsIsAFailure) {
  const std::uint32_t antes = Ultimo();
  fallas_->Arma(motor::Operacion::kTransaccion, 2, motor::kDiscoLleno);  // Comienza, then Confirma
  EXPECT_EQ(Alta(), 0u);
  EXPECT_TRUE(fallas_->Golpeo());
  fallas_->Desarma();
  EXPECT_EQ(Ultimo(), antes);
  std::vector<char> rec(static_cast<std::size_t>(dat_->LongReg()));
  EXPECT_NE(dat_->Lee(antes + 1, rec.data()), 0);
}

TEST_F(FallasDelMotor, ALockThatFailsIsNotTaken) {
  VelFil::Red = 1;
  fallas_->Arma(motor::Operacion::kBloqueo, 1, motor::kErrorMotor);
  EXPECT_EQ(dat_->Reserva(0, 1), 0);
  EXPECT_TRUE(fallas_->Golpeo());
  // Nothing is held: an update takes the lock and ends.
  EXPECT_NE(Alta(), 0u);
  EXPECT_EQ(dat_->Reserva(0, 1), 1);
  EXPECT_EQ(dat_->Reserva(0, 0), 1);
}

}  // namespace
