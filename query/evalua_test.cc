/*
 * Checks the formula evaluator from source text to result, and its lower-level functions on
 * hand-made programs. In the fixture, Evalua compiles an "eva" line with interp_ and passes the
 * program to Ejecuta, which runs it on the records of registros_. The evaluation state is shared
 * by the whole process, so the fixture prepares it through Inicializa, and the plain tests that
 * evaluate call IniVarsEval themselves. Results carry a number, a text and a type, and for a text
 * the number is its length.
 */
#include "query/evalua.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/fech.h"
#include "query/interprete.h"
#include "testing/tablas_prueba.h"

namespace {

using prueba::EnMascara;

struct Evaluado {
  int rc;
  double numero;
  int tipo;
  std::string texto;
};

// Compiles "eva <formula>" as a query run does and evaluates it against the
// fixture's records.
class Evaluacion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(interp_.Inicializa(&inf_));
  }

  // The line points into linea, which therefore has to live until carga_mem returns. EXPECT_TRUE
  // is used because a fatal assertion cannot stand in a function that returns a value.
  Evaluado Evalua(const std::string& formula) {
    const std::string linea = "eva " + formula;
    const LineaCns lineas{linea.c_str(), nullptr};
    std::int16_t errores = 0;
    EXPECT_TRUE(interp_.carga_mem(&lineas, prueba::kNumTablas, prueba::kTablas, errores, nullptr))
        << formula << ": " << interp_.da_error(0);
    return Ejecuta(interp_.DaPrograma(0));
  }

  Evaluado Ejecuta(Codigo* codigo) {
    char texto[kLonResultado];
    // The number starts at -1 and the type at 99, so a result that ejecuta leaves unfilled does
    // not pass for a real one.
    Resultado res{texto, -1, 99};
    const int rc = ejecuta(res, codigo, prueba::kTablas, registros_.records, prueba::kNumTablas);
    // The text is copied into a std::string because its buffer ends with this function; the copy
    // stops at the first zero byte.
    return {rc, res.numero, res.tipo, res.texto};
  }

  // Declared before interp_, which receives its address, so that it is destroyed after it.
  InfTablaVars inf_{6, {0, 1, 2, 3, 4, 5}};
  InterpEval interp_{1};
  prueba::Registros registros_;
};

struct CasoNumero {
  const char* formula;
  double numero;
};

TEST_F(Evaluacion, ArithmeticComparisonAndLogic) {
  // Operators of equal rank group from the left: 2^3^2 is (2^3)^2 = 64, not 512. "ab" and "abc"
  // agree over the shorter length, 2, so "<=" holds while "<" and "<>" do not; "=" and ">=" look
  // at all 3 characters and fail. Bytes compare as unsigned, which puts \xE1 above "z".
  const CasoNumero casos[] = {
      {"2+3*4", 14}, {"(2+3)*4", 20}, {"2-3-4", -5}, {"2^3^2", 64}, {"2^10", 1024},
      {"10/4", 2.5}, {"-2*3", -6}, {"2*-3", -6}, {"2--3", 5}, {".5+1.25", 1.75},
      {"1<2", 1}, {"2<1", 0}, {"2<=2", 1}, {"3>=4", 0}, {"3>2", 1}, {"2=2", 1}, {"2<>2", 0},
      {"1<>2", 1}, {"1&0", 0}, {"2&3", 1}, {"0|0", 0}, {"0|5", 1},
      {"5>3=3", 1},  // 5 > (3 = 3)
      {"\"ab\"<=\"abc\"", 1}, {"\"ab\"<\"abc\"", 0}, {"\"ab\"=\"abc\"", 0},
      {"\"ab\"<>\"abc\"", 0}, {"\"ab\">=\"abc\"", 0}, {"\"ab\">\"abc\"", 0},
      {"\"abc\">\"abb\"", 1}, {"\"abc\"=\"abc\"", 1}, {"\"b\">=\"abc\"", 1}, {"\"\xE1\">\"z\"", 1},
      {"2,3", 2},  // "," has no operation: the bottom of the stack is the result
  };
  for (const auto& c : casos) {
    const Evaluado e = Evalua(c.formula);
    EXPECT_EQ(e.rc, 0) << c.formula;
    EXPECT_DOUBLE_EQ(e.numero, c.numero) << c.formula;
    EXPECT_EQ(e.tipo, 0) << c.formula;
  }
}

