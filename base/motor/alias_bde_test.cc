// Aliases and drivers as the programs see them, from the engine configuration.
#include "base/motor/alias_bde.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "base/texts.h"
#include "testing/test_dir.h"

namespace {

// Writes a motor.ini with one POSTGRESQL and one STANDARD alias, points GEX_ENGINE_CFG at it and
// checks IsValidPath, then the alias and driver lists. The variable must be set before the first
// engine call, and the last step depends on its removal.
TEST(AliasBdeTest, PathsAreValidForTheirDriverTypes) {
  TestDir dir;
  std::ofstream(dir / "motor.ini") << "[Servidor]\nTipo=POSTGRESQL\nConexion=host=/nohay\n"
                                   << "[Local]\nTipo=STANDARD\nRuta=" << dir.path() << "\n";
  ::setenv("GEX_ENGINE_CFG", (dir / "motor.ini").c_str(), 1);
  char antes[4096];
  ASSERT_NE(::getcwd(antes, sizeof antes), nullptr);
  // The cases cover lower-case types, a trailing separator of either kind, a missing folder and
  // motor.ini itself, which exists but is no folder.
  const struct {
    std::string ruta;
    const char* driver;
    bool valida;
  } casos[] = {
      {"Servidor", "postgresql", true},  {"SERVIDOR\\", "POSTGRESQL", true}, {"Servidor", "PARADOX", false},
      {"Local", "paradox", true},        {"Local", "DBASE", true},           {"Local", "STANDARD", true},
      {"Local", "POSTGRESQL", false},    {dir.path(), "PARADOX", true},      {dir.path() + "/", "VELKO", true},
      {dir.path(), "POSTGRESQL", false}, {dir / "nohay", "DBASE", false},    {dir / "motor.ini", "DBASE", false},
  };
  for (const auto& c : casos) EXPECT_EQ(IsValidPath(c.ruta.c_str(), c.driver), c.valida) << c.ruta << " " << c.driver;
  char despues[4096];
  ASSERT_NE(::getcwd(despues, sizeof despues), nullptr);
  EXPECT_STREQ(antes, despues);  // the check never moves the process

  char* alias = DameAliasBDE();
  ASSERT_NE(alias, nullptr);
  EXPECT_STREQ(alias, "Servidor\tLocal");
  VelFarFree(alias);
  char* drivers = DameDrvsBDE();
  EXPECT_STREQ(drivers, "VELKO\tPARADOX\tDBASE\tPOSTGRESQL");
  VelFarFree(drivers);
  ::unsetenv("GEX_ENGINE_CFG");
  // The aliases read earlier must not linger: without the variable the list is an empty text,
  // which is still freed.
  alias = DameAliasBDE();
  EXPECT_STREQ(alias, "");
  VelFarFree(alias);
}

}  // namespace
