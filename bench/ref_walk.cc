// The reference walk of the customer scan: the plain program an export is
// measured against. It walks the customer index (CLIE.X01) over a key range,
// reads every record it names with one pread, and writes five fields a line
// (key, name, town, balance as ###,###,##0.00, date of last sale dd/mm/yy),
// each followed by '|', through a 64 KiB buffer.
//
// usage: bench_ref_walk DATAFOLDER FROM TO OUTFILE
//   FROM, TO: customer numbers (keys right-justified in 5 bytes).
// Prints the number of lines written to standard output.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/ref_files.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s DATAFOLDER FROM TO OUTFILE\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const int dat = ::open((dir + "/CLIE.D01").c_str(), O_RDONLY | O_CLOEXEC);
  const int idx = ::open((dir + "/CLIE.X01").c_str(), O_RDONLY | O_CLOEXEC);
  const int out = ::open(argv[4], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (dat < 0 || idx < 0 || out < 0) {
    std::perror("open");
    return 1;
  }
  using namespace ref;
  unsigned char lo[clie::kKey], hi[clie::kKey];
  NumberKey(lo, clie::kKey, std::atol(argv[2]));
  NumberKey(hi, clie::kKey, std::atol(argv[3]));
  Out o(out);
  long lines = 0;
  bool ok = true;
  unsigned char rec[clie::kLen];
  const bool walked = WalkIndex(idx, clie::kKey, lo, hi, [&](const unsigned char*, uint32_t r) {
    if (::pread(dat, rec, clie::kLen, off_t(r) * clie::kLen) != clie::kLen) return ok = false;
    char* p = o.Reserve(200);
    p = o.Put(p, Text(rec, clie::kClave, true));
    *p++ = '|';
    p = o.Put(p, Text(rec, clie::kNombre));
    *p++ = '|';
    p = o.Put(p, Text(rec, clie::kPoblacion));
    *p++ = '|';
    p = Money(p, Real(rec, clie::kSaldo));
    *p++ = '|';
    p = Date(p, rec + clie::kFechUltVta.off);
    *p++ = '|';
    *p++ = '\n';
    o.Commit(p);
    ++lines;
    return true;
  });
  if (!walked || !ok || !o.Flush()) {
    std::fprintf(stderr, "%s: the index or the data file could not be read\n", argv[0]);
    return 1;
  }
  std::printf("%ld\n", lines);
  return 0;
}