TEST_F(Evaluacion, DivisionByZeroGivesZero) {
  EXPECT_EQ(Evalua("7/0").numero, 0);
  // Here the zero divisor is itself the result of an operation and the dividend is a field.
  EXPECT_EQ(Evalua("<Clie-Saldo>/(1-1)").numero, 0);
}

TEST_F(Evaluacion, EqualsIsExactWhileNotEqualHasATolerance) {
  // In binary, 0.1 + 0.2 is not exactly 0.3, so "=" gives 0. The gap is far below 0.000001, so
  // "<>" gives 0 as well: both can be false for the same pair.
  EXPECT_EQ(Evalua("0.1+0.2=0.3").numero, 0);
  EXPECT_EQ(Evalua("0.1+0.2<>0.3").numero, 0);
  EXPECT_EQ(Evalua("1<>1.000002").numero, 1);
  EXPECT_TRUE(Iguales(1, 1.000001));
  EXPECT_FALSE(Iguales(1, 1.0000011));
}

TEST_F(Evaluacion, NumericResultTextIsLaidInTheMask) {
  const Evaluado e = Evalua("1234.5*1");
  EXPECT_EQ(e.texto, EnMascara("1,234.500"));
  EXPECT_EQ(Evalua("-2").texto, EnMascara("-2.000"));
}

TEST_F(Evaluacion, TextsJoinWithNumbersAndTexts) {
  // Numbers enter the join already laid in the mask, on the side where they stand. Spaces at the
  // end of a field are kept, and brackets or an escaped quote inside a quoted text are plain
  // characters.
  const struct {
    const char* formula;
    std::string texto;
  } casos[] = {
      {"\"abc\"+1234.5", "abc" + EnMascara("1,234.500")},
      {"1234.5+\"abc\"", EnMascara("1,234.500") + "abc"},
      {"\"a\"+\"b\"+\"c\"", "abc"},
      {"\"a\"+(\"b\"+\"c\")", "abc"},
      {"<Clie-Nombre>+\"!\"", "ANA LOPEZ !"},
      {"\"[\"+<Vend-Nombre>+\"]\"", "[LUIS    ]"},
      {"\"(]\"+\"]\"", "(]]"},
      {"\"a\\\"b\"+\"c\"", "a\"bc"},
  };
  for (const auto& c : casos) {
    const Evaluado e = Evalua(c.formula);
    EXPECT_EQ(e.texto, c.texto) << c.formula;
    EXPECT_EQ(e.tipo, 1) << c.formula;
    EXPECT_EQ(e.numero, static_cast<double>(c.texto.size())) << c.formula;
  }
}

TEST_F(Evaluacion, SingleTokenGivesItsOwnValue) {
  Evaluado e = Evalua("\"hola\"");
  EXPECT_EQ(e.texto, "hola");
  EXPECT_EQ(e.numero, 4);
  EXPECT_EQ(e.tipo, 1);

  e = Evalua("42");
  EXPECT_EQ(e.numero, 42);
  EXPECT_EQ(e.texto, EnMascara("42.000"));
  EXPECT_EQ(e.tipo, 0);

  // An empty text and the number 0 both give 0 as their number; only the type, 1 here, tells them
  // apart.
  e = Evalua("\"\"");
  EXPECT_EQ(e.texto, "");
  EXPECT_EQ(e.numero, 0);
  EXPECT_EQ(e.tipo, 1);
}

