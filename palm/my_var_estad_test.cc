// The filter record: its normalising, dates and concepts.
#include "palm/my_var_estad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "testing/datos_corrida.h"

namespace {

TEST(MyVarEstad, NewRecordHasNoFilterButTheEmptyMasks) {
  MyVarEstad v(kTablaClientes);
  EXPECT_EQ(v.tablaDesc, kTablaClientes);
  EXPECT_STREQ(v.clasif, "?????");
  EXPECT_STREQ(v.linea, "?????");
  EXPECT_STREQ(v.clavD, "");
  EXPECT_EQ(v.fechaD.dia, 0);
}

// "10" and "7" are numbers and move to the right; "B*" is not and is only padded. The mask "A?" is
// filled up with question marks.
TEST(MyVarEstad, CustomerKeysAreRightJustifiedAndMasksCompleted) {
  MyVarEstad crudo(kTablaClientes);
  std::strcpy(crudo.clavD, "10");
  std::strcpy(crudo.clavH, "B*");
  std::strcpy(crudo.vendD, "7");
  std::strcpy(crudo.clasif, "A?");
  crudo.status = 'A';
  MyVarEstad v(kTablaClientes);
  v.InitVars(&crudo, kTablaClientes);
  EXPECT_STREQ(v.clavD, "   10");
  EXPECT_STREQ(v.clavH, "B*   ");
  EXPECT_STREQ(v.vendD, "    7");
  EXPECT_STREQ(v.clasif, "A????");
  EXPECT_EQ(v.status, 'A');
}

TEST(MyVarEstad, DocumentCustomerComparedAsTheJustifiedKey) {
  MyVarEstad crudo(kTablaFacturas);
  std::strcpy(crudo.clavD, "12");
  std::strcpy(crudo.docD, "100");
  crudo.tipo = 'F';
  crudo.emitida = 2;
  MyVarEstad v(kTablaFacturas);
  v.InitVars(&crudo, kTablaFacturas);
  EXPECT_STREQ(v.clavD, "   12");
  // A bound that was not given becomes five blanks here, the value HayFiltro takes as no bound.
  EXPECT_STREQ(v.clavH, "     ");
  EXPECT_STREQ(v.docD, "    100");
  EXPECT_STREQ(v.prodD, "                ");
  EXPECT_EQ(v.tipo, 'F');
  EXPECT_EQ(v.emitida, 2);
}

TEST(MyVarEstad, MovementKeysOnlyWhenGivenAndTheConceptList) {
  MyVarEstad crudo(kTablaMovimientos);
  std::strcpy(crudo.clavProvD, "3");
  std::strcpy(crudo.clavProvH, "3");
  std::strcpy(crudo.docuD, "55");
  std::strcpy(crudo.conceptos, "01,05,");
  MyVarEstad v(kTablaMovimientos);
  v.InitVars(&crudo, kTablaMovimientos);
  // The customer key was not given, so for movements it stays empty instead of becoming blanks.
  EXPECT_STREQ(v.clavD, "");
  EXPECT_STREQ(v.clavProvD, "    3");
  EXPECT_STREQ(v.docuD, "       55");
  EXPECT_EQ(v.listaConceptos[0], 1);
  EXPECT_EQ(v.listaConceptos[1], 5);
  EXPECT_EQ(v.listaConceptos[2], 0);
}

// Without the temporary copy in InitVars the key would be cleared before it was read, and the
// result would be empty.
TEST(MyVarEstad, InitVarsFromItselfNormalises) {
  MyVarEstad v(kTablaClientes);
  std::strcpy(v.clavD, "10");
  v.InitVars(&v, kTablaClientes);
  EXPECT_STREQ(v.clavD, "   10");
}

TEST(MyVarEstad, OtherTablesTakeNothing) {
  MyVarEstad crudo(kTablaClientes);
  std::strcpy(crudo.clavD, "10");
  // A table number with no case in InitVars or HayFiltro: the fields stay cleared and no filter is
  // reported.
  MyVarEstad v(21213);
  v.InitVars(&crudo, 21213);
  EXPECT_STREQ(v.clavD, "");
  EXPECT_EQ(v.HayFiltro(0), 0);
}

TEST(MyVarEstad, HayFiltroByTheRecordsOwnTable) {
  MyVarEstad crudo(kTablaInventario);
  MyVarEstad v(kTablaInventario);
  v.InitVars(&crudo, kTablaInventario);
  std::memset(v.linea, ' ', 5);
  std::memset(v.nombreFil, ' ', 40);
  // The customer table passed here must have no effect: by its rules the mask in clasif alone
  // would give 1.
  EXPECT_EQ(v.HayFiltro(kTablaClientes), 0);
  // Copies the letter without its terminator, so the other 15 characters stay blank.
  std::memcpy(v.prodD, "A", 1);
  EXPECT_EQ(v.HayFiltro(kTablaClientes), 1);
}

TEST(FechaFiltro, SixCharactersDayMonthYear) {
  DatosCorridaGuardados guardados;
  BaseLib::fchoy = fech{1, 1, 127};  // 2027: years up to 47 are 2000-2047
  struct Case {
    const char* texto;
    bool valida;
    int dia, mes, anio;
  };
  // Years count from 1900: "290200" is 29 February 2000 and gives 100, "150135" gives 135 and
  // "150148" gives 48. 29 February 2001 and 31 April fail on the day, while months 13 and 99 are
  // accepted. Texts of five or seven characters fail on their length.
  const Case cases[] = {
      {"310299", false, 0, 0, 0},  {"290200", true, 29, 2, 100}, {"150135", true, 15, 1, 135},
      {"150148", true, 15, 1, 48},
      {"010105", true, 1, 1, 105}, {"311399", true, 31, 13, 99}, {"019929", true, 1, 99, 129},
      {"000000", false, 0, 0, 0},  {"29029", false, 0, 0, 0},    {"2902001", false, 0, 0, 0},
      {"290201", false, 0, 0, 0},  {"310401", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    fech f{};
    EXPECT_EQ(EsFechaFiltro(c.texto, f), c.valida) << c.texto;
    // The parts of the date are compared only for valid texts.
    if (c.valida) {
      EXPECT_EQ(f.dia, c.dia) << c.texto;
      EXPECT_EQ(f.mes, c.mes) << c.texto;
      EXPECT_EQ(f.anio, c.anio) << c.texto;
    }
  }
}

TEST(Conceptos, EachNumberNeedsItsComma) {
  struct Case {
    const char* conceptos;
    int concepto;
    bool pasa;
  };
  const Case cases[] = {
      {"01,05,", 1, true}, {"01,05,", 5, true},  {"01,05,", 2, false}, {"01,05", 1, true},
      {"01,05", 5, false}, {"todos", 77, true},  {"Todos", 0, true},   {"TODOS", 200, true},
      {"", 1, false},      {"todos,", 1, false}, {"5,", 5, true},
  };
  for (const Case& c : cases) {
    uint8_t lista[kMaxListaConceptos];
    ListaDeConceptos(c.conceptos, lista);
    EXPECT_EQ(EnConceptos(static_cast<uint8_t>(c.concepto), c.conceptos, lista), c.pasa)
        << c.conceptos << " " << c.concepto;
  }
}

TEST(Conceptos, ConceptListKeepsAtMost99NumbersAndItsEnd) {
  std::string texto;
  for (int i = 0; i < 120; ++i) texto += "07,";
  uint8_t lista[kMaxListaConceptos];
  // Filled with a value other than 0, so the end mark found below must come from ListaDeConceptos.
  std::memset(lista, 0xAA, sizeof lista);
  ListaDeConceptos(texto.c_str(), lista);
  // Of the 120 numbers, 99 are kept: index 98 holds the last one and index 99 the end mark.
  EXPECT_EQ(lista[kMaxListaConceptos - 2], 7);
  EXPECT_EQ(lista[kMaxListaConceptos - 1], 0);
}

TEST(Conceptos, ConceptTextKeepsAtMost199Characters) {
  MyVarEstad crudo(kTablaMovimientos);
  // All 200 bytes are nines, so the length of 199 shows that the copy sets its own terminator in
  // the last byte.
  std::memset(crudo.conceptos, '9', sizeof crudo.conceptos);  // no terminator of its own
  MyVarEstad v(kTablaMovimientos);
  v.InitVars(&crudo, kTablaMovimientos);
  EXPECT_EQ(std::strlen(v.conceptos), static_cast<std::size_t>(kLonConceptos - 1));
}

}  // namespace
