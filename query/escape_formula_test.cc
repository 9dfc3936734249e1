/*
 * Checks EscapeFormula in both directions, with the same pairs of texts converted to the file form
 * and back, and then the cases where a backslash stays and where the destination is too small.
 */
#include "query/escape_formula.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(EscapeFormula, QuotesBothWays) {
  struct Caso {
    const char* memoria;
    const char* archivo;
  } casos[] = {
      {"<Clie-Nombre>", "<Clie-Nombre>"},
      {"\"A\"+<Clie-Nombre>", "\\\"A\\\"+<Clie-Nombre>"},
      {"a\\b", "a\\b"},
      {"", ""},
  };
  for (const Caso& c : casos) {
    char out[64];
    EXPECT_EQ(EscapeFormula(c.memoria, out, sizeof out, kFormulaArchivo), std::strlen(c.archivo));
    EXPECT_STREQ(out, c.archivo);
    EscapeFormula(c.archivo, out, sizeof out, kFormulaMemoria);
    EXPECT_STREQ(out, c.memoria);
  }
}

TEST(EscapeFormula, OnlyABackslashBeforeAQuoteIsDropped) {
  char out[32];
  EscapeFormula("a\\b\\\"c\\", out, sizeof out, kFormulaMemoria);
  EXPECT_STREQ(out, "a\\b\"c\\");
}

TEST(EscapeFormula, CutToTheDestination) {
  char out[4];
  // After "ab" the quote would need places 2 and 3 plus the final zero, five bytes in all, so the
  // copy stops at length 2.
  EXPECT_EQ(EscapeFormula("ab\"c", out, sizeof out, kFormulaArchivo), 2u);
  EXPECT_STREQ(out, "ab");  // never half of an escaped quote
  EXPECT_EQ(EscapeFormula("abcdef", out, sizeof out, kFormulaMemoria), 3u);
  EXPECT_STREQ(out, "abc");
}

}  // namespace
