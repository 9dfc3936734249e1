// Test fixture: the customer table of a company written by gexgen on engine
// tables, opened through the company file list with its key index, on the
// library's own engine behind the switch that fails one call of a kind
// (base/motor/motor_falla.h). The seed of the company is the test's.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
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
#include "company/numeros_gex.h"
#include "resources/program_resources.h"
#include "testing/clientes_motor.h"
#include "testing/test_dir.h"

class ClientesConFallas : public testing::Test {
 protected:
  static constexpr short kClientes = gex::arch::kClie, kIdxClientes = gex::ind::kClie;

  explicit ClientesConFallas(int semilla) : semilla_(semilla) {}

  void SetUp() override {
    const int rc = std::system(("bin/gexgen --out " + dir_.path() + "/e --scale 1 --seed " +
                                std::to_string(semilla_) + " --tipo paradox --archivos 22 >/dev/null 2>&1")
                                   .c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
    gexres::InstallProgramResources();
    app_ = std::make_unique<VelApp>("GEXPALM", nullptr, nullptr, "", 0);
    // Databases of their own, behind the switch.
    propio_ = motor::CreaMotorPropio();
    fallas_ = std::make_unique<motor::MotorConFallas>(*propio_);
    BaseLib::PonMotorBDE(fallas_.get());
    clientes_ = std::make_unique<ClientesMotor>(dir_.path() + "/e");
    ASSERT_TRUE(clientes_->ok());
    dat_ = &clientes_->dat();
    idx_ = &clientes_->idx();
    ASSERT_EQ(dat_->TipoFile(), VelFil::kTipoDatBDE);
  }
  void TearDown() override {
    // The files go first, then the engine they were opened on.
    clientes_.reset();
    BaseLib::PonMotorBDE(nullptr);
  }
  // The last record number, from the control record.
  std::uint32_t Ultimo() {
    const long u = clientes_->Ultimo();
    EXPECT_GE(u, 0);
    return static_cast<std::uint32_t>(u);
  }
  // Adds a customer under the next automatic number: the record number or 0.
  unsigned Alta() {
    std::vector<char> rec(static_cast<std::size_t>(dat_->LongReg()), ' ');
    std::memcpy(rec.data() + 6, "NUEVO", 5);
    return g_actualiza(dat_, idx_, 0, rec.data(), rec.data(), 5, 1, 1, nullptr);
  }

  const int semilla_;
  TestDir dir_;
  std::unique_ptr<VelApp> app_;
  std::unique_ptr<motor::Motor> propio_;
  std::unique_ptr<motor::MotorConFallas> fallas_;
  std::unique_ptr<ClientesMotor> clientes_;
  VelDat* dat_ = nullptr;
  VelFil* idx_ = nullptr;
};
