// Fuzz target: PdbWriter fed arbitrary rows. The database it writes must read
// back (palm/pdb_reader.h) with one record per row, and every row whose values
// fit the line must come back value for value.
//
// Input: byte 0 chooses the field count (1 ... 20); the rest are the values of
// the rows one after the other, each ended by a NUL byte (a value holds any
// other byte). An incomplete last row is filled with empty values.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/scratch_file.h"
#include "palm/pdb_reader.h"
#include "palm/pdb_writer.h"

namespace {

constexpr size_t kMaxInput = 16 * 1024;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > kMaxInput) return 0;
  const int fields = 1 + data[0] % PdbWriter::kMaxFields;

  std::vector<std::vector<std::string_view>> rows;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  while (!rest.empty()) {
    std::vector<std::string_view> row;
    for (int f = 0; f < fields; ++f) {
      size_t end = rest.find('\0');
      row.push_back(rest.substr(0, end));
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    rows.push_back(std::move(row));
  }

  std::string bytes;
  {
    // The writer works in the working folder.
    fuzz::InScratchFolder scratch;
    PdbWriter w;
    w.fieldCount = fields;
    for (int f = 0; f < fields; ++f) std::snprintf(w.labels[f], PdbWriter::kLabelSize, "Campo%d", f);
    std::snprintf(w.name, PdbWriter::kNameSize, "Fuzz");
    if (!w.OpenTemp()) std::abort();
    for (const auto& row : rows) {
      for (std::string_view v : row) w.AppendValue(v);
      w.EndLine();
      w.AddLine(nullptr);
    }
    if (!w.CreateDatabase() || !w.CopyDataRecords() || !w.CloseDatabase()) std::abort();
    w.CloseTemp();
    w.RemoveTemp();
    bytes = Slurp(w.FileName());
    ::unlink(w.FileName().c_str());
  }

  PdbImage image;
  std::string error;
  if (!ReadPdb({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, &image, &error)) {
    std::fprintf(stderr, "unreadable database: %s\n", error.c_str());
    __builtin_trap();
  }
  if (image.dataRows() != rows.size()) __builtin_trap();
  for (size_t j = 0; j < rows.size(); ++j) {
    // A row fits when every value, its framing and the "|" after it, and
    // the line feed stay below the line's size.
    size_t room = 1;
    for (std::string_view v : rows[j]) {
      room += 1;
      for (char c : v) room += (c == '|' || c == '\n' || c == PdbWriter::kEscape) ? 2 : 1;
    }
    if (room >= PdbWriter::kLineSize) continue;
    const auto& items = image.row(j).items;
    for (size_t f = 0; f < rows[j].size(); ++f)
      if (items[f].first != f || items[f].second != rows[j][f]) __builtin_trap();
  }
  return 0;
}
