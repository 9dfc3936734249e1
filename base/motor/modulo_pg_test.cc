// A server alias whose PostgreSQL module cannot be loaded (a build without
// one, or a module whose client library is missing) is an unknown database,
// said on standard error, on every system.
#include "base/motor/modulo_pg.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <memory>
#include <string>

#include "base/motor/motor_gex.h"
#include "platform/module_load.h"
#include "testing/test_dir.h"

namespace {

TEST(ModuloPg, AServerAliasWithoutItsModuleIsUnknownAndSaysWhy) {
  TestDir dir;
  std::ofstream(dir / "motor.ini") << "[Servidor]\nTipo=POSTGRESQL\nConexion=host=/nohay\n";
  ::setenv("GEX_ENGINE_CFG", (dir / "motor.ini").c_str(), 1);
  ::setenv("GEX_MOTOR_PG", (dir / plat::ModuleFileName("gexmotorpg")).c_str(), 1);
  motor::LiberaModuloPg();
  std::shared_ptr<motor::Base> base;
  ::testing::internal::CaptureStderr();
  const short r = motor::MotorPropio().AbreBase("Servidor", false, base);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ::unsetenv("GEX_MOTOR_PG");
  ::unsetenv("GEX_ENGINE_CFG");
  motor::LiberaModuloPg();
  EXPECT_EQ(r, motor::kBaseDesconocida);
  EXPECT_EQ(base, nullptr);
  EXPECT_NE(err.find("No se puede cargar el m\xC3\xB3" "dulo de PostgreSQL para el alias Servidor"), std::string::npos)
      << err;
}

}  // namespace
