/*
 * Checks the node layout in memory, without an index file: capacities, header bytes, binary
 * search, insertion and splitting. A fixture builds each node by repeated insertion and gives
 * entry i record i and right child 99 + i. Those regular numbers let the tests tell which entry a
 * record or child pointer came from after entries have moved.
 */
#include "base/vel_idx_node.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace idx {
namespace {

// A node buffer filled with the given keys (each k bytes), record numbers 1, 2, ...
struct NodeFixture {
  // node keeps a pointer into buf, so buf is declared first and a copied fixture would still work
  // on the original's bytes.
  std::array<unsigned char, kWorkSize> buf{};
  Node node;
  explicit NodeFixture(int k) : node(buf.data(), k) {}
  // Each key is inserted after the last one without a search, so the keys must come in ascending
  // order for Bbinx to work on the node.
  void Fill(const std::vector<std::string>& keys) {
    node.Clear();
    std::vector<unsigned char> e(EntrySize(node.KeyLen()));
    for (size_t i = 0; i < keys.size(); ++i) {
      Make(keys[i], uint32_t(i + 1), uint32_t(100 + i), e.data());
      node.InsCve(e.data(), int(i) + 1);
    }
  }
  // Short keys are padded with blanks and long ones cut, so e always receives exactly k + 8 bytes.
  void Make(const std::string& key, uint32_t rec, uint32_t der, unsigned char* e) const {
    std::memset(e, ' ', size_t(node.KeyLen()));
    std::memcpy(e, key.data(), std::min<size_t>(key.size(), size_t(node.KeyLen())));
    PutU32le(e + node.KeyLen(), rec);
    PutU32le(e + node.KeyLen() + 4, der);
  }
  std::string KeyOf(int i) const {
    return std::string(reinterpret_cast<const char*>(node.Key(i)), size_t(node.KeyLen()));
  }
};

TEST(IdxNode, MaxEntriesFollowsKeyLength) {
  // For example, k = 8 gives 1019 / 16 = 63 whole entries.
  struct Case { int k, m; } cases[] = {{1, 113}, {5, 78}, {8, 63}, {16, 42}, {49, 17}};
  for (auto c : cases) EXPECT_EQ(MaxEntries(c.k), c.m) << "k=" << c.k;
}

TEST(IdxNode, WorkBufferHoldsOneEntryMoreThanANode) {
  for (int k = 1; k <= kMaxKeyLen; ++k) {
    // With k = 49 this is 5 + 18 * 57 = 1031 bytes, over 1024 but within 1081.
    const int full = kEntryBase + (MaxEntries(k) + 1) * EntrySize(k);
    EXPECT_GT(full, kNodeSize) << "k=" << k << ": M + 1 entries overflow a node";
    EXPECT_LE(full, kWorkSize) << "k=" << k;
  }
}

TEST(IdxNode, HeaderBytesAndMarker) {
  std::array<unsigned char, kNodeSize> buf;
  buf.fill(0xAA);
  EncodeHeader(buf.data(), Header{0x01020304, 7});
  // The last byte, offset 10, still holds the fill value: encoding leaves what follows the marker
  // alone.
  const unsigned char want[] = {4, 3, 2, 1, 7, 0, 0, 0, 0x00, 0x03, 0xAA};
  for (size_t i = 0; i < sizeof want; ++i) EXPECT_EQ(buf[i], want[i]) << "byte " << i;
  Header h;
  ASSERT_TRUE(DecodeHeader(buf.data(), &h));
  EXPECT_EQ(h.last, 0x01020304u);
  EXPECT_EQ(h.root, 7u);
  buf[9] = 0x02;
  EXPECT_FALSE(DecodeHeader(buf.data(), &h));
}

TEST(IdxNode, BbinxGivesFirstEntryNotBelowOrLast) {
  NodeFixture f(2);
  f.Fill({"bb", "dd", "dd", "ff"});
  // "dd" must give the first of its two equal entries, and "zz" gives 4 although "ff" is below it.
  struct Case { const char* key; int want; } cases[] = {
      {"aa", 1}, {"bb", 1}, {"cc", 2}, {"dd", 2}, {"de", 4}, {"ff", 4}, {"zz", 4}};
  for (auto c : cases)
    EXPECT_EQ(f.node.Bbinx(reinterpret_cast<const unsigned char*>(c.key)), c.want) << c.key;
}

TEST(IdxNode, BbinxComparesUnsignedBytes) {
  NodeFixture f(1);
  f.Fill({"\x01", "\x7F", "\x80", "\xFF"});
  // As a signed byte 0x90 would be negative and sort before 0x01, giving 1 instead of 4.
  const unsigned char hi = 0x90;
  EXPECT_EQ(f.node.Bbinx(&hi), 4);
}

TEST(IdxNode, InsCveShiftsEntriesAndKeepsPointers) {
  NodeFixture f(3);
  f.Fill({"aaa", "ccc"});
  // Set after Fill, whose Clear resets P0 to 0.
  f.node.SetChild(0, 50);
  std::vector<unsigned char> e(EntrySize(3));
  f.Make("bbb", 9, 77, e.data());
  f.node.InsCve(e.data(), 2);
  ASSERT_EQ(f.node.Count(), 3);
  EXPECT_EQ(f.KeyOf(1), "aaa");
  EXPECT_EQ(f.KeyOf(2), "bbb");
  EXPECT_EQ(f.KeyOf(3), "ccc");
  EXPECT_EQ(f.node.Reg(2), 9u);
  EXPECT_EQ(f.node.Child(0), 50u);
  EXPECT_EQ(f.node.Child(1), 100u);
  EXPECT_EQ(f.node.Child(2), 77u);
  // Pointer 101 came in with "ccc" and moved with it from place 2 to 3.
  EXPECT_EQ(f.node.Child(3), 101u);
}

TEST(IdxNode, SplitOfFullNodeKeepsMiddleForParent) {
  for (int k : {1, 8, 16, 49}) {
    NodeFixture left(k);
    NodeFixture right(k);
    const int m = MaxEntries(k);
    std::vector<std::string> keys;
    for (int i = 0; i <= m; ++i) keys.push_back(std::string(1, char('A' + i / 26)) + char('a' + i % 26));
    // One byte would keep only the first letter, the same for 26 keys in a row, so the byte values
    // 1 ... 114 are used instead.
    if (k == 1)
      for (int i = 0; i <= m; ++i) keys[size_t(i)] = std::string(1, char(i + 1));
    left.Fill(keys);
    ASSERT_EQ(left.node.Count(), m + 1);
    std::vector<unsigned char> up(EntrySize(k));
    left.node.Split(right.node, 42, up.data());
    const int mid = m / 2 + 2;
    EXPECT_EQ(left.node.Count(), mid - 1) << "k=" << k;
    EXPECT_EQ(right.node.Count(), m + 1 - mid) << "k=" << k;
    EXPECT_EQ(std::memcmp(up.data(), keys[size_t(mid - 1)].data(), size_t(std::min<int>(k, 2))), 0);
    EXPECT_EQ(GetU32le(up.data() + k), uint32_t(mid));
    EXPECT_EQ(GetU32le(up.data() + k + 4), 42u);
    // Fill gave entry mid the child 100 + (mid - 1); for k = 8, mid is 33 and the child 132.
    EXPECT_EQ(right.node.Child(0), uint32_t(100 + mid - 1)) << "right of the middle entry";
    EXPECT_EQ(right.node.Reg(1), uint32_t(mid + 1));
    EXPECT_EQ(left.node.Reg(mid - 1), uint32_t(mid - 1));
  }
}

TEST(IdxNode, SplitWithKeyLengthEightGivesThirtyTwoAndThirtyOne) {
  NodeFixture left(8);
  NodeFixture right(8);
  std::vector<std::string> keys;
  // 64 keys are M + 1 for k = 8. Entry 33 goes up, and counting from 0 it is 10000032.
  for (int i = 0; i < 64; ++i) keys.push_back(std::to_string(10000000 + i));
  left.Fill(keys);
  std::vector<unsigned char> up(EntrySize(8));
  left.node.Split(right.node, 2, up.data());
  EXPECT_EQ(left.node.Count(), 32);
  EXPECT_EQ(right.node.Count(), 31);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(up.data()), 8), "10000032");
}

}  // namespace
}  // namespace idx
