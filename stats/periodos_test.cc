/*
 * Checks the period keys, counts, ranges and names that PERIODOS and PeriodoACad give, partly with
 * fixed tables and partly against an independent calendar. Most tests set up a range, ask for the
 * key of a date, and compare both the key and the range left behind, because Asg_Cvefec can change
 * the object it is called on. For that reason the tables of dates build a new range for each case.
 * DeCalendario works out expected keys by direct arithmetic instead of stepping from the range
 * start, and the two random tests hold thousands of dates against it.
 */
#include "stats/periodos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

// The year is a byte counted from 1900: 2000 becomes 100, and 2155, the last that fits, becomes
// 255.
fech F(int dia, int mes, int anio) {
  return {static_cast<int8_t>(dia), static_cast<int8_t>(mes), static_cast<uint8_t>(anio - 1900)};
}

std::string Texto(fech f) {
  return std::to_string(f.dia) + "/" + std::to_string(f.mes) + "/" + std::to_string(f.anio + 1900);
}

::testing::AssertionResult Es(fech real, fech esperada) {
  // Comparing bytes is enough because a fech is three one-byte fields with no padding, and it also
  // works for dates that have no day number.
  if (std::memcmp(&real, &esperada, sizeof(fech)) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Texto(real) << " instead of " << Texto(esperada);
}

// The constructor can only give a whole calendar year, so both ends are overwritten afterwards to
// get a range that begins or ends on any day.
PERIODOS Rango(fech inicio, fech fin, unsigned char extensible) {
  PERIODOS p(&inicio, extensible);
  p.inicio = inicio;
  p.fin = fin;
  return p;
}

const fech kAnio2000 = F(1, 1, 2000);

TEST(Periodos, TheDefaultRangeIsTheWholeYear) {
  fech ref = F(17, 6, 2003);
  PERIODOS p(&ref, 1);
  EXPECT_TRUE(Es(p.inicio, F(1, 1, 2003)));
  EXPECT_TRUE(Es(p.fin, F(31, 12, 2003)));
  EXPECT_EQ(p.extensible, 1);
}

// The range is not extensible, yet a week may end after it: 31 December 2000 is day 366, in week
// 53, which ends on day 371, 5 January 2001. The key goes past the range end while p.fin must stay
// where it was. Kind 9 behaves as kind 0 and keeps the date.
TEST(Periodos, KeysOfDatesInsideTheRange) {
  struct Caso {
    int16_t tipo;
    fech fecha, clave;
  } casos[] = {
      {3, F(15, 2, 2000), F(29, 2, 2000)},   {2, F(10, 3, 2000), F(15, 3, 2000)},
      {2, F(15, 3, 2000), F(15, 3, 2000)},   {2, F(16, 3, 2000), F(31, 3, 2000)},
      {2, F(20, 3, 2000), F(31, 3, 2000)},   {2, F(14, 2, 2000), F(15, 2, 2000)},
      {2, F(16, 2, 2000), F(29, 2, 2000)},   {5, F(5, 5, 2000), F(30, 6, 2000)},
      {4, F(1, 3, 2000), F(30, 4, 2000)},    {6, F(1, 7, 2000), F(31, 12, 2000)},
      {7, F(1, 1, 2000), F(31, 12, 2000)},   {7, F(31, 12, 2000), F(31, 12, 2000)},
      {1, F(5, 1, 2000), F(7, 1, 2000)},     {1, F(8, 1, 2000), F(14, 1, 2000)},
      {1, F(31, 12, 2000), F(5, 1, 2001)},   {-10, F(10, 1, 2000), F(10, 1, 2000)},
      {-10, F(11, 1, 2000), F(20, 1, 2000)}, {0, F(9, 9, 2000), F(9, 9, 2000)},
      {9, F(9, 9, 2000), F(9, 9, 2000)},
  };
  for (const Caso& c : casos) {
    PERIODOS p(&kAnio2000, 0);
    fech f = c.fecha;
    EXPECT_EQ(p.Asg_Cvefec(&f, c.tipo), 1) << c.tipo << " " << Texto(c.fecha);
    EXPECT_TRUE(Es(f, c.clave)) << c.tipo << " " << Texto(c.fecha);
    EXPECT_TRUE(Es(p.inicio, F(1, 1, 2000)));
    EXPECT_TRUE(Es(p.fin, F(31, 12, 2000)));
  }
}

// A period that has only begun counts as a whole one: ending on 15 January 2001 gives 25 half
// months, one day more gives 26, and a range of a single day still has one month.
TEST(Periodos, CountsThePeriodsOfTheRange) {
  struct Caso {
    fech inicio, fin;
    int16_t tipo, total;
  } casos[] = {
      {F(1, 1, 2000), F(31, 12, 2000), 1, 53},  {F(1, 1, 2000), F(31, 12, 2000), 2, 24},
      {F(1, 1, 2000), F(31, 12, 2000), 3, 12},  {F(1, 1, 2000), F(31, 12, 2000), 4, 6},
      {F(1, 1, 2000), F(31, 12, 2000), 5, 4},   {F(1, 1, 2000), F(31, 12, 2000), 6, 2},
      {F(1, 1, 2000), F(31, 12, 2000), 7, 1},   {F(1, 1, 2000), F(31, 12, 2000), 0, 366},
      {F(1, 1, 2000), F(31, 12, 2000), -7, 53}, {F(1, 1, 2000), F(15, 1, 2001), 2, 25},
      {F(1, 1, 2000), F(16, 1, 2001), 2, 26},   {F(1, 1, 2000), F(1, 1, 2000), 3, 1},
      {F(1, 1, 2000), F(31, 12, 2009), 3, 120}, {F(1, 11, 2003), F(31, 10, 2005), 5, 8},
  };
  for (const Caso& c : casos) {
    PERIODOS p = Rango(c.inicio, c.fin, 0);
    EXPECT_EQ(p.Total_Periodos(c.tipo), c.total) << c.tipo << " up to " << Texto(c.fin);
  }
}

// Month 13 would end on 31 January 2001 and is cut to the range end. From 10 January the origin is
// the 9th, so the months end on 9 February, 9 March and 9 April whatever their lengths.
TEST(Periodos, KeyDateOfTheNthPeriod) {
  struct Caso {
    fech inicio;
    int16_t tipo, n;
    fech clave;
  } casos[] = {
      {F(1, 1, 2000), 3, 0, F(31, 12, 1999)},  {F(1, 1, 2000), 3, 2, F(29, 2, 2000)},
      {F(1, 1, 2000), 2, 5, F(15, 3, 2000)},   {F(1, 1, 2000), 2, 6, F(31, 3, 2000)},
      {F(1, 1, 2000), 1, 2, F(14, 1, 2000)},   {F(1, 1, 2000), 0, 32, F(1, 2, 2000)},
      {F(1, 1, 2000), 3, 13, F(31, 12, 2000)},  // cut at the range end
      {F(10, 1, 2000), 3, 1, F(9, 2, 2000)},   {F(10, 1, 2000), 3, 2, F(9, 3, 2000)},
      {F(10, 1, 2000), 3, 3, F(9, 4, 2000)},
  };
  for (const Caso& c : casos) {
    PERIODOS p = Rango(c.inicio, F(31, 12, 2000), 0);
    // Per_Fecha leaves the date untouched when it has no answer, so starting from zeros makes such
    // a case fail the comparison.
    fech f{};
    p.Per_Fecha(&f, c.n, c.tipo);
    EXPECT_TRUE(Es(f, c.clave)) << c.tipo << " n=" << c.n;
  }
}

// Only the side the date lies on may move. For weeks the origin 31 December 1999 closes the period
// 25-31 December, so 28 December 1999 moves the start to the 25th, while 3 January 2001 moves the
// end to the 5th. Kind 0 moves the bound to the date itself.
TEST(Periodos, AnExtensibleRangeGrowsToThePeriodOfTheDate) {
  struct Caso {
    int16_t tipo;
    fech fecha, clave, inicio, fin;
  } casos[] = {
      {3, F(15, 11, 1999), F(30, 11, 1999), F(1, 11, 1999), F(31, 12, 2000)},
      {1, F(3, 1, 2001), F(5, 1, 2001), F(1, 1, 2000), F(5, 1, 2001)},
      {1, F(28, 12, 1999), F(31, 12, 1999), F(25, 12, 1999), F(31, 12, 2000)},
      {2, F(10, 11, 1999), F(15, 11, 1999), F(1, 11, 1999), F(31, 12, 2000)},
      {2, F(20, 11, 1999), F(30, 11, 1999), F(16, 11, 1999), F(31, 12, 2000)},
      {2, F(10, 1, 2001), F(15, 1, 2001), F(1, 1, 2000), F(15, 1, 2001)},
      {5, F(2, 2, 2001), F(31, 3, 2001), F(1, 1, 2000), F(31, 3, 2001)},
      {5, F(2, 8, 1999), F(30, 9, 1999), F(1, 7, 1999), F(31, 12, 2000)},
      {0, F(2, 8, 1999), F(2, 8, 1999), F(2, 8, 1999), F(31, 12, 2000)},
      {0, F(2, 8, 2001), F(2, 8, 2001), F(1, 1, 2000), F(2, 8, 2001)},
  };
  for (const Caso& c : casos) {
    PERIODOS p(&kAnio2000, 1);
    fech f = c.fecha;
    EXPECT_EQ(p.Asg_Cvefec(&f, c.tipo), 1);
    EXPECT_TRUE(Es(f, c.clave)) << c.tipo << " " << Texto(c.fecha);
    EXPECT_TRUE(Es(p.inicio, c.inicio)) << c.tipo << " " << Texto(c.fecha);
    EXPECT_TRUE(Es(p.fin, c.fin)) << c.tipo << " " << Texto(c.fecha);
  }
}

TEST(Periodos, ARangeThatIsNotExtensibleRefusesDatesOutsideIt) {
  for (fech fecha : {F(1, 1, 1999), F(31, 12, 1999), F(1, 1, 2001)}) {
    for (int16_t tipo : {0, 1, 2, 3, 7, -5}) {
      PERIODOS p(&kAnio2000, 0);
      // The 9 September 2009 is a marker unlike any date asked for, so the check on primero below
      // shows whether the call wrote to it.
      fech f = fecha, primero = F(9, 9, 2009);
      EXPECT_EQ(p.Asg_Cvefec(&primero, &f, tipo), 0);
      EXPECT_TRUE(Es(f, fecha));
      EXPECT_TRUE(Es(primero, fecha));
      EXPECT_TRUE(Es(p.inicio, F(1, 1, 2000)));
      EXPECT_TRUE(Es(p.fin, F(31, 12, 2000)));
    }
  }
}

// The month of such a date plays no part: with kind 3 the answer is 31 December, not the end of
// May.
TEST(Periodos, ADateWithDayZeroBecomesTheLastDayOfItsYear) {
  PERIODOS p(&kAnio2000, 0);
  fech f = {0, 5, 100};
  EXPECT_EQ(p.Asg_Cvefec(&f, 3), 1);
  EXPECT_TRUE(Es(f, F(31, 12, 2000)));
}

TEST(Periodos, FirstDayOfThePeriodOfAKey) {
  struct Caso {
    int16_t tipo;
    fech fecha, primero, clave;
  } casos[] = {
      {2, F(20, 3, 2000), F(16, 3, 2000), F(31, 3, 2000)}, {2, F(3, 3, 2000), F(1, 3, 2000), F(15, 3, 2000)},
      {3, F(1, 1, 2000), F(1, 1, 2000), F(31, 1, 2000)},   {5, F(5, 5, 2000), F(1, 4, 2000), F(30, 6, 2000)},
      {1, F(10, 1, 2000), F(8, 1, 2000), F(14, 1, 2000)},  {7, F(10, 10, 2000), F(1, 1, 2000), F(31, 12, 2000)},
  };
  for (const Caso& c : casos) {
    PERIODOS p(&kAnio2000, 0);
    fech f = c.fecha, primero{};
    EXPECT_EQ(p.Asg_Cvefec(&primero, &f, c.tipo), 1);
    EXPECT_TRUE(Es(f, c.clave)) << c.tipo << " " << Texto(c.fecha);
    EXPECT_TRUE(Es(primero, c.primero)) << c.tipo << " " << Texto(c.fecha);
  }
}

// A date asked for again gets the key of the range as it is then: a range
// end that moved, another object with another range, a refusal once the
// range is no longer extensible.
TEST(Periodos, ADateAskedAgainGetsTheKeyOfTheRangeAsItIsThen) {
  PERIODOS p = Rango(F(1, 1, 2025), F(15, 3, 2025), 1);
  PERIODOS q = Rango(F(10, 1, 2025), F(31, 12, 2025), 0);
  const auto Clave = [](PERIODOS& r, fech f, int16_t tipo, int16_t respuesta) {
    EXPECT_EQ(r.Asg_Cvefec(&f, tipo), respuesta);
    return f;
  };
  // The second round repeats the same questions in the same ranges, so answers remembered from the
  // first are put to the test too. It has to begin by putting p.fin back, because the first round
  // leaves it at 31 May.
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    p.fin = F(15, 3, 2025);
    EXPECT_TRUE(Es(Clave(p, F(10, 3, 2025), 3, 1), F(15, 3, 2025))) << "the last month is cut at the range end";
    EXPECT_TRUE(Es(Clave(q, F(10, 3, 2025), 3, 1), F(9, 4, 2025))) << "months from the 10th";
    EXPECT_TRUE(Es(Clave(p, F(20, 4, 2025), 3, 1), F(30, 4, 2025)));
    EXPECT_TRUE(Es(p.fin, F(30, 4, 2025))) << "the date widened the range";
    EXPECT_TRUE(Es(Clave(p, F(10, 3, 2025), 3, 1), F(31, 3, 2025))) << "the whole month now";
    // The form with primero must see the widened range as well, so it is asked about the same date
    // just after the plain form.
    fech primero = F(1, 1, 2000), f = F(10, 3, 2025);
    EXPECT_EQ(p.Asg_Cvefec(&primero, &f, 3), 1);
    EXPECT_TRUE(Es(primero, F(1, 3, 2025)));
    EXPECT_TRUE(Es(f, F(31, 3, 2025)));
    p.extensible = 0;
    EXPECT_TRUE(Es(Clave(p, F(20, 5, 2025), 3, 0), F(20, 5, 2025))) << "outside a range that no longer grows";
    p.extensible = 1;
    // The date refused just before is accepted now, with the same bounds: a remembered answer has
    // to depend on the extensible flag as well as on the two dates.
    EXPECT_TRUE(Es(Clave(p, F(20, 5, 2025), 3, 1), F(31, 5, 2025)));
    EXPECT_TRUE(Es(p.fin, F(31, 5, 2025)));
  }
}

