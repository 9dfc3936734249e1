// The data rows of a Palm database as text, for bench/run's check that every
// program of a comparison gave the same rows: one line a data record (the
// records after the four description records), its values without their
// leading and trailing blanks, each followed by '|' (as in the export's line
// file). Read from the file format
// alone, as the other reference programs are.
//
// usage: bench_pdb_rows PDBFILE OUTFILE   (prints the number of rows)
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

uint32_t Be(const unsigned char* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | p[i];
  return v;
}

std::string_view Trim(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PDBFILE OUTFILE\n", argv[0]);
    return 2;
  }
  std::vector<unsigned char> d;
  if (std::FILE* f = std::fopen(argv[1], "rb")) {
    unsigned char b[1 << 16];
    for (std::size_t n; (n = std::fread(b, 1, sizeof b, f)) > 0;) d.insert(d.end(), b, b + n);
    std::fclose(f);
  }
  std::FILE* out = std::fopen(argv[2], "wb");
  const std::size_t count = d.size() >= 78 ? Be(&d[76], 2) : 0;
  if (!out || count < 4 || d.size() < 78 + 8 * count) {
    std::fprintf(stderr, "%s: %s is not a database\n", argv[0], argv[1]);
    return 1;
  }
  // Every record: FF FF FF 01 FF 00, items (16-bit field number, text), 00 FF.
  for (std::size_t i = 4; i < count; ++i) {
    const std::size_t at = Be(&d[78 + 8 * i], 4);
    const std::size_t end = i + 1 < count ? Be(&d[78 + 8 * (i + 1)], 4) : d.size();
    if (at + 8 > end || end > d.size()) {
      std::fprintf(stderr, "%s: record %zu of %s is damaged\n", argv[0], i, argv[1]);
      return 1;
    }
    // Items start after the prefix and end before the suffix; a field number
    // is the two bytes 00 f (f < 20), which the texts never hold.
    const std::string_view body(reinterpret_cast<const char*>(&d[at + 6]), end - at - 8);
    std::string line;
    std::size_t p = 2;
    for (unsigned f = 1;; ++f) {
      const char next[2] = {'\0', static_cast<char>(f)};
      const std::size_t q = body.find(std::string_view(next, 2), p);
      line += Trim(body.substr(p, q == std::string_view::npos ? std::string_view::npos : q - p));
      line += '|';
      if (q == std::string_view::npos) break;
      p = q + 2;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
  }
  std::printf("%zu\n", count - 4);
  return std::fclose(out) == 0 ? 0 : 1;
}
