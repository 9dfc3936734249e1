/*
 * Checks the phonetic coder on single words, then on whole texts. Codigo and Codigos turn the
 * fixed character buffers into strings, so the cases can compare plain values.
 */
#include "tools/gexgen/phonetic_code.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace gexgen {
namespace {

std::string Codigo(const char* palabra) {
  char c[kLongCodigo + 1];
  return CodigoFonetico(palabra, c) ? std::string(c) : std::string("(ninguno)");
}

std::vector<std::string> Codigos(const std::string& texto) {
  char c[kMaxCodigos][kLongCodigo + 1];
  const int n = CodigosTexto(texto.data(), static_cast<int>(texto.size()), c);
  return std::vector<std::string>(c, c + n);
}

TEST(CodigoFonetico, FirstLetterThenTheDigitsOfTheConsonants) {
  struct Caso {
    const char* palabra;
    const char* codigo;
  };
  // In 2024abc the first 2 is kept, 0, 2, 4 and a add nothing, b gives 1 and c gives 2; one 0
  // completes 2120.
  const Caso casos[] = {
      {"CASA", "C200"},    {"PLAZA", "P420"},   {"TORRES", "T662"}, {"casa", "C200"},
      {"Hidalgo", "H342"}, {"AEIOU", "A000"},   {"ABBA", "A110"},   {"...Casa", "C200"},
      {"Morales", "M642"}, {"2024abc", "2120"}, {"Plaza ", "P420"},
  };
  for (const Caso& c : casos) EXPECT_EQ(Codigo(c.palabra), c.codigo) << c.palabra;
}

TEST(CodigoFonetico, ALetterOutsideAsciiEndsThePassAndAWordThatEndsFirstHasNoCode) {
  // The first pass stops at \xFA with only S; the second adds 4 for the l, but has looked at one
  // character when the word ends.
  EXPECT_EQ(Codigo("Sa\xFAl"), "(ninguno)");
  EXPECT_EQ(Codigo("!!!"), "(ninguno)");
  EXPECT_EQ(Codigo(""), "(ninguno)");
}

TEST(CodigosTexto, OneCodePerWordOfMoreThanThreeCharacters) {
  EXPECT_EQ(Codigos("CASA PLAZA"), (std::vector<std::string>{"C200", "P420"}));
  EXPECT_TRUE(Codigos("SOL").empty());
  // S.A. has four characters and passes the length test, but its passes are too short to finish a
  // code.
  EXPECT_EQ(Codigos("  El Sol de la Casa Plaza, S.A."), (std::vector<std::string>{"C200", "P420"}));
  EXPECT_TRUE(Codigos("").empty());
}

TEST(CodigosTexto, KeepsAtMostTwelveCodesAndBlanksTheUnusedSlots) {
  std::string texto;
  // Repeated words are not merged here: each Casa takes a slot.
  for (int i = 0; i < 14; ++i) texto += "Casa ";
  EXPECT_EQ(Codigos(texto).size(), 12u);
  char c[kMaxCodigos][kLongCodigo + 1];
  ASSERT_EQ(CodigosTexto("Torres", 6, c), 1);
  EXPECT_STREQ(c[1], "    ");
}

}  // namespace
}  // namespace gexgen
