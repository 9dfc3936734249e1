/*
 * Checks that the planned way of showing a column agrees with the general one. Fixed tables first
 * pin which path PlaneaColumna picks for a column and where the end of the row forces the general
 * path. A randomised test then builds three columns and a row, plans one column, and runs the same
 * bytes through General and Planeado. Both return a Salida, so text, totals flag and number can be
 * compared side by side. Offset has to lay out the slots as the general path does, or the two
 * sides would read different bytes.
 */
#include "palm/plan_columna.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "base/fech.h"
#include "palm/formato_palm.h"
#include "query/formato.h"
#include "query/obten_reg.h"
#include "query/var_cns.h"

namespace {

// What one path made of a value. When suma is false, numero keeps its 0 unless the path wrote it,
// and the random test does not compare it.
struct Salida {
  std::string texto;
  bool suma = false;
  double numero = 0;
};

// The general path: Formato takes the value out of the row, FormateaValor
// shows it.
Salida General(const char* renglon, short i, std::uint8_t aplica, std::int16_t clase, VarCns& cns) {
  Formato formato;
  char valor[kLonValor];
  std::memset(valor, 'x', sizeof valor);  // what an earlier column left there
  char texto[kLonTextoPalm];
  formato.Ejecuta(renglon, valor, i, aplica, clase, &cns);
  Salida s;
  // FormateaValor works on what Ejecuta left in valor, so the two calls must stay in this order.
  s.suma = FormateaValor(cns.columnas[i], valor, texto, &s.numero);
  s.texto = texto;
  return s;
}

Salida Planeado(const PlanColumna& p, const char* renglon) {
  char texto[kLonTextoPalm];
  // The filler makes a view that reaches past the bytes its path wrote show up as stray y
  // characters in the comparison.
  std::memset(texto, 'y', sizeof texto);
  std::string_view valor;
  Salida s;
  s.suma = ValorPlaneado(p, renglon, texto, &valor, &s.numero);
  s.texto = std::string(valor);
  return s;
}

// Each slot takes lonCampo + 1 bytes: with lengths 3 and 5 ahead of it, column 2 starts at 4 + 6 =
// 10.
int Offset(const VarCns& cns, int i) {
  int off = 0;
  for (int k = 0; k < i; ++k) off += cns.columnas[k].lonCampo + 1;
  return off;
}

// The terminator is not copied; it comes from clearing the field first, so masc must be shorter
// than the field.
void PonMasc(ColCns& c, const char* masc) {
  std::memset(c.masc, 0, sizeof c.masc);
  std::memcpy(c.masc, masc, std::strlen(masc));
}

// Several rows differ from another in a single input, such as type 34 in class 1 with apply flag 1
// and then 0, so that a failure points at the condition that decided.
TEST(PlanColumna, CommonColumnsTakeTheirPath) {
  const struct {
    std::int16_t tipoDato;
    std::int16_t clase;
    std::uint8_t aplica;
    std::int16_t lonCampo;
    const char* masc;
    PlanColumna::Camino camino;
  } casos[] = {
      {2, 1, 0, 60, "40", PlanColumna::kTexto},
      {2, 2, 0, 5, "5", PlanColumna::kTexto},
      {15, 1, 0, 3, "", PlanColumna::kTexto},
      {34, 1, 1, 20, "", PlanColumna::kTexto},
      {34, 2, 0, 20, "ASi,BNo", PlanColumna::kTexto},
      {11, 2, 0, 10, "", PlanColumna::kTexto},
      {3, 2, 0, 3, "dd/mm/aa", PlanColumna::kFecha},
      {3, 1, 0, 8, "", PlanColumna::kFecha},
      {9, 0, 0, 8, "###,##0.00", PlanColumna::kDoble},
      {32, 0, 0, 8, "", PlanColumna::kDoble},
      // Everything else keeps the general path.
      {34, 1, 0, 20, "ASi,BNo", PlanColumna::kGeneral},
      {11, 1, 0, 10, "", PlanColumna::kGeneral},
      {4, 1, 0, 1, "", PlanColumna::kGeneral},
      {7, 0, 0, 8, "", PlanColumna::kGeneral},
      {8, 0, 0, 8, "#.##", PlanColumna::kGeneral},
      {9, 0, 0, 5, "#.##", PlanColumna::kGeneral},
      {9, 0, 1, 8, "#.##", PlanColumna::kGeneral},
      {2, 0, 0, 8, "8", PlanColumna::kGeneral},
      {2, 9, 0, 8, "8", PlanColumna::kGeneral},
  };
  for (const auto& k : casos) {
    ColCns c{};
    c.tipoDato = k.tipoDato;
    c.lonCampo = k.lonCampo;
    PonMasc(c, k.masc);
    EXPECT_EQ(PlaneaColumna(c, k.clase, k.aplica, 0).camino, k.camino)
        << k.tipoDato << " class " << k.clase << " apply " << int{k.aplica} << " lonCampo " << k.lonCampo;
  }
}

TEST(PlanColumna, FarSlotKeepsTheGeneralPath) {
  ColCns c{};
  c.tipoDato = 2;
  c.lonCampo = 10;
  PonMasc(c, "10");
  // A slot of 10 bytes at kLonRenglon - 10 ends exactly with the row. One byte further on it would
  // need a byte outside the row, and the plan falls back.
  EXPECT_EQ(PlaneaColumna(c, 1, 0, kLonRenglon - 10).camino, PlanColumna::kTexto);
  EXPECT_EQ(PlaneaColumna(c, 1, 0, kLonRenglon - 9).camino, PlanColumna::kGeneral);
}

// Random columns over random rows: every planned path gives what Formato and
// FormateaValor give.
TEST(PlanColumna, PlannedValuesEqualTheGeneralPath) {
  // The fixed seed draws the same columns and rows on each run, so a failure can be repeated.
  std::mt19937 azar(20261218);
  const std::int16_t tipos[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 15, 22, 23, 24, 30, 32, 34, 0, 40};
  const char* mascaras[] = {"",         "0",         "5",         "12",        "40",        "299",
                            "999",      "dd/mm/aa",  "DD/MM/AA",  "mes/dd/aa", "dd/mon/yy", "MON/DD/YY",
                            "aa/mm/dd", "dd/mes/aa", "Dd/mm/aa",  "###,###,##0.00",         "#####",
                            "*****.##", "##.#.##",   "-##,###",   "ASi, BNo",  "#"};
  const std::int16_t longitudes[] = {0, 1, 3, 5, 8, 15, 30, 60, 99, 150, 299, 300};
  // Blanks are 3 of the 16 entries, which gives the trimming work to do; the zero byte ends texts
  // early, and 0x80 and 0xFF try bytes that are negative in a signed char.
  const unsigned char bytes[] = {' ', ' ', ' ', 'a', 'Z', '0', '9', '/', 0, 1, 12, 31, 99, 0x80, 0xFF, '\n'};
  int caminos[4] = {};
  int fechas = 0;  // dates shown
  for (int vuelta = 0; vuelta < 20000; ++vuelta) {
    VarCns cns(3);
    cns.numCols = 3;
    for (int k = 0; k < 3; ++k) {
      ColCns& c = cns.columnas[k];
      c.tipoDato = tipos[azar() % std::size(tipos)];
      c.lonCampo = longitudes[azar() % std::size(longitudes)];
      PonMasc(c, mascaras[azar() % std::size(mascaras)]);
    }
    if (azar() % 8 == 0) std::memset(cns.columnas[2].masc, '9', kLongMasc);  // a mask without NUL
    const short i = static_cast<short>(azar() % 3);
    const int off = Offset(cns, i);
    char renglon[kLonRenglon];
    for (char& b : renglon) b = static_cast<char>(bytes[azar() % std::size(bytes)]);
    if (azar() % 2 == 0) {  // a real number in a slot
      // The draw is shifted to the range from -2^31 to 2^31 - 1 and scaled by 2^-20 up to 2^19, so
      // both signs, fractions and large magnitudes occur.
      const double v = std::ldexp(static_cast<double>(azar()) - 2147483648.0, static_cast<int>(azar() % 40) - 20);
      if (off + 8 <= kLonRenglon) std::memcpy(renglon + off, &v, sizeof v);
    }
    if (azar() % 2 == 0) {  // a valid date in a slot
      // Written after the double: when both are drawn, the date replaces the first three bytes of
      // that number.
      const fech f{static_cast<std::int8_t>(1 + azar() % 31), static_cast<std::int8_t>(1 + azar() % 12),
                   static_cast<std::uint8_t>(1 + azar() % 130)};
      if (off + 3 <= kLonRenglon) std::memcpy(renglon + off, &f, sizeof f);
    }
    const auto clase = static_cast<std::int16_t>(azar() % 3);
    const auto aplica = static_cast<std::uint8_t>(azar() % 4 == 0 ? 1 : 0);
    const PlanColumna plan = PlaneaColumna(cns.columnas[i], clase, aplica, off);
    ++caminos[plan.camino];
    // Counted but not compared, since ValorPlaneado gives an empty value for a general plan.
    if (plan.camino == PlanColumna::kGeneral) continue;
    const Salida g = General(renglon, i, aplica, clase, cns);
    const Salida p = Planeado(plan, renglon);
    const ColCns& c = cns.columnas[i];
    ASSERT_EQ(p.texto, g.texto) << "tipoDato " << c.tipoDato << " class " << clase << " lonCampo "
                                << c.lonCampo << " mask " << std::string(c.masc, strnlen(c.masc, kLongMasc));
    ASSERT_EQ(p.suma, g.suma) << c.tipoDato;
    if (plan.camino == PlanColumna::kFecha && !g.texto.empty()) ++fechas;
    if (g.suma) {
      // Compared by bytes because random slots can hold a NaN, which is unequal to itself under
      // ==, and because == would take -0 for 0.
      ASSERT_EQ(std::memcmp(&p.numero, &g.numero, sizeof p.numero), 0) << c.tipoDato;
    }
  }
  // Without these counts the test could pass while a path was hardly drawn, or while the dates all
  // came out empty.
  for (int k = 0; k < 4; ++k) EXPECT_GT(caminos[k], 100) << "path " << k << " hardly taken";
  EXPECT_GT(fechas, 100);
}

}  // namespace
