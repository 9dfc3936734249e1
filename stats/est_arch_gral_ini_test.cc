/*
 * Checks how the catalogue of statistics and queries is created, regenerated, read, rewritten and
 * trimmed, using real files in a folder of the fixture. Several tests only construct the object,
 * because the constructor itself builds a catalogue that does not exist; others write a small
 * catalogue first, which the constructor then leaves as it is. Results are mostly read back with
 * the profile functions rather than through the class, so they show what reached the file. The
 * folder reaches the engine through GexLib::parm, shared static state that the fixture sets before
 * a test and clears after it.
 */
#include "stats/est_arch_gral_ini.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/profile.h"
#include "testing/data_folder_fixture.h"
#include "stats/gex_lib.h"
#include "stats/tablas_fuente.h"

namespace {

// The first letter matters: CambArch takes a name beginning with C as a catalogue of queries and
// this one as statistics.
constexpr const char* kEst = "ESTADI01.C01";
constexpr const char* kCns = "CONSUL01.C01";

// A catalogue folder of its own, given to the engine as the host does (byte
// 257 of the system parameters); the data folder is another one.
class EstArchGralIniTest : public DataFolderTest {
 protected:
  // The base set-up must run first, since dir_ is built from folder_. The trailing slash is needed
  // because the engine joins folder and name as they are, and clearing parm first leaves a zero
  // after the copied path.
  void SetUp() override {
    DataFolderTest::SetUp();
    dir_ = folder_ + "cat/";
    std::filesystem::create_directories(dir_);
    std::memset(GexLib::parm, 0, sizeof GexLib::parm);
    std::memcpy(GexLib::parm + GexLib::kParmDirectorio, dir_.data(), dir_.size());
  }
  void TearDown() override {
    std::memset(GexLib::parm, 0, sizeof GexLib::parm);
    DataFolderTest::TearDown();
  }
  // The default "(none)" tells an absent key from one that is present but empty.
  std::string Valor(const char* cat, const std::string& seccion, const char* clave) {
    char buf[256];
    GetPrivateProfileString(seccion.c_str(), clave, "(none)", buf, sizeof buf,
                            (dir_ + cat).c_str());
    return buf;
  }
  // Regeneration only asks whether the file exists, so one section line is content enough.
  void Definicion(const char* nombre) {
    std::ofstream f(dir_ + nombre, std::ios::binary);
    f << "[ArchFuente]\r\n";
  }

