// The bytes of a native index file: its header node and its tree nodes.
//
// An index file is a sequence of 1024-byte nodes, node n at byte offset
// n * 1024. Every integer is 32 bits, least significant byte first; k is the
// key length of the index (1 ... 49).
//
// Node 0, the header:
//
//   OFFSET  SIZE  MEANING
//        0     4  number of the last node in use (nodes 1 ... last exist)
//        4     4  number of the root node; 0 = empty index
//        8     2  marker 0x0300 (the bytes 00 03)
//       10  1014  no meaning (whatever the writer's node buffer held)
//
// Our writers keep a write sequence in bytes 16 ... 23 of the header (64
// bits): odd while one of them is writing nodes, even otherwise. A reader on
// a shared drive takes a node only when the sequence was even and the same
// before and after reading it, since a node read while another process
// writes it may hold some of its old bytes and some of its new ones. Other
// programs may leave anything in those bytes; readers then only read again.
//
// Nodes 1 ... last, the tree:
//
//   OFFSET                  SIZE  MEANING
//        0                     1  n, the number of entries (signed byte)
//        1                     4  P0: node left of entry 1 (0 = none: a leaf)
//        5 + (i-1)(k+8)        k  key of entry i (i = 1 ... n)
//        5 + (i-1)(k+8) + k    4  record number of entry i (0 = deleted)
//        5 + (i-1)(k+8) + k+4  4  Pi: node right of entry i
//
// An entry is k + 8 bytes: its key, its record number and the child pointer
// right of it, laid out exactly as the entry buffer (VelFil::X_aixx). At most
// M = 1019 / (k + 8) entries fit in a node; while an entry is being inserted a
// node holds M + 1 of them (up to 1081 bytes) before it is split, so a work
// buffer is kWorkSize bytes and only its first 1024 go to the file. Keys are
// compared as raw bytes (unsigned). Nodes are never freed or reused.
#pragma once
#include <cstdint>
#include <cstring>

#include "platform/byte_order.h"

namespace idx {

inline constexpr int kNodeSize = 1024;
inline constexpr int kMaxKeyLen = 49;    // the saved key holds 50 bytes with its NUL
inline constexpr int kMaxLevels = 15;    // deepest search path
inline constexpr uint16_t kMarker = 0x0300;
inline constexpr int kEntryBase = 5;     // offset of entry 1
inline constexpr int kWorkSize = kNodeSize + kMaxKeyLen + 8;
inline constexpr int kSeqOffset = 16;    // the write sequence in the header

constexpr int EntrySize(int k) { return k + 8; }
constexpr int MaxEntries(int k) { return (kNodeSize - kEntryBase) / EntrySize(k); }
constexpr bool ValidKeyLen(int k) { return k >= 1 && k <= kMaxKeyLen; }

static_assert(kEntryBase + (MaxEntries(8) + 1) * EntrySize(8) == 1029);
static_assert(kEntryBase + (MaxEntries(kMaxKeyLen) + 1) * EntrySize(kMaxKeyLen) <= kWorkSize);
static_assert(kEntryBase + (MaxEntries(1) + 1) * EntrySize(1) <= kWorkSize);


// The header fields of node 0.
struct Header {
  uint32_t last = 0;
  uint32_t root = 0;
  uint64_t seq = 0;
};

// Writes last, root, the marker and the write sequence into buf; the other
// bytes are left as they are.
void EncodeHeader(unsigned char* buf, const Header& h);

// Reads the header of buf; false when the marker is wrong.
bool DecodeHeader(const unsigned char* buf, Header* h);

// True when a header describes a tree that can be walked: the root is 0 or
// one of the nodes 1 ... last.
inline bool HeaderInRange(const Header& h) { return h.root <= h.last; }

// Compares k bytes as unsigned bytes, as memcmp does (<0, 0, >0), four at a
// time: keys are short, and a call of memcmp costs more than the comparison.
inline int CmpKeys(const unsigned char* a, const unsigned char* b, int k) {
  for (; k >= 4; k -= 4, a += 4, b += 4) {
    const uint32_t x = GetU32be(a), y = GetU32be(b);
    if (x != y) return x < y ? -1 : 1;
  }
  for (; k > 0; --k, ++a, ++b)
    if (*a != *b) return *a < *b ? -1 : 1;
  return 0;
}

// A tree node over a work buffer of kWorkSize bytes. Entries are numbered from
// 1; Child(c) is the pointer left of entry c + 1 (Child(0) = P0, Child(i) = Pi).
class Node {
 public:
  Node(unsigned char* buf, int k) : b_(buf), k_(k) {}

  int Count() const { return static_cast<signed char>(b_[0]); }
  void SetCount(int n) { b_[0] = static_cast<unsigned char>(n); }
  int KeyLen() const { return k_; }
  int Max() const { return MaxEntries(k_); }

  // A count that a node read from a file may have: 1 ... M.
  bool CountValid() const { return Count() >= 1 && Count() <= Max(); }

  unsigned char* Entry(int i) { return b_ + kEntryBase + (i - 1) * EntrySize(k_); }
  const unsigned char* Entry(int i) const { return b_ + kEntryBase + (i - 1) * EntrySize(k_); }
  unsigned char* Key(int i) { return Entry(i); }
  const unsigned char* Key(int i) const { return Entry(i); }
  unsigned char* RegAt(int i) { return Entry(i) + k_; }
  unsigned char* DerAt(int i) { return Entry(i) + k_ + 4; }
  unsigned char* IzqAt(int i) { return i == 1 ? b_ + 1 : DerAt(i - 1); }

  uint32_t Reg(int i) const { return GetU32le(Entry(i) + k_); }
  void SetReg(int i, uint32_t r) { PutU32le(Entry(i) + k_, r); }
  uint32_t Child(int c) const { return GetU32le(c == 0 ? b_ + 1 : Entry(c) + k_ + 4); }
  void SetChild(int c, uint32_t n) { PutU32le(c == 0 ? b_ + 1 : Entry(c) + k_ + 4, n); }

  // Compares key (k bytes) with the key of entry i: <0, 0, >0.
  int Cmp(const unsigned char* key, int i) const { return CmpKeys(key, Key(i), k_); }

  // Binary search: the first entry whose key is not below key, or n when all
  // are below (1 when the node is empty).
  int Bbinx(const unsigned char* key) const;

  // Inserts the entry (k + 8 bytes: key, record, right child) as entry pos
  // (1 ... n + 1); the entries from pos on move one place right. The caller
  // makes sure the node has room for one more (n <= M).
  void InsCve(const unsigned char* entry, int pos);

  // Splits a node holding M + 1 entries. Entry mid = M / 2 + 2 goes to
  // entry_out (k + 8 bytes) with right_node as its right child; entries
  // mid + 1 ... M + 1 go to right (whose P0 becomes the right child of entry
  // mid); this node keeps entries 1 ... mid - 1.
  void Split(Node& right, uint32_t right_node, unsigned char* entry_out);

  // Clears the node: no entries, P0 = 0.
  void Clear() { std::memset(b_, 0, kEntryBase); }

 private:
  unsigned char* b_;
  int k_;
};

}  // namespace idx
