/*
 * Checks month names and lengths against literal values, in both languages and forms, and with
 * indexes outside the twelve months, which must give the fallback answers.
 */
#include <gtest/gtest.h>

#include "base/months.h"

namespace {

TEST(MonthNames, FromTheFourLists) {
  struct Caso {
    int16_t mes, forma;
    char idioma;
    const char* nombre;
  } casos[] = {
      {1, 1, 'E', "Ene"},       {1, 2, 'E', "Enero"},      {1, 1, 'I', "Jan"},
      {1, 0, 'I', "January"},   {8, 1, 'E', "Ago"},        {8, 1, 'I', "Aug"},
      {9, 2, 'E', "Septiembre"}, {12, 1, 'I', "Dec"},      {13, 1, 'E', "Ajt"},
      {13, 2, 'E', "Ajuste"},   {13, 1, 'I', "Agr"},       {13, 2, 'I', "Agreement"},
      {14, 1, 'E', "A\xF1o"},   {99, 1, 'E', "A\xF1o"},    {99, 2, 'E', "Anual"},
      {99, 2, 'I', "Annual"},   {0, 1, 'E', "Inv"},        {0, 2, 'E', "Inv\xE1lido"},
      {0, 2, 'x', "Invalid"},
  };
  // The 'x' row and the forma 0 row exercise the defaults: English and the long name.
  for (const Caso& c : casos)
    EXPECT_STREQ(GetUNombreMes(c.mes, c.forma, c.idioma), c.nombre) << c.mes << " " << c.forma << c.idioma;
}

TEST(MonthNames, NegativeMonthIndexNamesInvalid) {
  EXPECT_STREQ(GetUNombreMes(-1, 1, 'E'), "Inv");
  // The lowest int16_t value must also be caught before it is used as an index.
  EXPECT_STREQ(GetUNombreMes(-32768, 2, 'I'), "Invalid");
}

TEST(MonthLengths, DaysPerMonthAndBefore) {
  const int por_mes[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Running total of the earlier months: 0 for January, 31 for February, 59 for March.
  int antes = 0;
  for (int16_t i = 0; i < 12; ++i) {
    EXPECT_EQ(GetUDiaPorMes(i), por_mes[i]) << i;
    EXPECT_EQ(GetUDiaAccMes(i), antes) << i;
    antes += por_mes[i];
  }
  EXPECT_EQ(GetUDiaAccMes(12), 334);
  EXPECT_EQ(GetUDiaAccMes(-1), 0);
}

TEST(MonthLengths, MonthsThirteenAndNinetyNineHaveThirtyOneDays) {
  // The argument is the month less one: 12 stands for month 13 and 98 for month 99.
  EXPECT_EQ(GetUDiaPorMes(12), 31);
  EXPECT_EQ(GetUDiaPorMes(98), 31);
  EXPECT_EQ(GetUDiaPorMes(-1), 31);
}

}  // namespace
