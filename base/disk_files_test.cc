/*
 * Runs the file searches against a real temporary folder, and the drive unit functions against the
 * process's own state. The fixture builds the folder before each of its tests and deletes it
 * afterwards, so expected names, sizes and attributes come from what SetUp writes. The drive tests
 * share one global unit, which they set before use and put back to 0 at the end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>

#include "base/disk_files.h"
#include "platform/folder.h"

namespace {

namespace fs = std::filesystem;

// A folder of a few data files, a read-only one, a hidden one and a folder
// whose name looks like a file.
class DiskFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char plantilla[] = "/tmp/gexdiskXXXXXX";
    ASSERT_NE(::mkdtemp(plantilla), nullptr);
    dir_ = plantilla;
    // The five bytes written to each file are the size that the search record test expects.
    for (const char* n : {"CLIE.D01", "clie.i01", "inve.d01", "readme", "ab.txt", "abc.txt", ".oculto"})
      std::ofstream(dir_ + "/" + n) << "12345";
    fs::create_directory(dir_ + "/sub.d01");
    ::chmod((dir_ + "/readme").c_str(), 0444);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Walks a whole search, u_dir for the first match and u_dirsig until it answers 0. A set is used
  // because the order in which a folder lists its entries is not fixed.
  std::set<std::string> Busca(const std::string& patron) {
    std::set<std::string> nombres;
    VelBuscaDir reg;
    for (int16_t ok = u_dir((dir_ + "/" + patron).c_str(), &reg); ok; ok = u_dirsig(&reg))
      nombres.insert(reg.nombre);
    return nombres;
  }

  std::string dir_;
};

TEST_F(DiskFiles, WildcardsMatchAsOnDos) {
  using S = std::set<std::string>;
  const S todos = {"CLIE.D01", "clie.i01", "inve.d01", "readme", "ab.txt", "abc.txt"};
  struct Caso {
    const char* patron;
    S nombres;
  } casos[] = {
      {"*.*", todos},
      {"*", todos},
      {"*.", {"readme"}},
      {"readme.*", {"readme"}},
      {"*.d01", {"CLIE.D01", "inve.d01"}},
      {"CLIE.*", {"CLIE.D01", "clie.i01"}},
      {"c*.?01", {"CLIE.D01", "clie.i01"}},
      {"ab?.txt", {"ab.txt", "abc.txt"}},
      {"a?.txt", {"ab.txt"}},
      {"??????", {"ab.txt", "readme"}},  // a point is a character too
      {"??????.", {"readme"}},
      {"????", {}},
      {"*e*", {"CLIE.D01", "clie.i01", "inve.d01", "readme"}},
      {"*.xyz", {}},
      {"sub.d01", {}},   // a folder
      {".oculto", {}},   // hidden
      {"", {}},
  };
  for (const Caso& c : casos) EXPECT_EQ(Busca(c.patron), c.nombres) << c.patron;
}

TEST_F(DiskFiles, ExistenceIgnoresCaseAndTakesEitherSeparator) {
  struct Caso {
    std::string nombre;
    int16_t existe;
  } casos[] = {
      {dir_ + "/clie.d01", 1},
      {dir_ + "\\CLIE.D01", 1},
      {dir_ + "/*.I01", 1},
      {dir_ + "/nada.d01", 0},
      {dir_ + "/sub.d01", 0},
      {dir_ + "/.oculto", 0},
      {dir_ + "/no_existe/clie.d01", 0},
  };
  for (const Caso& c : casos) EXPECT_EQ(u_existe_prog(c.nombre.c_str()), c.existe) << c.nombre;
  EXPECT_EQ(u_existe_prog(nullptr), 0);
}

TEST_F(DiskFiles, SearchRecordHoldsNameAttributesAndSize) {
  VelBuscaDir reg;
  ASSERT_EQ(u_dir((dir_ + "/README").c_str(), &reg), 1);
  EXPECT_STREQ(reg.nombre, "readme");
  EXPECT_EQ(reg.atrib, kAtribArchivo | kAtribSoloLectura);
  EXPECT_EQ(reg.tamanio, 5u);
  EXPECT_GT(reg.fecha, 0);
  // The pattern has no wildcard, so a second match is impossible and the search ends here. The
  // same record then serves a new search.
  EXPECT_EQ(u_dirsig(&reg), 0);
  ASSERT_EQ(u_dir((dir_ + "/abc.txt").c_str(), &reg), 1);
  EXPECT_EQ(reg.atrib, kAtribArchivo);
  EXPECT_EQ(u_dir((dir_ + "/x").c_str(), nullptr), 0);
  EXPECT_EQ(u_dir(nullptr, &reg), 0);
  EXPECT_EQ(u_dirsig(nullptr), 0);
  VelBuscaDir nuevo;
  EXPECT_EQ(u_dirsig(&nuevo), 0);  // no search started
}

TEST_F(DiskFiles, RelativePatternsSearchTheWorkingFolder) {
  // The working folder belongs to the whole process, so it is put back before TearDown removes the
  // folder.
  std::string antes = fs::current_path().string();
  fs::current_path(dir_);
  EXPECT_EQ(u_existe_prog("inve.D01"), 1);
  EXPECT_EQ(u_existe_prog("*.zzz"), 0);
  fs::current_path(antes);
}

TEST(DriveUnit, FromTheLetterOfAPath) {
  struct Caso {
    const char* path;
    char unidad;
  } casos[] = {
      {"C:\\gex\\datos", 3}, {"a:", 1}, {"z:x", 26}, {"gex", 0}, {"1:", 0}, {":", 0}, {"", 0}, {nullptr, 0},
  };
  for (const Caso& c : casos) {
    // Starts from a unit that no case yields, so a 0 afterwards shows that u_unidsk cleared it.
    SetUnid(9);
    EXPECT_EQ(u_unidsk(c.path), c.unidad) << (c.path ? c.path : "null");
    EXPECT_EQ(GetUnid(), static_cast<uint8_t>(c.unidad));
  }
  SetUnid(0);
}

TEST(DriveUnit, FreeSpaceSaturatesAtTheLongLimit) {
  SetUnid(0);
  uint64_t libres = 0;
  ASSERT_TRUE(plat::FreeBytes("", &libres));
  int32_t espacio = u_espdk(0);
  EXPECT_GT(espacio, 0);
  // Saturation is demanded only with twice the limit free, as the space may change between the two
  // readings.
  if (libres > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) * 2) {
    EXPECT_EQ(espacio, std::numeric_limits<int32_t>::max());
  }
  EXPECT_EQ(u_espdk(4), 0);  // no drive D
  // Once 3 is the current unit, u_espdk(3) reads the same file system as unit 0 instead of
  // answering 0.
  SetUnid(3);
  EXPECT_EQ(u_espdk(3), espacio > 0 ? u_espdk(0) : 0);
  SetUnid(0);
}

}  // namespace
