// Plain readers of the company files for the reference programs of bench/:
// an in-order walk of a native index file (one pread per node, or through a
// mapping of the file), the
// fixed field offsets of the records they read, and the few text formats the
// reference output needs. Nothing here comes from the libraries: these are
// what a programmer writes from the file formats alone, the yardstick the
// export is measured against.
//
// Index file: 1024-byte nodes, node n at n * 1024, integers 32-bit little
// endian. Node 0: last node (0), root node (4). Tree node: entry count n
// (signed byte at 0), P0 (1), then n entries of k + 8 bytes from offset 5:
// key (k), record number (4, 0 = deleted), right child (4).
// Data file: record r of length L at r * L; record 0 is the control record.
#pragma once
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace ref {

inline constexpr int kNode = 1024;
inline constexpr int kMaxDepth = 15;

inline uint32_t U32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The nodes and records of a file, read with one pread each into a buffer of
// the reader's own.
class PreadFile {
 public:
  explicit PreadFile(int fd) : fd_(fd) {}
  // The n bytes at off, or null when they cannot be read whole.
  const unsigned char* At(off_t off, std::size_t n, unsigned char* buf) const {
    return ::pread(fd_, buf, n, off) == static_cast<ssize_t>(n) ? buf : nullptr;
  }

 private:
  int fd_;
};

// The nodes and records of a file read through one read-only mapping of it.
class MappedFile {
 public:
  explicit MappedFile(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size <= 0) return;
    void* m = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
    if (m == MAP_FAILED) return;
    base_ = static_cast<const unsigned char*>(m);
    size_ = static_cast<std::size_t>(st.st_size);
  }
  ~MappedFile() {
    if (base_) ::munmap(const_cast<unsigned char*>(base_), size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  bool ok() const { return base_ != nullptr; }
  const unsigned char* At(off_t off, std::size_t n, unsigned char*) const {
    const auto o = static_cast<std::size_t>(off);
    return off >= 0 && o <= size_ && n <= size_ - o ? base_ + o : nullptr;
  }

 private:
  const unsigned char* base_ = nullptr;
  std::size_t size_ = 0;
};

// Walks the entries of an index whose keys lie in [lo, hi] (k bytes each,
// compared as unsigned bytes) in key order, calling f(key, record) for every
// live entry; f returns false to stop. The nodes come from file (PreadFile or
// MappedFile). Answers false when the file is not a walkable index.
template <class File, class F>
bool WalkIndex(const File& file, int k, const unsigned char* lo, const unsigned char* hi, F&& f) {
  struct Level {
    unsigned char b[kNode];
    const unsigned char* p = nullptr;
    int n = 0, i = 0;
  };
  unsigned char buf[kNode];
  const unsigned char* head = file.At(0, kNode, buf);
  if (!head) return false;
  const uint32_t last = U32(head), root = U32(head + 4);
  if (root == 0) return true;
  if (root > last) return false;
  const int es = k + 8;
  std::vector<Level> st(kMaxDepth);
  int top = -1;
  auto key = [&](const Level& l, int i) { return l.p + 5 + (i - 1) * es; };
  auto child = [&](const Level& l, int c) { return c == 0 ? U32(l.p + 1) : U32(key(l, c) + k + 4); };
  // Descends from node to the first entry not below lo (lo null: the first).
  auto descend = [&](uint32_t node, const unsigned char* from) {
    while (node != 0) {
      if (node > last || ++top >= kMaxDepth) return false;
      Level& l = st[static_cast<std::size_t>(top)];
      l.p = file.At(off_t(node) * kNode, kNode, l.b);
      if (!l.p) return false;
      l.n = static_cast<signed char>(l.p[0]);
      if (l.n < 1 || 5 + l.n * es > kNode) return false;
      int i = 1;
      if (from) while (i <= l.n && std::memcmp(key(l, i), from, static_cast<std::size_t>(k)) < 0) ++i;
      l.i = i;
      node = child(l, i - 1);
    }
    return true;
  };
  if (!descend(root, lo)) return false;
  while (top >= 0) {
    Level& l = st[static_cast<std::size_t>(top)];
    if (l.i > l.n) {
      --top;
      continue;
    }
    const unsigned char* e = key(l, l.i);
    if (hi && std::memcmp(e, hi, static_cast<std::size_t>(k)) > 0) return true;
    const uint32_t r = U32(e + k);
    const uint32_t right = child(l, l.i);
    ++l.i;
    if (r != 0 && !f(e, r)) return true;
    if (!descend(right, nullptr)) return false;
  }
  return true;
}

// A field of a fixed record: offset and length.
struct Field {
  int off, len;
};

// The fields the reference programs read (offsets from the table
// descriptions of customers, salesmen and sales documents).
namespace clie {
inline constexpr int kLen = 317, kKey = 5;
inline constexpr Field kClave{0, 5}, kNombre{6, 60}, kPoblacion{121, 30}, kSaldo{252, 8}, kFechUltVta{232, 3};
}  // namespace clie
namespace vend {
inline constexpr int kLen = 45, kKey = 5;
inline constexpr Field kClave{0, 5}, kNombre{6, 30};
}  // namespace vend
namespace fact {
inline constexpr int kLen = 189, kKey = 8;  // index: tip_doc + cve_doc
inline constexpr Field kTipDoc{1, 1}, kDoc{2, 7}, kCliente{9, 5}, kVendedor{16, 5}, kFecha{28, 3},
    kSubtotal{37, 8};
}  // namespace fact

// The customer scan's name column: its mask keeps 40 characters.
inline constexpr Field kScanNombre{clie::kNombre.off, 40};

// The text of a blank-padded field without its trailing blanks (and, with
// both, its leading ones).
inline std::string_view Text(const unsigned char* rec, Field f, bool both = false) {
  const char* p = reinterpret_cast<const char*>(rec) + f.off;
  std::size_t b = 0, e = static_cast<std::size_t>(f.len);
  while (e > 0 && (p[e - 1] == ' ' || p[e - 1] == '\0')) --e;
  if (both) while (b < e && p[b] == ' ') ++b;
  return {p + b, e - b};
}

inline double Real(const unsigned char* rec, Field f) {
  double d;
  std::memcpy(&d, rec + f.off, sizeof d);
  return d;
}

// Appends v as the mask ###,###,##0.00 lays it out: the digits grouped by
// thousands, a minus sign in front, right-justified in the mask's 14
// characters; a value the mask cannot hold shows as its mask with every
// digit a '*'. Cents are rounded half away from zero as the system rounds:
// floor(|v| / 0.01 + 0.5). Answers the end.
inline char* Money(char* out, double v) {
  constexpr std::string_view kMask = "###,###,##0.00";
  const auto c = static_cast<long long>(std::floor(std::fabs(v) / 0.01 + 0.5));
  char t[32];
  int n = 0;
  long long r = c;
  t[n++] = char('0' + r % 10);
  r /= 10;
  t[n++] = char('0' + r % 10);
  r /= 10;
  t[n++] = '.';
  int g = 0;
  do {
    if (g == 3) {
      t[n++] = ',';
      g = 0;
    }
    t[n++] = char('0' + r % 10);
    r /= 10;
    ++g;
  } while (r > 0);
  if (v < 0 && c != 0) t[n++] = '-';
  if (n > static_cast<int>(kMask.size())) {
    for (char m : kMask) *out++ = m == '#' || m == '0' ? '*' : m;
    return out;
  }
  for (int i = n; i < static_cast<int>(kMask.size()); ++i) *out++ = ' ';
  while (n > 0) *out++ = t[--n];
  return out;
}

// Appends a three-byte date (day, month, year - 1900) as dd/mm/yy; a zero
// date as nothing.
inline char* Date(char* out, const unsigned char* d) {
  if (d[0] == 0 && d[1] == 0 && d[2] == 0) return out;
  const int y = d[2] % 100;
  *out++ = char('0' + d[0] / 10 % 10);
  *out++ = char('0' + d[0] % 10);
  *out++ = '/';
  *out++ = char('0' + d[1] / 10 % 10);
  *out++ = char('0' + d[1] % 10);
  *out++ = '/';
  *out++ = char('0' + y / 10);
  *out++ = char('0' + y % 10);
  return out;
}

// A key of k bytes from a number, right-justified in blanks.
inline void NumberKey(unsigned char* key, int k, long n) {
  char t[32];
  std::snprintf(t, sizeof t, "%*ld", k, n);
  std::memcpy(key, t, static_cast<std::size_t>(k));
}

// Output through a buffer of 64 KiB, written with write(2).
class Out {
 public:
  explicit Out(int fd) : fd_(fd) {}
  ~Out() { Flush(); }
  // Room for at least n more bytes.
  char* Reserve(std::size_t n) {
    if (used_ + n > sizeof buf_) Flush();
    return buf_ + used_;
  }
  void Commit(char* end) { used_ = static_cast<std::size_t>(end - buf_); }
  char* Put(char* p, std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
  }
  bool Flush() {
    std::size_t done = 0;
    while (done < used_) {
      const ssize_t w = ::write(fd_, buf_ + done, used_ - done);
      if (w <= 0) return false;
      done += static_cast<std::size_t>(w);
    }
    used_ = 0;
    return true;
  }

 private:
  int fd_;
  std::size_t used_ = 0;
  char buf_[1 << 16];
};

}  // namespace ref