// A single field gives its text, its value and its data type; inside an
// expression a number field is its value and a text field its text.
TEST_F(Evaluacion, FieldsOfEveryTypeGiveTheValuesOfTheRecord) {
  // The same three bytes as the date in the record: 2, 2 and 100 (hex 64). The field's number must
  // be the day number of that date.
  fech f{2, 2, 100};
  const double dia = u_fecha_dia(f);
  const struct {
    const char* campo;
    double numero;
    int tipo;
  } casos[] = {
      {"<Clie-Alma>", 200, 4},          {"<Clie-Bloq>", -5, 6},
      {"<Clie-Partidas>", 60000, 5},    {"<Clie-Dias>", -300, 7},
      {"<Clie-Descuento>", 1.5, 8},     {"<Clie-Saldo>", 1234.5, 9},
      {"<Clie-Regs>", 4000000000.0, 35}, {"<Clie-Obser>", -7, 36},
      {"<Clie-Fecha>", dia, 3},
  };
  for (const auto& c : casos) {
    const Evaluado solo = Evalua(c.campo);
    EXPECT_DOUBLE_EQ(solo.numero, c.numero) << c.campo;
    EXPECT_EQ(solo.tipo, c.tipo) << c.campo;
    // Multiplying by 1 keeps the value but makes the program longer than one token, so the type
    // becomes 0 instead of the field's data type.
    const Evaluado en_expresion = Evalua(std::string(c.campo) + "*1");
    EXPECT_DOUBLE_EQ(en_expresion.numero, c.numero) << c.campo;
    EXPECT_EQ(en_expresion.tipo, 0) << c.campo;
  }
  // The literal with \xC9 is split in two because the F that follows is a hexadecimal digit and
  // would be taken into the escape.
  const struct {
    const char* campo;
    std::string texto;
    int tipo;
  } textos[] = {
      {"<Clie-Nombre>", "ANA LOPEZ ", 2},
      {"<Clie-Status>", "A", 1},
      {"<CLIE-TEL\xC9" "FONO>", "555-12", 2},
      {"<Vend-Nombre>", "LUIS    ", 2},
  };
  for (const auto& c : textos) {
    const Evaluado solo = Evalua(c.campo);
    EXPECT_EQ(solo.texto, c.texto) << c.campo;
    EXPECT_EQ(solo.numero, static_cast<double>(c.texto.size())) << c.campo;
    EXPECT_EQ(solo.tipo, c.tipo) << c.campo;
    // Joining an empty text does for texts what "*1" does for numbers: same value, but the type is
    // 1 and not the field's own.
    const Evaluado en_expresion = Evalua(std::string(c.campo) + "+\"\"");
    EXPECT_EQ(en_expresion.texto, c.texto) << c.campo;
    EXPECT_EQ(en_expresion.tipo, 1) << c.campo;
  }
  // The date's three bytes are its text.
  EXPECT_EQ(Evalua("<Clie-Fecha>").texto, std::string("\x02\x02\x64", 3));
}

TEST_F(Evaluacion, NumericFieldsAreReadByTheirStorageType) {
  // 8-bit 200 is not -56, 16-bit 60000 is not -5536, a 16-bit integer is not
  // read as a double, a 32-bit unsigned 4000000000 is not negative.
  EXPECT_EQ(Evalua("<Clie-Alma>+0").numero, 200);
  EXPECT_EQ(Evalua("<Clie-Partidas>+0").numero, 60000);
  EXPECT_EQ(Evalua("<Clie-Dias>+0").numero, -300);
  EXPECT_EQ(Evalua("<Clie-Regs>+0").numero, 4000000000.0);
  // Three storage types in one formula: 1234.5 - 1.5 * (-300) = 1234.5 + 450.
  EXPECT_EQ(Evalua("<Clie-Saldo>-<Clie-Descuento>*<Clie-Dias>").numero, 1234.5 + 450);
}

TEST_F(Evaluacion, FieldsCompareWithConstants) {
  // The first ">" closes the field name and the second is the operator; in the next line the
  // second "<" opens another field.
  EXPECT_EQ(Evalua("<Clie-Saldo>>1000").numero, 1);
  EXPECT_EQ(Evalua("<Clie-Saldo><<Clie-Descuento>").numero, 0);
  EXPECT_EQ(Evalua("\"ANA LOPEZ \"=<Clie-Nombre>").numero, 1);
  EXPECT_EQ(Evalua("<Clie-Nombre><>\"ANA\"").numero, 0);  // compared over the shorter
  EXPECT_EQ(Evalua("-<Clie-Saldo>").numero, -1234.5);
}

