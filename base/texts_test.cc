/*
 * Runs the blank-padding, trimming and copying functions over small tables of texts and compares
 * both the answer and the text left in the buffer. The functions change their argument in place,
 * so each case first copies its literal into a local array with room for the padding and the NUL.
 * Null pointers, negative widths and empty texts are tried as well.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/texts.h"

namespace {

TEST(Blancos, CutsOrPadsToTheWidth) {
  struct Caso {
    const char* texto;
    int16_t n;
    const char* resultado;
  } casos[] = {
      {"abc", 5, "abc  "}, {"abcdef", 3, "abc"}, {"", 2, "  "}, {"abc", 0, ""}, {"abc", 3, "abc"},
  };
  // The width 0 case still writes a terminator, which empties "abc".
  for (const Caso& c : casos) {
    char b[16];
    std::strcpy(b, c.texto);
    EXPECT_EQ(u_blancos(b, c.n), 1);
    EXPECT_STREQ(b, c.resultado) << c.texto << " " << c.n;
  }
}

TEST(Blancos, NegativeWidthLeavesTheTextAsItIs) {
  char b[8] = "abc";
  EXPECT_EQ(u_blancos(b, -1), 1);
  EXPECT_STREQ(b, "abc");
  EXPECT_EQ(u_blancos(nullptr, 3), 1);
}

TEST(Blanks, TrimmedAtEitherEnd) {
  struct Caso {
    const char* texto;
    int16_t ultimo;
    const char* derecha;
    const char* izquierda;
  } casos[] = {
      {"abc  ", 2, "abc", "abc  "},
      {"  abc ", 4, "  abc", "abc "},
      {" a b ", 3, " a b", "a b "},
      {"   ", -1, "", ""},
      {"", -1, "", ""},
      {"abc", 2, "abc", "abc"},
      {"\tab", 2, "\tab", "\tab"},  // only blanks are blanks
  };
  for (const Caso& c : casos) {
    char b[16];
    std::strcpy(b, c.texto);
    EXPECT_EQ(u_bcos_der(b), c.ultimo) << c.texto;
    EXPECT_STREQ(b, c.derecha);
    // u_bcos_der has already shortened b, so the leading-blank check needs a fresh copy.
    std::strcpy(b, c.texto);
    // The text is moved to the front, so the answer is b itself and not a pointer further in.
    EXPECT_EQ(u_bcos_izq(b), b);
    EXPECT_STREQ(b, c.izquierda);
  }
  EXPECT_EQ(u_bcos_der(nullptr), -1);
  EXPECT_EQ(u_bcos_izq(nullptr), nullptr);
}

TEST(StrDup, CopiesAndFrees) {
  char* copia = VelStrDup("Exportaci\xF3n");
  ASSERT_NE(copia, nullptr);
  EXPECT_STREQ(copia, "Exportaci\xF3n");
  VelFarFree(copia);
  EXPECT_EQ(copia, nullptr);
  // Works because the first call left copia null.
  VelFarFree(copia);  // a second free does nothing
  EXPECT_EQ(VelStrDup(nullptr), nullptr);
  // An empty text yields a real one-byte array, unlike null, and plain delete[] may release it.
  char* vacia = VelStrDup("");
  EXPECT_STREQ(vacia, "");
  delete[] vacia;
}

TEST(UCmplBlaTest, PadsShortTextsAndLeavesLongerOnes) {
  const struct {
    const char* texto;
    int16_t n;
    const char* resultado;
  } casos[] = {{"AB", 5, "AB   "}, {"", 3, "   "}, {"ABCDEF", 3, "ABCDEF"}, {"ABC", 3, "ABC"},
               {"AB", -1, "AB"}};
  // "ABCDEF" with width 3 stays whole here, where u_blancos would cut it to "ABC".
  for (const auto& c : casos) {
    char buf[16] = {};
    std::snprintf(buf, sizeof buf, "%s", c.texto);
    EXPECT_EQ(u_cmpl_bla(buf, c.n), 1);
    EXPECT_STREQ(buf, c.resultado) << c.texto << " " << c.n;
  }
}


}  // namespace
