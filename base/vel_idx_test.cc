#include "base/vel_idx.h"
#include "testing/test_dir.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <algorithm>
#include <atomic>
#include <tuple>
#include <string>
#include <vector>

namespace {

// n right-justified in k characters, as GEX writes numeric keys.
std::string NumKey(long n, int k) {
  char buf[64];
  const int len = std::snprintf(buf, sizeof buf, "%*ld", k, n);
  return std::string(buf, static_cast<std::size_t>(std::clamp(len, 0, static_cast<int>(sizeof buf) - 1)));
}

std::string Pad(std::string s, int k) {
  s.resize(size_t(k), ' ');
  return s;
}

// Red is library-wide; each test sets what it needs and gets the start value back.
struct RedGuard {
  unsigned char old = VelFil::Red;
  explicit RedGuard(unsigned char v) { VelFil::Red = v; }
  ~RedGuard() { VelFil::Red = old; }
};

std::vector<unsigned char> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void PatchFile(const std::string& path, long offset, std::vector<unsigned char> bytes) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(offset);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<unsigned char> U32(uint32_t v) {
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// Index objects of the tests are closed before they are destroyed, as callers do.
struct Closer {
  void operator()(VelIdx* x) const {
    x->Cierra(0);
    delete x;
  }
};
template <class T = VelIdx>
using IdxPtr = std::unique_ptr<T, Closer>;

class IdxTest : public ::testing::Test {
 protected:
  TestDir dir;
  RedGuard red{0};
  std::string Path(const char* name = "idx.i01") { return dir / name; }

  template <class T = VelIdx>
  IdxPtr<T> Create(int k, const char* name = "idx.i01") {
    IdxPtr<T> x(new T(Path(name).c_str(), short(k)));
    EXPECT_EQ(x->Crea(VelFil::ModoCompartido), 0);
    return x;
  }
  template <class T = VelIdx>
  IdxPtr<T> Open(int k, const char* name = "idx.i01") {
    IdxPtr<T> x(new T(Path(name).c_str(), short(k)));
    EXPECT_EQ(x->Abre(VelFil::ModoCompartido), 0);
    return x;
  }
};

// Every live entry in walk order, forwards or backwards, from a fresh start.
std::vector<std::pair<std::string, unsigned>> Walk(VelIdx& x, bool next) {
  std::vector<std::pair<std::string, unsigned>> out;
  unsigned r = 0;
  while (x.Mueve(r, next ? 1 : 0)) out.emplace_back(std::string(x.RetCve()), r);
  return out;
}

TEST_F(IdxTest, NewIndexIsOneHeaderNode) {
  auto x = Create(8);
  x->Cierra(0);
  auto bytes = FileBytes(Path());
  ASSERT_EQ(bytes.size(), 1024u);
  const std::vector<unsigned char> head = {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x03};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
}

TEST_F(IdxTest, EmptyIndexFindsAndWalksNothing) {
  auto x = Create(5);
  unsigned r = 99;
  EXPECT_FALSE(x->Busca(NumKey(1, 5).c_str(), r));
  EXPECT_EQ(r, 0u);
  r = 0;
  EXPECT_FALSE(x->Mueve(r, 1));
  EXPECT_FALSE(x->Mueve(r, 0));
  EXPECT_FALSE(x->Baja(NumKey(1, 5).c_str(), 1));
}

TEST_F(IdxTest, SixtyFourthKeyOfLengthEightSplitsTheRoot) {
  auto x = Create(8);
  for (int i = 1; i <= 64; ++i) ASSERT_TRUE(x->Alta(NumKey(i, 8).c_str(), unsigned(i)));
  x->Cierra(0);
  auto b = FileBytes(Path());
  ASSERT_EQ(b.size(), 4u * 1024);
  auto u32 = [&](size_t off) { return uint32_t(b[off] | b[off + 1] << 8 | b[off + 2] << 16 | b[off + 3] << 24); };
  EXPECT_EQ(u32(0), 3u) << "last node";
  EXPECT_EQ(u32(4), 3u) << "root";
  EXPECT_EQ(b[1024], 32) << "left node";
  EXPECT_EQ(b[2048], 31) << "right node";
  EXPECT_EQ(b[3072], 1) << "new root";
  EXPECT_EQ(u32(3072 + 1), 1u) << "left of the root entry";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[3072 + 5]), 8), NumKey(33, 8));
  EXPECT_EQ(u32(3072 + 5 + 8), 33u);
  EXPECT_EQ(u32(3072 + 5 + 12), 2u) << "right of the root entry";

  auto y = Open(8);
  auto all = Walk(*y, true);
  ASSERT_EQ(all.size(), 64u);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(all[size_t(i)].second, unsigned(i + 1));
}

TEST_F(IdxTest, AltaThatSplitsLeavesTheNewEntryInTheEntryBuffer) {
  auto x = Create<VelIdxDup>(8);
  for (int i = 1; i <= 63; ++i) ASSERT_TRUE(x->Alta(NumKey(i * 2, 8).c_str(), unsigned(i)));
  ASSERT_TRUE(x->Alta(NumKey(7, 8).c_str(), 500));  // splits the root; 66 goes up
  EXPECT_EQ(std::string(VelFil::X_aixx, 8), NumKey(7, 8));
  EXPECT_EQ(x->GetPosGrabada(), 500u);
  unsigned r = 500;
  ASSERT_TRUE(x->Mueve(r, 1));
  EXPECT_EQ(r, 4u) << "the walk goes on from the new entry";
}

