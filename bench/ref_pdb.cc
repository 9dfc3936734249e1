// The complete-output reference of the customer scan: the least work that
// gives what the export gives. It maps the customer files, walks the index
// over a key range, lays out every row as a data record of a Palm database in
// memory (the five columns of bench_ref_walk), adds the separator and the
// totals line, writes the database with the same bytes the export writes
// as the export writes it (a temporary file, fsync, rename: a run stopped
// halfway leaves no database cut short), and then does the file work of its
// HotSync queueing: the registry file written anew and the database copied
// into the install folder the same way.
//
// usage: bench_ref_pdb DATAFOLDER FROM TO PDBFILE REGISTRY INSTALLFOLDER
//   FROM, TO: customer numbers. Prints the number of data rows.
//
// The database (every integer big-endian; N records in all):
//   OFFSET          SIZE    MEANING
//   0               78      header: name, attributes 8, dates 0x35353535,
//                           info offset, "VelL" twice, seed N, count N
//   78              8 * N   record list: offset, category, unique id
//   78 + 8N         2       zero
//   80 + 8N         278     application info: the category names and ids
//   ...                     records: FF FF FF 01 FF 00, items (16-bit field
//                           number, text), 00 FF
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/ref_files.h"

namespace {

using namespace ref;

constexpr unsigned char kPrefix[6] = {0xFF, 0xFF, 0xFF, 0x01, 0xFF, 0x00};
constexpr unsigned char kSuffix[2] = {0x00, 0xFF};
constexpr int kDescribed = 20;
constexpr const char* kName = "Clientes";
constexpr const char* kLabels[] = {"Clave", "Nombre", "Poblacion", "Saldo", "Ultima"};
constexpr const char* kLengths[] = {"10", "60", "50", "30", "30"};
constexpr const char* kCategories[] = {"Unfiled         ", "FieldLabels     ", "DataRecords     ",
                                       "DataRecordsFout ", "Preferences     ", "DataType        ",
                                       "FieldLengths    "};
constexpr std::size_t kInfo = 278;

void U16(unsigned char* p, unsigned v) {
  p[0] = static_cast<unsigned char>(v >> 8);
  p[1] = static_cast<unsigned char>(v);
}
void U32be(unsigned char* p, uint32_t v) {
  U16(p, v >> 16);
  U16(p + 2, v & 0xFFFF);
}

// The records laid out one after the other, with their categories.
struct Records {
  std::vector<unsigned char> bytes;
  std::vector<uint32_t> starts;
  std::vector<unsigned char> categories;

  // Room for a record of at most n bytes; End(p) closes it at p.
  unsigned char* Begin(std::size_t n, unsigned char category) {
    starts.push_back(static_cast<uint32_t>(bytes.size()));
    categories.push_back(category);
    const std::size_t at = bytes.size();
    bytes.resize(at + n + sizeof kPrefix + sizeof kSuffix);
    std::memcpy(bytes.data() + at, kPrefix, sizeof kPrefix);
    return bytes.data() + at + sizeof kPrefix;
  }
  void End(unsigned char* p) {
    std::memcpy(p, kSuffix, sizeof kSuffix);
    bytes.resize(static_cast<std::size_t>(p + sizeof kSuffix - bytes.data()));
  }
  static unsigned char* Item(unsigned char* p, unsigned f, std::string_view t) {
    U16(p, f);
    std::memcpy(p + 2, t.data(), t.size());
    return p + 2 + t.size();
  }
  // A record of the given texts, field numbers from 0.
  void Add(unsigned char category, std::initializer_list<std::string_view> items) {
    std::size_t n = 0;
    for (std::string_view t : items) n += 2 + t.size();
    unsigned char* p = Begin(n, category);
    unsigned f = 0;
    for (std::string_view t : items) p = Item(p, f++, t);
    End(p);
  }
};

// Writes all of data to fd; false on a failed write.
bool WriteAll(int fd, const struct iovec* v, int n) {
  std::vector<struct iovec> left(v, v + n);
  std::size_t i = 0;
  while (i < left.size()) {
    const ssize_t w = ::writev(fd, left.data() + i, static_cast<int>(left.size() - i));
    if (w < 0) return false;
    auto done = static_cast<std::size_t>(w);
    while (i < left.size() && done >= left[i].iov_len) done -= left[i++].iov_len;
    if (i < left.size()) {
      left[i].iov_base = static_cast<char*>(left[i].iov_base) + done;
      left[i].iov_len -= done;
    }
  }
  return true;
}

// Writes the bytes into a new file beside path and renames it into place once
// it is on the disk.
bool Replace(const std::string& path, const struct iovec* v, int n) {
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, v, n) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !ok || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s DATAFOLDER FROM TO PDBFILE REGISTRY INSTALLFOLDER\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const int dat = ::open((dir + "/CLIE.D01").c_str(), O_RDONLY | O_CLOEXEC);
  const int idx = ::open((dir + "/CLIE.X01").c_str(), O_RDONLY | O_CLOEXEC);
  if (dat < 0 || idx < 0) {
    std::perror("open");
    return 1;
  }
  const MappedFile mi(idx), md(dat);
  unsigned char lo[clie::kKey], hi[clie::kKey];
  NumberKey(lo, clie::kKey, std::atol(argv[2]));
  NumberKey(hi, clie::kKey, std::atol(argv[3]));