TEST(Periodos, NamesOfThePeriodKinds) {
  struct Caso {
    unsigned char tipo;
    const char* nombre;
  } casos[] = {{0, ""},           {1, "Semanal"},   {2, "Quincenal"}, {3, "Mensual"},
               {4, "Bimestral"},  {5, "Trimestral"}, {6, "Semestral"}, {7, "Anual"},
               {8, ""},           {255, ""}};
  for (const Caso& c : casos) {
    // Ten x's and the terminator fill the buffer, so a kind without a name passes only if the
    // terminator is written at the front, and "Trimestral" only if it is written in the last byte.
    char buffer[kPeriodoNombre + 1] = "xxxxxxxxxx";
    EXPECT_EQ(PeriodoACad(c.tipo, buffer), buffer);
    EXPECT_STREQ(buffer, c.nombre);
  }
  EXPECT_EQ(PeriodoACad(1, nullptr), nullptr);
}

// Month indexes start at 0, so 10 is November: three months forward from it run into January of
// the next year, and two backward from January 2000 are January and December 1999.
TEST(Periodos, DaysOfConsecutiveMonths) {
  struct Caso {
    uint8_t cuantos, mes, anio;
    int8_t direccion;
    int16_t dias;
  } casos[] = {
      {1, 1, 100, 1, 29}, {1, 1, 101, 1, 28}, {3, 10, 100, 1, 30 + 31 + 31},
      {2, 0, 100, -1, 31 + 31}, {12, 0, 100, 1, 366}, {0, 5, 100, 1, 0},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(PERIODOS::Dias_Meses(c.cuantos, c.mes, c.anio, c.direccion), c.dias)
        << int(c.cuantos) << " from " << int(c.mes);
  }
}