TEST_F(IdxTest, BuscaLeavesPositionOnFoundOrNextEntry) {
  auto x = Create(5);
  for (int i = 10; i <= 500; i += 10) ASSERT_TRUE(x->Alta(NumKey(i, 5).c_str(), unsigned(i)));
  struct Case { long key; bool found; unsigned rec, next, prev; } cases[] = {
      {10, true, 10, 20, 0},    // first entry: nothing before it
      {250, true, 250, 260, 240},
      {255, false, 260, 270, 250},
      {5, false, 10, 20, 0},    // below every key
      {500, true, 500, 0, 490},  // last entry
      {999, false, 0, 10, 500},  // above every key: a walk starts over
  };
  for (const auto& c : cases) {
    unsigned r = 7;
    EXPECT_EQ(bool(x->Busca(NumKey(c.key, 5).c_str(), r)), c.found) << c.key;
    EXPECT_EQ(r, c.rec) << c.key;
    EXPECT_EQ(std::string(x->RetCve()), NumKey(c.key, 5));
    unsigned n = r;
    x->Mueve(n, 1);
    EXPECT_EQ(n, c.next) << "next of " << c.key;
    unsigned p = r;
    x->Busca(NumKey(c.key, 5).c_str(), p);
    x->Mueve(p, 0);
    EXPECT_EQ(p, c.prev) << "previous of " << c.key;
  }
}

TEST_F(IdxTest, WalksFromBothEndsAndStartOverAfterTheEnd) {
  auto x = Create(4);
  for (int i : {3, 1, 4, 2}) ASSERT_TRUE(x->Alta(NumKey(i, 4).c_str(), unsigned(i)));
  unsigned r = 0;
  std::vector<unsigned> seen;
  while (x->Mueve(r, 1)) seen.push_back(r);
  EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 3, 4}));
  EXPECT_EQ(r, 0u);
  r = 4;  // a record number but no position: starts over
  ASSERT_TRUE(x->Mueve(r, 1));
  EXPECT_EQ(r, 1u);
  seen.clear();
  r = 0;
  while (x->Mueve(r, 0)) seen.push_back(r);
  EXPECT_EQ(seen, (std::vector<unsigned>{4, 3, 2, 1}));
  r = 0;
  ASSERT_TRUE(x->Mueve(r, 0));
  EXPECT_EQ(std::string(x->RetCve()), NumKey(4, 4));
  EXPECT_EQ(std::string(VelFil::X_aixx, 4), NumKey(4, 4));
  ASSERT_TRUE(x->Mueve(r, 0));
  ASSERT_TRUE(x->Mueve(r, 1));
  EXPECT_EQ(r, 4u) << "turning round gives the entry left before";
}

TEST_F(IdxTest, BajaHidesTheEntryWithoutChangingTheFile) {
  auto x = Create(5);
  for (int i = 1; i <= 200; ++i) ASSERT_TRUE(x->Alta(NumKey(i, 5).c_str(), unsigned(i)));
  const auto size = FileBytes(Path()).size();
  EXPECT_FALSE(x->Baja(NumKey(50, 5).c_str(), 51)) << "wrong record";
  EXPECT_FALSE(x->Baja(NumKey(50, 5).c_str(), 0));
  ASSERT_TRUE(x->Baja(NumKey(50, 5).c_str(), 50));
  EXPECT_FALSE(x->Baja(NumKey(50, 5).c_str(), 50)) << "already deleted";
  unsigned r = 0;
  EXPECT_FALSE(x->Busca(NumKey(50, 5).c_str(), r));
  EXPECT_EQ(r, 51u);
  ASSERT_TRUE(x->Busca(NumKey(49, 5).c_str(), r));
  ASSERT_TRUE(x->Mueve(r, 1));
  EXPECT_EQ(r, 51u);
  ASSERT_TRUE(x->Mueve(r, 0));
  EXPECT_EQ(r, 49u);
  for (auto& [key, rec] : Walk(*x, true)) EXPECT_NE(rec, 50u);
  EXPECT_EQ(Walk(*x, false).size(), 199u);
  EXPECT_EQ(FileBytes(Path()).size(), size);
}

TEST_F(IdxTest, BajaOfTheLastKeyLeavesNothingAfterIt) {
  auto x = Create(3);
  ASSERT_TRUE(x->Alta("aaa", 1));
  ASSERT_TRUE(x->Alta("bbb", 2));
  ASSERT_TRUE(x->Baja("bbb", 2));
  unsigned r = 9;
  EXPECT_FALSE(x->Busca("bbb", r));
  EXPECT_EQ(r, 0u);
  ASSERT_TRUE(x->Baja("aaa", 1));
  r = 0;
  EXPECT_FALSE(x->Mueve(r, 1));
  EXPECT_FALSE(x->Mueve(r, 0));
}

TEST_F(IdxTest, UniqueIndexRefusesLiveKeyButTakesItBackAfterBaja) {
  auto x = Create(5);
  ASSERT_TRUE(x->Alta("AB001", 1));
  EXPECT_FALSE(x->Alta("AB001", 2));
  ASSERT_TRUE(x->Baja("AB001", 1));
  ASSERT_TRUE(x->Alta("AB001", 3));
  EXPECT_FALSE(x->Alta("AB001", 4));
  unsigned r = 0;
  ASSERT_TRUE(x->Busca("AB001", r));
  EXPECT_EQ(r, 3u);
  auto all = Walk(*x, true);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].second, 3u);
}

TEST_F(IdxTest, DuplicateIndexKeepsEqualKeysNewestFirst) {
  auto x = Create<VelIdxDup>(5);
  ASSERT_TRUE(x->Alta("AA000", 1));
  ASSERT_TRUE(x->Alta("ZZ000", 2));
  for (unsigned r = 10; r <= 13; ++r) ASSERT_TRUE(x->Alta("MM000", r));
  EXPECT_EQ(x->TipoFile(), 3);
  unsigned r = 0;
  ASSERT_TRUE(x->Busca("MM000", r));
  EXPECT_EQ(r, 13u);
  std::vector<unsigned> seen{r};
  while (x->Mueve(r, 1) && std::string(x->RetCve()) == "MM000") seen.push_back(r);
  EXPECT_EQ(seen, (std::vector<unsigned>{13, 12, 11, 10}));
  ASSERT_TRUE(x->Baja("MM000", 12));
  ASSERT_TRUE(x->Baja("MM000", 13));
  ASSERT_TRUE(x->Busca("MM000", r));
  EXPECT_EQ(r, 11u) << "first live one";
}

