/*
 * Checks how NameFiles splits, joins and refuses output file names, and the defaults that
 * DatosExpor starts with. The fixture supplies a temporary company data folder, folder_, which is
 * the expected path whenever a name gives no usable file.
 */
#include "query/datos_expor.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/data_folder_fixture.h"

namespace {

class NameFilesTest : public DataFolderTest {};

TEST_F(NameFilesTest, DefaultsAreTheCompanyFolderQuoteCommaAndYes) {
  DatosExpor d;
  EXPECT_EQ(d.tipoSalida, 1);
  EXPECT_EQ(d.comilla, '"');
  EXPECT_EQ(d.separador, ',');
  EXPECT_EQ(d.encabezados, 'S');
  EXPECT_EQ(d.totales, 'S');
  EXPECT_EQ(std::string(d.salida.GetPath()), folder_);
  EXPECT_STREQ(d.salida.GetName(), "*.*");
  EXPECT_STREQ(d.salida.GetExt(), "*.*");
}

TEST_F(NameFilesTest, InicializaSplitsAtTheLastSeparator) {
  struct Caso {
    const char* full;
    std::string path, name;
  } casos[] = {
      {"C:\\GEX\\DATOS\\VENTAS.TXT", "C:\\GEX\\DATOS\\", "VENTAS.TXT"},
      {"/srv/gex/VENTAS.TXT", "/srv/gex/", "VENTAS.TXT"},
      {"C:\\GEX/sub\\A.B", "C:\\GEX/sub\\", "A.B"},
      {"SOLO.TXT", "", "SOLO.TXT"},
      {"C:\\GEX\\*.*", folder_, "*.*"},
      {"C:\\GEX\\", folder_, "*.*"},
      {"", folder_, "*.*"},
  };
  // The folder keeps its closing separator, so GetFile can join the parts as they are. When the
  // name is empty or "*.*", the given folder is dropped too: "C:\GEX\*.*" ends up in folder_.
  for (const Caso& c : casos) {
    NameFiles n(nullptr, nullptr, nullptr);
    EXPECT_TRUE(n.Inicializa(c.full)) << c.full;
    EXPECT_EQ(n.GetPath(), c.path) << c.full;
    EXPECT_EQ(n.GetName(), c.name) << c.full;
    EXPECT_EQ(std::string(n.GetFile()), c.path + c.name) << c.full;
  }
}

TEST_F(NameFilesTest, PartsThatDoNotFitAreRefusedNotCut) {
  NameFiles n("C:\\", "A.TXT", nullptr);
  // The folder has 3 + 90 + 1 = 94 characters for a limit of 80, and NOMBRELARGO.TXT has 15 for a
  // limit of 12. Each refusal must leave the earlier path and name in place.
  EXPECT_FALSE(n.Inicializa(("C:\\" + std::string(90, 'D') + "\\B.TXT").c_str()));
  EXPECT_FALSE(n.Inicializa("C:\\NOMBRELARGO.TXT"));
  EXPECT_FALSE(n.SetName("NOMBRELARGO.TXT", "*.*"));
  EXPECT_STREQ(n.GetPath(), "C:\\");
  EXPECT_STREQ(n.GetName(), "A.TXT");
}

TEST_F(NameFilesTest, ExistenceChecksAddTheDefaultExtension) {
  Write("VENTAS.FTO", "x");
  Write("RESUMEN1.TXT", "x");
  struct Caso {
    const char* nombre;
    bool existe;
    short noExiste;
  } casos[] = {
      {"VENTAS", true, 1},        // ".FTO" added
      {"RESUMEN1.TXT", true, 1},  // has a point
      {"RESUMEN1", false, 1},     // 8 characters: nothing added
      {"OTRO.TXT", false, 1},
      {"*.TXT", false, 0},
      {"VENT?S", false, 0},
  };
  for (const Caso& c : casos) {
    NameFiles n(folder_.c_str(), c.nombre, nullptr);
    EXPECT_EQ(n.ValExiste(), c.existe) << c.nombre;
    // ValNoExiste depends on the wildcards alone, so it answers 1 for files that exist and for
    // files that do not.
    EXPECT_EQ(n.ValNoExiste(), c.noExiste) << c.nombre;
  }
}

}  // namespace