  Records r;
  r.bytes.reserve(1 << 20);
  const std::string_view empty;
  r.Add(1, {kLabels[0], kLabels[1], kLabels[2], kLabels[3], kLabels[4]});
  {
    unsigned char* p = r.Begin(kDescribed * 2, 4);
    for (unsigned f = 0; f < kDescribed; ++f) p = Records::Item(p, f, empty);
    r.End(p);
    p = r.Begin(kDescribed * 5, 5);
    for (unsigned f = 0; f < kDescribed; ++f) p = Records::Item(p, f, "str");
    r.End(p);
    p = r.Begin(kDescribed * 4, 6);
    for (unsigned f = 0; f < kDescribed; ++f) p = Records::Item(p, f, f < 5 ? kLengths[f] : "80");
    r.End(p);
  }
  double total = 0;
  long rows = 0;
  bool ok = mi.ok() && md.ok();
  ok = ok && WalkIndex(mi, clie::kKey, lo, hi, [&](const unsigned char*, uint32_t n) {
    const unsigned char* rec = md.At(off_t(n) * clie::kLen, clie::kLen, nullptr);
    if (!rec) return ok = false;
    unsigned char* p = r.Begin(5 * 2 + clie::kKey + kScanNombre.len + clie::kPoblacion.len + 14 + 8, 2);
    p = Records::Item(p, 0, Text(rec, clie::kClave, true));
    p = Records::Item(p, 1, Text(rec, kScanNombre));
    p = Records::Item(p, 2, Text(rec, clie::kPoblacion));
    const double saldo = Real(rec, clie::kSaldo);
    total += saldo;
    U16(p, 3);
    p = reinterpret_cast<unsigned char*>(Money(reinterpret_cast<char*>(p + 2), saldo));
    U16(p, 4);
    p = reinterpret_cast<unsigned char*>(Date(reinterpret_cast<char*>(p + 2), rec + clie::kFechUltVta.off));
    r.End(p);
    ++rows;
    return true;
  });
  if (!ok) {
    std::fprintf(stderr, "%s: the index or the data file could not be read\n", argv[0]);
    return 1;
  }
  // The separator above the totals and the totals line of this query.
  const std::string_view blank16 = "                ";
  r.Add(2, {blank16, blank16, blank16, "----------------", blank16});
  char sum[32];
  const std::string_view sumText(sum, static_cast<std::size_t>(Money(sum, total) - sum));
  r.Add(2, {"TOTALES", std::string(40, ' '), std::string(30, ' '), sumText, "        "});

  const auto count = static_cast<uint32_t>(r.starts.size());
  const std::size_t lead = 78 + 8 * std::size_t(count) + 2 + kInfo;
  std::vector<unsigned char> head(lead, 0);
  std::memcpy(head.data(), kName, std::strlen(kName));
  U16(&head[32], 8);
  for (int i = 0; i < 3; ++i) U32be(&head[36 + 4 * i], 0x35353535);
  U32be(&head[52], static_cast<uint32_t>(78 + 8 * count + 2));
  std::memcpy(&head[60], "VelLVelL", 8);
  U32be(&head[68], count);
  U16(&head[76], count);
  for (uint32_t i = 0; i < count; ++i) {
    unsigned char* e = &head[78 + 8 * i];
    U32be(e, static_cast<uint32_t>(lead + r.starts[i]));
    e[4] = r.categories[i];
    const uint32_t id = i + 1;
    e[5] = static_cast<unsigned char>(id >> 16);
    U16(e + 6, id & 0xFFFF);
  }
  unsigned char* info = &head[78 + 8 * count + 2];
  for (std::size_t c = 0; c < std::size(kCategories); ++c) std::memcpy(info + 2 + 16 * c, kCategories[c], 16);
  for (unsigned char c = 0; c < 16; ++c) info[258 + c] = c;
  info[274] = 15;

  const struct iovec v[2] = {{head.data(), head.size()}, {r.bytes.data(), r.bytes.size()}};
  ok = ok && Replace(argv[4], v, 2);

  // The HotSync queueing: the registry written anew with what it holds, then
  // the install copy.
  std::vector<char> reg(1 << 16);
  const int rf = ::open(argv[5], O_RDONLY | O_CLOEXEC);
  const ssize_t rn = rf >= 0 ? ::read(rf, reg.data(), reg.size()) : -1;
  if (rf >= 0) ::close(rf);
  const struct iovec rv[1] = {{reg.data(), static_cast<std::size_t>(rn > 0 ? rn : 0)}};
  const char* base = std::strrchr(argv[4], '/');
  ok = ok && rn >= 0 && Replace(argv[5], rv, 1) &&
       Replace(std::string(argv[6]) + "/" + (base ? base + 1 : argv[4]), v, 2);
  if (!ok) {
    std::fprintf(stderr, "%s: the database could not be written\n", argv[0]);
    return 1;
  }
  std::printf("%ld\n", rows);
  return 0;
}