TEST_F(IdxTest, FailedWriteOfAltaLeavesTheIndexAsItWas) {
  {
    auto x = Create(8);
    for (int i = 1; i <= 63; ++i) ASSERT_TRUE(x->Alta(NumKey(i * 2, 8).c_str(), unsigned(i)));
  }
  const auto before = FileBytes(Path());
  IdxPtr<> x(new VelIdx(Path().c_str(), 8));
  ASSERT_EQ(x->Abre(VelFil::ModoSoloLeer), 0);
  EXPECT_FALSE(x->Alta(NumKey(1, 8).c_str(), 99)) << "would split the root";
  EXPECT_FALSE(x->Alta(NumKey(200, 8).c_str(), 98));
  unsigned r = 0;
  ASSERT_TRUE(x->Busca(NumKey(64, 8).c_str(), r));
  EXPECT_EQ(r, 32u);
  EXPECT_EQ(Walk(*x, true).size(), 63u);
  EXPECT_EQ(FileBytes(Path()), before);
}

TEST_F(IdxTest, KeyLengthAboveFortyNineIsRefused) {
  for (int k : {0, 50, 60}) {
    VelIdx x(Path().c_str(), short(k));
    EXPECT_EQ(x.Crea(VelFil::ModoCompartido), 1) << k;
    EXPECT_EQ(x.GetHandle(), 0);
    unsigned r = 0;
    EXPECT_FALSE(x.Busca("x", r));
    EXPECT_FALSE(x.Alta("x", 1));
  }
  auto x = Create(49);
  std::string big(49, 'k');
  ASSERT_TRUE(x->Alta(big.c_str(), 1));
  unsigned r = 0;
  ASSERT_TRUE(x->Mueve(r, 1));
  EXPECT_EQ(std::string(x->RetCve()), big);
}

TEST_F(IdxTest, WrongHeaderMarkerClosesWithStatusOne) {
  Create(5)->Cierra(0);
  PatchFile(Path(), 8, {0x03, 0x00});
  VelIdx x(Path().c_str(), 5);
  EXPECT_EQ(x.Abre(VelFil::ModoCompartido), 1);
  EXPECT_EQ(x.GetHandle(), 0);
  EXPECT_EQ(x.GetStatus(), 1);
}

// A tree of two leaves under one root, for damaging one field at a time.
class DamagedIdxTest : public IdxTest {
 protected:
  void SetUp() override {
    auto x = Create(8);
    for (int i = 1; i <= 64; ++i) ASSERT_TRUE(x->Alta(NumKey(i, 8).c_str(), unsigned(i)));
    x->Cierra(0);
  }
  // Searches and walks that must all fail without a crash or a hang; answers
  // how many entries a full walk gave.
  size_t Exercise() {
    VelIdx x(Path().c_str(), 8);
    if (x.Abre(VelFil::ModoCompartido) != 0) return 0;
    unsigned r = 0;
    for (int i = 0; i <= 65; ++i) x.Busca(NumKey(i, 8).c_str(), r);
    size_t n = Walk(x, true).size();
    Walk(x, false);
    x.Alta(NumKey(100, 8).c_str(), 100);
    x.Cierra(0);
    return n;
  }
};

TEST_F(DamagedIdxTest, NodeCountOutsideOneToMaxIsAReadFailure) {
  for (unsigned char count : {0x00, 0x40, 0x7F, 0x80, 0xFF}) {
    PatchFile(Path(), 1024, {count});
    VelIdx x(Path().c_str(), 8);
    ASSERT_EQ(x.Abre(VelFil::ModoCompartido), 0);
    unsigned r = 9;
    EXPECT_FALSE(x.Busca(NumKey(5, 8).c_str(), r)) << int(count);
    EXPECT_EQ(r, 0u);
    r = 0;
    EXPECT_FALSE(x.Mueve(r, 1)) << int(count);
    EXPECT_FALSE(x.Alta(NumKey(0, 8).c_str(), 70)) << int(count);
    EXPECT_TRUE(x.Busca(NumKey(50, 8).c_str(), r)) << "the other leaf still answers";
    x.Cierra(0);
  }
}

TEST_F(DamagedIdxTest, ChildOrRootOutsideTheFileIsAReadFailure) {
  struct Case { const char* what; long offset; uint32_t value; } cases[] = {
      {"root past last", 4, 4},
      {"root huge", 4, 0xFFFFFFFF},
      {"left child past last", 3072 + 1, 9},
      {"right child past last", 3072 + 5 + 12, 0x80000000},
  };
  for (const auto& c : cases) {
    SetUp();
    PatchFile(Path(), c.offset, U32(c.value));
    EXPECT_LT(Exercise(), 64u) << c.what;
  }
}

// A header whose last node lies far beyond the nodes the file holds would
// make the next split write its node terabytes past the end.
TEST_F(DamagedIdxTest, HeaderNamingNodesTheFileDoesNotHoldGrowsNothing) {
  const auto size = std::filesystem::file_size(Path());
  PatchFile(Path(), 0, U32(0x40000000));
  VelIdx x(Path().c_str(), 8);
  ASSERT_EQ(x.Abre(VelFil::ModoCompartido), 0);
  for (int i = 65; i <= 100; ++i) EXPECT_FALSE(x.Alta(NumKey(i, 8).c_str(), unsigned(i)));
  unsigned r = 0;
  EXPECT_TRUE(x.Busca(NumKey(50, 8).c_str(), r)) << "what the file holds is still found";
  EXPECT_EQ(r, 50u);
  x.Cierra(0);
  EXPECT_EQ(std::filesystem::file_size(Path()), size);
}

TEST_F(DamagedIdxTest, CycleInTheTreeIsAReadFailure) {
  PatchFile(Path(), 3072 + 1, U32(3));  // the root is its own left child
  EXPECT_EQ(Exercise(), 0u);
  SetUp();
  PatchFile(Path(), 1024 + 1, U32(3));  // a leaf points back at the root
  EXPECT_LT(Exercise(), 64u);
}

