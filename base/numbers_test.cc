/*
 * Checks storing, parsing, printing and rounding of numbers with tables of worked cases, and
 * checks floating texts and rounding again over about 1.4 million doubles. In the tables that
 * store a number, a cell or variable with known content shows whether the routine wrote or left it
 * alone. DoblesDePrueba supplies the doubles of the two bulk tests. Their expected results come
 * from NumtoaPorConversionFija for the texts and from a formula with std::pow and std::floor for
 * the rounding, so neither expectation uses the code under test.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/numbers.h"

namespace {

// An 8-byte cell filled with a marker, to see how many bytes a store touches.
struct Celda {
  unsigned char b[8];
  Celda() { std::memset(b, 0xAA, sizeof b); }
  // Counts the bytes that differ from the marker. A stored byte that happens to be 0xAA is missed,
  // so the result is a lower bound of the bytes written.
  int Tocados() const {
    int n = 0;
    for (unsigned char c : b)
      if (c != 0xAA) ++n;
    return n;
  }
};

// The code 4 case expects double(0.1f), not 0.1, because the value comes back with the precision
// of the float it was stored in. A width of 0 demands that all eight marker bytes survive.
TEST(Numbers, StoreAndReadEachWidth) {
  struct Caso {
    int16_t tipo;
    double valor, leido;
    int ancho;  // bytes the store may touch
  } casos[] = {
      {0, 1234.9, 1234, 2},   {0, -1234.9, -1234, 2}, {1, 100.7, 100, 1},   {1, -5.5, -5, 1},
      {2, 1e9 + 0.5, 1e9, 4}, {3, 1.5, 1.5, 8},       {3, -1e300, -1e300, 8}, {4, 0.1, double(0.1f), 4},
      {8, 7.9, 7, 2},         {5, 3, 0, 0},           {7, 3, 0, 0},         {9, 3, 0, 0},
  };
  for (const Caso& c : casos) {
    Celda celda;
    EXPECT_EQ(u_dtonum(c.tipo, c.valor, celda.b), 1);
    EXPECT_LE(celda.Tocados(), c.ancho) << c.tipo;
    // For codes 5, 7 and 9 the cell still holds the marker here, so reading 0 shows that the bytes
    // are not interpreted.
    EXPECT_EQ(u_numtod(c.tipo, celda.b), c.leido) << c.tipo << " " << c.valor;
  }
  EXPECT_EQ(u_numtod(kNumDouble, nullptr), 0.0);
}

// The values tell saturation from wrapping: 40000 wrapped to 16 bits would read -25536 and 300
// wrapped to 8 bits would read 44, where 32767 and 127 are expected.
TEST(Numbers, IntegerConversionsSaturate) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Caso {
    int16_t tipo;
    double valor, leido;
  } casos[] = {
      {0, 40000, 32767},         {0, -40000, -32768},        {8, 1e300, 32767},
      {1, 300, 127},             {1, -300, -128},            {2, 3e9, 2147483647.0},
      {2, -3e9, -2147483648.0},  {2, inf, 2147483647.0},     {2, -inf, -2147483648.0},
      {0, nan, 0},               {1, nan, 0},                {2, nan, 0},
  };
  for (const Caso& c : casos) {
    Celda celda;
    u_dtonum(c.tipo, c.valor, celda.b);
    EXPECT_EQ(u_numtod(c.tipo, celda.b), c.leido) << c.tipo << " " << c.valor;
  }
}

TEST(Atonum, ConvertsTheLeadingNumberOfTheFirstCharacters) {
  // The case passes a width of 60, so the limit of 59 is what cuts the text: 1 and 58 zeros are
  // read, giving 1e58, where the whole text would give 1e59.
  std::string largo = "1" + std::string(59, '0');  // 60 digits: only 59 are read
  struct Caso {
    const char* texto;
    int16_t lon;
    double valor;
  } casos[] = {
      {"  -12.5xyz", 10, -12.5}, {"+7", 2, 7},       {"1e3", 3, 1000},   {"2.5E-1", 6, 0.25},
      {"1e", 2, 1},              {"1e+", 3, 1},      {"12345", 3, 123},  {"abc", 3, 0},
      {"", 5, 0},                {"0x10", 4, 0},     {"inf", 3, 0},      {"nan", 3, 0},
      {". 5", 3, 0},             {".5", 2, 0.5},     {"\t 3", 3, 3},     {"123", 0, 0},
      {largo.c_str(), 60, 1e58},
  };
  for (const Caso& c : casos) {
    // No case expects -999, so a call that stored nothing would fail, also for texts without
    // digits, which must store 0.
    double d = -999;
    EXPECT_EQ(u_atonum(kNumDouble, c.texto, &d, c.lon), 1);
    EXPECT_DOUBLE_EQ(d, c.valor) << c.texto << " " << c.lon;
  }
  // The width of 6 covers the whole text; the fraction is lost in the integer store, not in the
  // reading.
  int16_t i = -1;
  u_atonum(kNumI16, "  42.9", &i, 6);
  EXPECT_EQ(i, 42);
}

TEST(Atonum, NegativeWidthStoresNothing) {
  double d = -999;
  EXPECT_EQ(u_atonum(kNumDouble, "12", &d, -1), 1);
  EXPECT_EQ(d, -999);
}

// A tab is refused here although u_atonum skips it: only blanks may lead. A sign alone, like an
// empty or blank text, is accepted as 0.
TEST(Valnum, AcceptsPlainNumbersOnly) {
  struct Caso {
    const char* texto;
    int16_t ok;
    double valor;
  } casos[] = {
      {"   -12.5", 1, -12.5}, {".5", 1, 0.5}, {"   ", 1, 0},    {"", 1, 0},      {"+7", 1, 7},
      {"-", 1, 0},           {"007", 1, 7},  {"-.25", 1, -0.25},
      {"12.3.4", 0, 0},      {"1-2", 0, 0},  {"12 ", 0, 0},    {"1e5", 0, 0},   {"--1", 0, 0},
      {"+-1", 0, 0},         {"1+", 0, 0},   {".-5", 0, 0},    {"- 1", 0, 0},   {"1,5", 0, 0},
      {"\t1", 0, 0},
  };
  for (const Caso& c : casos) {
    double d = -999;
    EXPECT_EQ(u_valnum(c.texto, &d, kNumDouble), c.ok) << c.texto;
    // A refused text must leave the -999 in place, so a caller keeps its old value when the answer
    // is 0.
    EXPECT_EQ(d, c.ok ? c.valor : -999) << c.texto;
  }
  EXPECT_EQ(u_valnum(nullptr, nullptr, kNumDouble), 0);
}

TEST(Valnum, LongBlankPrefixStillGivesTheNumber) {
  // 70 blanks are more than the 59 characters u_atonum reads. Handing it the text from its start
  // would give 0, so the blanks have to be skipped first.
  std::string texto = std::string(70, ' ') + "-12.5";
  double d = 0;
  ASSERT_EQ(u_valnum(texto.c_str(), &d, kNumDouble), 1);
  EXPECT_EQ(d, -12.5);
}

TEST(Numtoa, IntegerCodesGiveTheirDigits) {
  struct Caso {
    int16_t tipo;
    double valor;
    const char* texto;
  } casos[] = {
      {0, 1234, "1234"},     {0, -5, "-5"},       {0, 0, "0"},  {1, -128, "-128"},
      {2, -2147483648.0, "-2147483648"},          {8, 32767, "32767"},
      {5, 12, "0"},          {9, 12, "0"},
  };
  for (const Caso& c : casos) {
    Celda celda;
    // Codes 5 and 9 store nothing here and read back as 0, which is why their expected text is "0"
    // and not "12".
    u_dtonum(c.tipo, c.valor, celda.b);
    char b[kNumTexto + 1];
    EXPECT_STREQ(u_numtoa(c.tipo, celda.b, b), c.texto) << c.tipo << " " << c.valor;
  }
}

TEST(Numtoa, FloatingCodesShowFiveDecimalsOrNone) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Caso {
    double valor;
    const char* texto;
  } casos[] = {
      {1234.5, "1234.50000"},   {-0.25, "-0.25000"},      {1234, "1234"},           {-3, "-3"},
      {0, "0"},                 {-0.0, "0"},              {-0.000001, "0"},         {0.000004, "0"},
      {-0.000004, "0"},         {0.00123, "0.00123"},     {0.000006, "0.00001"},    {-0.000006, "-0.00001"},
      {2.000001, "2"},          {0.999999, "1"},          {1.000004, "1"},
      {1234567890123.25, "1234567890123.25000"},          {12345678901234567.0, "12345678901234568"},
      {1e30, "100000000000000001988462"},                 // cut at 24 characters
      {-123456789012345678.5, "-123456789012345680"},
      {inf, "inf"},             {-inf, "-inf"},           {std::nan(""), "nan"},
  };
  for (const Caso& c : casos) {
    char b[kNumTexto + 1];
    EXPECT_STREQ(u_numtoa(kNumDouble, &c.valor, b), c.texto) << c.valor;
  }
  float f = 0.1f;
  char b[kNumTexto + 1];
  EXPECT_STREQ(u_numtoa(kNumFloat, &f, b), "0.10000");
  EXPECT_EQ(u_numtoa(kNumDouble, &f, nullptr), nullptr);
}

// Traced for 1250 and exponent 2: 1250 / 100 + 0.5 is 13, whose floor times 100 is 1300. For 32765
// and exponent 1 the result 32770 does not fit 16 bits and is stored as 32767.
TEST(Redo, RoundsHalfAwayFromZero) {
  struct Caso {
    int16_t exponente, tipo;
    double valor, redondeado;
  } casos[] = {
      {0, 3, 2.5, 3},     {0, 3, -2.5, -3},   {0, 3, 2.4, 2},      {2, 2, 1250, 1300},
      {2, 2, -1250, -1300}, {3, 2, 1499, 1000}, {-2, 3, 0.125, 0.13}, {-2, 3, -0.125, -0.13},
      {0, 4, 2.5, 3}, {2, 1, 127, 100},   {1, 0, 32765, 32767}, // saturates on the way back
      {400, 3, 5e300, 0}, // a multiple too large for a double
      {-400, 3, 1.5, 1.5}, // or too small: the value stays
      {0, 3, 0, 0},
  };
  for (const Caso& c : casos) {
    Celda celda;
    u_dtonum(c.tipo, c.valor, celda.b);
    EXPECT_EQ(u_redo(c.exponente, c.tipo, celda.b), 1) << c.exponente << " " << c.valor;
    // A float cell gives back the float nearest to the result, so the expected value is narrowed
    // in the same way before comparing.
    double esperado = c.tipo == kNumFloat ? double(float(c.redondeado)) : c.redondeado;
    EXPECT_DOUBLE_EQ(u_numtod(c.tipo, celda.b), esperado) << c.exponente << " " << c.valor;
  }
}

// With exponent -320 the power itself still exists as a subnormal double, but 1e10 / 1e-320 is
// about 1e330 and overflows, so the value must stay.
TEST(Redo, ExtremeExponentsGiveDefinedValues) {
  struct Caso {
    int16_t exponente;
    double valor, redondeado;
  } casos[] = {
      {400, 5e300, 0},      // a multiple too large for a double: rounds to 0
      {32767, -1, 0},
      {-400, 1.5, 1.5},     // one too small to be a double: the value stays
      {-32768, -1.5, -1.5},
      {-320, 1e10, 1e10},   // the quotient would overflow: the value stays
  };
  for (const Caso& c : casos) {
    double v = c.valor;
    EXPECT_EQ(u_redo(c.exponente, kNumDouble, &v), 1);
    EXPECT_EQ(v, c.redondeado) << c.exponente << " " << c.valor;
  }
  double nan = std::nan("");
  EXPECT_EQ(u_redo(-2, kNumDouble, &nan), 1);
  // NaN differs from itself, so an equality check could not show that it was kept.
  EXPECT_TRUE(std::isnan(nan));
}

// Exponent 3 is refused for code 1 because a multiple of 1000 other than 0 does not fit 8 bits.
TEST(Redo, RefusesDecimalsOfIntegers) {
  struct Caso {
    int16_t exponente, tipo;
  } casos[] = {{-2, 0}, {-1, 1}, {-1, 2}, {3, 1}};
  for (const Caso& c : casos) {
    Celda celda;
    u_dtonum(c.tipo, 17, celda.b);
    EXPECT_EQ(u_redo(c.exponente, c.tipo, celda.b), 0) << c.exponente << " " << c.tipo;
    EXPECT_EQ(u_numtod(c.tipo, celda.b), 17);
  }
  EXPECT_EQ(u_redo(0, 3, nullptr), 0);
}

// The text of a floating value from the correctly rounded fixed conversion
// with 5 decimals of the standard library, shaped by the rules of u_numtoa:
// the oracle for its own digit arithmetic.
std::string NumtoaPorConversionFija(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  // The largest double has 309 integer digits; with the point and 5 decimals that makes 315
  // characters, so the conversion cannot run out of room.
  char fijo[400];
  auto r = std::to_chars(fijo, fijo + sizeof fijo, std::fabs(v), std::chars_format::fixed, 5);
  const std::string t(fijo, r.ptr);
  // The conversion ends in a point and 5 digits: "1234.50000" has 10 characters, so the first 4
  // are the integer part and the last 5 the decimals.
  const std::string entero = t.substr(0, t.size() - 6), decimales = t.substr(t.size() - 5);
  // Must come before the sign is chosen, or -0.000004 would give "-0".
  if (entero == "0" && decimales == "00000") return "0";
  std::string texto = std::signbit(v) && std::fabs(v) > 0.000001 ? "-" : "";
  texto += entero;
  if (decimales != "00000") texto += "." + decimales;
  // The cut comes last, so a minus sign counts among the 24 characters.
  return texto.substr(0, kNumTexto);
}

// Doubles of every kind the digit arithmetic meets: any bit pattern (NaN,
// infinities, subnormals, huge), amounts of a few decimals, exact halves of
// the fifth decimal and their neighbours, powers of two around the 53- and
// 64-bit limits.
std::vector<double> DoblesDePrueba() {
  // The fixed seed repeats the same sequence at each run, so a failing double can be met again.
  std::mt19937_64 azar(20261218);
  std::vector<double> v;
  // Adds four doubles for each x. For a positive x the last two are the nearest doubles below and
  // above it, which may round differently from x.
  auto con_signo = [&](double x) {
    v.push_back(x);
    v.push_back(-x);
    v.push_back(std::nextafter(x, 0.0));
    v.push_back(std::nextafter(x, 1e300));
  };
  for (int i = 0; i < 200000; ++i) {
    uint64_t bits = azar();
    double d;
    // Copies the bits unchanged; a cast would convert the integer to a double of the same value
    // instead.
    std::memcpy(&d, &bits, sizeof d);
    v.push_back(d);
  }
  std::uniform_int_distribution<int64_t> centimos(-100000000000, 100000000000);
  for (int i = 0; i < 100000; ++i) con_signo(static_cast<double>(centimos(azar)) / 100);
  std::uniform_int_distribution<int64_t> cienmilesimas(0, 10000000000);
  // 12345 gives 0.123455, halfway between two fifth decimals. Such a quotient is seldom exact in
  // binary, so the double mostly lies slightly to one side and must be rounded to that side.
  for (int i = 0; i < 100000; ++i) con_signo((static_cast<double>(cienmilesimas(azar)) + 0.5) / 100000);
  std::uniform_int_distribution<uint64_t> mantisa(0, (uint64_t{1} << 53) - 1);
  // These fractions are exact in binary and include true ties. With j = 6 and mantissa 1 the value
  // is 1/64 = 0.015625, which goes to the even digit, 0.01562.
  for (int j = 1; j <= 75; ++j)
    for (int i = 0; i < 400; ++i) con_signo(std::ldexp(static_cast<double>(mantisa(azar)), -j));
  for (int j = 0; j <= 70; ++j) con_signo(std::ldexp(1.0, j));
  std::uniform_real_distribution<double> unidad(1, 10);
  // The range runs from values that round to zero to integers of 26 digits, longer than the text
  // may be.
  for (int e = -9; e <= 25; ++e)
    for (int i = 0; i < 2000; ++i) con_signo(unidad(azar) * std::pow(10.0, e));
  return v;
}

TEST(Numtoa, FloatingTextsEqualTheCorrectlyRoundedFixedConversion) {
  for (double d : DoblesDePrueba()) {
    char b[kNumTexto + 1];
    ASSERT_EQ(u_numtoa(kNumDouble, &d, b), NumtoaPorConversionFija(d)) << std::hexfloat << d;
    // TextoDecimal writes the text into b again, and its answer has to match the length of what it
    // wrote.
    ASSERT_EQ(TextoDecimal(d, b), static_cast<int>(std::strlen(b)));
    float f = static_cast<float>(d);
    // A float converts to double exactly, so the expected text is rounded from the same value that
    // code 4 reads.
    ASSERT_EQ(u_numtoa(kNumFloat, &f, b), NumtoaPorConversionFija(f)) << std::hexfloat << f;
  }
}

TEST(Redo, RoundingEqualsTheFormulaWithPow) {
  volatile double diez = 10;  // pow computed at run time, as the library computes it
  const std::vector<double> dobles = DoblesDePrueba();
  for (int e = -30; e <= 30; ++e) {
    const double q = std::pow(diez, e);
    // 97 shares no factor with 4, so the steps reach each of the four variants con_signo adds.
    // About 14,400 doubles are tried for each of the 61 exponents.
    for (std::size_t i = 0; i < dobles.size(); i += 97) {
      const double x = dobles[i];
      if (!std::isfinite(x)) continue;
      const double cociente = std::fabs(x) / q + 0.5;
      double esperado = x;
      // A zero of either sign has factor 0.0 and gives +0, while -0.3 at exponent 0 gives -1 * 1 *
      // 0, which is -0.
      if (std::isfinite(cociente)) esperado = (x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0)) * q * std::floor(cociente);
      double v = x;
      ASSERT_EQ(u_redo(static_cast<int16_t>(e), kNumDouble, &v), 1);
      // Compares the bits, since == would take 0 and -0 as equal and hide a wrong sign.
      ASSERT_EQ(std::memcmp(&v, &esperado, sizeof v), 0) << e << " " << std::hexfloat << x;
    }
  }
}

}  // namespace
