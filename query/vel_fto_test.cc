/*
 * Checks that the formatters for numbers, texts and dates lay a value into a picture and, for
 * numbers and texts, take it back out. Two helpers call a formatter through its base class and
 * return a std::string, so a table row can hold the input next to the expected text. Tests that
 * need return codes, cursor positions or a changed mask call the members directly. Each test
 * builds its own formatters, so no state passes from one to the next.
 */
#include "query/vel_fto.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/numbers.h"

namespace {

std::string Fto(VelFto& f, const char* in) {
  // The formatters are given no buffer size, so this must exceed the longest text a test produces.
  // The return code is dropped; a failed call shows up as a wrong text.
  char out[300];
  f.FtoMasc(in, out);
  return out;
}

std::string UFto(VelFto& f, const char* in) {
  char out[300];
  f.UFtoMasc(in, out);
  return out;
}

struct CasoNum {
  const char* masc;
  const char* in;
  const char* formateado;  // FtoMasc
  const char* plano;       // UFtoMasc of the formatted text
};

TEST(VelFtoNum, NumbersLaidIntoTheMaskAndTakenBackOut) {
  const CasoNum casos[] = {
      {"###,###.##", "1234.5", "1,234.50", "1234.50"},
      {"###,###.##", "-1234.5", "-1,234.50", "-1234.50"},
      {"###,###.##", "1234567", "***,***.**", "*"},
      {"###,###.##", "0.5", "0.50", "0.50"},
      {"###,###.##", "0", "0.00", "0.00"},
      {"###,###.##", "-0.001", "0.00", "0.00"},
      {"###.", "2.5", "3.", "3."},  // rounded half away from zero
      {"###.", "-2.5", "-3.", "-3."},
      {"###,###", "-123456", "123,456", "123456"},  // the sign does not fit
      {"#####", "42", "42", "42"},
      {"[*]#####", "42", "***42", "*"},  // an asterisk means overflow
      {"[$]###.##", "5.5", "$5.50", "5.50"},
      {"[(]####.##", "-12.5", "(12.5)", "-12.5"},
      {"[($]#####", "-42", "$(42)", "-42"},
      {"Q ###", "42", "Q  42", "42"},
      {"[*$]###,###", "1234", "*$1,234", "*"},
  };
  for (const CasoNum& c : casos) {
    VelFtoNum f(c.masc);
    const std::string s = Fto(f, c.in);
    EXPECT_EQ(s, c.formateado) << c.masc << " " << c.in;
    // The input is the formatted text, not c.in, so what formatting lost stays lost: -123456 in
    // ###,### comes back as 123456, and an overflow as a single asterisk.
    EXPECT_EQ(UFto(f, s.c_str()), c.plano) << c.masc << " " << c.in;
  }
}

TEST(VelFtoNum, TextAlreadyLaidIntoAPictureIsReadByItsDigits) {
  VelFtoNum f("###,###.##");
  EXPECT_EQ(Fto(f, "  1,234.50"), "1,234.50");
  EXPECT_EQ(Fto(f, " -1,234.50"), "-1,234.50");
  EXPECT_EQ(Fto(f, "***,***.**"), "***,***.**");
}

TEST(VelFtoNum, NumberInExponentFormIsLaidInWhole) {
  VelFtoNum f("###,###.##");
  EXPECT_EQ(Fto(f, "1.5e2"), "150.00");
  EXPECT_EQ(Fto(f, "-1.23457e+03"), "-1,234.57");
  EXPECT_EQ(Fto(f, "1.00000e+20"), "***,***.**");
  EXPECT_EQ(Fto(f, "inf"), "***,***.**");
  // The 25 positions hold the 21 digits of 1e20, a value beyond the range of a 64-bit integer.
  VelFtoNum ancha("#########################");
  EXPECT_EQ(Fto(ancha, "1e20"), "100000000000000000000");
  VelFtoNum letra("N####");  // a fill letter of a picture is no number
  EXPECT_EQ(Fto(letra, "NNN42"), "N  42");
}

TEST(VelFtoNum, DecimalsAreThoseOfTheCLibrary) {
  // Values rounded to the mask's decimals show the digits printf gives them.
  VelFtoNum cinco("###########.#####");
  VelFtoNum dos("###########.##");
  // The fixed seed keeps the run repeatable; it must not be 0, since the xor shifts would then
  // give 0 forever.
  uint64_t x = 88172645463325252ull;
  for (int i = 0; i < 20000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    // The remainder gives thousandths from about -1e10 to 1e10, which leaves a negative value room
    // for its sign in 11 integer positions. The added multiple of 0.000005, half a unit of the
    // fifth decimal, brings many values to or near a rounding tie.
    const double v = static_cast<double>(x % 20000000000000ull) / 1000.0 - 1e10 +
                     static_cast<double>(i) * 0.000005;
    char esperado[64];
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.6f", v);
    const double leido = std::strtod(texto, nullptr);
    double r = leido;
    u_redo(-5, 3, &r);
    // A negative zero compares equal to 0 and is replaced by 0.0; otherwise printf would write a
    // sign that the mask does not show.
    std::snprintf(esperado, sizeof esperado, "%.5f", r == 0 ? 0.0 : r);
    ASSERT_EQ(Fto(cinco, texto), esperado) << texto;
    r = leido;
    u_redo(-2, 3, &r);
    std::snprintf(esperado, sizeof esperado, "%.2f", r == 0 ? 0.0 : r);
    ASSERT_EQ(Fto(dos, texto), esperado) << texto;
  }
}

TEST(VelFtoNum, TakingOutKeepsOnlyTheNumber) {
  VelFtoNum f("###,###.##");
  EXPECT_EQ(UFto(f, "$1,234.50"), "1234.50");
  EXPECT_EQ(UFto(f, "001.5"), "1.5");
  EXPECT_EQ(UFto(f, ".5"), "0.5");
  EXPECT_EQ(UFto(f, "1-2+"), "12");  // with a "+" the first "-" is a blank
  VelFtoNum p("[(]#####");
  EXPECT_EQ(UFto(p, "(12)"), "-12");
  EXPECT_EQ(UFto(f, "(12)"), "12");  // parentheses mean nothing without the option
}

// A rejected mask keeps its length, but each character turns into a digit position, brackets
// included: [X]## has five characters and gives #####.
TEST(VelFtoNum, InvalidMaskBecomesDigitPositions) {
  const char* casos[] = {"##.#,", "12-##", "#.#.#", "[X]##", "$####", ""};
  for (const char* m : casos) {
    VelFtoNum f(m);
    EXPECT_EQ(std::string(f.GetMasc()), std::string(std::string(m).size(), '#')) << m;
    EXPECT_FALSE(f.GetMoneda());
  }
}

TEST(VelFtoNum, OptionsOfTheMask) {
  struct Caso {
    const char* masc;
    const char* queda;
    int just;
    bool ast, mon, par;
  } casos[] = {
      {"###", "###", 2, false, false, false},
      {"[I]###", "###", 0, false, false, false},
      {"[C]###", "###", 1, false, false, false},
      {"[DI]###", "###", 2, false, false, false},
      {"[CI*]###", "###", 1, true, false, false},
      {"[$(]Tot ###", "Tot ###", 2, false, true, true},
  };
  for (const Caso& c : casos) {
    VelFtoNum f(c.masc);
    EXPECT_STREQ(f.GetMasc(), c.queda) << c.masc;
    EXPECT_EQ(f.GetJust(), c.just) << c.masc;
    EXPECT_EQ(f.GetAsteriscos(), c.ast) << c.masc;
    EXPECT_EQ(f.GetMoneda(), c.mon) << c.masc;
    EXPECT_EQ(f.GetParentesis(), c.par) << c.masc;
  }
}

TEST(VelFtoNum, LargestAndSmallestValue) {
  VelFtoNum a("###,###.##");
  EXPECT_DOUBLE_EQ(static_cast<double>(a.GetMax()), 999999.99);
  EXPECT_DOUBLE_EQ(static_cast<double>(a.GetMin()), -1000000.99);
  VelFtoNum b("#####");
  EXPECT_EQ(b.GetMax(), 99999);
  EXPECT_EQ(b.GetMin(), -100000);
}

TEST(VelFtoNum, ModificaRestoresAndCutsTheDecimals) {
  VelFtoNum f("###.##");
  EXPECT_STREQ(f.GetMasc(), "###.##");
  f.Modifica(1);
  EXPECT_STREQ(f.GetMasc(), "###.#####");
  EXPECT_EQ(Fto(f, "1.123456"), "1.12346");
  f.Modifica(0);
  EXPECT_STREQ(f.GetMasc(), "###.##");

  VelFtoNum cinco("#.#####");  // exactly 5 decimals: never cut
  cinco.Modifica(0);
  EXPECT_STREQ(cinco.GetMasc(), "#.#####");

  VelFtoNum siete("#.#######");  // more than 5: kept at 5
  EXPECT_STREQ(siete.GetMasc(), "#.#####");
}

TEST(VelFtoNum, PositionsFollowTheDigits) {
  VelFtoNum f("###,###.##");
  char out[32];
  short ini = 1, fin = 4;  // "1234.5": after "1" and after "1234"
  f.FtoPMasc("1234.5", out, ini, fin);
  EXPECT_STREQ(out, "1,234.50");
  EXPECT_EQ(ini, 1);
  EXPECT_EQ(fin, 5);
  char plano[32];
  // Both positions are input and output, so this call starts from the 1 and 5 left by the call
  // above; taking out the group comma turns 5 back into 4.
  f.UFtoPMasc(out, plano, ini, fin);
  EXPECT_STREQ(plano, "1234.50");
  EXPECT_EQ(ini, 1);
  EXPECT_EQ(fin, 4);
}

TEST(VelFto, BaseCopiesAndNeedsAMask) {
  VelFto con("x");
  VelFto sin;
  char out[8] = "zz";
  EXPECT_EQ(con.FtoMasc("abc", out), 1);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(sin.FtoMasc("abc", out), -1);
  EXPECT_STREQ(out, "");
  sin.UFtoMasc("abc", out);
  EXPECT_STREQ(out, "abc");
}

// At width 5 the blanks at the end go after the padding: "ab " aligned right is first "  ab " and
// then "  ab", while a text of blanks only keeps all five. Centring puts (5 - 1) / 2 = 2 blanks
// before "a".
TEST(VelFtoStr, WidthAndJustification) {
  struct Caso {
    unsigned char just;
    const char* in;
    const char* out;
  } casos[] = {
      {0, "abc", "abc"},     {0, "abcdefg", "abcde"}, {0, "ab  ", "ab"},  {0, "   ", "     "},
      {2, "abc", "  abc"},   {2, "abcdefg", "abcde"}, {2, "ab ", "  ab"}, {2, "", "     "},
      {1, "abc", " abc "},   {1, "abcdefg", "abcdefg"}, {1, "a", "  a  "},
      {3, "ab  ", "ab  "},
  };
  for (const Caso& c : casos) {
    VelFtoStr f(5, 'N', c.just);
    EXPECT_EQ(Fto(f, c.in), c.out) << int(c.just) << " '" << c.in << "'";
    EXPECT_EQ(UFto(f, c.out), c.out);
  }
}

TEST(VelFtoStr, UpperCaseWithFlagS) {
  VelFtoStr f(6, 'S', 0);
  EXPECT_EQ(Fto(f, "ab\xF1z"), "AB\xF1Z");
  char out[8];
  short a = 0, b = 0;
  f.FtoPMasc("xy", out, a, b);
  EXPECT_STREQ(out, "XY");
  VelFtoStr g(6, 's', 0);
  EXPECT_EQ(Fto(g, "ab"), "ab");
}

// The input holds day, month and two-digit year. Year 50 is read as 2050 and 51 as 1951, which
// also decides the weekday. The blanks around N belong to the component and vanish, while those
// around M stay. One expected literal is split in two because the letters after \xE1 would
// otherwise be read as more hex digits.
TEST(VelFtoFec, ComponentsOfTheMask) {
  struct Caso {
    const char* masc;
    const char* in;
    const char* out;
  } casos[] = {
      {"dd/mmm/aa", "050301", "05/Mar/01"},
      {"0d-mm-aaaa", "050350", "05-03-2050"},
      {"aaaa", "010151", "1951"},
      {" N dd", "181226", "Viernes18"},
      {" N ", "191226", "S\xE1" "bado"},
      {" N ", "010151", "Lunes"},  // 1951: the century of "aaaa"
      {"dd M aa", "050301", "05 Marzo 01"},
      {"mmm", "011301", "Ajt"},
      {"mmm/ M ", "010001", "Inv/ Inv\xE1lido "},
      {"mmm", "011401", "A\xF1o"},
      {"x-dd", "050301", "x-05"},
  };
  for (const Caso& c : casos) {
    VelFtoFec f(c.masc);
    EXPECT_EQ(Fto(f, c.in), c.out) << c.masc << " " << c.in;
  }
  VelFtoFec def;
  EXPECT_STREQ(def.GetMasc(), "dd/mmm/aa");
}

}  // namespace