TEST_F(DamagedIdxTest, WalkLongerThanTheTreeCanHoldEnds) {
  // Every pointer of leaf 1 names leaf 2, so a walk would visit leaf 2 33
  // times: more entries than three nodes can hold.
  for (int i = 0; i <= 32; ++i) PatchFile(Path(), 1024 + 1 + (i == 0 ? 0 : 5 + (i - 1) * 16 + 12), U32(2));
  EXPECT_LE(Exercise(), 3u * 63);
}

TEST_F(IdxTest, ObjectsOnOneFileSeeEachOthersAdditions) {
  for (unsigned char red : {0, 1}) {
    RedGuard g(red);
    auto a = Create(6);
    auto b = Open(6);
    ASSERT_TRUE(a->Alta(NumKey(1, 6).c_str(), 1));
    unsigned r = 0;
    ASSERT_TRUE(b->Busca(NumKey(1, 6).c_str(), r));
    // Grow the tree from a while b stands on its first entry.
    for (int i = 2; i <= 300; ++i) ASSERT_TRUE(a->Alta(NumKey(i, 6).c_str(), unsigned(i)));
    unsigned n = 0;
    for (unsigned want = 2; want <= 300; ++want) {
      ASSERT_TRUE(b->Mueve(r, 1)) << int(red) << " " << want;
      ASSERT_EQ(r, want);
      ++n;
    }
    EXPECT_EQ(n, 299u);
    ASSERT_TRUE(b->Alta(NumKey(0, 6).c_str(), 1000));
    ASSERT_TRUE(a->Busca(NumKey(0, 6).c_str(), r));
    EXPECT_EQ(r, 1000u);
    a->Cierra(0);
    b->Cierra(0);
  }
}

// After another object's Alta this object restores its position from its
// saved key. A saved key with no live entry at or after it any more (a search
// past every key, a last entry deleted since) is a position past the last
// entry, and a saved duplicate deleted since leaves the position among the
// entries that follow: neither is a failure of the operation that follows.
TEST_F(IdxTest, RestoreAfterAnotherObjectsAltaKeepsOperationsWorkingWhereverTheSavedKeyLies) {
  for (bool dup : {false, true}) {
    for (unsigned char red : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "dup " << dup << " red " << int(red));
      RedGuard g(red);
      auto a = dup ? IdxPtr<VelIdx>(Create<VelIdxDup>(5).release()) : Create(5);
      auto b = dup ? IdxPtr<VelIdx>(Open<VelIdxDup>(5).release()) : Open(5);
      for (int i = 1; i <= 5; ++i) ASSERT_TRUE(a->Alta(NumKey(i * 10, 5).c_str(), unsigned(i)));
      unsigned r = 0;
      EXPECT_FALSE(b->Busca(NumKey(99, 5).c_str(), r));  // past every key
      ASSERT_TRUE(a->Alta(NumKey(15, 5).c_str(), 6));
      EXPECT_TRUE(b->Alta(NumKey(25, 5).c_str(), 7)) << "a new key after the restore";

      ASSERT_TRUE(b->Busca(NumKey(50, 5).c_str(), r));  // b stands on the last key
      ASSERT_TRUE(a->Baja(NumKey(50, 5).c_str(), 5));
      ASSERT_TRUE(a->Alta(NumKey(35, 5).c_str(), 8));
      ASSERT_TRUE(b->Mueve(r, 0)) << "a backward walk goes on from past the end";
      EXPECT_EQ(r, 4u);

      if (dup) {
        ASSERT_TRUE(a->Alta(NumKey(30, 5).c_str(), 9));  // before (30, 3)
        ASSERT_TRUE(b->Busca(NumKey(30, 5).c_str(), r));
        ASSERT_EQ(r, 9u);
        ASSERT_TRUE(a->Baja(NumKey(30, 5).c_str(), 9));
        ASSERT_TRUE(a->Alta(NumKey(12, 5).c_str(), 10));
      }
      EXPECT_TRUE(b->Busca(NumKey(15, 5).c_str(), r));
      EXPECT_EQ(r, 6u);
      EXPECT_EQ(Walk(*b, true).size(), dup ? 8u : 7u);
    }
  }
}

TEST_F(IdxTest, WalkSeesDeletionByAnotherObject) {
  auto a = Create(4);
  for (int i = 1; i <= 10; ++i) ASSERT_TRUE(a->Alta(NumKey(i, 4).c_str(), unsigned(i)));
  auto b = Open(4);
  unsigned r = 0;
  ASSERT_TRUE(a->Mueve(r, 1));
  ASSERT_TRUE(b->Baja(NumKey(2, 4).c_str(), 2));
  ASSERT_TRUE(a->Mueve(r, 1));
  EXPECT_EQ(r, 3u);
}

TEST_F(IdxTest, SearchOnASharedDriveSeesAnEntryOfAnInnerNodeClearedByAnotherWorkstation) {
  // Searches keep the inner nodes they read; the record of the entry a
  // search ends on is still the file's.
  RedGuard g(1);
  auto x = Create(6);
  for (int i = 1; i <= 500; ++i) ASSERT_TRUE(x->Alta(NumKey(i, 6).c_str(), unsigned(i)));
  const std::vector<unsigned char> bytes = FileBytes(Path());
  const uint32_t root = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16;
  const long entry = long(root) * 1024 + 5;  // first entry of the root, an inner node
  ASSERT_NE(bytes[1 + root * 1024], 0) << "the root has children";
  const std::string key(bytes.begin() + entry, bytes.begin() + entry + 6);
  const long n = std::stol(key);
  unsigned r = 0;
  ASSERT_TRUE(x->Busca(key.c_str(), r));
  EXPECT_EQ(r, unsigned(n));
  PatchFile(Path(), entry + 6, U32(0));  // Baja written by another workstation
  EXPECT_FALSE(x->Busca(key.c_str(), r)) << "the entry is a deleted one";
  EXPECT_EQ(r, unsigned(n + 1)) << "the next live entry";
}

