/*
 * Runs the built gexdump as a separate process on index files made here with the program's own
 * index classes, and checks its exit code and printed text. The fixture's small tree serves the
 * tests of shape, listing and damage, the last by overwriting chosen bytes. Other tests build
 * larger trees from a repeatable number sequence, or read key lengths from the dictionary to
 * compare an index with its data file. An index has to be closed before gexdump is run on it.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "base/vel_app.h"
#include "base/vel_idx.h"
#include "resources/program_resources.h"
#include "testing/test_dir.h"

namespace {

struct Result {
  int code;
  std::string out;
};

// Output and errors come back in one string because of 2>&1. A code of -1 means that the pipe
// failed or the program did not exit normally, so it matches none of the expected codes.
Result Gexdump(const std::string& args) {
  const char* bin = std::getenv("GEX_BIN_DIR");
  std::string cmd = std::string(bin ? bin : "bin") + "/gexdump " + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = ::pclose(p);
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// Opening for both reading and writing keeps the rest of the file; writing alone would empty it.
void Patch(const std::string& path, long offset, std::vector<unsigned char> bytes) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(offset);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Lowest byte first, as the index stores its numbers: 7 becomes 07 00 00 00.
std::vector<unsigned char> U32(uint32_t v) {
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// 64 keys of 8 bytes: leaves 1 (keys 1-32) and 2 (34-64) under root 3 (key 33);
// key 5 deleted.
class GexdumpTest : public ::testing::Test {
 protected:
  TestDir dir;
  std::string file = dir / "clie.i01";
  void SetUp() override {
    VelIdx x(file.c_str(), 8);
    ASSERT_EQ(x.Crea(VelFil::ModoCompartido), 0);
    char key[16];
    for (int i = 1; i <= 64; ++i) {
      // Padding with blanks on the left makes byte order equal to numeric order: "       9" sorts
      // before "      10".
      std::snprintf(key, sizeof key, "%8d", i);
      ASSERT_TRUE(x.Alta(key, unsigned(i)));
    }
    // The deleted key keeps its place in the node, marked as deleted, which is why the tests
    // expect 63 live entries and 1 deleted.
    ASSERT_TRUE(x.Baja("       5", 5));
    x.Cierra(0);
  }
};

TEST_F(GexdumpTest, SoundFileShowsShapeAndPasses) {
  Result r = Gexdump("-k 8 " + file);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("\xC3\xBAltimo nodo 3, ra\xC3\xADz 3, marca correcta"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("2 niveles"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("63 vivas, 1 borradas"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("revisi\xC3\xB3n  sano"), std::string::npos) << r.out;
}

TEST_F(GexdumpTest, EntriesAreListedInKeyOrder) {
  Result r = Gexdump("-e -k 8 " + file);
  EXPECT_EQ(r.code, 0);
  const size_t four = r.out.find("\"       4\"  4  nodo 1");
  const size_t five = r.out.find("\"       5\"  borrada  nodo 1");
  const size_t top = r.out.find("\"      33\"  33  nodo 3");
  const size_t last = r.out.find("\"      64\"  64  nodo 2");
  // These must stop the test when a text is missing: npos is the largest size_t, so the last
  // comparison below would pass with it.
  ASSERT_NE(four, std::string::npos) << r.out;
  ASSERT_NE(five, std::string::npos);
  ASSERT_NE(top, std::string::npos);
  ASSERT_NE(last, std::string::npos);
  EXPECT_LT(four, five);
  EXPECT_LT(five, top);
  EXPECT_LT(top, last);
}

// Node n starts at byte n * 1024, after a header with the last node at 0, the root at 4 and the
// marker at 8. In a node, byte 0 is the signed count (0xF0 reads as -16), byte 1 the first child
// and byte 5 the first key. With 8 key bytes and 4 of record number, the next child is at 5 + 12 =
// 17.
TEST_F(GexdumpTest, DamagedFilesExitWithOneAndSayWhere) {
  struct Case {
    const char* what;
    long offset;
    std::vector<unsigned char> bytes;
    const char* says;
  } cases[] = {
      {"wrong marker", 8, {0x03, 0x00}, "la marca no es 0x0300"},
      {"root past last", 4, U32(7), "ra\xC3\xADz 7 fuera de"},
      {"count too big", 1024, {64}, "nodo 1: cuenta 64 fuera de 1 ... 63"},
      {"negative count", 2048, {0xF0}, "nodo 2: cuenta -16"},
      {"child past last", 3072 + 1, U32(9), "el nodo 3 nombra el nodo 9"},
      {"cycle", 3072 + 5 + 12, U32(3), "nodo 3: alcanzado por segunda vez"},
      {"root is a leaf", 4, U32(1), "que no se alcanzan desde la ra\xC3\xADz"},
      {"keys out of order", 1024 + 5, {'9', '9', '9', '9', '9', '9', '9', '9'}, "nodo 1: clave fuera de orden"},
      {"last past the end", 0, U32(5), "cabecera: \xC3\xBAltimo nodo 5 pero el archivo tiene los nodos 1 ... 3"},
  };
  for (const Case& c : cases) {
    // Builds the index again before each patch, so that a case shows only its own damage.
    SetUp();
    Patch(file, c.offset, c.bytes);
    Result r = Gexdump("-k 8 " + file);
    EXPECT_EQ(r.code, 1) << c.what << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.what << "\n" << r.out;
    EXPECT_NE(r.out.find("revisi\xC3\xB3n  DA\xC3\x91" "ADO"), std::string::npos) << c.what;
  }
}

TEST(GexdumpBuilt, IndexesBuiltByAdditionsAndDeletionsPassTheCheck) {
  struct Case { int k; bool dup; int distinct; } cases[] = {{1, false, 250}, {5, true, 20}, {16, false, 5000},
                                                            {49, true, 7}};
  for (const Case& c : cases) {
    TestDir dir;
    const std::string file = dir / "inve.i01";
    VelIdx* x = c.dup ? new VelIdxDup(file.c_str(), short(c.k)) : new VelIdx(file.c_str(), short(c.k));
    ASSERT_EQ(x->Crea(VelFil::ModoCompartido), 0);
    // A fixed seed gives the same keys on every run, so a failure can be repeated. The unsigned
    // product wraps around by definition.
    unsigned seed = 7;
    long live = 0;
    char key[64];
    for (unsigned r = 1; r <= 6000; ++r) {
      seed = seed * 1103515245 + 12345;
      std::snprintf(key, sizeof key, "%*u", c.k, (seed >> 8) % unsigned(c.distinct));
      // A number of several digits does not fit a one-byte key, so the byte is taken straight from
      // the sequence and distinct plays no part here.
      if (c.k == 1) key[0] = char(seed >> 8);
      // Counts only the additions the index accepts, since keys repeat often. Every fourth round
      // tries to delete the pair just offered, and live drops only if that succeeds; the total
      // must match what gexdump prints.
      live += x->Alta(key, r) ? 1 : 0;
      if (r % 4 == 0 && x->Baja(key, r)) --live;
    }
    x->Cierra(0);
    delete x;
    Result res = Gexdump("-k " + std::to_string(c.k) + " " + file);
    EXPECT_EQ(res.code, 0) << "k=" << c.k << "\n" << res.out;
    EXPECT_NE(res.out.find("entradas  " + std::to_string(live) + " vivas"), std::string::npos)
        << "k=" << c.k << "\n" << res.out;
  }
}

// Errors in the arguments are found before the file is looked for, so the names x, a and b need
// not exist.
TEST_F(GexdumpTest, BadArgumentsShowUsageAndSayWhatIsWrong) {
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"", "gexdump: falta el archivo \xC3\xADndice\n"},
      {"-k 8", "gexdump: falta el archivo \xC3\xADndice\n"},
      {"-k 50 x", "gexdump: -k 50: la longitud va de 1 a 49\n"},
      {"-k abc x", "gexdump: -k abc: no es un n\xC3\xBAmero\n"},
      {"-k", "gexdump: -k: falta el n\xC3\xBAmero\n"},
      {"-x -k 8 x", "gexdump: opci\xC3\xB3n desconocida: -x\n"},
      {"-k 8 a b", "gexdump: sobra b: se revisa un solo \xC3\xADndice\n"},
  };
  for (const Case& c : cases) {
    Result r = Gexdump(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find("uso: gexdump"), std::string::npos) << c.args;
  }
  Result r = Gexdump("-k 8 " + (dir / "missing.i01"));
  EXPECT_EQ(r.code, 2);
  // The whole output is compared, which also proves that a missing file does not bring up the
  // usage text.
  EXPECT_EQ(r.out, "gexdump: " + (dir / "missing.i01") + ": no existe\n");
  r = Gexdump("--help");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out.rfind("uso: gexdump", 0), 0u) << r.out;
}

// Without -k the key length is the dictionary's: by the index's number, or
// by the file's name.
TEST(GexdumpDictionary, KeyLengthComesFromTheIndexNumberOrTheFileName) {
  gexres::InstallProgramResources();
  VelApp app("prueba", nullptr, nullptr, "", 0);
  BaseLib::EmpDat = 56;
  BaseLib::TotArchs = 60;
  ASSERT_TRUE(BaseLib::LoadFileDescription(32235));
  const short k = BaseLib::Entrada(0)->longitud;  // CLIE.X01, the customers' index
  TestDir dir;
  const std::string file = dir / "clie.x01";
  {
    VelIdx x(file.c_str(), k);
    ASSERT_EQ(x.Crea(VelFil::ModoCompartido), 0);
    ASSERT_TRUE(x.Alta(std::string(static_cast<std::size_t>(k), 'A').c_str(), 1));
    x.Cierra(0);
  }
  // The same bytes under a name that the dictionary does not have: only the name can make the last
  // case fail.
  std::filesystem::copy_file(file, dir / "otro.x01");
  const std::string clave = "clave     " + std::to_string(k) + " bytes";
  struct Case {
    std::string args;
    int code;
    std::string says;
  } cases[] = {
      {"-n 0 " + file, 0, clave},
      {file, 0, "diccionario \xC3\xADndice 0\n" + clave},
      {"-n 22 " + file, 2, "gexdump: -n 22: no es un \xC3\xADndice del diccionario\n"},
      {dir / "otro.x01", 2, "otro.x01: el nombre no es el de un \xC3\xADndice del diccionario; d\xC3\xA9 -k o -n\n"},
  };
  for (const Case& c : cases) {
    Result r = Gexdump(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
  BaseLib::UnLoadFileDescription();
}

// A customer file of three records beside its index: gexdump -d tells whether
// they agree, and a disagreement fails the check as damage does.
TEST(GexdumpDatos, DataFileAndIndexAgreeOrTheDisagreementIsSaid) {
  gexres::InstallProgramResources();
  VelApp app("prueba", nullptr, nullptr, "", 0);
  BaseLib::EmpDat = 56;
  BaseLib::TotArchs = 60;
  ASSERT_TRUE(BaseLib::LoadFileDescription(32235));
  const short lon = BaseLib::Entrada(22)->longitud;  // CLIE.D01
  const short k = BaseLib::Entrada(0)->longitud;     // CLIE.X01
  // Both lengths were copied out above, so the dictionary is no longer needed in this process;
  // gexdump loads its own.
  BaseLib::UnLoadFileDescription();
  TestDir dir;
  const std::string datos = dir / "CLIE.D01", indice = dir / "CLIE.X01";
  {
    // The data file opens with a block one record long whose first byte holds the count, 3. Record
    // i then starts at i * lon, and the file is 4 * lon bytes in all.
    std::string bytes(static_cast<std::size_t>(lon), '\0');
    bytes[0] = 3;
    for (int i = 1; i <= 3; ++i) {
      std::string r = "C000" + std::to_string(i);
      r.resize(static_cast<std::size_t>(lon), ' ');
      bytes += r;
    }
    std::ofstream(datos, std::ios::binary) << bytes;
    VelIdx x(indice.c_str(), k);
    ASSERT_EQ(x.Crea(VelFil::ModoCompartido), 0);
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(x.Alta(("C000" + std::to_string(i)).c_str(), unsigned(i)));
    x.Cierra(0);
  }
  // Neither -k nor -n is given: the name CLIE.X01 supplies the index number, which -d needs to
  // know how keys are formed.
  Result r = Gexdump("-d " + datos + " " + indice);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("CLIE.D01: 3 registros, 3 vivos; 3 entradas recorridas\ndatos e \xC3\xADndice concuerdan"),
            std::string::npos)
      << r.out;
  {
    VelIdx x(indice.c_str(), k);
    ASSERT_EQ(x.Abre(VelFil::ModoCompartido), 0);
    // Only the index loses C0002. Record 2 stays in the data file, so the two now disagree
    // although the tree itself is still sound.
    ASSERT_TRUE(x.Baja("C0002", 2));
    x.Cierra(0);
  }
  struct Case {
    std::string args;
    int code;
    std::string says;
  } cases[] = {
      {"-d " + datos + " " + indice, 1,
       "discorde  el registro 2 (clave \xC2\xAB" "C0002\xC2\xBB) no est\xC3\xA1 en el \xC3\xADndice\n"
       "datos e \xC3\xADndice NO CONCUERDAN"},
      {"-n 10 -d " + datos + " " + indice, 2, "gexdump: -d: la revisi\xC3\xB3n no conoce las claves del \xC3\xADndice 10\n"},
      {"-d " + dir / "FALTA.D01" + " " + indice, 2, "FALTA.D01: no existe\n"},
      {"-d", 2, "gexdump: -d: falta el archivo de datos\n"},
  };
  // Exit code 1 is for a comparison that was made and failed, 2 for one that could not be made.
  for (const Case& c : cases) {
    r = Gexdump(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
}

}  // namespace