// Division rounded down, where C++ rounds toward zero: -1 / 12 is 0, but Piso(-1, 12) is -1.
// Months and days before the range start are negative and would otherwise fall into the period
// after their own.
int Piso(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Months in a step, by kind. Half months have 1 because their month is found first and split by
// the day afterwards; the entries for kinds 0 and 1 are not read, as those return earlier.
constexpr int kMesesPorPaso[8] = {0, 0, 1, 1, 2, 3, 6, 12};

// The key a calendar gives, for a range starting on the 1st of a month: the
// last day of the step of months holding the date (half months end on the
// 15th or on the last day), or the end of the block of days from the origin.
// With primero, the first day of that period instead.
fech DeCalendario(fech inicio, fech f, int16_t tipo, bool primero) {
  // Kind 0 must not be passed, since the block length would be 0 and Piso would divide by it.
  if (tipo <= 1) {
    int largo = tipo == 1 ? 7 : -tipo;
    // k is the number of the period, 1 for the first. For weeks from 1 January 2000, 10 January is
    // 9 days on, (9 + 7) / 7 gives 2, and the key is the origin plus 14 days, 14 January; 28
    // December 1999 is -4 days on and gives 0, the week that ends on the origin.
    int32_t k = Piso(u_comfe(f, inicio) + largo, largo);
    fech out{};
    u_dia_fecha(u_fecha_dia(inicio) - 1 + k * largo - (primero ? largo - 1 : 0), &out);
    return out;
  }
  int por_paso = kMesesPorPaso[tipo];
  int meses = (f.anio - inicio.anio) * 12 + (f.mes - inicio.mes);
  // The last month of the step, counted from January of the start's year as 0. For quarters from 1
  // November 2001, a date in February 2002 is 3 months on, so ultimo is 2 * 3 - 1 + 10 = 15, which
  // the next lines turn into April 2002.
  int ultimo = (Piso(meses, por_paso) + 1) * por_paso - 1 + (inicio.mes - 1);
  if (primero) ultimo -= por_paso - 1;
  fech out = {1, static_cast<int8_t>(ultimo - Piso(ultimo, 12) * 12 + 1),
              static_cast<uint8_t>(inicio.anio + Piso(ultimo, 12))};
  int16_t fin_mes = _DaUltimoDiaDelMes(&out);
  if (tipo == 2) {
    // The half is chosen by the day of the date itself, which is right because with a step of one
    // month out stands on the date's own month.
    out.dia = static_cast<int8_t>(f.dia <= 15 ? (primero ? 1 : 15) : (primero ? 16 : fin_mes));
  } else {
    out.dia = static_cast<int8_t>(primero ? 1 : fin_mes);
  }
  return out;
}

TEST(Periodos, MonthStepsCrossingTheYearReadFebruaryOfTheirOwnYear) {
  // Quarters from 1 November 2003: November-January, February-April 2004
  // (a leap February), ...
  PERIODOS p = Rango(F(1, 11, 2003), F(31, 10, 2005), 0);
  // November to January take 92 days and February to April 90, which ends the second quarter on 30
  // April; a February of 28 days would end it on the 29th.
  fech f = F(15, 4, 2004);
  EXPECT_EQ(p.Asg_Cvefec(&f, 5), 1);
  EXPECT_TRUE(Es(f, F(30, 4, 2004)));
  fech n2{};
  p.Per_Fecha(&n2, 2, 5);
  EXPECT_TRUE(Es(n2, F(30, 4, 2004)));
}

// A date that closes a period belongs to that period, not to the next: 24 December 1999 ends the
// week 18-24 December, so it is its own key and the start moves to the 18th.
TEST(Periodos, ADateOnAPeriodEndBeforeTheRangeMovesTheStartToItsPeriodsFirstDay) {
  struct Caso {
    int16_t tipo;
    fech fecha, inicio;
  } casos[] = {
      {3, F(30, 11, 1999), F(1, 11, 1999)},
      {5, F(30, 9, 1999), F(1, 7, 1999)},
      {2, F(15, 12, 1999), F(1, 12, 1999)},
      {1, F(24, 12, 1999), F(18, 12, 1999)},
  };
  for (const Caso& c : casos) {
    PERIODOS p(&kAnio2000, 1);
    fech f = c.fecha;
    EXPECT_EQ(p.Asg_Cvefec(&f, c.tipo), 1);
    EXPECT_TRUE(Es(f, c.fecha)) << c.tipo;
    EXPECT_TRUE(Es(p.inicio, c.inicio)) << c.tipo;
  }
}

TEST(Periodos, KeysAgreeWithTheCalendarOverManyYears) {
  // The fixed seed gives the same dates on every run, so a failure can be repeated.
  std::mt19937 azar(20001);
  // Every start is the 1st of a month, as DeCalendario requires.
  const fech inicios[] = {F(1, 1, 2000), F(1, 11, 2001), F(1, 3, 1996)};
  for (fech inicio : inicios) {
    fech fin = F(31, 12, 2012);
    for (int16_t tipo : {1, 2, 3, 4, 5, 6, 7, -10}) {
      PERIODOS p = Rango(inicio, fin, 0);
      // Both ends are counted, so the remainder below can reach the last day of the range.
      const int32_t dias = u_comfe(fin, inicio) + 1;
      for (int i = 0; i < 300; ++i) {
        fech f = inicio;
        u_addfe(static_cast<int32_t>(azar() % dias), &f);
        fech clave = f, primero{};
        ASSERT_EQ(p.Asg_Cvefec(&primero, &clave, tipo), 1);
        fech esperada = DeCalendario(inicio, f, tipo, false);
        // DeCalendario knows no range end, so the cut is made here, for month kinds only: the
        // quarter from 1 November 2012 ends on 31 December 2012, while weeks and day blocks may
        // run past it.
        if (u_comfe(esperada, fin) > 0 && tipo != 1 && tipo >= 0) esperada = fin;
        EXPECT_TRUE(Es(clave, esperada)) << "kind " << tipo << " date " << Texto(f);
        // The period runs from its first day to its key and holds the date.
        EXPECT_LE(u_comfe(primero, f), 0) << "kind " << tipo << " date " << Texto(f);
        fech antes = primero;
        u_addfe(-1, &antes);
        fech clave_antes = antes;
        // The day before a period must be a key itself, which shows that periods meet without gap
        // or overlap. The first period is left out, since the day before it lies outside the range
        // and would be refused.
        if (u_comfe(antes, inicio) >= 0) {
          ASSERT_EQ(p.Asg_Cvefec(&clave_antes, tipo), 1);
          EXPECT_TRUE(Es(clave_antes, antes)) << "kind " << tipo << " date " << Texto(f);
        }
      }
      EXPECT_TRUE(Es(p.inicio, inicio));
      EXPECT_TRUE(Es(p.fin, fin));
    }
  }
}

TEST(Periodos, KeysBeforeAnExtensibleRangeAgreeWithTheCalendar) {
  std::mt19937 azar(1999);
  const fech inicio = F(1, 1, 2010);
  const int32_t dias = u_comfe(inicio, F(1, 1, 1996));
  for (int16_t tipo : {1, 2, 3, 4, 5, 6, 7, -10}) {
    for (int i = 0; i < 300; ++i) {
      fech f = inicio;
      // The dates run from 31 December 2009 back to 1 January 1996. The remainder is cast first so
      // that the subtraction is signed.
      u_addfe(-1 - static_cast<int32_t>(azar() % dias), &f);
      // A new range for every date, because the call moves the start and the periods of the next
      // date would be laid out from there.
      PERIODOS p(&inicio, 1);
      fech clave = f;
      ASSERT_EQ(p.Asg_Cvefec(&clave, tipo), 1);
      EXPECT_TRUE(Es(clave, DeCalendario(inicio, f, tipo, false))) << "kind " << tipo << " date " << Texto(f);
      EXPECT_TRUE(Es(p.inicio, DeCalendario(inicio, f, tipo, true))) << "kind " << tipo << " date " << Texto(f);
      EXPECT_TRUE(Es(p.fin, F(31, 12, 2010)));
    }
  }
}

// Going backward the halves have unequal lengths, 15 days and then 13 to 16, so a fixed step would
// drift off the fifteenth. The last case is the origin itself, the nearest date before the range.
TEST(Periodos, HalfMonthsBeforeTheRangeSplitOnTheFifteenthOfEveryMonth) {
  struct Caso {
    fech fecha, clave, inicio;
  } casos[] = {
      {F(15, 2, 1999), F(15, 2, 1999), F(1, 2, 1999)},   {F(16, 2, 1999), F(28, 2, 1999), F(16, 2, 1999)},
      {F(15, 11, 1999), F(15, 11, 1999), F(1, 11, 1999)}, {F(16, 11, 1999), F(30, 11, 1999), F(16, 11, 1999)},
      {F(15, 12, 1999), F(15, 12, 1999), F(1, 12, 1999)}, {F(16, 12, 1999), F(31, 12, 1999), F(16, 12, 1999)},
      {F(1, 12, 1999), F(15, 12, 1999), F(1, 12, 1999)},  {F(31, 12, 1999), F(31, 12, 1999), F(16, 12, 1999)},
  };
  for (const Caso& c : casos) {
    PERIODOS p(&kAnio2000, 1);
    fech f = c.fecha;
    EXPECT_EQ(p.Asg_Cvefec(&f, 2), 1);
    EXPECT_TRUE(Es(f, c.clave)) << Texto(c.fecha);
    EXPECT_TRUE(Es(p.inicio, c.inicio)) << Texto(c.fecha);
  }
}

// The date is inside an extensible range, but it is day 365 and its week ends on day 371, 6
// January 2156, which the year byte cannot hold. Neither the date nor the range may change.
TEST(Periodos, AKeyBeyondTheLastDayNumberIsRefused) {
  fech ref = F(1, 1, 2155);
  PERIODOS p(&ref, 1);
  fech f = F(31, 12, 2155);
  EXPECT_EQ(p.Asg_Cvefec(&f, 1), 0);
  EXPECT_TRUE(Es(f, F(31, 12, 2155)));
  EXPECT_TRUE(Es(p.fin, F(31, 12, 2155)));
}

}  // namespace