TEST_F(IdxTest, SearchOnASharedDriveSeesALeafEntryClearedByAWorkstationThatKeepsNoWriteSequence) {
  // Searches again and again for keys of one leaf; the other workstation
  // deletes one of them (its record set to 0) and leaves the sequence as it was.
  RedGuard g(1);
  auto x = Create(6);
  for (int i = 1; i <= 500; ++i) ASSERT_TRUE(x->Alta(NumKey(i, 6).c_str(), unsigned(i)));
  const std::vector<unsigned char> bytes = FileBytes(Path());
  const std::string key = NumKey(250, 6);
  long entry = -1;
  for (long at = 1024; entry < 0 && at + 1024 <= long(bytes.size()); at += 1024) {
    if (bytes[size_t(at) + 1] | bytes[size_t(at) + 2] | bytes[size_t(at) + 3] | bytes[size_t(at) + 4]) continue;
    for (int e = 0; e < bytes[size_t(at)]; ++e)
      if (std::equal(key.begin(), key.end(), bytes.begin() + at + 5 + e * 14)) entry = at + 5 + e * 14;
  }
  ASSERT_GE(entry, 0) << "the key's entry in a leaf";
  unsigned r = 0;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(x->Busca(key.c_str(), r));
    ASSERT_TRUE(x->Busca(NumKey(249, 6).c_str(), r));
  }
  PatchFile(Path(), entry + 6, U32(0));
  EXPECT_FALSE(x->Busca(key.c_str(), r)) << "the entry is a deleted one";
  EXPECT_EQ(r, 251u) << "the next live entry";
}

TEST_F(IdxTest, SearchOnASharedDriveSeesATreeGrownByAWorkstationThatKeepsNoWriteSequence) {
  // The other workstation adds keys (the tree gains nodes and a new root)
  // and leaves the header's write sequence as it was.
  RedGuard g(1);
  std::vector<unsigned char> grown;
  {
    auto w = Create(6, "grown.i01");
    for (int i = 1; i <= 500; ++i) ASSERT_TRUE(w->Alta(NumKey(i, 6).c_str(), unsigned(i)));
    grown = FileBytes(Path("grown.i01"));
  }
  {
    auto w = Create(6);
    for (int i = 1; i <= 40; ++i) ASSERT_TRUE(w->Alta(NumKey(i, 6).c_str(), unsigned(i)));
  }
  auto x = Open(6);
  unsigned r = 0;
  ASSERT_TRUE(x->Busca(NumKey(20, 6).c_str(), r));
  ASSERT_FALSE(x->Busca(NumKey(400, 6).c_str(), r));
  const std::vector<unsigned char> now = FileBytes(Path());
  ASSERT_NE(std::vector<unsigned char>(grown.begin(), grown.begin() + 8),
            std::vector<unsigned char>(now.begin(), now.begin() + 8))
      << "another last node and root";
  std::copy(now.begin() + 16, now.begin() + 24, grown.begin() + 16);  // the sequence untouched
  PatchFile(Path(), 0, grown);
  EXPECT_TRUE(x->Busca(NumKey(400, 6).c_str(), r));
  EXPECT_EQ(r, 400u);
  EXPECT_TRUE(x->Busca(NumKey(20, 6).c_str(), r));
  EXPECT_EQ(r, 20u);
}

TEST_F(IdxTest, WalkSeesAnEntryOfTheNodeAboveDeletedWhileItWasBelow) {
  // The walk keeps the nodes of its path; coming back up to the root it must
  // see that the root's first entry was deleted meanwhile, by another
  // workstation (Red set, the file's bytes) or by another object of the process.
  struct Case {
    unsigned char red;
    bool next;
    bool otherObject;
  };
  const Case cases[] = {{1, true, false}, {1, false, false}, {0, true, true}, {0, false, true}};
  int file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Red=" << int(c.red) << (c.next ? " next" : " previous")
                                    << (c.otherObject ? " other object" : " other workstation"));
    RedGuard g(c.red);
    const std::string name = "above" + std::to_string(++file) + ".i01";
    auto x = Create(6, name.c_str());
    for (int i = 1; i <= 500; ++i) ASSERT_TRUE(x->Alta(NumKey(i, 6).c_str(), unsigned(i)));
    const std::vector<unsigned char> bytes = FileBytes(Path(name.c_str()));
    const uint32_t root = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16;
    const long entry = long(root) * 1024 + 5;  // first entry of the root
    ASSERT_NE(bytes[1 + root * 1024], 0) << "the root has children";
    const unsigned n = unsigned(std::stol(std::string(bytes.begin() + entry, bytes.begin() + entry + 6)));
    const unsigned before = c.next ? n - 1 : n + 1;
    const unsigned after = c.next ? n + 1 : n - 1;
    unsigned r = 0;
    while (x->Mueve(r, c.next ? 1 : 0) && r != before) {
    }
    ASSERT_EQ(r, before);
    IdxPtr<> y;  // open until the end of the case: closing it would close x's handle too
    if (c.otherObject) {
      y = Open(6, name.c_str());
      ASSERT_TRUE(y->Baja(NumKey(int(n), 6).c_str(), n));
    } else {
      PatchFile(Path(name.c_str()), entry + 6, U32(0));
    }
    ASSERT_TRUE(x->Mueve(r, c.next ? 1 : 0));
    EXPECT_EQ(r, after);
    EXPECT_EQ(std::string(x->RetCve()), NumKey(int(after), 6));
    unsigned rest = 1;
    while (x->Mueve(r, c.next ? 1 : 0)) ++rest;
    EXPECT_EQ(rest, c.next ? 500 - n : n - 1) << "the walk goes on to the end";
  }
}

TEST_F(IdxTest, WalkGoesOnAfterTheLibraryClosedTheIndex) {
  auto x = Create(4);
  for (int i = 1; i <= 200; ++i) ASSERT_TRUE(x->Alta(NumKey(i, 4).c_str(), unsigned(i)));
  unsigned r = 0;
  for (unsigned want = 1; want <= 200; ++want) {
    ASSERT_TRUE(x->Mueve(r, 1));
    ASSERT_EQ(r, want);
    x->Cierra(2);  // as when the process runs out of handles
  }
  EXPECT_FALSE(x->Mueve(r, 1));
}

