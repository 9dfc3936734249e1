/*
 * Feeds whole lines to `TomEval::Tokens` and compares the cleaned atoms, or the error code, with
 * what is expected. The cases cover the three stages of the splitter: comma marking with its
 * nesting count, the line state machine, and the cleaning of each atom. They also fix the limits
 * on length and on the two marker bytes.
 */
#include "query/vel_tom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Atomos(const TomEval& tom) {
  std::vector<std::string> v;
  for (std::int16_t i = 0; i < tom.NumAtomos(); ++i) v.emplace_back(tom.Atomo(i));
  return v;
}

struct CasoLinea {
  const char* linea;
  std::vector<std::string> atomos;
};

TEST(TomEval, SplitsTheCommandWordAndItsArguments) {
  const CasoLinea casos[] = {
      {"eva 2+3", {"EVA", "2+3"}},
      {"  eva   1 + 2  ", {"EVA", "1+2"}},
      {"eva\t<Clie-Saldo> * 2", {"EVA", "<Clie-Saldo>*2"}},
      {"eva 2,3", {"EVA", "2", "3"}},
      {"eva \"a, b\"+\"c\"", {"EVA", "\"a, b\"+\"c\""}},
      {"eva (1,2)", {"EVA", "(1,2)"}},
      {"eva <A>+1, 2", {"EVA", "<A>+12"}},  // after a letter a comma does not split
      {"eva 2 \\ the rest is ignored", {"EVA", "2"}},
      {"eva \"x\\\"y\"", {"EVA", "\"x\\\"y\""}},
      {"eva [1]", {"EVA", "[1)"}},
      {"eva", {"EVA"}},
      {"eva  ", {"EVA"}},
      {"COMENTARIO eva 1", {}},
      {"\\ eva 1", {}},
      {"", {}},
  };
  for (const auto& c : casos) {
    TomEval tom;
    EXPECT_EQ(tom.Tokens(c.linea), 0) << c.linea;
    EXPECT_EQ(Atomos(tom), c.atomos) << c.linea;
  }
}

TEST(TomEval, RefusesSyntaxErrorsWithTheirCodes) {
  // The state in which the line breaks off chooses the code: "eva2" fails in state 1, still in the
  // command word, while "C 1" fails in state 5, on the way to "COM", and so counts as a bad
  // string.
  const struct {
    const char* linea;
    std::int16_t error;
  } casos[] = {
      {"eva2", VelTom::kErrComando},
      {"C 1", VelTom::kErrCadena},
      {"\"eva\" 1", VelTom::kErrComando},
      {"eva 2+_", VelTom::kErrCadena},
      {"eva \"abc", VelTom::kErrCadena},
      {"eva (2", VelTom::kErrParentesis},
      {"eva 2)", VelTom::kErrParentesis},
      {"eva [2", VelTom::kErrParentesis},
      {"eva \"(\"", 0},
  };
  for (const auto& c : casos) {
    TomEval tom;
    EXPECT_EQ(tom.Tokens(c.linea), c.error) << c.linea;
    EXPECT_EQ(tom.Error(), c.error) << c.linea;
    // "eva 2+_" has already stored EVA when the underscore fails, so the count must be put back to
    // 0.
    if (c.error != 0) {
      EXPECT_EQ(tom.NumAtomos(), 0) << c.linea;
    }
  }
}

TEST(TomEval, BracketInsideQuotesIsKept) {
  TomEval tom;
  ASSERT_EQ(tom.Tokens("eva \"a]\"+[1]"), 0);
  EXPECT_STREQ(tom.Atomo(1), "\"a]\"+[1)");
}

TEST(TomEval, ClosingParenthesisBeforeItsOpeningIsUnbalanced) {
  TomEval tom;
  // The nesting count would end at 0; the line is refused because it drops to -1 at the first
  // parenthesis.
  EXPECT_EQ(tom.Tokens("eva 2)+(3"), VelTom::kErrParentesis);
}

TEST(TomEval, FormulaWithBytesFFOrFEIsRefused) {
  // These bytes mark protected commas, so accepting them would turn them into commas in the atom.
  for (const char* linea : {"eva 1+\xFF", "eva \"a\xFE\"", "eva \xFF"}) {
    TomEval tom;
    EXPECT_EQ(tom.Tokens(linea), VelTom::kErrExpresion);
    EXPECT_EQ(tom.NumAtomos(), 0);
  }
}

TEST(TomEval, LineLongerThanItsBufferIsRefused) {
  // 5 + 125 * 2 is exactly 255 bytes, the longest line accepted; one more byte is refused.
  std::string linea = "eva 1";
  while (linea.size() < 255) linea += "+1";
  linea.resize(255);
  TomEval tom;
  EXPECT_EQ(tom.Tokens(linea.c_str()), 0);
  linea += "1";
  EXPECT_EQ(tom.Tokens(linea.c_str()), VelTom::kErrExpresion);
}

}  // namespace
