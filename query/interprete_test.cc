#include "query/interprete.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query/catalogo_errores.h"
#include "testing/tablas_prueba.h"

namespace {

// A chain of lines over the texts.
struct Cadena {
  // Declared before nodos because members are initialised in this order and nodos takes its size
  // from textos.
  std::vector<std::string> textos;
  std::vector<LineaCns> nodos;
  // The nodes are sized up front, so the addresses linked below stay valid. They point into this
  // object's own strings, so a copy of a Cadena would still refer to the original.
  explicit Cadena(std::vector<std::string> t) : textos(std::move(t)), nodos(textos.size()) {
    for (std::size_t i = 0; i < textos.size(); ++i) {
      nodos[i] = {textos[i].c_str(), i + 1 < textos.size() ? &nodos[i + 1] : nullptr};
    }
  }
  const LineaCns* Primera() const { return nodos.empty() ? nullptr : nodos.data(); }
};

// Inicializa copies the description, so one constant can serve all the tests.
const InfTablaVars kInf{6, {0, 1, 2, 3, 4, 5}};

// A line, the catalogue code expected for it and its message, with accented letters as single
// bytes.
struct CasoError {
  const char* linea;
  std::int16_t codigo;
  const char* mensaje;
};

// Codes 37, 1 and 2 can only come from the splitter, since analiza records just the field, memory
// and expression errors. The 0xFF byte is also refused while splitting, though it shares code 8
// with the analysis errors.
TEST(InterpEval, ReportsCompileErrorsWithTheirMessages) {
  const CasoError casos[] = {
      {"eva (2+3", 37, "Par\xE9ntesis desbalanceados"},
      {"eva2", 1, "Comando inv\xE1lido"},
      {"eva \"abc", 2, "Cadena inv\xE1lida"},
      {"eva <Clie-Nada>", 5, "Campo inv\xE1lido"},
      {"eva 1+<Clie-Nada>", 5, "Campo inv\xE1lido"},
      {"eva 3<Clie-Saldo>", 8, "Expresi\xF3n inv\xE1lida"},
      {"eva <Clie-Nombre>=\"x\"", 8, "Expresi\xF3n inv\xE1lida"},
      {"eva ABC", 8, "Expresi\xF3n inv\xE1lida"},
      {"eva 1+\xFF", 8, "Expresi\xF3n inv\xE1lida"},
  };
  for (const auto& c : casos) {
    // A new compiler for each case: carga_mem does not clear earlier errors, and the single place
    // would already be taken.
    InterpEval interp(1);
    ASSERT_TRUE(interp.Inicializa(&kInf));
    const Cadena cadena({c.linea});
    std::int16_t errores = 0;
    EXPECT_FALSE(interp.carga_mem(cadena.Primera(), prueba::kNumTablas, prueba::kTablas, errores, nullptr))
        << c.linea;
    EXPECT_EQ(errores, 1) << c.linea;
    EXPECT_EQ(interp.CodigoError(0), c.codigo) << c.linea;
    EXPECT_STREQ(interp.da_error(0), c.mensaje) << c.linea;
    EXPECT_EQ(interp.LineaError(0), 0) << c.linea;
  }
}

TEST(InterpEval, AcceptsTheCommandWordAndTheFormulasOfTheGrammar) {
  for (const char* linea : {"eva 1 + 2", "EVA <Clie-Saldo>", "eva \"x\"=<Clie-Nombre>",
                            "eva <Clie-Nombre><>\"x\"", "eva (2+3)", "eva F1"}) {
    InterpEval interp(1);
    ASSERT_TRUE(interp.Inicializa(&kInf));
    const Cadena cadena({linea});
    // Starts at -1 so that reading 0 afterwards proves carga_mem wrote it.
    std::int16_t errores = -1;
    EXPECT_TRUE(interp.carga_mem(cadena.Primera(), prueba::kNumTablas, prueba::kTablas, errores, nullptr))
        << linea << ": " << interp.da_error(0);
    EXPECT_EQ(errores, 0);
    EXPECT_NE(interp.DaPrograma(0), nullptr);
  }
}

TEST(InterpEval, BlanksDoNotChangeTheProgram) {
  InterpEval interp(1);
  ASSERT_TRUE(interp.Inicializa(&kInf));
  const Cadena cadena({"eva 1 + 2", "eva 1+2"});
  std::int16_t errores = 0;
  ASSERT_TRUE(interp.carga_mem(cadena.Primera(), 0, nullptr, errores, nullptr));
  // The first item is the command word; sig leads to the formula.
  const Lis_item* a = interp.DaPrograma(0)->arbol->item->sig;
  const Lis_item* b = interp.DaPrograma(1)->arbol->item->sig;
  EXPECT_STREQ(a->codigo, b->codigo);
  EXPECT_STREQ(a->tipos, b->tipos);
  // Postfix order, with 0xFF after each token and one more at the end. The literal is split
  // because a hex escape takes in every hex digit that follows, so the 2 would otherwise join the
  // escape.
  EXPECT_STREQ(a->codigo, "1\xFF" "2\xFF+\xFF\xFF");
  EXPECT_EQ(a->tipo, kTipoMas);
  // The command word is stored in upper case although the line has it in lower case.
  EXPECT_STREQ(interp.DaPrograma(0)->arbol->item->codigo, "EVA\xFF\xFF");
}

TEST(InterpEval, FormulaWhoseProgramWouldNotFitIsInvalid) {
  // The first term has 13 characters and each further one adds 14, so the loop stops at 13 + 17 *
  // 14 = 251. With "eva " the line is exactly 255 bytes, still within the line limit, so the
  // refusal comes from the size of the program.
  std::string formula = "-<Clie-Saldo>";
  while (formula.size() < 240) formula += "+-<Clie-Saldo>";
  InterpEval interp(1);
  ASSERT_TRUE(interp.Inicializa(&kInf));
  const Cadena cadena({"eva " + formula});
  std::int16_t errores = 0;
  EXPECT_FALSE(interp.carga_mem(cadena.Primera(), prueba::kNumTablas, prueba::kTablas, errores, nullptr));
  EXPECT_STREQ(interp.da_error(0), "Expresi\xF3n inv\xE1lida");
  EXPECT_EQ(interp.DaPrograma(0), nullptr);
}

TEST(InterpEval, LineLongerThanItsBufferIsInvalid) {
  // Grows by two from 1 to 301 characters, 305 with the command word, so the line is refused for
  // its length before any analysis.
  std::string formula = "1";
  while (formula.size() < 300) formula += "+1";
  InterpEval interp(1);
  ASSERT_TRUE(interp.Inicializa(&kInf));
  const Cadena cadena({"eva " + formula});
  std::int16_t errores = 0;
  EXPECT_FALSE(interp.carga_mem(cadena.Primera(), 0, nullptr, errores, nullptr));
  EXPECT_STREQ(interp.da_error(0), "Expresi\xF3n inv\xE1lida");
}

TEST(InterpEval, SplittingErrorLetsTheNextLineCompileWhileTheListHasRoom) {
  InterpEval interp(3);
  ASSERT_TRUE(interp.Inicializa(&kInf));
  const Cadena cadena({"eva2", "eva 1+1", "eva (", "eva 2"});
  std::int16_t errores = 0;
  EXPECT_FALSE(interp.carga_mem(cadena.Primera(), 0, nullptr, errores, nullptr));
  EXPECT_EQ(errores, 2);
  EXPECT_EQ(interp.LineaError(0), 0);
  EXPECT_EQ(interp.LineaError(1), 2);
  EXPECT_EQ(interp.CodigoError(1), 37);
  EXPECT_NE(interp.DaPrograma(1), nullptr);
  EXPECT_NE(interp.DaPrograma(3), nullptr);
}

TEST(InterpEval, WithOneErrorAllowedTheFirstErrorEndsTheCheck) {
  InterpEval interp(1);
  ASSERT_TRUE(interp.Inicializa(&kInf));
  const Cadena cadena({"eva2", "eva 1", "eva2", "eva 3"});
  std::int16_t errores = 0;
  EXPECT_FALSE(interp.carga_mem(cadena.Primera(), 0, nullptr, errores, nullptr));
  EXPECT_EQ(errores, 1);
  EXPECT_NE(interp.DaPrograma(1), nullptr);
  EXPECT_EQ(interp.DaPrograma(3), nullptr);
}

TEST(InterpEval, AnalysisErrorStopsTheCompilation) {
  InterpEval interp(5);
  ASSERT_TRUE(interp.Inicializa(&kInf));
  const Cadena cadena({"eva 1", "eva 3<Clie-Saldo>", "eva 2"});
  std::int16_t errores = 0;
  EXPECT_FALSE(interp.carga_mem(cadena.Primera(), prueba::kNumTablas, prueba::kTablas, errores, nullptr));
  EXPECT_EQ(errores, 1);
  EXPECT_EQ(interp.LineaError(0), 1);
  EXPECT_EQ(interp.DaPrograma(1), nullptr);
  EXPECT_EQ(interp.DaPrograma(2), nullptr);
}

TEST(InterpEval, LineWithoutAtomsEndsTheCompilation) {
  InterpEval interp(1);
  ASSERT_TRUE(interp.Inicializa(&kInf));
  const Cadena cadena({"eva 1", "", "eva 2"});
  std::int16_t errores = 0;
  EXPECT_TRUE(interp.carga_mem(cadena.Primera(), 0, nullptr, errores, nullptr));
  EXPECT_NE(interp.DaPrograma(0), nullptr);
  EXPECT_EQ(interp.DaPrograma(2), nullptr);
}

TEST(InterpEval, LineNumberOfAThousandCannotBeCompiled) {
  InterpEval interp(1);
  ASSERT_TRUE(interp.Inicializa(&kInf));
  // The lines are numbered 0 to 1000. The table has entries 0 to 999, so the last line alone is
  // refused, with the same code as a lack of memory.
  const Cadena cadena(std::vector<std::string>(1001, "eva 1"));
  std::int16_t errores = 0;
  EXPECT_FALSE(interp.carga_mem(cadena.Primera(), 0, nullptr, errores, nullptr));
  EXPECT_NE(interp.DaPrograma(999), nullptr);
  EXPECT_EQ(interp.CodigoError(0), 0);
  EXPECT_EQ(interp.LineaError(0), 1000);
  EXPECT_STREQ(interp.da_error(0), "Memoria insuficiente");
}

TEST(InterpEval, MarksTheTablesTheFormulasRead) {
  InterpEval interp(1);
  ASSERT_TRUE(interp.Inicializa(&kInf));
  const Cadena cadena({"eva <Clie-Nombre>", "eva <Vend-Nombre>+\"\""});
  // Both lines mark the same array, so the marks add up over the whole chain.
  char usadas[17] = {};
  std::int16_t errores = 0;
  ASSERT_TRUE(interp.carga_mem(cadena.Primera(), prueba::kNumTablas, prueba::kTablas, errores, usadas));
  EXPECT_EQ(usadas[0], 1);
  EXPECT_EQ(usadas[1], 1);
  EXPECT_EQ(usadas[2], 0);
  // Atom 1 is the formula, since atom 0 is the command word, and the type is that of the line
  // compiled last.
  EXPECT_EQ(interp.TipoRes(1), kResTexto);
}

// The valid line has to be checked first: errors stay recorded, so after the failing check Valida
// would answer false for any line.
TEST(InterpEval, ValidaChecksALineWithoutKeepingIt) {
  InterpEval interp(1);
  ASSERT_TRUE(interp.Inicializa(&kInf));
  std::int16_t errores = 0;
  EXPECT_TRUE(interp.Valida("eva <Clie-Saldo>*2", prueba::kNumTablas, prueba::kTablas, errores));
  EXPECT_EQ(interp.DaPrograma(0), nullptr);
  EXPECT_FALSE(interp.Valida("eva <Clie-Nada>", prueba::kNumTablas, prueba::kTablas, errores));
  EXPECT_EQ(errores, 1);
  EXPECT_STREQ(interp.da_error(0), "Campo inv\xE1lido");
}

TEST(IntGral, ErrorCodeOutsideTheCatalogueIsRecordedAsUncatalogued) {
  InterpEval interp(4);
  ASSERT_TRUE(interp.Inicializa(&kInf));
  interp.mete_err(60, 3, 4);
  interp.mete_err(-1, 0, 0);
  // Code 50 is inside the catalogue and is kept as it is; its own message there has the same text
  // as that of 51.
  interp.mete_err(50, 0, 0);
  EXPECT_EQ(interp.CodigoError(0), 51);
  EXPECT_EQ(interp.LineaError(0), 3);
  EXPECT_EQ(interp.ColumnaError(0), 4);
  EXPECT_STREQ(interp.da_error(0), "Error no catalogado");
  EXPECT_EQ(interp.CodigoError(1), 51);
  EXPECT_STREQ(interp.da_error(2), "Error no catalogado");
  EXPECT_STREQ(interp.da_error(3), "");
}

TEST(IntGral, RecordsNoMoreErrorsThanItsMaximum) {
  InterpEval interp(2);
  ASSERT_TRUE(interp.Inicializa(&kInf));
  for (int i = 0; i < 5; ++i) interp.mete_err(8, static_cast<std::int16_t>(i), 0);
  EXPECT_EQ(interp.NumErrores(), 2);
  EXPECT_EQ(interp.LineaError(1), 1);
}

TEST(IntGral, CatalogueHoldsTheFiftyTwoMessages) {
  const struct {
    int codigo;
    const char* texto;
  } casos[] = {
      {0, "Memoria insuficiente"},
      {6, "Se encontr\xF3 TERMINA sin INICIA previo"},
      {19, "Exceso de SI's"},
      {31, "El campo a capturar, no puede ser mayor a 255 caracteres"},
      {39, "Esperaba (E)spa\xF1ol o (I)ngl\xE9s"},
      {47, "Al evaluar la expresi\xF3n."},
      {49, "Tipo de argumentos inv\xE1lido."},
      {51, "Error no catalogado"},
  };
  for (const auto& c : casos) EXPECT_EQ(kCatalogoErrores[c.codigo], c.texto) << c.codigo;
  // Since no message is empty, da_error needs its numbered fallback text only when the catalogue
  // is not set.
  for (const auto& m : kCatalogoErrores) {
    EXPECT_FALSE(m.empty());
    EXPECT_LE(m.size(), 79u);
  }
}

// The error arrays do not exist yet, so mete_err drops the error and the count stays at 0.
TEST(InterpEval, ErrorsAreRecordedOnlyAfterInicializa) {
  InterpEval interp(1);
  interp.mete_err(5, 0, 0);
  EXPECT_EQ(interp.NumErrores(), 0);
  EXPECT_STREQ(interp.da_error(0), "");
  EXPECT_EQ(interp.DaPrograma(0), nullptr);
}

TEST(InterpEval, InicializaAgainStartsAfreshWithoutLosingMemory) {
  InterpEval interp(1);
  ASSERT_TRUE(interp.Inicializa(&kInf));
  const Cadena cadena({"eva 1", "eva2"});
  std::int16_t errores = 0;
  EXPECT_FALSE(interp.carga_mem(cadena.Primera(), 0, nullptr, errores, nullptr));
  ASSERT_TRUE(interp.Inicializa(&kInf));
  EXPECT_EQ(interp.NumErrores(), 0);
  EXPECT_EQ(interp.DaPrograma(0), nullptr);
}

TEST(InterpEval, CompilesAndChecksNothingBeforeInicializa) {
  InterpEval interp(1);
  const Cadena cadena({"eva 1"});
  // The -1 shows that the count is written even on the early return.
  std::int16_t errores = -1;
  EXPECT_FALSE(interp.carga_mem(cadena.Primera(), 0, nullptr, errores, nullptr));
  EXPECT_EQ(errores, 0);
  EXPECT_EQ(interp.DaPrograma(0), nullptr);
  // Without its error list a check could not report what it found.
  errores = -1;
  EXPECT_FALSE(interp.Valida("eva <Clie-Nada>", prueba::kNumTablas, prueba::kTablas, errores));
  EXPECT_EQ(errores, 0);
}

// Counting the command word as the first argument, 7 is the second, and it alone gives the result;
// the 3 does not affect it.
TEST(InterpEval, SecondArgumentIsTheFormula) {
  InterpEval interp(1);
  ASSERT_TRUE(interp.Inicializa(&kInf));
  const Cadena cadena({"eva 7,3"});
  std::int16_t errores = 0;
  ASSERT_TRUE(interp.carga_mem(cadena.Primera(), 0, nullptr, errores, nullptr));
  char texto[kLonResultado];
  Resultado res{texto, 0, 0};
  ASSERT_EQ(ejecuta(res, interp.DaPrograma(0), nullptr, nullptr, 0), 0);
  EXPECT_EQ(res.numero, 7);
}

}  // namespace