TEST_F(IdxTest, DuplicateIndexRestoresItsPlaceAmongEqualKeys) {
  auto a = Create<VelIdxDup>(4);
  auto b = Open<VelIdxDup>(4);
  for (unsigned r = 1; r <= 5; ++r) ASSERT_TRUE(a->Alta("KKKK", r));  // 5 4 3 2 1
  ASSERT_TRUE(a->Alta("ZZZZ", 9));
  unsigned r = 0;
  ASSERT_TRUE(b->Busca("KKKK", r));
  ASSERT_TRUE(b->Mueve(r, 1));
  ASSERT_TRUE(b->Mueve(r, 1));
  ASSERT_EQ(r, 3u);
  ASSERT_TRUE(a->Alta("KKKK", 6));  // goes before 5; b must stay on 3
  ASSERT_TRUE(b->Mueve(r, 1));
  EXPECT_EQ(r, 2u);
}

// A child process and this one take turns through two pipes. Each closes the
// ends it does not use, so that either side sees the end of its pipe when the
// other stops early, and the child is always reaped.
class ChildProcess {
 public:
  ChildProcess() {
    ok_ = ::pipe(toChild_) == 0 && ::pipe(toParent_) == 0 && (pid_ = ::fork()) >= 0;
    if (!ok_) return;
    if (pid_ == 0) {
      ::close(toChild_[1]);
      ::close(toParent_[0]);
    } else {
      ::close(toChild_[0]);
      ::close(toParent_[1]);
    }
  }
  ~ChildProcess() {
    if (!ok_ || pid_ == 0) return;
    ::close(toChild_[1]);
    ::close(toParent_[0]);
    if (!reaped_) {
      int st;
      ::waitpid(pid_, &st, 0);
    }
  }
  bool Ok() const { return ok_; }
  bool IsChild() const { return pid_ == 0; }
  // Hand the turn to the other side, and wait for it to come back.
  bool Tell() { return ::write(IsChild() ? toParent_[1] : toChild_[1], "x", 1) == 1; }
  bool Wait() {
    char c;
    return ::read(IsChild() ? toChild_[0] : toParent_[0], &c, 1) == 1;
  }
  // The child's exit status (parent only).
  bool ChildSucceeded() {
    int st = 0;
    reaped_ = ::waitpid(pid_, &st, 0) == pid_;
    return reaped_ && WIFEXITED(st) && WEXITSTATUS(st) == 0;
  }

 private:
  int toChild_[2] = {-1, -1};
  int toParent_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool ok_ = false;
  bool reaped_ = false;
};

TEST_F(IdxTest, ProcessesOnOneFileSeeEachOthersAdditions) {
  RedGuard g(1);
  Create(6)->Cierra(0);
  ChildProcess p;
  ASSERT_TRUE(p.Ok());
  if (p.IsChild()) {
    VelIdx x(Path().c_str(), 6);
    bool ok = p.Wait() && x.Abre(VelFil::ModoCompartido) == 0;
    for (int i = 1; ok && i <= 500; i += 2) ok = x.Alta(NumKey(i, 6).c_str(), unsigned(i));
    ok = ok && p.Tell() && p.Wait();
    unsigned r = 0, n = 0;
    while (ok && x.Mueve(r, 1)) ++n;
    ok = ok && n == 500 && x.Busca(NumKey(2, 6).c_str(), r) && r == 2;
    x.Cierra(0);
    ::_exit(ok ? 0 : 1);
  }
  auto x = Open(6);
  unsigned r = 0;
  ASSERT_FALSE(x->Busca(NumKey(1, 6).c_str(), r));
  ASSERT_TRUE(p.Tell());
  ASSERT_TRUE(p.Wait()) << "the child's additions";
  ASSERT_TRUE(x->Busca(NumKey(499, 6).c_str(), r));
  EXPECT_EQ(r, 499u);
  for (int i = 2; i <= 500; i += 2) ASSERT_TRUE(x->Alta(NumKey(i, 6).c_str(), unsigned(i)));
  ASSERT_TRUE(p.Tell());
  EXPECT_TRUE(p.ChildSucceeded());
}

// A walk stands on one entry while another writer adds keys that split the
// nodes under it (the leaf it stands in, the nodes above, the root); then it
// goes on. It meets every entry that follows its own in the index as it is
// then, once each and in order: none is lost because a node was split, none
// comes twice because entries moved right. The writer is another process on
// a shared drive, or another object of this process, under the same name
// (which tells the walker to restore its place) or under another spelling of
// the path (which tells it nothing).
enum class Writer { kProcess, kObject, kObjectOtherName };

struct SplitCase {
  const char* name;
  bool dup;
  std::vector<int> before;  // keys in the index when the walk starts
  int stop;                 // the walk stands on this key
  bool next;                // and walks in this direction
  std::vector<int> added;   // keys the writer adds meanwhile
};

std::vector<int> Range(int from, int to, int step = 1) {
  std::vector<int> v;
  for (int i = from; i <= to; i += step) v.push_back(i);
  return v;
}

