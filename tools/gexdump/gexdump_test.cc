#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/vel_idx.h"
#include "testing/test_dir.h"

namespace {

struct Result {
  int code;
  std::string out;
};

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

void Patch(const std::string& path, long offset, std::vector<unsigned char> bytes) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(offset);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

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
      std::snprintf(key, sizeof key, "%8d", i);
      ASSERT_TRUE(x.Alta(key, unsigned(i)));
    }
    ASSERT_TRUE(x.Baja("       5", 5));
    x.Cierra(0);
  }
};

TEST_F(GexdumpTest, SoundFileShowsShapeAndPasses) {
  Result r = Gexdump("-k 8 " + file);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("last node 3, root 3, marker ok"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("2 levels"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("63 live, 1 deleted"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("check     ok"), std::string::npos) << r.out;
}

TEST_F(GexdumpTest, EntriesAreListedInKeyOrder) {
  Result r = Gexdump("-e -k 8 " + file);
  EXPECT_EQ(r.code, 0);
  const size_t four = r.out.find("\"       4\"  4  node 1");
  const size_t five = r.out.find("\"       5\"  deleted  node 1");
  const size_t top = r.out.find("\"      33\"  33  node 3");
  const size_t last = r.out.find("\"      64\"  64  node 2");
  ASSERT_NE(four, std::string::npos) << r.out;
  ASSERT_NE(five, std::string::npos);
  ASSERT_NE(top, std::string::npos);
  ASSERT_NE(last, std::string::npos);
  EXPECT_LT(four, five);
  EXPECT_LT(five, top);
  EXPECT_LT(top, last);
}

TEST_F(GexdumpTest, DamagedFilesExitWithOneAndSayWhere) {
  struct Case {
    const char* what;
    long offset;
    std::vector<unsigned char> bytes;
    const char* says;
  } cases[] = {
      {"wrong marker", 8, {0x03, 0x00}, "marker is not 0x0300"},
      {"root past last", 4, U32(7), "root 7 outside"},
      {"count too big", 1024, {64}, "node 1: count 64 outside 1 ... 63"},
      {"negative count", 2048, {0xF0}, "node 2: count -16"},
      {"child past last", 3072 + 1, U32(9), "node 3 names node 9"},
      {"cycle", 3072 + 5 + 12, U32(3), "node 3: reached a second time"},
      {"root is a leaf", 4, U32(1), "not reachable from the root"},
      {"keys out of order", 1024 + 5, {'9', '9', '9', '9', '9', '9', '9', '9'}, "node 1: key out of order"},
      {"last past the end", 0, U32(5), "header: last node 5 but the file holds nodes 1 ... 3"},
  };
  for (const Case& c : cases) {
    SetUp();
    Patch(file, c.offset, c.bytes);
    Result r = Gexdump("-k 8 " + file);
    EXPECT_EQ(r.code, 1) << c.what << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.what << "\n" << r.out;
    EXPECT_NE(r.out.find("check     DAMAGED"), std::string::npos) << c.what;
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
    unsigned seed = 7;
    long live = 0;
    char key[64];
    for (unsigned r = 1; r <= 6000; ++r) {
      seed = seed * 1103515245 + 12345;
      std::snprintf(key, sizeof key, "%*u", c.k, (seed >> 8) % unsigned(c.distinct));
      if (c.k == 1) key[0] = char(seed >> 8);
      live += x->Alta(key, r) ? 1 : 0;
      if (r % 4 == 0 && x->Baja(key, r)) --live;
    }
    x->Cierra(0);
    delete x;
    Result res = Gexdump("-k " + std::to_string(c.k) + " " + file);
    EXPECT_EQ(res.code, 0) << "k=" << c.k << "\n" << res.out;
    EXPECT_NE(res.out.find("entries   " + std::to_string(live) + " live"), std::string::npos)
        << "k=" << c.k << "\n" << res.out;
  }
}

TEST_F(GexdumpTest, BadArgumentsShowUsage) {
  for (const char* args : {"", "-k 8", "-k 50 x", "-k abc x", "-x -k 8 x", "-k 8 a b"}) {
    Result r = Gexdump(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_NE(r.out.find("usage: gexdump"), std::string::npos) << args;
  }
  Result r = Gexdump("-k 8 " + (dir / "missing.i01"));
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("cannot be read"), std::string::npos);
}

}  // namespace
