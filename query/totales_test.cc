/*
 * Checks how a row's totalled columns land in the caller's array, for the binary row and for the
 * tab-separated one. Each test builds a fresh Fila, whose six columns mix totalled, untotalled and
 * text types, and runs Totales over it. Arrays prefilled with -1 reveal the slots that were left
 * alone, since no expected total is -1.
 */
#include "query/totales.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "query/obten_reg.h"
#include "query/var_cns.h"

namespace {

// Columns: 8 totalled, 9 totalled, 2 (text) totalled, 22 totalled, 9 not
// totalled, 7 totalled; each numeric in an 8-byte slot.
struct Fila {
  VarCns cns{6};
  char row[kLonRenglon] = {};

  Fila() {
    cns.numCols = 6;
    const std::int16_t tipos[] = {8, 9, 2, 22, 9, 7};
    const std::uint8_t tot[] = {1, 1, 1, 1, 0, 1};
    for (int i = 0; i < 6; ++i) {
      cns.columnas[i].tipoDato = tipos[i];
      cns.columnas[i].totDin = tot[i];
      cns.columnas[i].lonCampo = tipos[i] == 2 ? 4 : 8;
    }
    const float f = 1.5f;
    const double d9 = 10.25, d22 = -3, d9b = 99;
    const std::int16_t s = 7;
    // Offsets follow from lonCampo + 1 per column: 0, 9, 18, 23, 32 and 41; the text column moves
    // the next one by only 5.
    std::memcpy(row, &f, 4);
    std::memcpy(row + 9, &d9, 8);
    std::memcpy(row + 18, "abcd", 4);
    std::memcpy(row + 23, &d22, 8);
    std::memcpy(row + 32, &d9b, 8);
    std::memcpy(row + 41, &s, 2);
  }
};

TEST(TotalesTest, TakesTheTotalledNumericColumnsOfABinaryRow) {
  Fila fila;
  double tot[4] = {-1, -1, -1, -1};
  Totales t(4);
  EXPECT_EQ(t.Ejecuta(&fila.cns, 0, tot, fila.row, 0), 1);
  EXPECT_EQ(tot[0], 1.5);
  EXPECT_EQ(tot[1], 10.25);
  EXPECT_EQ(tot[2], -3);
  EXPECT_EQ(tot[3], -1);  // the tipoDato 7 column gives no value
  EXPECT_EQ(t.Ejecuta(&fila.cns, 1, tot, fila.row, 0), 1);
  for (double v : tot) EXPECT_EQ(v, 0);
}

TEST(TotalesTest, NeverWritesMoreValuesThanItCounts) {
  Fila fila;
  double tot[3] = {-1, -1, -1};
  // Three columns would give a value, so a count of 2 stops before the tipoDato 22 column and
  // tot[2] must keep its -1.
  Totales t(2);
  t.Ejecuta(&fila.cns, 0, tot, fila.row, 0);
  EXPECT_EQ(tot[1], 10.25);
  EXPECT_EQ(tot[2], -1);
  t.Ejecuta(&fila.cns, 1, tot, fila.row, 0);
  EXPECT_EQ(tot[2], -1);
}

TEST(TotalesTest, TakesTheValuesOfATextRowPiecesByTabs) {
  Fila fila;
  const float f = 2.5f;
  const double d22 = 4.75;
  // The explicit length keeps the float's zero bytes, at which a NUL-terminated string would be
  // cut off.
  std::string linea(reinterpret_cast<const char*>(&f), 4);
  linea += "\t  1,234.50\tabcd\t" + std::string(reinterpret_cast<const char*>(&d22), 8) + "\t9\t7";
  double tot[4] = {};
  Totales t(4);
  EXPECT_EQ(t.Ejecuta(&fila.cns, 0, tot, std::string_view(linea), 0), 1);
  EXPECT_EQ(tot[0], 2.5);
  EXPECT_EQ(tot[1], 1234.5);
  EXPECT_EQ(tot[2], 4.75);
  // A short piece reads its missing bytes as 0; missing pieces are empty.
  double corto[4] = {-1, -1, -1, -1};
  t.Ejecuta(&fila.cns, 0, corto, std::string_view("\x01"), 0);
  EXPECT_EQ(corto[0], static_cast<double>(std::bit_cast<float>(std::uint32_t{1})));
  EXPECT_EQ(corto[1], 0);
  EXPECT_EQ(corto[2], 0);
}

}  // namespace
