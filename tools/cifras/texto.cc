// Texts of cifras (see texto.h).
#include "tools/cifras/texto.h"

#include <unistd.h>

#include <array>
#include <cstdint>

#include "platform/message.h"

namespace cifras {
namespace {

// The characters of bytes 0x80-0x9F of Windows-1252 (0: unassigned).
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Converts typed UTF-8 to Windows-1252 one character at a time, formats small texts, and writes
// output through Salida. ACp1252 uses Decodifica to read each character and this function to find
// its byte, with kAltos covering the range where the code page and Unicode differ.
char Cp1252DeCodigo(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kAltos.size(); ++i)
    if (kAltos[i] != 0 && kAltos[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

// Decodes one UTF-8 character at s[i]; false when the bytes are not UTF-8.
bool Decodifica(std::string_view s, std::size_t& i, char32_t& c) {
  const auto b = static_cast<unsigned char>(s[i]);
  int resto = 0;
  if (b < 0x80) {
    // Lead bytes C0 and C1 are refused because they could only begin overlong forms. C3 B1 gives 3
    // << 6 | 0x31 = F1.
    c = b;
  } else if ((b & 0xE0) == 0xC0 && b >= 0xC2) {
    c = b & 0x1F;
    resto = 1;
  } else if ((b & 0xF0) == 0xE0) {
    c = b & 0x0F;
    resto = 2;
  } else if ((b & 0xF8) == 0xF0 && b <= 0xF4) {
    c = b & 0x07;
    resto = 3;
  } else {
    return false;
  }
  // The text ends before the sequence does; i moves only on success.
  if (i + static_cast<std::size_t>(resto) >= s.size() && resto > 0) return false;
  for (int k = 1; k <= resto; ++k) {
    const auto n = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((n & 0xC0) != 0x80) return false;
    c = (c << 6) | (n & 0x3F);
  }
  i += static_cast<std::size_t>(resto) + 1;
  return true;
}

}  // namespace

std::string ACp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    // One bad sequence returns the whole input as it came, with no mixture of converted and raw
    // bytes.
    if (!Decodifica(utf8, i, c)) return std::string(utf8);
    out += Cp1252DeCodigo(c);
  }
  return out;
}

std::string Recorta(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return "";
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

std::string ConMiles(std::uint64_t n) {
  std::string s = std::to_string(n);
  // Goes from the right so that positions still to come do not shift: 1234567 gets commas at 4 and
  // then at 1. i is signed because it can pass below 0.
  for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<std::size_t>(i), ",");
  return s;
}

Salida::Salida(bool bytes) : utf8_(!bytes && ::isatty(STDOUT_FILENO) == 1) {}

void Salida::Escribe(std::string_view cp1252) {
  const std::string t = utf8_ ? plat::ToUtf8(cp1252) : std::string(cp1252);
  if (std::fwrite(t.data(), 1, t.size(), stdout) != t.size()) ok_ = false;
}

// The flush brings out errors that buffering had delayed, and ok_ remembers earlier ones.
bool Salida::Termina() { return std::fflush(stdout) == 0 && ok_; }

}  // namespace cifras
