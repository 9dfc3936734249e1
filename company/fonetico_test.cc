// Phonetic codes of words and texts.
#include "company/fonetico.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the codes of single words and of whole texts against values written out by hand. Codigo
// turns a false answer into "sin codigo", so words with and without a code compare as strings;
// texts go straight to CodigosTexto, whose count and slots are both checked.
std::string Codigo(std::string_view palabra) {
  char c[kLonCodigo + 1] = "----";
  return CodigoFonetico(palabra, c) ? std::string(c) : std::string("sin codigo");
}

TEST(Fonetico, WordsOfFourOrMoreLetters) {
  struct Case {
    const char* palabra;
    const char* codigo;
  };
  // "2024abc" keeps its first 2, skips 0, 2, 4 and a, adds 1 for b and 2 for c, and is filled up
  // to 2120.
  const Case cases[] = {
      {"CASA", "C200"},   {"PLAZA", "P420"},  {"TORRES", "T662"},  {"casa", "C200"},
      {"BARCELONA", "B624"}, {"AEIOU", "A000"}, {"HUEVO", "H100"},  {"  .CASA", "C200"},
      {"CASA,", "C200"},  {"4X4X", "4220"},   {"Hidalgo", "H342"}, {"ABBA", "A110"},
      {"Morales", "M642"}, {"2024abc", "2120"}, {"HHHH", "H000"},  {"SOL", "S400"},
  };
  for (const Case& c : cases) EXPECT_EQ(Codigo(c.palabra), c.codigo) << c.palabra;
}

TEST(Fonetico, WordThatEndsBeforeItsCodeHasNone) {
  EXPECT_EQ(Codigo(""), "sin codigo");
  EXPECT_EQ(Codigo("..."), "sin codigo");
  EXPECT_EQ(Codigo("S.A."), "sin codigo");
  EXPECT_EQ(Codigo("Sa\xFAl"), "sin codigo");  // an accented letter is no letter: it ends the pass
}

TEST(Fonetico, TextGivesOneCodePerWordLongerThanThreeCharacters) {
  char codigos[kMaxCodigos][kLonCodigo + 1];
  EXPECT_EQ(CodigosTexto("CASA PLAZA", codigos), 2);
  EXPECT_STREQ(codigos[0], "C200");
  EXPECT_STREQ(codigos[1], "P420");
  EXPECT_STREQ(codigos[2], "    ");
  // SOL alone has the code S400, but a text drops words of three characters. The slot is blank
  // again because each call resets them all.
  EXPECT_EQ(CodigosTexto("SOL", codigos), 0);
  EXPECT_STREQ(codigos[0], "    ");
  EXPECT_EQ(CodigosTexto("LA CASA DE TORRES", codigos), 2);
  EXPECT_STREQ(codigos[1], "T662");
  EXPECT_EQ(CodigosTexto("\xFF", codigos), 0);
  // "S.A." is long enough, yet ends before its code does.
  EXPECT_EQ(CodigosTexto("  El Sol de la Casa Plaza, S.A.", codigos), 2);
  EXPECT_STREQ(codigos[0], "C200");
  EXPECT_STREQ(codigos[1], "P420");
}

TEST(Fonetico, AtMostTwelveCodes) {
  std::string texto;
  for (int i = 0; i < 14; ++i) texto += "CASA ";
  char codigos[kMaxCodigos][kLonCodigo + 1];
  EXPECT_EQ(CodigosTexto(texto, codigos), kMaxCodigos);
  EXPECT_STREQ(codigos[kMaxCodigos - 1], "C200");
}

}  // namespace