  std::string dir_;
};

TEST_F(EstArchGralIniTest, ANewStatisticsCatalogueHoldsTheEightPredefinedEntries) {
  EstArchGralIni cat(kEst, 0);
  EXPECT_FALSE(Exists(kEst)) << "the catalogue lives in the host's folder";
  EXPECT_EQ(Valor(kEst, "Informacion", "Estd"), "8");
  const char* desc[] = {
      "Estad\xEDstica de ventas mensuales",           "Estadistica de mlientes m\xE1s importantes",
      "Estadistica de productos m\xE1s vendidos",     "Estadistica de productos rentables",
      "Estadistica de Periodos de mejor venta",       "Estadistica de Proveedores m\xE1s importantes",
      "Estadistica de Productos m\xE1s comprados",    "Estadistica de Compras mensuales"};
  const char* origen[] = {"Facturas", "Clientes", "Facturas", "Movs. Inve",
                          "Facturas", "Proveedores", "Movs. Inve", "Compras"};
  for (int k = 1; k <= 8; ++k) {
    const std::string sec = "Estd" + std::to_string(k);
    EXPECT_EQ(Valor(kEst, sec, "Descripcion"), desc[k - 1]);
    EXPECT_EQ(Valor(kEst, sec, "Origen"), origen[k - 1]);
    // The user and company places of the template are filled in: GEX00001.E01 is stored as
    // GEX01001.E01.
    EXPECT_EQ(Valor(kEst, sec, "Archivo"), "GEX0100" + std::to_string(k) + ".E01");
  }
}

TEST_F(EstArchGralIniTest, ANewQueriesCatalogueHoldsSevenAndCountsTheSevenItWrites) {
  EstArchGralIni cat(kCns, 0);
  EXPECT_EQ(Valor(kCns, "Cons4", "Descripcion"), "Consulta de Compras");
  EXPECT_EQ(Valor(kCns, "Cons4", "Archivo"), "GEX01005.C01") << "keys 4-7 point to 5-8";
  EXPECT_EQ(Valor(kCns, "Cons7", "Origen"), "Multialmac\xE9n");
  EXPECT_EQ(Valor(kCns, "Cons8", "Archivo"), "(none)");
  EXPECT_EQ(Valor(kCns, "Informacion", "Cons"), "7");
}

TEST_F(EstArchGralIniTest, RegenerationAddsTheDefinitionFilesFromKey9On) {
  Definicion("GEX01009.E01");
  Definicion("GEX01012.E01");
  Definicion("GEX01005.E01");  // predefined keys are not scanned
  EstArchGralIni cat(kEst, 0);
  EXPECT_EQ(Valor(kEst, "Estd9", "Descripcion"), "Estad\xEDstica Regenerada");
  EXPECT_EQ(Valor(kEst, "Estd9", "Origen"), "Usuario");
  EXPECT_EQ(Valor(kEst, "Estd12", "Archivo"), "GEX01012.E01");
  // Keys 10 and 11 have no file. A run of two is too short to stop the scan, so 12 is still
  // reached, but no section is written for the gap.
  EXPECT_EQ(Valor(kEst, "Estd10", "Archivo"), "(none)");
  EXPECT_EQ(Valor(kEst, "Informacion", "UltClave"), "12");
  // Eight predefined entries and the two files found, 9 and 12.
  EXPECT_EQ(Valor(kEst, "Informacion", "Estd"), "10");
}

TEST_F(EstArchGralIniTest, Mode5NeitherRebuildsNorCreates) {
  EstArchGralIni cat(kEst, 5);
  EXPECT_FALSE(std::filesystem::exists(dir_ + kEst));
  EXPECT_EQ(cat.RegeneraEst((dir_ + kEst).c_str(), 5), 7);
  EXPECT_EQ(cat.RegeneraCns((dir_ + kCns).c_str(), 5), 7);
}

// The key read last, which the class keeps for its callers' next start.
class ConUltLeida : public EstArchGralIni {
 public:
  using EstArchGralIni::EstArchGralIni;
  short UltLeida() const { return ultLeida_; }
};

TEST_F(EstArchGralIniTest, ReadingStartsAtTheGivenKey) {
  ConUltLeida cat(kEst, 0);
  ASSERT_TRUE(cat.Lee(1, kEst));
  EXPECT_EQ(cat.UltLeida(), 0) << "the entry's key minus one";
  EXPECT_STREQ(cat.GetSecc(), "Estd1");
  EXPECT_STREQ(cat.GetIni(), "GEX01001.E01");
  EXPECT_STREQ(cat.GetOrigen(), "Facturas");
  EXPECT_EQ(cat.GetHayCons(), 1);
  ASSERT_TRUE(cat.Lee(8, kEst));
  EXPECT_STREQ(cat.GetSecc(), "Estd8");
  EXPECT_EQ(cat.UltLeida(), 7);
  // The predefined keys end at 8, so the search runs through its limit of absent keys and gives
  // up.
  EXPECT_FALSE(cat.Lee(9, kEst));
  EXPECT_FALSE(cat.Lee(1, "NOHAY.C01"));
}

TEST_F(EstArchGralIniTest, AnEntryWithoutDescriptionShowsTwoBlanks) {
  {
    std::ofstream f(dir_ + kEst, std::ios::binary);
    // Lee does not consult UltClave: it reaches 20 by stepping over 19 absent keys, well within
    // its limit. The section has no Descripcion, which is the case under test.
    f << "[Informacion]\r\nEstd=1\r\nUltClave=20\r\n[Estd20]\r\nArchivo=GEX01020.E01\r\n";
  }
  EstArchGralIni cat(kEst, 0);
  ASSERT_TRUE(cat.Lee(1, kEst));
  EXPECT_STREQ(cat.GetName(), "  ");
  EXPECT_STREQ(cat.GetSecc(), "Estd20");
}

TEST_F(EstArchGralIniTest, AnEntryNamingAFolderIsSkipped) {
  {
    std::ofstream f(dir_ + kEst, std::ios::binary);
    // No Informacion section is needed, since Lee goes by the sections alone. The first entry is
    // present but names a folder, so the search must go on to the second.
    f << "[Estd1]\r\nArchivo=../otro/GEX01001.E01\r\n[Estd2]\r\nArchivo=GEX01002.E01\r\n";
  }
  EstArchGralIni cat(kEst, 0);
  ASSERT_TRUE(cat.Lee(1, kEst));
  EXPECT_STREQ(cat.GetSecc(), "Estd2");
}

TEST_F(EstArchGralIniTest, WritingANewEntryTakesTheKeyAfterUltClaveAtLeast9) {
  {
    std::ofstream f(dir_ + kEst, std::ios::binary);
    // An UltClave below 9 must not lead to key 4, which belongs to the predefined range. The count
    // goes from 3 to 4.
    f << "[Informacion]\r\nEstd=3\r\nUltClave=3\r\n";
  }
  EstArchGralIni cat(kEst, 0);
  char desc[] = "Mis ventas";
  // Empty on purpose, so that Esc builds the name into it; the buffer needs the full
  // kLongNombreDef bytes for that.
  char arch[kLongNombreDef] = "";
  EXPECT_EQ(cat.Esc(kTablaFact, desc, arch, 0), 1);
  EXPECT_STREQ(arch, "GEX01009.E01");
  EXPECT_EQ(Valor(kEst, "Estd9", "Descripcion"), "Mis ventas");
  EXPECT_EQ(Valor(kEst, "Estd9", "Origen"), "Facturas");
  EXPECT_EQ(Valor(kEst, "Estd9", "Archivo"), "GEX01009.E01");
  EXPECT_EQ(Valor(kEst, "Informacion", "Estd"), "4");
  EXPECT_EQ(Valor(kEst, "Informacion", "UltClave"), "9");
  EXPECT_EQ(cat.GetUltClave(), 9);

  char otro[kLongNombreDef] = "";
  EXPECT_EQ(cat.Esc(kTablaMinv, desc, otro, 0), 1);
  // The same object takes 10 here because the first Esc read back the UltClave of 9 it had
  // written.
  EXPECT_STREQ(otro, "GEX01010.E01");
  EXPECT_EQ(Valor(kEst, "Estd10", "Origen"), "Movs. Inve");
}

TEST_F(EstArchGralIniTest, RewritingAnEntryKeepsItsFileAndCount) {
  EstArchGralIni cat(kEst, 0);
  char desc[] = "Nueva";
  char sec[] = "Estd2";
  // With a negative table the third argument is the section to rewrite, not a file name, and the
  // sign is dropped to find the origin.
  EXPECT_EQ(cat.Esc(-kTablaProv, desc, sec, 0), 1);
  EXPECT_EQ(Valor(kEst, "Estd2", "Descripcion"), "Nueva");
  EXPECT_EQ(Valor(kEst, "Estd2", "Origen"), "Proveedores");
  EXPECT_EQ(Valor(kEst, "Estd2", "Archivo"), "GEX01002.E01");
  EXPECT_EQ(Valor(kEst, "Informacion", "Estd"), "8");

  char arch[kLongNombreDef] = "";
  // A positive table with a key that already has an Origen is also a rewrite, so the count stays
  // at 8.
  EXPECT_EQ(cat.Esc(kTablaClie, desc, arch, 3), 1) << "a key passed whose entry exists";
  EXPECT_EQ(Valor(kEst, "Estd3", "Origen"), "Clientes");
  EXPECT_EQ(Valor(kEst, "Informacion", "Estd"), "8");
}

TEST_F(EstArchGralIniTest, AnUnknownTableWritesNothing) {
  EstArchGralIni cat(kEst, 0);
  char desc[] = "x";
  char arch[kLongNombreDef] = "";
  // kTablaCxc is not among the sources, so Esc returns before it fills arch or touches the
  // catalogue.
  EXPECT_EQ(cat.Esc(kTablaCxc, desc, arch, 0), 0);
  EXPECT_STREQ(arch, "");
  EXPECT_EQ(Valor(kEst, "Estd9", "Descripcion"), "(none)");
}

TEST_F(EstArchGralIniTest, DeletingTheLastEntryLowersUltClaveToTheLastFile) {
  Definicion("GEX01009.E01");
  Definicion("GEX01012.E01");
  // The constructor finds both files and registers them, which gives a count of 10 and an UltClave
  // of 12 before the deletion.
  EstArchGralIni cat(kEst, 0);
  EXPECT_TRUE(cat.Borra("Estd12", "GEX01012.E01"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "GEX01012.E01"));
  EXPECT_EQ(Valor(kEst, "Estd12", "Archivo"), "(none)");
  EXPECT_EQ(Valor(kEst, "Informacion", "Estd"), "9");
  EXPECT_EQ(Valor(kEst, "Informacion", "UltClave"), "9") << "the highest definition file left";

  // The section goes all the same, so the answer is true; only the file is left in place.
  EXPECT_TRUE(cat.Borra("Estd9", "../GEX01009.E01"));
  EXPECT_TRUE(std::filesystem::exists(dir_ + "GEX01009.E01")) << "a name with a folder is no entry's file";
}

TEST_F(EstArchGralIniTest, CatalogueNameTakesTheEnginesUserNumber) {
  // Single digits show the padding to two places. The user number is static and is set back to 0
  // at the end, so that it does not carry over into other tests.
  GexLib::g_num_usr = 7;
  BaseLib::num_emp = 3;
  char nombre[kLongNombreDef];
  EstArchGralIni::ArmaNomArchCfg(0, nombre);
  EXPECT_STREQ(nombre, "ESTADI07.C03");
  EstArchGralIni::ArmaNomArchCfg(1, nombre);
  EXPECT_STREQ(nombre, "CONSUL07.C03");
  // A null destination must simply return; reaching the next line is the check.
  EstArchGralIni::ArmaNomArchCfg(1, nullptr);
  GexLib::g_num_usr = 0;
}

}  // namespace
