/*
 * Checks how ArchGralIni rebuilds, reads and trims a catalogue of queries kept as an INI file. The
 * tests write a small catalogue, or the definition files it is rebuilt from, call Regenera,
 * LeeInfGral, Lee or Borra, and then compare the getters or the file on disk. Such a catalogue has
 * one section per key (Cons1, Cons2...) and a section Informacion with the number of entries and
 * the last key. Keys may have gaps, so those two numbers can differ.
 */
#include "query/arch_gral_ini.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/profile.h"
#include "testing/data_folder_fixture.h"

namespace {

constexpr const char* kCat = "CONSUL01.C01";

class ArchGralIniTest : public DataFolderTest {
 protected:
  // Reads from disk, so it shows what was saved and not what the object holds. "(none)" is the
  // default for an absent key, which tells it from an empty value.
  std::string Valor(const char* seccion, const char* clave) {
    char buf[256];
    GetPrivateProfileString(seccion, clave, "(none)", buf, sizeof buf, Path(kCat).c_str());
    return buf;
  }
  std::string Entrada(int k, const std::string& archivo, const std::string& desc = "Consulta") {
    return "[Cons" + std::to_string(k) + "]\r\nDescripcion=" + desc +
           "\r\nOrigen=Usuario\r\nArchivo=" + archivo + "\r\n";
  }
};

TEST_F(ArchGralIniTest, RegenerationFromTheDefinitionsOnDisk) {
  for (const char* f : {"GEX01001.C01", "GEX01002.C01", "GEX01005.C01"}) Write(f, "[Consulta]\r\n");
  // Cons2 exists beforehand with its own description and an extra key: the rebuild must replace
  // the first and leave the second.
  Write(kCat, "[Cons2]\r\nDescripcion=Mis clientes\r\nExtra=1\r\n");
  ArchGralIni cat(kCat, 0);
  cat.Regenera(Path(kCat).c_str(), 0);
  EXPECT_EQ(Valor("Cons1", "Descripcion"), "Consulta Regenerada");
  EXPECT_EQ(Valor("Cons1", "Origen"), "Usuario");
  EXPECT_EQ(Valor("Cons1", "Archivo"), "GEX01001.C01");
  EXPECT_EQ(Valor("Cons2", "Descripcion"), "Consulta Regenerada");
  EXPECT_EQ(Valor("Cons2", "Extra"), "1") << "sections are overwritten key by key";
  EXPECT_EQ(Valor("Cons5", "Archivo"), "GEX01005.C01");
  EXPECT_EQ(Valor("Cons3", "Archivo"), "(none)");
  EXPECT_EQ(Valor("Informacion", "UltClave"), "5");  // 18 - 13
  EXPECT_EQ(Valor("Informacion", "Cons"), "3");
  ASSERT_TRUE(cat.LeeInfGral());
  EXPECT_EQ(cat.GetNumCons(), 3);
  EXPECT_EQ(cat.GetUltClave(), 5);
}

TEST_F(ArchGralIniTest, RegenerationStartsAfterTheFirstKeyAndAsks) {
  for (const char* f : {"GEX01001.C01", "GEX01003.C01"}) Write(f, "[Consulta]\r\n");
  // Gives a fixed answer in place of a question: with 7 the catalogue is not written, with 6 the
  // rebuild goes on.
  struct Preguntona : ArchGralIni {
    using ArchGralIni::ArchGralIni;
    short RegeneraCns(const char*, unsigned char) override { return respuesta; }
    short respuesta = 6;
  };
  Preguntona no(kCat, 0);
  no.respuesta = 7;
  no.Regenera(kCat, 0);
  EXPECT_FALSE(Exists(kCat));

  Preguntona si(kCat, 0);
  // Key 1 is passed over although GEX01001.C01 exists, so only Cons3 gets a section. The count
  // still starts from firstRegenKey: 1 + 1 = 2.
  si.firstRegenKey = 1;
  si.Regenera(kCat, 0);
  EXPECT_EQ(Valor("Cons1", "Archivo"), "(none)");
  EXPECT_EQ(Valor("Cons3", "Archivo"), "GEX01003.C01");
  EXPECT_EQ(Valor("Informacion", "Cons"), "2");  // firstRegenKey + 1 found
  EXPECT_EQ(Valor("Informacion", "UltClave"), "3");

  ArchGralIni estadisticas("ESTADI01.C01", 0);
  estadisticas.Regenera("ESTADI01.C01", 0);
  EXPECT_FALSE(Exists("ESTADI01.C01")) << "the base rebuilds only catalogues of queries";
}

TEST_F(ArchGralIniTest, NumbersOfTheCatalogue) {
  struct Caso {
    const char* cons;
    const char* ult;
    short numCons, ultClave;
  } casos[] = {{"3", "9", 3, 9},         {"29999", "29999", 29999, 29999},
               {"0", "30000", 0, 0},     {"-4", "x", 0, 0}};
  // 29999 is still accepted, while 30000, a negative number and a text read as 0. None of them
  // makes LeeInfGral fail; an absent catalogue does.
  for (const Caso& c : casos) {
    Write(kCat, std::string("[Informacion]\r\nCons=") + c.cons + "\r\nUltClave=" + c.ult + "\r\n");
    ArchGralIni cat(kCat, 0);
    EXPECT_TRUE(cat.LeeInfGral());
    EXPECT_EQ(cat.GetNumCons(), c.numCons) << c.cons;
    EXPECT_EQ(cat.GetUltClave(), c.ultClave) << c.ult;
    EXPECT_EQ(cat.GetHayCons(), c.numCons != 0);
  }
  ArchGralIni sin("CONSUL99.C01", 0);
  EXPECT_FALSE(sin.LeeInfGral());
}

TEST_F(ArchGralIniTest, ReadsTheEntriesInOrderOfKey) {
  // The section of key 9 has texts longer than their fields: 60 characters are cut to 39 for the
  // description, 30 to 19 for the origin and the file name.
  Write(kCat, Entrada(1, "GEX01001.C01", "Clientes") + Entrada(4, "GEX01004.C01", "Ventas") +
                  "[Cons9]\r\nDescripcion=" + std::string(60, 'd') + "\r\nOrigen=" +
                  std::string(30, 'o') + "\r\nArchivo=" + std::string(30, 'a') + "\r\n");
  ArchGralIni cat(kCat, 0);
  EXPECT_STREQ(cat.GetName(), "  ");
  EXPECT_STREQ(cat.GetOrigen(), "  ");
  EXPECT_STREQ(cat.GetSecc(), "  ");
  ASSERT_TRUE(cat.Lee(0, kCat));
  EXPECT_STREQ(cat.GetIni(), "GEX01001.C01");
  EXPECT_STREQ(cat.GetName(), "Clientes");
  EXPECT_STREQ(cat.GetOrigen(), "Usuario");
  EXPECT_STREQ(cat.GetSecc(), "Cons1");
  ASSERT_TRUE(cat.Lee(0, kCat));
  EXPECT_STREQ(cat.GetSecc(), "Cons4");
  ASSERT_TRUE(cat.Lee(0, kCat));
  EXPECT_EQ(std::string(cat.GetName()), std::string(39, 'd'));
  EXPECT_EQ(std::string(cat.GetOrigen()), std::string(19, 'o'));
  EXPECT_EQ(std::string(cat.GetIni()), std::string(19, 'a'));
  EXPECT_FALSE(cat.Lee(0, kCat));
  EXPECT_STREQ(cat.GetName(), "  ");
  EXPECT_EQ(cat.GetArchivo(), nullptr);

  // The value is the key already passed, not the next one to read: after 1 the search goes on at 2
  // and finds Cons4.
  cat.SetPrimera(1);
  ASSERT_TRUE(cat.Lee(0, kCat));
  EXPECT_STREQ(cat.GetSecc(), "Cons4");
}

TEST_F(ArchGralIniTest, GivesUpAfter101AbsentKeys) {
  // A new object searches from key 1. An entry at 101 has 100 absent keys before it and is found;
  // one at 102 has 101 and is not.
  struct Caso {
    int clave;
    bool hallada;
  } casos[] = {{101, true}, {102, false}, {151, false}};
  for (const Caso& c : casos) {
    Write(kCat, Entrada(c.clave, "GEX01001.C01"));
    ArchGralIni cat(kCat, 0);
    EXPECT_EQ(cat.Lee(0, kCat), c.hallada) << c.clave;
  }
  Write(kCat, Entrada(5, "GEX01005.C01"));
  ArchGralIni cat(kCat, 0);
  cat.SetPrimera(5);
  EXPECT_FALSE(cat.Lee(0, kCat)) << "150 absent keys after the last one";
  EXPECT_FALSE(cat.Lee(0, "CONSUL99.C01")) << "no catalogue file";
}

TEST_F(ArchGralIniTest, EntryNamingAFolderIsSkipped) {
  // Names with a folder, a root or a drive, and "..", are passed over within one call, so the
  // first Lee already gives Cons5.
  Write(kCat, Entrada(1, "..\\otra\\GEX01001.C01") + Entrada(2, "/etc/passwd") +
                  Entrada(3, "C:GEX01003.C01") + Entrada(4, "..") + Entrada(5, "GEX01005.C01"));
  ArchGralIni cat(kCat, 0);
  ASSERT_TRUE(cat.Lee(0, kCat));
  EXPECT_STREQ(cat.GetSecc(), "Cons5");
  EXPECT_STREQ(cat.GetIni(), "GEX01005.C01");
  EXPECT_FALSE(cat.Lee(0, kCat));
}

// Unlike a name with a folder, a missing Archivo stops Lee at that section: the complete entry in
// Cons2 is not tried.
TEST_F(ArchGralIniTest, EntryWithoutFileNameEndsTheRead) {
  Write(kCat, "[Cons1]\r\nDescripcion=Sin archivo\r\n" + Entrada(2, "GEX01002.C01"));
  ArchGralIni cat(kCat, 0);
  EXPECT_FALSE(cat.Lee(0, kCat));
  EXPECT_STREQ(cat.GetSecc(), "Cons1");
  EXPECT_EQ(cat.GetHayCons(), 0);
}

TEST_F(ArchGralIniTest, DeletingAnEntry) {
  // The definition files must exist as well as the sections, because Borra works out UltClave from
  // them: without GEX01003.C01 the highest key left is 1, not 2.
  for (const char* f : {"GEX01001.C01", "GEX01003.C01"}) Write(f, "[Consulta]\r\n");
  Write(kCat, "[Informacion]\r\nCons=2\r\nUltClave=3\r\n" + Entrada(1, "GEX01001.C01") +
                  Entrada(3, "GEX01003.C01"));
  ArchGralIni cat(kCat, 0);
  EXPECT_TRUE(cat.Borra("Cons3", "GEX01003.C01"));
  EXPECT_FALSE(Exists("GEX01003.C01"));
  EXPECT_TRUE(Exists("GEX01001.C01"));
  EXPECT_EQ(Valor("Cons3", "Archivo"), "(none)");
  EXPECT_EQ(Valor("Cons1", "Archivo"), "GEX01001.C01");
  EXPECT_EQ(Valor("Informacion", "Cons"), "1");
  EXPECT_EQ(Valor("Informacion", "UltClave"), "1") << "recomputed from the files";

  EXPECT_TRUE(cat.Borra("Cons1", "GEX01001.C01"));
  EXPECT_EQ(Valor("Informacion", "Cons"), "0");
  EXPECT_EQ(Valor("Informacion", "UltClave"), "0");
}

TEST_F(ArchGralIniTest, DeletingAnEntryNeverDeletesAFileOutsideTheDataFolder) {
  // The folder lies below the data folder, so the case is a name with a folder part. Borra still
  // answers true and removes the section, but leaves the file alone.
  const std::string fuera = folder_ + "fuera/";
  std::filesystem::create_directory(fuera);
  Write("fuera/GEX01001.C01", "[Consulta]\r\n");
  Write(kCat, "[Informacion]\r\nCons=1\r\nUltClave=1\r\n" +
                  Entrada(1, "fuera/GEX01001.C01"));
  ArchGralIni cat(kCat, 0);
  EXPECT_TRUE(cat.Borra("Cons1", "fuera/GEX01001.C01"));
  EXPECT_TRUE(Exists("fuera/GEX01001.C01"));
  EXPECT_EQ(Valor("Cons1", "Archivo"), "(none)");
}

}  // namespace
