/*
 * Checks the plain and the Kav forms of the period functions, which differ here in month 13: only
 * the Kav form accepts it as text and gives it a name. Tables of cases run both forms on the same
 * input, so a difference between them is always a stated one. The last test fixes the order of
 * periods and their numbering in months, where January 1930 is 1. Validation depends on the global
 * fchoy, so its test sets that first.
 */
#include <gtest/gtest.h>

#include "base/periods.h"
#include "testing/datos_corrida.h"

namespace {

bool Igual(fech a, fech b) { return a.dia == b.dia && a.mes == b.mes && a.anio == b.anio; }

constexpr fech kCentinela = {7, 7, 77};

TEST(Periods, ValidatesFourDigitTexts) {
  DatosCorridaGuardados guardados;
  BaseLib::fchoy = fech{1, 1, 127};  // 2027: years up to 47 are 2000-2047
  struct Caso {
    const char* texto;
    int16_t normal, kav;
    fech fecha;
  } casos[] = {
      {"0100", 1, 1, {1, 1, 100}},
      {"1299", 1, 1, {1, 12, 99}},
      {"9930", 1, 1, {1, 99, 130}},
      {"0148", 1, 1, {1, 1, 48}},
      {"1399", 0, 1, {1, 13, 99}},
      {"0099", 0, 0, kCentinela},
      {"1499", 0, 0, kCentinela},
      {"199", 0, 0, kCentinela},
      {"12345", 0, 0, kCentinela},
      {"xx99", 0, 0, kCentinela},
  };
  for (const Caso& c : casos) {
    fech f = kCentinela;
    EXPECT_EQ(_FunValidaPeriodo(c.texto, &f), c.normal) << c.texto;
    // A rejected text must leave the date untouched, so f starts as the sentinel and is expected
    // back unchanged.
    EXPECT_TRUE(Igual(f, c.normal ? c.fecha : kCentinela)) << c.texto;
    f = kCentinela;
    EXPECT_EQ(FunValidaPeriodoKav(c.texto, &f), c.kav) << c.texto;
    EXPECT_TRUE(Igual(f, c.fecha)) << c.texto;
  }
}

TEST(Periods, FormatsMonthNameAndYear) {
  struct Caso {
    fech fecha;
    const char* normal;
    const char* kav;
  } casos[] = {
      {{1, 1, 100}, "Ene/00", "Ene/00"},
      {{15, 12, 99}, "Dic/99", "Dic/99"},
      {{1, 13, 99}, "      ", "Ajt/99"},
      {{1, 99, 105}, "A\xF1o/05", "A\xF1o/05"},
      {{1, 14, 99}, "      ", "      "},
      {{1, 0, 99}, "      ", "      "},
  };
  for (const Caso& c : casos) {
    char b[kPeriodoTexto + 1];
    EXPECT_STREQ(_FunFormatPeriodo(b, c.fecha), c.normal);
    EXPECT_STREQ(FunFormatPeriodoKav(b, c.fecha), c.kav);
  }
}

TEST(Periods, CompareAndNumber) {
  EXPECT_EQ(_FunCompPeriodo({1, 1, 100}, {1, 12, 99}), 1);
  EXPECT_EQ(_FunCompPeriodo({1, 12, 99}, {1, 1, 100}), -1);
  EXPECT_EQ(_FunCompPeriodo({1, 5, 100}, {30, 5, 100}), 0);
  EXPECT_EQ(_FunCompPeriodo({1, 1, 5}, {1, 1, 99}), 1);  // year byte 5 counts as 105
  EXPECT_EQ(_FunCompPeriodo({1, 13, 99}, {1, 12, 99}), 1);

  EXPECT_EQ(_FunPeriodoxFecha({1, 1, 30}), 1);
  // Year byte 100 is 2000: (100 - 30) * 12 + 1 = 841.
  EXPECT_EQ(_FunPeriodoxFecha({1, 1, 100}), 841);
  EXPECT_EQ(_FunPeriodoxFecha({1, 13, 99}), 840);  // 13 and 99 fall on December
  EXPECT_EQ(_FunPeriodoxFecha({1, 99, 99}), 840);
  EXPECT_EQ(_FunPeriodoxFecha({1, 1, 5}), _FunPeriodoxFecha({1, 1, 105}));

  EXPECT_EQ(_FunCompPeriod2({1, 1, 100}, {1, 12, 99}), 1);
  // The answer is a distance in months, not just a sign: March 1999 lies 12 months before March
  // 2000.
  EXPECT_EQ(_FunCompPeriod2({1, 3, 99}, {1, 3, 100}), -12);
}

}  // namespace
