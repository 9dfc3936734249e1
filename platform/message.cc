// Message boxes and diagnostics on standard error.
#include "platform/message.h"

#include <unistd.h>

#include <cstdio>

namespace plat {

namespace {

// Code points of 0x80-0x9F in Windows-1252; 0 where the byte is unassigned.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void WriteAll(std::string_view s) {
  while (!s.empty()) {
    ssize_t n = ::write(2, s.data(), s.size());
    if (n <= 0) return;
    s.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

std::string ToUtf8(std::string_view in) {
  std::string out;
  out.reserve(in.size() + in.size() / 4);
  for (char ch : in) {
    unsigned char b = static_cast<unsigned char>(ch);
    char32_t cp = b;
    if (b >= 0x80 && b < 0xA0) cp = kHigh[b - 0x80] ? kHigh[b - 0x80] : 0xFFFD;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

int MessageBox(std::string_view text, std::string_view caption) {
  std::string line = ToUtf8(caption);
  line += ": ";
  line += ToUtf8(text);
  line += '\n';
  WriteAll(line);
  return kIdOk;
}

void Diag(std::string_view text) {
  std::string line = ToUtf8(text);
  line += '\n';
  WriteAll(line);
}

void DiscardStandardOutput() {
  if (!std::freopen("/dev/null", "w", stdout)) std::fclose(stdout);
}

}  // namespace plat
