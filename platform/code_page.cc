// Windows-1252 against Unicode.
#include "platform/code_page.h"

namespace plat {

namespace {

// Code points of 0x80-0x9F in Windows-1252; 0 where the byte is unassigned.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The length of the well-formed UTF-8 sequence at s (1 to 4) and its code
// point; 0 when none starts there.
std::size_t DecodeOne(std::string_view s, char32_t& cp) {
  // Reads bytes as unsigned, so that the range tests on the lead byte hold where char is signed. s
  // must not be empty, because its first byte is read unconditionally.
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(0);
  std::size_t n;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  // Checked before any continuation byte is read; a sequence cut off by the end of the text counts
  // as not well formed.
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and then 0x20AC,
    // the euro sign.
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not well formed.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return n;
}

}  // namespace

char32_t CodePoint1252(unsigned char b) {
  if (b < 0x80 || b >= 0xA0) return b;
  return kHigh[b - 0x80] ? kHigh[b - 0x80] : 0xFFFD;
}

char32_t Unicode1252(unsigned char b) {
  if (b < 0x80 || b >= 0xA0) return b;
  return kHigh[b - 0x80] ? kHigh[b - 0x80] : b;
}

unsigned char Byte1252(char32_t cp) {
  // 0x80-0x9F is kept out of this shortcut, because there most bytes and code points differ.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  // Only the unassigned slots map to themselves: U+0081 gives 81, while U+0080, whose slot holds
  // the euro sign, falls through to '?'.
  if (cp >= 0x80 && cp < 0xA0 && kHigh[cp - 0x80] == 0) return static_cast<unsigned char>(cp);
  for (unsigned i = 0; i < 32; ++i)
    if (kHigh[i] != 0 && kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return '?';
}

namespace {

// The shared encoder of both conversions, which differ only in punto, the mapping from byte to
// code point.
template <class Punto>
std::string Utf8(std::string_view in, Punto punto) {
  std::string out;
  // Room for some two- and three-byte characters; the string still grows when there are more.
  out.reserve(in.size() + in.size() / 4);
  for (char ch : in) {
    const char32_t cp = punto(static_cast<unsigned char>(ch));
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      // Three bytes are the longest form needed: no code point from either mapping exceeds U+FFFD.
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

}  // namespace

std::string ToUtf8(std::string_view in) { return Utf8(in, CodePoint1252); }

std::string ToUtf8File(std::string_view in) { return Utf8(in, Unicode1252); }

// Each round consumes at least one byte and adds exactly one, so the result never outgrows the
// reserved size.
std::string FromUtf8(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  while (!in.empty()) {
    char32_t cp = 0;
    std::size_t n = DecodeOne(in, cp);
    if (n == 0) {
      // The byte is kept as it is and only that one is skipped, so decoding resumes at the very
      // next byte: a lone E9 before a plain letter stays E9.
      out += in.front();
      in.remove_prefix(1);
      continue;
    }
    out += static_cast<char>(Byte1252(cp));
    in.remove_prefix(n);
  }
  return out;
}

}  // namespace plat