const SplitCase kSplitCases[] = {
    {"LeafItStandsInSplits", false, Range(1, 120), 110, true, Range(121, 200)},
    {"RootSplits", false, Range(1, 70), 65, true, Range(71, 400)},
    {"KeysBeforeItMoveItsEntryRight", false, Range(2, 600, 2), 560, true, Range(1, 599, 2)},
    {"BackwardWalkAsKeysAreAddedBothSides", false, Range(2, 600, 2), 40, false, Range(1, 999, 2)},
    {"DuplicatesOfEveryKey", true, Range(1, 150), 140, true, Range(1, 300)},
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class IdxSplitUnderWalkTest : public IdxTest,
                              public ::testing::WithParamInterface<std::tuple<SplitCase, std::tuple<Writer, int>>> {};

TEST_P(IdxSplitUnderWalkTest, WalkMeetsEveryFollowingEntryOnceWhenNodesSplitUnderIt) {
  const SplitCase& c = std::get<0>(GetParam());
  const auto [writer, red] = std::get<1>(GetParam());
  RedGuard g(static_cast<unsigned char>(writer == Writer::kProcess ? 1 : red));
  constexpr int k = 6;
  auto make = [&](const std::string& path) {
    return c.dup ? IdxPtr<>(new VelIdxDup(path.c_str(), k)) : IdxPtr<>(new VelIdx(path.c_str(), k));
  };
  // Records: the key times ten, plus one for the writer's entries.
  {
    auto w = make(Path());
    ASSERT_EQ(w->Crea(VelFil::ModoCompartido), 0);
    for (int v : c.before) ASSERT_TRUE(w->Alta(NumKey(v, k).c_str(), unsigned(v * 10)));
  }
  auto add = [&](VelIdx& w) {
    for (int v : c.added)
      if (!w.Alta(NumKey(v, k).c_str(), unsigned(v * 10 + 1))) return false;
    return true;
  };
  std::unique_ptr<ChildProcess> child;
  if (writer == Writer::kProcess) {
    child = std::make_unique<ChildProcess>();
    ASSERT_TRUE(child->Ok());
    if (child->IsChild()) {
      auto w = make(Path());
      const bool ok = child->Wait() && w->Abre(VelFil::ModoCompartido) == 0 && add(*w) && child->Tell();
      w->Cierra(0);
      ::_exit(ok ? 0 : 1);
    }
  }
  auto x = make(Path());
  ASSERT_EQ(x->Abre(VelFil::ModoCompartido), 0);
  const short way = c.next ? 1 : 0;
  unsigned r = 0;
  do ASSERT_TRUE(x->Mueve(r, way));
  while (r != unsigned(c.stop * 10));

  if (writer == Writer::kProcess) {
    ASSERT_TRUE(child->Tell());
    ASSERT_TRUE(child->Wait()) << "the other process's additions";
    ASSERT_TRUE(child->ChildSucceeded());
  } else {
    auto w = make(writer == Writer::kObject ? Path() : dir / "./idx.i01");
    ASSERT_EQ(w->Abre(VelFil::ModoCompartido), 0);
    ASSERT_TRUE(add(*w));
  }
  std::vector<std::pair<std::string, unsigned>> rest;
  while (x->Mueve(r, way)) rest.emplace_back(std::string(x->RetCve()), r);

  auto fresh = make(Path());
  ASSERT_EQ(fresh->Abre(VelFil::ModoCompartido), 0);
  auto all = Walk(*fresh, c.next);
  auto at = std::find(all.begin(), all.end(), std::make_pair(NumKey(c.stop, k), unsigned(c.stop * 10)));
  ASSERT_NE(at, all.end());
  const std::vector<std::pair<std::string, unsigned>> want(at + 1, all.end());
  ASSERT_EQ(rest.size(), want.size());
  EXPECT_EQ(rest, want);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, IdxSplitUnderWalkTest,
    ::testing::Combine(::testing::ValuesIn(kSplitCases),
                       ::testing::Values(std::make_tuple(Writer::kProcess, 1), std::make_tuple(Writer::kObject, 0),
                                         std::make_tuple(Writer::kObject, 1),
                                         std::make_tuple(Writer::kObjectOtherName, 0),
                                         std::make_tuple(Writer::kObjectOtherName, 1))),
    [](const auto& info) {
      const Writer w = std::get<0>(std::get<1>(info.param));
      const int red = std::get<1>(std::get<1>(info.param));
      return std::string(std::get<0>(info.param).name) +
             (w == Writer::kProcess ? "AnotherProcess" : w == Writer::kObject ? "AnotherObject"
                                                                              : "AnotherObjectOtherPath") +
             (red && w != Writer::kProcess ? "Shared" : "");
    });

// One process adds 10,000 keys (ascending, or in random order) while this one
// walks the index again and again, forwards or backwards. The writer
// publishes how many additions it has finished; every walk meets, in strict
// key order, every key whose addition was finished when the walk began.
class IdxWalkWhileAddingTest : public IdxTest, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(IdxWalkWhileAddingTest, EveryWalkMeetsEveryEntryCommittedBeforeItBegan) {
  const auto [random, forward] = GetParam();
  RedGuard g(1);
  constexpr int k = 8;
  constexpr int kAdds = 10000;
  std::vector<int> keys = Range(1, kAdds);
  if (random) std::shuffle(keys.begin(), keys.end(), std::mt19937(20270103));
  Create(k)->Cierra(0);
  void* shared = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* done = new (shared) std::atomic<int>(0);
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    VelIdx w(Path().c_str(), k);
    bool ok = w.Abre(VelFil::ModoCompartido) == 0;
    for (int i = 0; ok && i < kAdds; ++i) {
      ok = w.Alta(NumKey(keys[size_t(i)], k).c_str(), unsigned(keys[size_t(i)]));
      done->store(i + 1, std::memory_order_release);
    }
    w.Cierra(0);
    ::_exit(ok ? 0 : 1);
  }
  int walks = 0, missed = 0, disorder = 0;
  std::vector<char> seen(kAdds + 1);
  for (bool last = false; !last;) {
    const int committed = done->load(std::memory_order_acquire);
    last = committed == kAdds;
    VelIdx x(Path().c_str(), k);
    ASSERT_EQ(x.Abre(VelFil::ModoSoloLeer), 0);
    std::fill(seen.begin(), seen.end(), 0);
    unsigned r = 0, before = forward ? 0 : UINT32_MAX;
    while (x.Mueve(r, forward ? 1 : 0)) {
      disorder += forward ? r <= before : r >= before;
      before = r;
      if (r <= unsigned(kAdds)) seen[r] = 1;
    }
    for (int i = 0; i < committed; ++i) missed += !seen[size_t(keys[size_t(i)])];
    ++walks;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::munmap(shared, sizeof(std::atomic<int>));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer's additions";
  EXPECT_GE(walks, 2);
  EXPECT_EQ(missed, 0) << "committed entries missed over " << walks << " walks";
  EXPECT_EQ(disorder, 0) << "steps out of key order over " << walks << " walks";
}

INSTANTIATE_TEST_SUITE_P(Keys, IdxWalkWhileAddingTest, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Random" : "Ascending") +
                                  (std::get<1>(info.param) ? "Forwards" : "Backwards");
                         });

