// The text rules of filter values.
#include "company/textos_filtro.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextosFiltro, JustificaMovesOnlyARunOfDigits) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The last case is shorter than the field: the NUL after "12" ends the text, and the bytes
  // behind it must come out as part of the blanks.
  const Case cases[] = {
      {"12   ", "   12"}, {" 12  ", "   12"}, {"   12", "   12"}, {"12345", "12345"},
      {"A1   ", "A1   "}, {"1 2  ", "1 2  "}, {"     ", "     "}, {"12", "   12"},
  };
  for (const Case& c : cases) {
    char campo[6] = {};
    std::snprintf(campo, sizeof campo, "%s", c.in);
    g_justifica(campo, 5);
    // All five bytes are compared, so a NUL left inside the field would show as a difference.
    EXPECT_EQ(std::string(campo, 5), c.out) << c.in;
  }
}

TEST(TextosFiltro, MaskCompletedWithQuestionMarks) {
  char a[6] = "A?";
  g_completa_masc(a, 5);
  EXPECT_STREQ(a, "A????");
  char vacia[6] = "";
  g_completa_masc(vacia, 5);
  EXPECT_STREQ(vacia, "?????");
}

TEST(TextosFiltro, MaskMatchesByPosition) {
  struct Case {
    const char* masc;
    const char* campo;
    bool pasa;
  };
  // The last two cases use masks without "?" completion: "A" stops after one character and accepts
  // "AXYZW", while "AB" fails at the second position, where the field has a blank.
  const Case cases[] = {
      {"A????", "A1   ", true}, {"A????", "AB   ", true}, {"A????", "B1   ", false},
      {"?B???", "AB   ", true}, {"?????", "ZZZZZ", true}, {"A", "AXYZW", true},
      {"AB", "A    ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(g_mascarilla(c.masc, c.campo, 5), c.pasa) << c.masc << c.campo;
}

TEST(TextosFiltro, MaskThatSelectsNothingIsNoCriterion) {
  EXPECT_FALSE(EsMascara("?????", 5));
  EXPECT_FALSE(EsMascara("", 5));
  EXPECT_FALSE(EsMascara("     ", 5));
  EXPECT_TRUE(EsMascara("A????", 5));
}

}  // namespace
