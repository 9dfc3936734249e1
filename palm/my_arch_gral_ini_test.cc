/*
 * Checks when the catalogue of queries is rebuilt from the definition files, by making a
 * MyArchGralIni and reading the catalogue file back through the profile functions.
 */
#include "palm/my_arch_gral_ini.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/profile.h"
#include "testing/data_folder_fixture.h"

namespace {

constexpr const char* kCat = "CONSUL01.C01";

class MyArchGralIniTest : public DataFolderTest {
 protected:
  // A missing section or entry gives the empty default, so "" means key k is not in the catalogue.
  std::string Archivo(int k) {
    char buf[64];
    std::string sec = "Cons" + std::to_string(k);
    GetPrivateProfileString(sec.c_str(), "Archivo", "", buf, sizeof buf, Path(kCat).c_str());
    return buf;
  }
};

TEST_F(MyArchGralIniTest, MissingCatalogueIsRebuiltFromTheSecondKey) {
  for (const char* f : {"GEX01001.C01", "GEX01002.C01", "GEX01004.C01"}) Write(f, "[Consulta]\r\n");
  MyArchGralIni cat(kCat, 0);
  EXPECT_EQ(Archivo(1), "");
  EXPECT_EQ(Archivo(2), "GEX01002.C01");
  // There is no GEX01003.C01: the gap must not end the rebuild before key 4.
  EXPECT_EQ(Archivo(4), "GEX01004.C01");
}

TEST_F(MyArchGralIniTest, ExistingCatalogueIsRebuiltOnlyInModeFive) {
  Write("GEX01002.C01", "[Consulta]\r\n");
  Write(kCat, "[Cons7]\r\nArchivo=GEX01007.C01\r\n");
  MyArchGralIni guardado(kCat, 0);
  EXPECT_EQ(Archivo(2), "");
  MyArchGralIni regenerado(kCat, 5);
  EXPECT_EQ(Archivo(2), "GEX01002.C01");
  EXPECT_EQ(Archivo(7), "GEX01007.C01") << "other sections stay";
}

}  // namespace