TEST_F(Evaluacion, FieldsFollowTheCurrentRecord) {
  ASSERT_TRUE(interp_.carga_mem(
      [] {
        // Static, because the lambda returns its address.
        static const LineaCns l{"eva <Clie-Saldo>*2", nullptr};
        return &l;
      }(),
      prueba::kNumTablas, prueba::kTablas, *std::make_unique<std::int16_t>().get(), nullptr));
  for (double saldo : {1.0, -2.5, 1e9}) {
    // The balance is overwritten in the record while the program stays compiled, so each turn must
    // read the field again and not reuse an earlier value.
    prueba::Pon<double>(registros_.buffers[0], 21, saldo);
    EXPECT_EQ(Ejecuta(interp_.DaPrograma(0)).numero, saldo * 2);
  }
}

TEST_F(Evaluacion, FieldOfAnUnlistedFileReadsAsEmpty) {
  CampoDesc campo{"<Cuen-Importe>", 8, 9, 9, 0, 0};
  tabla cuen{&campo, "Cuentas x cobrar", 25, 3, 1, 21213};
  const LineaCns l{"eva <Cuen-Importe>+1", nullptr};
  std::int16_t errores = 0;
  ASSERT_TRUE(interp_.carga_mem(&l, 1, &cuen, errores, nullptr));
  char texto[kLonResultado];
  Resultado res{texto, 0, 0};
  // A field whose file has no current record is not an error: it counts as 0, and 0 + 1 gives 1.
  EXPECT_EQ(ejecuta(res, interp_.DaPrograma(0), &cuen, registros_.records, 1), 0);
  EXPECT_EQ(res.numero, 1);
}

TEST_F(Evaluacion, MissingFormulaEvaluatesAsZero) {
  const LineaCns l{"eva", nullptr};
  std::int16_t errores = 0;
  ASSERT_TRUE(interp_.carga_mem(&l, prueba::kNumTablas, prueba::kTablas, errores, nullptr));
  const Evaluado e = Ejecuta(interp_.DaPrograma(0));
  EXPECT_EQ(e.rc, 0);
  EXPECT_EQ(e.numero, 0);
  EXPECT_EQ(e.tipo, 0);
  // A null program takes the same path as a line without a formula.
  EXPECT_EQ(Ejecuta(nullptr).numero, 0);
}

TEST_F(Evaluacion, ResultTextIsCutToTheResultBuffer) {
  std::string largo(150, 'x');
  // The joined text has 120 + 30 = 150 characters. Only 99 fit the caller's buffer, but the number
  // still reports the full length.
  const Evaluado e = Evalua("\"" + largo.substr(0, 120) + "\"+\"" + largo.substr(0, 30) + "\"");
  EXPECT_EQ(e.texto, largo.substr(0, kLonResultado - 1));
  EXPECT_EQ(e.numero, 150);
}

TEST_F(Evaluacion, LongTextsAreCutToTheirLimits) {
  // A field gives at most 99 bytes inside an expression, a text value at most
  // kMaxTexto.
  EXPECT_EQ(Evalua("<N>+\"\"").numero, 99);
  std::string formula = "<N>";
  // Twelve fields of 99 bytes would make 1188, above the limit of 1015, so the text stops growing
  // during the joins. Alone, the field reports its whole length, 120.
  for (int i = 0; i < 11; ++i) formula += "+<N>";
  const Evaluado e = Evalua(formula);
  EXPECT_EQ(e.tipo, 1);
  EXPECT_EQ(e.numero, kMaxTexto);
  EXPECT_EQ(e.texto, std::string(kLonResultado - 1, 'n'));
  EXPECT_EQ(Evalua("\"a\"+" + formula).numero, kMaxTexto);
  EXPECT_EQ(Evalua("<N>").numero, 120);
}

TEST_F(Evaluacion, EvaluationWithoutStateFailsAndTheNextOneWorks) {
  const LineaCns l{"eva 2+2", nullptr};
  std::int16_t errores = 0;
  ASSERT_TRUE(interp_.carga_mem(&l, prueba::kNumTablas, prueba::kTablas, errores, nullptr));
  // Frees the state under a program that is already compiled. Evaluations fail with -48 until
  // IniVarsEval runs, and then the same program works without being compiled again.
  LiberaEvalState();
  Evaluado e = Ejecuta(interp_.DaPrograma(0));
  EXPECT_EQ(e.rc, -48);
  EXPECT_EQ(e.numero, 0);
  EXPECT_EQ(e.texto, "");
  EXPECT_EQ(Ejecuta(interp_.DaPrograma(0)).rc, -48);
  ASSERT_EQ(IniVarsEval(nullptr), 1);
  e = Ejecuta(interp_.DaPrograma(0));
  EXPECT_EQ(e.rc, 0);
  EXPECT_EQ(e.numero, 4);
}

