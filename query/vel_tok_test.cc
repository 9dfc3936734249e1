/*
 * Feeds formula texts to NewTokEval::Items and checks the postfix program, error code, result type
 * and table marks it leaves, then checks the static Prioridad and the free function EsCampo
 * directly. Lee turns the separator-delimited program back into a Postfija, so a case can state
 * its expected tokens and type codes side by side. Vars supplies the variables that give
 * references their type; formulas without references pass null instead. A program is read only
 * after Items has answered 0.
 */
#include "query/vel_tok.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/tablas_prueba.h"
#include <cstring>

namespace {

struct Postfija {
  std::vector<std::string> tokens;
  std::vector<int> tipos;
  bool operator==(const Postfija&) const = default;
};

// GoogleTest prints a mismatch through this operator. The codes are held as int so that they
// appear as numbers, not as characters.
std::ostream& operator<<(std::ostream& os, const Postfija& p) {
  for (std::size_t i = 0; i < p.tokens.size(); ++i) os << p.tokens[i] << "/" << p.tipos[i] << " ";
  return os;
}

// The program of the analyser as tokens and type codes.
Postfija Lee(const VelTok& tok) {
  Postfija p;
  const char* c = tok.Codigo();
  // The type codes drive the loop because a token text may be empty: the formula "" in quotes
  // gives the bytes 0xFF 0xFF and one code 6, which is one empty token and then the closing
  // separator. Looking for an empty text as the end would lose that token.
  for (const char* t = tok.Tipos(); *t != '\0'; ++t) {
    const char* fin = std::strchr(c, '\xFF');
    p.tokens.emplace_back(c, fin);
    p.tipos.push_back(static_cast<std::uint8_t>(*t));
    c = fin + 1;
  }
  EXPECT_EQ(*c, '\xFF') << "the program ends with one more separator";
  return p;
}

// A query's variables: six, all of type 16.
struct Vars {
  InfTablaVars inf{6, {0, 1, 2, 3, 4, 5}};
  TablaVars vars[6] = {};
  Vars() {
    // Type 16 is neither text (6, 17) nor date (7), so a reference counts as a number in
    // getTipoRes unless a test changes its variable.
    for (auto& v : vars) v.tipo = 16;
  }
};

struct CasoPostfija {
  const char* formula;
  Postfija esperado;
};

// Operators of equal priority leave in reading order, so "2^3^2" is (2^3)^2. The "*" of a unary
// minus follows the same rule: in "2*-<Clie-Saldo>" the first "*" already multiplies 2 by -1
// before the reference arrives. Before a number the sign stays in its text ("-3", "+5"); before a
// reference or an F variable a plus disappears.
TEST(TokEval, CompilesFormulasToPostfixTokensAndCodes) {
  const CasoPostfija casos[] = {
      {"2+3*4", {{"2", "3", "4", "*", "+"}, {12, 12, 12, 31, 29}}},
      {"2-3-4", {{"2", "3", "-", "4", "-"}, {12, 12, 31, 12, 31}}},
      {"2^3^2", {{"2", "3", "^", "2", "^"}, {12, 12, 31, 12, 31}}},
      {"(2+3)*4", {{"2", "3", "+", "4", "*"}, {12, 12, 29, 12, 31}}},
      {"2*(3+4)", {{"2", "3", "4", "+", "*"}, {12, 12, 12, 29, 31}}},
      {"((1))", {{"1"}, {12}}},
      {"1.5+.25", {{"1.5", ".25", "+"}, {12, 12, 29}}},
      {"+5", {{"+5"}, {12}}},
      {"2*-3", {{"2", "-3", "*"}, {12, 12, 31}}},
      {"2--3", {{"2", "-3", "-"}, {12, 12, 31}}},
      {"<Clie-Saldo><3", {{"<Clie-Saldo>", "3", "<"}, {16, 12, 27}}},
      {"<Clie-Saldo>><Clie-Dias>", {{"<Clie-Saldo>", "<Clie-Dias>", ">"}, {16, 16, 28}}},
      {"<Clie-Saldo><<Clie-Dias>", {{"<Clie-Saldo>", "<Clie-Dias>", "<"}, {16, 16, 27}}},
      {"<Clie-Saldo><=3", {{"<Clie-Saldo>", "3", "<="}, {16, 12, 25}}},
      {"<Clie-Saldo>>=3", {{"<Clie-Saldo>", "3", ">="}, {16, 12, 25}}},
      {"<Clie-Saldo>=3", {{"<Clie-Saldo>", "3", "="}, {16, 12, 32}}},
      {"-<Clie-Saldo>", {{"-1", "<Clie-Saldo>", "*"}, {12, 16, 31}}},
      {"+<Clie-Saldo>", {{"<Clie-Saldo>"}, {16}}},
      {"2*-<Clie-Saldo>", {{"2", "-1", "*", "<Clie-Saldo>", "*"}, {12, 12, 31, 16, 31}}},
      {"!<Clie-Saldo>", {{"<Clie-Saldo>", "!"}, {16, 35}}},
      {"<clie-nombre>", {{"<clie-nombre>"}, {16}}},
      {"<CLIE-TEL\xC9" "FONO>", {{"<CLIE-TEL\xC9" "FONO>"}, {16}}},
      {"<Vend-Nombre>", {{"<Vend-Nombre>"}, {16}}},
      {"\"x\"=<Clie-Nombre>", {{"x", "<Clie-Nombre>", "="}, {6, 16, 29}}},
      {"<Clie-Nombre><>\"x\"", {{"<Clie-Nombre>", "x", "<>"}, {16, 6, 25}}},
      {"\"a\"+\"b\"", {{"a", "b", "+"}, {6, 6, 29}}},
      {"\"a\"<\"b\"", {{"a", "b", "<"}, {6, 6, 33}}},
      {"\"a\">\"b\"", {{"a", "b", ">"}, {6, 6, 34}}},
      {"\"a\\\"b\"", {{"a\"b"}, {6}}},
      {"\"\"", {{""}, {6}}},
      {"F1+2", {{"F1", "2", "+"}, {22, 12, 29}}},
      {"-F1", {{"-1", "F1", "*"}, {12, 22, 31}}},
      {"+F2", {{"F2"}, {22}}},
      // "&" and "|" after a number leave through the ">" state, with its code.
      {"<Clie-Saldo>&1|0", {{"<Clie-Saldo>", "1", "&", "0", "|"}, {16, 12, 31, 12, 28}}},
      {"EVA", {{"EVA"}, {26}}},
  };
  for (const auto& c : casos) {
    Vars v;
    NewTokEval tok;
    // ASSERT leaves the whole test at the first refused formula, since Lee needs a complete
    // program to walk.
    ASSERT_EQ(tok.Items(c.formula, &v.inf, v.vars, prueba::kNumTablas, prueba::kTablas, nullptr), 0)
        << c.formula;
    EXPECT_EQ(Lee(tok), c.esperado) << c.formula;
  }
}

// "<" and ">" alone bind like "&" and "|" (priority 1), below "=" (2) and
// "<=" ">=" (3).
TEST(TokEval, SingleLessAndGreaterHavePriorityOne) {
  // "5>3=3" groups as 5>(3=3), so "=" comes out before ">". In "1<2&3" both operators have
  // priority 1, so "<" is written before the 3 is reached.
  const CasoPostfija casos[] = {
      {"5>3=3", {{"5", "3", "3", "=", ">"}, {12, 12, 12, 32, 28}}},
      {"1<2=3", {{"1", "2", "3", "=", "<"}, {12, 12, 12, 32, 27}}},
      {"1<=2=3", {{"1", "2", "<=", "3", "="}, {12, 12, 25, 12, 32}}},
      {"1<2&3", {{"1", "2", "<", "3", "&"}, {12, 12, 27, 12, 28}}},
  };
  for (const auto& c : casos) {
    NewTokEval tok;
    ASSERT_EQ(tok.Items(c.formula, nullptr, nullptr, 0, nullptr, nullptr), 0) << c.formula;
    EXPECT_EQ(Lee(tok), c.esperado) << c.formula;
  }
}

// Two stages refuse here. Text that the state machine cannot accept gives kErrLexico; "(2" and
// "2)" pass it and fail with kErrClasifica for the unmatched parenthesis, as does a reference that
// names nothing. Operand order matters too: a reference followed by "=" and a string is refused,
// while the string first is accepted.
TEST(TokEval, RefusesWhatTheGrammarDoesNotAccept) {
  const struct {
    const char* formula;
    std::int16_t error;
  } casos[] = {
      {"3<Clie-Saldo>", VelTok::kErrLexico},
      {"<Clie-Nombre>=\"x\"", VelTok::kErrLexico},
      {"\"x\"-1", VelTok::kErrLexico},
      {"2+", VelTok::kErrLexico},
      {"2 + 3", VelTok::kErrLexico},  // blanks are removed before
      {"1.", VelTok::kErrLexico},
      {"1.5&1", VelTok::kErrLexico},
      {"\"abc", VelTok::kErrLexico},
      {"()", VelTok::kErrLexico},
      {"2)", VelTok::kErrClasifica},
      {"(2", VelTok::kErrClasifica},
      {"<Clie-Nada>", VelTok::kErrClasifica},
  };
  for (const auto& c : casos) {
    Vars v;
    NewTokEval tok;
    EXPECT_EQ(tok.Items(c.formula, &v.inf, v.vars, prueba::kNumTablas, prueba::kTablas, nullptr), c.error)
        << c.formula;
  }
}

TEST(TokEval, UnknownReferenceGetsTypeCodeZero) {
  Vars v;
  NewTokEval tok;
  EXPECT_NE(tok.Items("1+<Clie-Nada>", &v.inf, v.vars, prueba::kNumTablas, prueba::kTablas, nullptr), 0);
  EXPECT_EQ(tok.TipoUltimo(), 0);
  // The same analyser is used again on purpose: "1+" also fails, but its last type must not be the
  // 0 left by the unknown reference. That 0 is how a caller tells the two failures apart.
  EXPECT_NE(tok.Items("1+", &v.inf, v.vars, prueba::kNumTablas, prueba::kTablas, nullptr), 0);
  EXPECT_NE(tok.TipoUltimo(), 0);
}

// One text code is enough to make the result text, as in "a"+1 with codes 6, 12 and 29. F1 has
// code 22, not 7, so it counts as a number.
TEST(TokEval, ResultTypeIsTextDateOrNumber) {
  const struct {
    const char* formula;
    std::int16_t tipo;
  } casos[] = {
      {"1+2", kResNumero}, {"\"a\"+1", kResTexto}, {"<Clie-Nombre>", kResNumero}, {"F1", kResNumero},
  };
  for (const auto& c : casos) {
    Vars v;
    NewTokEval tok;
    ASSERT_EQ(tok.Items(c.formula, &v.inf, v.vars, prueba::kNumTablas, prueba::kTablas, nullptr), 0);
    EXPECT_EQ(tok.getTipoRes(), c.tipo) << c.formula;
  }
}

TEST(TokEval, FieldTakesTheTypeOfItsVariable) {
  Vars v;
  v.vars[0].tipo = 17;  // text and date fields
  v.vars[4].tipo = 19;  // all other fields
  NewTokEval tok;
  ASSERT_EQ(tok.Items("<Clie-Nombre>+<Clie-Fecha>+<Clie-Saldo>", &v.inf, v.vars, prueba::kNumTablas,
                      prueba::kTablas, nullptr),
            0);
  EXPECT_EQ(Lee(tok).tipos, (std::vector<int>{17, 17, 29, 19, 29}));
  EXPECT_EQ(tok.getTipoRes(), kResTexto);
}

TEST(TokEval, VariableNamesAreMatchedBeforeFields) {
  Vars v;
  std::strcpy(v.vars[2].nombre, "Clie-Saldo");
  // The other variables keep type 16, so a 12 in the program can only come from this one. Its name
  // is stored without the angle brackets that the formula uses.
  v.vars[2].tipo = 12;
  NewTokEval tok;
  ASSERT_EQ(tok.Items("<Clie-Saldo>", &v.inf, v.vars, prueba::kNumTablas, prueba::kTablas, nullptr), 0);
  EXPECT_EQ(Lee(tok).tipos, std::vector<int>{12});
}

TEST(TokEval, MarksTheTablesWhoseFieldsAreNamed) {
  Vars v;
  // Needs at least one byte per table passed to Items, and starts at zero so that a mark can be
  // told from an untouched table.
  char usadas[17] = {};
  NewTokEval tok;
  ASSERT_EQ(tok.Items("<Vend-Nombre>", &v.inf, v.vars, prueba::kNumTablas, prueba::kTablas, usadas), 0);
  EXPECT_EQ(usadas[0], 0);
  EXPECT_EQ(usadas[1], 1);
}

TEST(TokEval, ProgramThatWouldNotFitItsBufferIsRefused) {
  // Each "-<Clie-Saldo>" becomes "-1", the reference and "*": the formula fits
  // a line while its program does not.
  std::string formula = "-<Clie-Saldo>";
  while (formula.size() < 240) formula += "+-<Clie-Saldo>";
  // The formula ends at 13 + 17 * 14 = 251 characters, within the 255 of a line. Its 18 references
  // take 18 bytes each with "-1", "*" and separators, and the 17 plus signs 2 each: 324 + 34 = 358
  // bytes, too many for the program.
  Vars v;
  NewTokEval tok;
  EXPECT_EQ(tok.Items(formula.c_str(), &v.inf, v.vars, prueba::kNumTablas, prueba::kTablas, nullptr),
            VelTok::kErrLexico);
  // Running out of room must not look like an unknown reference, which is reported by 0.
  EXPECT_NE(tok.TipoUltimo(), 0);
}

// Items is called without the line splitter, whose own length limit therefore does not apply. The
// third text overflows when tokens are already stored, the first two on their only token.
TEST(TokEval, LongArgumentGivenDirectlyStaysWithinTheBuffers) {
  const std::string cadena = "\"" + std::string(300, 'x') + "\"";
  const std::string numero(300, '1');
  for (const std::string& texto : {cadena, numero, "1+" + cadena}) {
    NewTokEval tok;
    EXPECT_EQ(tok.Items(texto.c_str(), nullptr, nullptr, 0, nullptr, nullptr), VelTok::kErrLexico);
  }
}

TEST(VelTok, PrioritiesOfTheOperators) {
  const struct {
    const char* op;
    std::int16_t prioridad;
  } casos[] = {
      {"(", 8}, {")", 8}, {"@", 7}, {"^", 6}, {"*", 5}, {"/", 5}, {"+", 4}, {"-", 4},
      {"<=", 3}, {">=", 3}, {"=", 2}, {"<>", 2}, {"&", 1}, {"|", 1}, {"<", 1}, {">", 1},
      {"!", 1}, {",", 1}, {"%", 1},
  };
  for (const auto& c : casos) {
    // For a one-character operator op[1] is the terminating NUL, which serves as "no second
    // character". The second character separates "<=" (3) and "<>" (2) from "<" (1).
    EXPECT_EQ(VelTok::Prioridad(c.op[0], c.op[1]), c.prioridad) << c.op;
  }
}

TEST(EsCampo, FindsTheFirstFieldOfThatNameWithoutCase) {
  std::int16_t t = 0;
  std::int16_t c = 0;
  EXPECT_TRUE(EsCampo("  <CLIE-SALDO> ", prueba::kNumTablas, prueba::kTablas, t, c));
  EXPECT_EQ(t, 0);
  EXPECT_EQ(c, 7);
  EXPECT_TRUE(EsCampo("<vend-nombre>", prueba::kNumTablas, prueba::kTablas, t, c));
  EXPECT_EQ(t, 1);
  EXPECT_EQ(c, 0);
  // Each name misses for a different reason: no opening "<", one letter short, no closing ">",
  // empty, and no such field.
  for (const char* nombre : {"Clie-Saldo", "<Clie-Sald>", "<Clie-Saldo", "", "<Nada>"}) {
    EXPECT_FALSE(EsCampo(nombre, prueba::kNumTablas, prueba::kTablas, t, c)) << nombre;
    // Both indexes still hold 1 and 0 from the match above on the first pass, so -1 shows that a
    // miss overwrites them.
    EXPECT_EQ(t, -1);
    EXPECT_EQ(c, -1);
  }
}

}  // namespace
