/*
 * Checks both outcomes of the folder normalising: paths rewritten in place in a roomy buffer, and
 * a result too long for its buffer, which must leave the input alone.
 */
#include "stats/sub_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/path.h"

namespace {

TEST(SubDirTest, FoldersAreTrimmedQualifiedAndEndWithTheirSeparator) {
  const std::string aqui = plat::CurrentFolder();
  const struct {
    const char* ruta;
    std::string resultado;
  } casos[] = {
      {"C", "C:"},
      {"c   ", "c:"},
      {"C:", "C:"},
      {"C:\\DATOS  ", "C:\\DATOS\\"},
      {"/datos/gex", "/datos/gex\\"},
      {"/datos/gex/", "/datos/gex/"},
      {"emp01", aqui + "emp01\\"},
      {"emp\xA4o", aqui + "emp\xF1o\\"},  // OEM n tilde
  };
  for (const auto& c : casos) {
    char ruta[300] = {};
    std::snprintf(ruta, sizeof ruta, "%s", c.ruta);
    EXPECT_TRUE(g_sub_dir(ruta, sizeof ruta));
    EXPECT_EQ(std::string(ruta), c.resultado) << c.ruta;
  }
}

// "/abcd" plus the appended "\" is 6 characters, so with its NUL it needs 7 bytes and ruta has 6.
TEST(SubDirTest, AResultThatDoesNotFitLeavesThePathAsItWas) {
  char ruta[6] = "/abcd";
  EXPECT_FALSE(g_sub_dir(ruta, sizeof ruta));
  EXPECT_STREQ(ruta, "/abcd");
}

}  // namespace
