// The reference walk of the customer scan: the plain program an export is
// measured against. It walks the customer index (CLIE.X01) over a key range,
// reads every record it names, and writes the line the export writes for it:
// key, name, town, balance as ###,###,##0.00 (right-justified in 14), date of
// last sale dd/mm/yy, each followed by '|', through a 64 KiB buffer.
//
// usage: bench_ref_walk [--map] DATAFOLDER FROM TO OUTFILE
//   --map: the two files are read through mappings (as the export reads
//          them); without it, with one pread per node and per record.
//   FROM, TO: customer numbers (keys right-justified in 5 bytes).
// Prints the number of lines written to standard output.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/ref_files.h"

namespace {

using namespace ref;

// Walks [lo, hi] of the index in idx, the records coming from dat; false when
// either cannot be read.
template <class File>
bool Walk(const File& idx, const File& dat, const unsigned char* lo, const unsigned char* hi, Out& o,
          long& lines) {
  bool ok = true;
  unsigned char buf[clie::kLen];
  const bool walked = WalkIndex(idx, clie::kKey, lo, hi, [&](const unsigned char*, uint32_t r) {
    const unsigned char* rec = dat.At(off_t(r) * clie::kLen, clie::kLen, buf);
    if (!rec) return ok = false;
    char* p = o.Reserve(200);
    p = o.Put(p, Text(rec, clie::kClave, true));
    *p++ = '|';
    p = o.Put(p, Text(rec, kScanNombre));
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
  return walked && ok;
}

}  // namespace

int main(int argc, char** argv) {
  const bool map = argc > 1 && std::strcmp(argv[1], "--map") == 0;
  if (argc != 5 + map) {
    std::fprintf(stderr, "usage: %s [--map] DATAFOLDER FROM TO OUTFILE\n", argv[0]);
    return 2;
  }
  char** a = argv + map;
  const std::string dir = a[1];
  const int dat = ::open((dir + "/CLIE.D01").c_str(), O_RDONLY | O_CLOEXEC);
  const int idx = ::open((dir + "/CLIE.X01").c_str(), O_RDONLY | O_CLOEXEC);
  const int out = ::open(a[4], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (dat < 0 || idx < 0 || out < 0) {
    std::perror("open");
    return 1;
  }
  unsigned char lo[clie::kKey], hi[clie::kKey];
  NumberKey(lo, clie::kKey, std::atol(a[2]));
  NumberKey(hi, clie::kKey, std::atol(a[3]));
  Out o(out);
  long lines = 0;
  bool ok;
  if (map) {
    const MappedFile mi(idx), md(dat);
    ok = mi.ok() && md.ok() && Walk(mi, md, lo, hi, o, lines);
  } else {
    ok = Walk(PreadFile(idx), PreadFile(dat), lo, hi, o, lines);
  }
  if (!ok || !o.Flush()) {
    std::fprintf(stderr, "%s: the index or the data file could not be read\n", argv[0]);
    return 1;
  }
  std::printf("%ld\n", lines);
  return 0;
}