TEST_F(Evaluacion, StateOutlivesTheCompilerThatMadeItCurrent) {
  {
    // Initialised after interp_, so its variables are the current ones when the block ends and
    // destroys it.
    InterpEval otro(1);
    ASSERT_TRUE(otro.Inicializa(&inf_));
  }
  EXPECT_EQ(Evalua("1+1").numero, 2);
}

// The evaluator takes any program: an operator without two values below it
// leaves the stack as it is.
TEST(evalua, OperatorWithoutTwoOperandsLeavesTheStack) {
  ASSERT_EQ(IniVarsEval(nullptr), 1);
  double numero = -1;
  char texto[kLonTextoEval];
  std::uint8_t tipo = 9;
  // Each token ends at 0xFF and a second 0xFF closes the program; the type string has one code per
  // token. "+" finds an empty stack and "*" a single value, so neither acts and 2 remains. No
  // tables are needed, as there are no fields.
  EXPECT_EQ(evalua("+\xFF" "2\xFF" "*\xFF\xFF", "\x1D\x0C\x1F", numero, texto, tipo, nullptr, nullptr, 0),
            1);
  EXPECT_EQ(numero, 2);
  EXPECT_EQ(tipo, 0);
  EXPECT_EQ(evalua("\"\xFF" "2\xFF-\xFF\xFF", "\x06\x0C\x1F", numero, texto, tipo, nullptr, nullptr, 0), 1);
  EXPECT_STREQ(texto, "\"");  // text minus number has no operation
  EXPECT_EQ(tipo, 1);
}

TEST(evalua, DateVariablesPushNothing) {
  ASSERT_EQ(IniVarsEval(nullptr), 1);
  double numero = -1;
  char texto[kLonTextoEval];
  std::uint8_t tipo = 9;
  // F1 leaves the stack empty, so "+" finds only the 2 and does nothing.
  EXPECT_EQ(evalua("F1\xFF" "2\xFF+\xFF\xFF", "\x16\x0C\x1D", numero, texto, tipo, nullptr, nullptr, 0), 1);
  EXPECT_EQ(numero, 2);
}

TEST(da_cad, GivesTheNthAtomOrTheDefaults) {
  char c0[] = "EVA\xFF\xFF", t0[] = "\x1A", c1[] = "2\xFF\xFF", t1[] = "\x0C";
  Lis_item segundo;
  segundo.codigo = c1;
  segundo.tipos = t1;
  Lis_item primero;
  primero.codigo = c0;
  primero.tipos = t0;
  primero.sig = &segundo;
  std::int16_t encontrado = 0;
  // The pointers themselves are compared: the atom's own string is returned, not a copy.
  EXPECT_EQ(da_cad(1, &primero, encontrado), c1);
  EXPECT_EQ(encontrado, 1);
  EXPECT_EQ(da_tip(0, &primero, encontrado), t0);
  EXPECT_STREQ(da_cad(2, &primero, encontrado), "0.0\xFF");
  EXPECT_EQ(encontrado, 0);
  EXPECT_STREQ(da_tip(2, &primero, encontrado), "\x04");
  EXPECT_EQ(encontrado, 0);
  // The second atom and the strings are local variables, so the links are cleared before the
  // destructors run.
  primero.sig = nullptr;
  primero.codigo = primero.tipos = nullptr;  // not ours to free
  segundo.codigo = segundo.tipos = nullptr;
}

TEST(da_tip, OperatorCodesAreTwentyFiveToThirtyFiveButThirty) {
  // The loop goes past both ends of the operator codes and includes 30, the gap between them,
  // which counts as an operand.
  for (int t = 1; t < 40; ++t) {
    const bool operador = (t >= 25 && t <= 29) || (t >= 31 && t <= 35);
    EXPECT_EQ(da_tip(static_cast<char>(t)), operador ? 2 : 1) << t;
  }
}

}  // namespace