// Random additions and deletions, checked against a multimap in which a new
// entry goes before the entries with its key, as in the index.
struct ModelCase {
  int k;
  bool dup;
  int distinct;  // how many different keys are drawn
  unsigned char red = 0;
  bool two = false;  // each operation by one of two objects on the file
};

void PrintTo(const ModelCase& c, std::ostream* os) {
  *os << (c.dup ? "dup" : "unique") << " k=" << c.k << " keys=" << c.distinct << " Red=" << int(c.red)
      << (c.two ? " two objects" : "");
}

class IdxModelTest : public IdxTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(IdxModelTest, AgreesWithModelOnEverySearchAndWalk) {
  const ModelCase c = GetParam();
  RedGuard g(c.red);
  IdxPtr<> x = c.dup ? IdxPtr<>(Create<VelIdxDup>(c.k).release()) : Create<VelIdx>(c.k);
  // The other object restores its position after each addition of the first.
  IdxPtr<> other;
  if (c.two) other = c.dup ? IdxPtr<>(Open<VelIdxDup>(c.k).release()) : Open<VelIdx>(c.k);
  std::multimap<std::string, unsigned> model;
  std::mt19937 rng(unsigned(c.k * 131 + c.dup * 7 + c.distinct));
  auto key = [&](int v) { return c.k < 4 ? Pad(std::string(1, char(v % 256)), c.k) : NumKey(v, c.k); };
  auto check_walks = [&]() {
    std::vector<std::pair<std::string, unsigned>> want(model.begin(), model.end());
    unsigned r = 0;
    size_t i = 0;
    while (x->Mueve(r, 1)) {
      ASSERT_LT(i, want.size());
      ASSERT_EQ(r, want[i].second) << "forward " << i;
      ASSERT_EQ(std::string(VelFil::X_aixx, size_t(c.k)), want[i].first);
      ++i;
    }
    ASSERT_EQ(i, want.size());
    i = want.size();
    while (x->Mueve(r, 0)) {
      ASSERT_GT(i, 0u);
      --i;
      ASSERT_EQ(r, want[i].second) << "backward " << i;
    }
    ASSERT_EQ(i, 0u);
  };
  unsigned next_rec = 1;
  for (int op = 0; op < 4000; ++op) {
    const std::string k = key(int(rng() % unsigned(c.distinct)));
    VelIdx* o = c.two && rng() % 2 ? other.get() : x.get();
    const unsigned roll = rng() % 10;
    if (roll < 6) {
      const bool exists = model.count(k) > 0;
      const bool ok = o->Alta(k.c_str(), next_rec);
      ASSERT_EQ(ok, c.dup || !exists) << op;
      if (ok) {
        auto it = model.emplace_hint(model.lower_bound(k), k, next_rec);
        // The position is left on the new entry.
        if (op % 3 == 0) {
          unsigned r = next_rec;
          const bool moved = o->Mueve(r, 1);
          ASSERT_EQ(moved, std::next(it) != model.end()) << op;
          if (moved) {
            ASSERT_EQ(r, std::next(it)->second) << op;
          }
        }
      }
      ++next_rec;
    } else if (roll < 9 && !model.empty()) {
      auto it = model.lower_bound(k);
      if (it == model.end()) it = model.begin();
      auto last = model.upper_bound(it->first);
      std::advance(it, long(rng() % unsigned(std::distance(it, last))));
      ASSERT_TRUE(o->Baja(it->first.c_str(), it->second)) << op;
      model.erase(it);
    } else {
      unsigned r = 0;
      const bool found = o->Busca(k.c_str(), r);
      auto it = model.lower_bound(k);
      ASSERT_EQ(found, it != model.end() && it->first == k) << op;
      ASSERT_EQ(r, it == model.end() ? 0u : it->second) << op;
      // A short walk on from the position the search left.
      for (int s = 0; s < 3 && r != 0; ++s) {
        if (!o->Mueve(r, 1)) {
          ASSERT_EQ(std::next(it), model.end());
          break;
        }
        ++it;
        ASSERT_EQ(r, it->second) << op;
      }
    }
    if (op % 500 == 499) check_walks();
  }
  check_walks();
  // The same answers from a fresh object on the file just written.
  other.reset();
  x.reset();
  IdxPtr<> y = c.dup ? IdxPtr<>(Open<VelIdxDup>(c.k).release()) : Open<VelIdx>(c.k);
  for (int v = 0; v < c.distinct; ++v) {
    unsigned r = 0;
    const std::string k = key(v);
    auto it = model.lower_bound(k);
    ASSERT_EQ(bool(y->Busca(k.c_str(), r)), it != model.end() && it->first == k);
    ASSERT_EQ(r, it == model.end() ? 0u : it->second);
  }
}

INSTANTIATE_TEST_SUITE_P(KeyLengths, IdxModelTest,
                         ::testing::Values(ModelCase{1, false, 200}, ModelCase{5, false, 3000},
                                           ModelCase{16, false, 3000}, ModelCase{49, false, 1500},
                                           ModelCase{1, true, 30}, ModelCase{5, true, 40},
                                           ModelCase{16, true, 400}, ModelCase{49, true, 3},
                                           ModelCase{8, false, 2000, 1}, ModelCase{8, true, 50, 1},
                                           ModelCase{8, false, 300, 0, true}, ModelCase{8, true, 30, 1, true}),
                         [](const auto& info) {
                           return std::string(info.param.dup ? "Dup" : "Unique") + "K" +
                                  std::to_string(info.param.k) + "Of" + std::to_string(info.param.distinct) +
                                  (info.param.red ? "Shared" : "") + (info.param.two ? "TwoObjects" : "");
                         });

}  // namespace
