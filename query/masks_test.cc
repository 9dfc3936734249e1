/*
 * Checks the free mask functions by fixed examples, calling each one directly and comparing the
 * text or number it gives. The formatting tests go through PicMasc and eval_fech with one mask or
 * layout after another, including layouts that fall back to the default. The remaining tests cover
 * the helpers at their edges: positions outside n, texts shorter than n, tiny steps and bytes that
 * are not ASCII letters. The tests share no state, so they can run in any order.
 */
#include "query/masks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/fech.h"

namespace {

TEST(PicMasc, ValuesOfEveryKind) {
  double d = 1234.5;
  float f = -2.25f;
  int16_t i2 = 1234;
  int32_t i4 = 42;
  char texto[] = "abcdefg";
  char out[64];
  EXPECT_STREQ(PicMasc("###,###.##", 3, &d, out), "1,234.50");
  EXPECT_STREQ(PicMasc("#####.##", 4, &f, out), "-2.25");
  EXPECT_STREQ(PicMasc("##,###", 0, &i2, out), "1,234");
  EXPECT_STREQ(PicMasc("[$]#####", 2, &i4, out), "$42");
  EXPECT_STREQ(PicMasc("[(]#####", 2, &i4, out), "42 ");  // the place of ")"
  EXPECT_STREQ(PicMasc("#####", 5, texto, out), "abcde");
  EXPECT_STREQ(PicMasc("##########", 7, texto, out), "abcdefg");
  // The value needs seven integer digits and the mask has six places, so the digit places come out
  // as asterisks.
  d = 1234567.8;
  EXPECT_STREQ(PicMasc("###,###.##", 3, &d, out), "***,***.**");
  // An integer is not scaled to the mask's decimals: 1234 shows as 1,234.00.
  EXPECT_STREQ(PicMasc("###,###.##", 0, &i2, out), "1,234.00");
}

TEST(PicMasc, NegativeIntegersInParentheses) {
  int32_t v = -42;
  char out[64];
  EXPECT_STREQ(PicMasc("[(]#####", 2, &v, out), "(42)");
}

TEST(EvalFech, Formats) {
  // The members are day, month and year since 1900: 5 March 2001.
  const fech f{5, 3, 101};
  struct Caso {
    const char* formato;
    const char* out;
  } casos[] = {
      {"dd/mm/aa", "05/03/01"},   {"DD/MM/AA", "05/03/01"},   {"dd/mes/aa", "05/Mar/01"},
      {"MES/DD/AA", "Mar/05/01"}, {"dd/mon/yy", "05/Mar/01"}, {"mon/dd/yy", "Mar/05/01"},
      {"aa/mm/dd", "01/03/05"},   {"Dd/mm/aa", "05/Mar/01"},  {"", "05/Mar/01"},
      {nullptr, "05/Mar/01"},     {"dd/mm/aaXX", "05/03/01"},
  };
  char out[16];
  for (const Caso& c : casos) {
    EXPECT_STREQ(eval_fech(out, &f, c.formato), c.out) << (c.formato ? c.formato : "null");
  }
  // August tells the two languages apart (Aug, Ago), which March cannot, being "Mar" in both.
  const fech ago{9, 8, 99};
  EXPECT_STREQ(eval_fech(out, &ago, "dd/mon/yy"), "09/Aug/99");
  EXPECT_STREQ(eval_fech(out, &ago, "dd/mes/aa"), "09/Ago/99");
}

TEST(EvalFech, InvalidDatesGiveEightBlanks) {
  // Each date breaks a single limit, so every row tests one condition alone.
  const fech casos[] = {{0, 3, 101}, {32, 3, 101}, {5, 0, 101}, {5, 13, 101},
                        {5, 3, 0},   {5, 3, 131}};
  char out[16];
  for (const fech& f : casos) {
    EXPECT_STREQ(eval_fech(out, &f, "dd/mm/aa"), "        ");
  }
  const fech ultimo{31, 12, 130};
  EXPECT_STREQ(eval_fech(out, &ultimo, "dd/mm/aa"), "31/12/30");
}

TEST(TieneMasc, FirstMaskCharacterWins) {
  EXPECT_EQ(TieneMasc("AB?C*", 5), '?');
  EXPECT_EQ(TieneMasc("AB*C?", 5), '*');
  EXPECT_EQ(TieneMasc("ABC", 3), 0);
  // The question mark is at index 2, outside the first two characters.
  EXPECT_EQ(TieneMasc("AB?", 2), 0);
  EXPECT_EQ(TieneMasc("A", 5), 0);
}

TEST(SustMasc, ReplacesQuestionMarksAndTheRestAfterAnAsterisk) {
  struct Caso {
    const char* in;
    int n;
    char c;
    const char* out;
  } casos[] = {
      {"AB*CD", 5, 'x', "ABxxx"},
      {"A?C?", 4, '-', "A-C-"},
      {"A?C?", 2, '-', "A-C?"},
      {"B*   ", 5, '\xFF', "B\xFF\xFF\xFF\xFF"},
      {"?*ab", 3, ' ', "   b"},
  };
  for (const Caso& c : casos) {
    char buf[16];
    std::strcpy(buf, c.in);
    SustMasc(buf, c.n, c.c);
    EXPECT_STREQ(buf, c.out) << c.in;
  }
}

TEST(GTrun, LargestMultipleNotAbove) {
  EXPECT_EQ(G_trun(17, 5), 15);
  EXPECT_EQ(G_trun(17, 0), 17);
  EXPECT_EQ(G_trun(-1, 5), -5);
  // A step under the threshold leaves x unchanged, as a zero step does.
  EXPECT_EQ(G_trun(17, 0.000001), 17);
  EXPECT_EQ(G_trun(15, 5), 15);
}

TEST(U00s, NulsUpToPosition) {
  char buf[8] = {'a', 'b', '\0', 'z', 'z', 'z', 'z', 'z'};
  u_00s(buf, 5);
  // Positions 2 to 5 are now NUL and the byte at 6 keeps its 'z', which shows that nothing beyond
  // position n is written.
  EXPECT_EQ(std::string(buf, 7), std::string("ab\0\0\0\0z", 7));
  char largo[] = "abcdef";
  u_00s(largo, 3);
  EXPECT_STREQ(largo, "abc");
}

TEST(UMayus, AsciiLettersOnly) {
  char s[] = "abc\xF1z9";
  u_mayus(s);
  EXPECT_STREQ(s, "ABC\xF1Z9");
}

}  // namespace
