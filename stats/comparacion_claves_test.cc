/*
 * Checks the comparison function chosen for each key kind on keys built as raw bytes. The table
 * compares signs in both directions, since some kinds return a difference and others just a sign.
 * The other tests cover day differences, zero bytes in text and keys shorter than their value.
 */
#include "stats/comparacion_claves.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/fech.h"

namespace {

template <class T>
std::string Bytes(T v) {
  std::string s(sizeof v, '\0');
  std::memcpy(s.data(), &v, sizeof v);
  return s;
}

int Signo(int v) { return (v > 0) - (v < 0); }

TEST(ComparacionClaves, EachKindComparesItsValue) {
  // The 32-bit case is 4000000000 apart, which overflows a 32-bit subtraction, so it fails if the
  // sign is taken from a plain difference.
  struct Caso {
    std::uint8_t tipo;
    std::string a, b;
    int signo;
  } casos[] = {
      {kClaveEntero16, Bytes<int16_t>(-300), Bytes<int16_t>(200), -1},
      {kClaveEntero16, Bytes<int16_t>(7), Bytes<int16_t>(7), 0},
      {kClaveEntero8, Bytes<int8_t>(-1), Bytes<int8_t>(1), -1},
      {kClaveEntero32, Bytes<int32_t>(2000000000), Bytes<int32_t>(-2000000000), 1},
      {kClaveDoble, Bytes(0.5), Bytes(0.25), 1},
      {kClaveDoble, Bytes(-0.0), Bytes(0.0), 0},
      {kClaveFlotante, Bytes(-1.5f), Bytes(1.5f), -1},
      {kClaveTexto, "ABC", "ABD", -1},
      {kClaveTexto, std::string("\xFFIn", 3), "ZZZ", 1},  // bytes are unsigned
      {kClaveTexto7, "abc", "abc", 0},
      {kClaveFecha, Bytes(fech{1, 3, 100}), Bytes(fech{28, 2, 100}), 1},
      {kClaveFecha, Bytes(fech{31, 12, 99}), Bytes(fech{1, 1, 100}), -1},
      {8, "AAA", "ZZZ", 0},
      {255, "AAA", "ZZZ", 0},
  };
  for (const Caso& c : casos) {
    auto largo = static_cast<std::uint8_t>(c.a.size());
    EXPECT_EQ(Signo(ComparacionDe(c.tipo)(c.a.data(), c.b.data(), largo)), c.signo) << int(c.tipo);
    // Swapping the keys must reverse the sign, or the tree order would depend on which key came
    // first.
    EXPECT_EQ(Signo(ComparacionDe(c.tipo)(c.b.data(), c.a.data(), largo)), -c.signo) << int(c.tipo);
  }
}

TEST(ComparacionClaves, DateKeysCompareByDayNumber) {
  fech a{1, 1, 125}, b{31, 12, 118};
  // The three bytes after the date are within the key length but must not count. The days are 1 +
  // 6 x 365 + 2 leap days = 2193.
  std::string ka = Bytes(a) + "xyz", kb = Bytes(b) + "abc";
  EXPECT_EQ(ComparacionDe(kClaveFecha)(ka.data(), kb.data(), 6), 2193);
}

TEST(ComparacionClaves, AZeroByteInsideATextKeyDoesNotEndTheComparison) {
  // The explicit length keeps the zero bytes; a C string comparison would stop at the third byte
  // and find both equal.
  const std::string cliente("AB\0\0\0C", 6), proveedor("AB\0\0\0P", 6);
  EXPECT_LT(ComparacionDe(kClaveTexto)(cliente.data(), proveedor.data(), 6), 0);
}

TEST(ComparacionClaves, AKeyShorterThanItsNumberIsReadWithinItsLength) {
  // Exactly one byte allocated: nothing past it may be read.
  auto a = std::make_unique<char[]>(1), b = std::make_unique<char[]>(1);
  a[0] = 5;
  b[0] = 9;
  for (std::uint8_t tipo : {kClaveEntero16, kClaveEntero32, kClaveDoble, kClaveFlotante, kClaveFecha}) {
    EXPECT_EQ(ComparacionDe(tipo)(a.get(), a.get(), 1), 0) << int(tipo);
  }
  EXPECT_LT(ComparacionDe(kClaveEntero16)(a.get(), b.get(), 1), 0);
}

}  // namespace
