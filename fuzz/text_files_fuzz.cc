// Fuzz target: a text file of any content read as the line file (VelDatTxt)
// and as the file of fixed-length lines (VelDatTxtVel). Every line read is a
// terminated text within the line length, a read never runs on past the end,
// and the lines, written back and read again, are the same lines.
//
// Input: byte 0 chooses the line length (1 ... 300); the rest is the file.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/vel_dat_txt.h"
#include "base/vel_dat_txt_vel.h"
#include "fuzz/scratch_file.h"

namespace {

constexpr size_t kMaxInput = 16 * 1024;

// Every line of the file up to the status that ends it; a last line left
// empty by the end of the file is no line. False when a line is longer than
// the length or the reads do not end.
bool Lines(const std::string& path, short len, size_t fileSize, std::vector<std::string>& lines,
           bool& everyShorter) {
  VelDatTxt t(path.c_str(), len);
  if (t.Abre(VelFil::ModoSoloLeer) != 0) return true;
  std::vector<char> buf(static_cast<size_t>(len) + 1, 'X');
  everyShorter = true;
  bool ended = false;
  // Every read takes a byte at least, or ends the file.
  for (size_t i = 0; i <= fileSize + 1 && !ended; ++i) {
    ended = t.Lee(0, buf.data()) != 0;
    const size_t n = strnlen(buf.data(), buf.size());
    if (n > size_t(len)) return false;
    if (n == size_t(len)) everyShorter = false;
    if (!ended || n > 0) lines.emplace_back(buf.data(), n);
  }
  t.Cierra(0);
  return ended;
}

void FixedLines(const std::string& path, short len, size_t fileSize) {
  VelDatTxtVel t(path.c_str(), len);
  if (t.Abre(VelFil::ModoSoloLeer) != 0) return;
  std::vector<char> buf(static_cast<size_t>(len) + 1, 0);
  const unsigned last = unsigned(fileSize / size_t(len)) + 2;
  for (unsigned r = 1; r <= last && r < 200; ++r) t.Lee(r, buf.data());
  t.Lee(0xFFFFFFFFu, buf.data());
  t.Cierra(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > kMaxInput) return 0;
  const short len = short(1 + data[0] % 300);
  static const std::string path = fuzz::ScratchPath("text", ".txt");
  static const std::string copy = fuzz::ScratchPath("text_copy", ".txt");
  if (!fuzz::WriteWhole(path, data + 1, size - 1)) return 0;

  std::vector<std::string> lines;
  bool everyShorter = true;
  if (!Lines(path, len, size - 1, lines, everyShorter)) __builtin_trap();
  FixedLines(path, len, size - 1);

  // A line as long as the length is cut there and the rest of it, or its
  // line end, comes as a line of its own: only shorter lines come back whole.
  if (!everyShorter) return 0;
  {
    VelDatTxt w(copy.c_str(), len);
    if (w.Crea(VelFil::ModoCrear) != 0) __builtin_trap();
    for (std::string& l : lines)
      if (w.Esc(0, l.data()) != 0) __builtin_trap();
    w.Cierra(0);
  }
  std::vector<std::string> again;
  std::string written;
  for (const std::string& l : lines) written += l.substr(0, std::strlen(l.c_str())) + "\r\n";
  if (!Lines(copy, len, written.size(), again, everyShorter)) __builtin_trap();
  // A line holding a NUL is written up to it.
  if (again.size() != lines.size()) __builtin_trap();
  for (size_t i = 0; i < lines.size(); ++i)
    if (again[i] != lines[i].substr(0, std::strlen(lines[i].c_str()))) __builtin_trap();
  return 0;
}
