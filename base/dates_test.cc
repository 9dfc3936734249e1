/*
 * Checks the functions of base/fech.h with tables of cases and with sweeps over long runs of days.
 * The table tests walk an array of inputs and expected results, and name the failing input in the
 * message. Calls that may refuse start from a known date, which shows whether a refusal left it
 * alone. The day number tests check the two conversions against fixed values, against std::chrono
 * and against each other, so an error shared by both directions still shows up.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "base/fech.h"
#include "testing/datos_corrida.h"

namespace {

// fech declares no comparison of its own. The tests use this inside EXPECT_TRUE and print the
// dates with Muestra.
bool operator==(fech a, fech b) { return a.dia == b.dia && a.mes == b.mes && a.anio == b.anio; }

// Shows the raw fields, year byte included, so dates that u_forfe would turn into blanks can still
// be told apart. std::to_string promotes the one-byte fields to int and prints numbers, not
// characters.
std::string Muestra(fech f) {
  return std::to_string(f.dia) + "/" + std::to_string(f.mes) + "/" + std::to_string(f.anio);
}

// A valid date that no accepted case in the tables yields, so finding it afterwards means that the
// function wrote nothing.
constexpr fech kCentinela = {7, 7, 77};

TEST(Valfe, ReadsSixDigitDatesAndRefusesTheRest) {
  struct Caso {
    const char* texto;
    int16_t ok;
    fech fecha;
  } casos[] = {
      {"310199", 1, {31, 1, 99}},
      {"290200", 1, {29, 2, 100}},   // 2000 is a leap year
      {"311399", 1, {31, 13, 99}},   // adjustment period: 31 days
      {"319999", 1, {31, 99, 99}},   // whole year: 31 days
      {"1 0199", 1, {1, 1, 99}},     // each pair is read as "%2d"
      {"010099", 0, kCentinela},     // month 00
      {"290201", 0, kCentinela},     // 2001 is not a leap year
      {"320199", 0, kCentinela},
      {"000199", 0, kCentinela},
      {"011499", 0, kCentinela},
      {"0101999", 0, kCentinela},    // 7 characters
      {"01019", 0, kCentinela},
      {"", 0, kCentinela},
      {"ab0199", 0, kCentinela},
  };
  for (const Caso& c : casos) {
    // Reset for each case; otherwise a refused text could be judged against the date read by the
    // case before.
    fech f = kCentinela;
    EXPECT_EQ(u_valfe(c.texto, &f), c.ok) << c.texto;
    EXPECT_TRUE(f == c.fecha) << c.texto << " gave " << Muestra(f);
  }
  EXPECT_EQ(u_valfe(nullptr, nullptr), 0);
}

// A two-digit year is 20yy up to 20 years after this year (BaseLib::fchoy),
// 19yy beyond; 00-29 are always 2000-2029, as stored definitions mean them.
TEST(Valfe, TwoDigitYearPivotMovesWithTheCalendar) {
  DatosCorridaGuardados guardados;
  // The years sit at the edges of the pivot. In 2027 the limit is 2047, so 47 gives 147 and 48
  // stays 48. In 2005 the limit is 2025, yet 29 gives 129 because it is below 30, while 30 stays
  // 30. In 2090 the limit is 2110 and even 99 gives 199.
  struct Caso {
    int hoy;            // this year
    const char* texto;
    int anio;           // the year byte read
  } casos[] = {
      {2027, "010129", 129}, {2027, "010130", 130}, {2027, "010147", 147}, {2027, "010148", 48},
      {2027, "010199", 99},  {2027, "010100", 100}, {2005, "010125", 125}, {2005, "010129", 129},
      {2005, "010130", 30},  {2090, "010199", 199},
  };
  for (const Caso& c : casos) {
    // The day must not be zero: AnioDeHoy takes a zero day as unset and would read the system
    // clock, making the results depend on when the test runs.
    BaseLib::fchoy = fech{1, 1, static_cast<uint8_t>(c.hoy - 1900)};
    fech f{};
    ASSERT_EQ(u_valfe(c.texto, &f), 1) << c.texto;
    EXPECT_EQ(f.anio, c.anio) << c.texto << " in " << c.hoy;
  }
}

TEST(Forfe, ShowsDayMonthNameAndYear) {
  // Year byte 255 is 2155, shown as 55. Day -5 is accepted because its sign and digit fill the two
  // places.
  struct Caso {
    fech fecha;
    const char* texto;
  } casos[] = {
      {{5, 1, 100}, " 5/Ene/00"},
      {{31, 13, 99}, "31/Ajt/99"},
      {{1, 99, 99}, " 1/A\xF1o/99"},
      {{24, 12, 255}, "24/Dic/55"},
      {{-5, 6, 101}, "-5/Jun/01"},
      {{1, 14, 99}, "         "},
      {{1, 0, 99}, "         "},
      {{1, -1, 99}, "         "},
  };
  for (const Caso& c : casos) {
    char buffer[kFechTexto + 1];
    EXPECT_STREQ(u_forfe(buffer, c.fecha), c.texto) << Muestra(c.fecha);
  }
  EXPECT_EQ(u_forfe(nullptr, {1, 1, 100}), nullptr);
}

TEST(Forfe, DayThatDoesNotFitTheWidthGivesBlanks) {
  // 100 and -10 are the first days outside the accepted range on each side; 127 and -128 are the
  // ends of the signed byte.
  for (int8_t dia : {100, 127, -10, -128}) {
    char buffer[kFechTexto + 1 + 4];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_STREQ(u_forfe(buffer, {dia, 1, 99}), "         ") << int(dia);
    // The byte just after the terminator must keep its fill, which shows that u_forfe stays within
    // kFechTexto + 1 bytes.
    EXPECT_EQ(buffer[kFechTexto + 1], 'x');
  }
}

TEST(DayNumbers, KnownDays) {
  // Each pair is checked in both directions. Days 0 and 1 surround the origin, 32767 and 32768 the
  // limit of a signed 16-bit number, and the last two rows are the ends of the range.
  struct Caso {
    fech fecha;
    int32_t dia;
  } casos[] = {
      {{1, 1, 30}, 1},          {{31, 12, 29}, 0},       {{29, 2, 100}, 25627},
      {{17, 9, 119}, 32767},    {{18, 9, 119}, 32768},   {{1, 1, 0}, kPrimerDia},
      {{31, 12, 255}, kUltimoDia},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(u_fecha_dia(c.fecha), c.dia) << Muestra(c.fecha);
    fech f = kCentinela;
    EXPECT_EQ(u_dia_fecha(c.dia, &f), 1) << c.dia;
    EXPECT_TRUE(f == c.fecha) << c.dia << " gave " << Muestra(f);
  }
}

TEST(DayNumbers, AreThirtyTwoBitsOverTheWholeYearByte) {
  // Six years of 365 days are 2190; the leap days of 2020 and 2024 and the step from 31 December
  // to 1 January make 2193.
  EXPECT_EQ(u_comfe({1, 1, 125}, {31, 12, 118}), 2193);
  fech f = {17, 9, 119};
  ASSERT_EQ(u_addfe(1, &f), 1);
  EXPECT_TRUE(f == (fech{18, 9, 119}));
  f = {1, 1, 125};
  ASSERT_EQ(u_addfe(-2193, &f), 1);
  EXPECT_TRUE(f == (fech{31, 12, 118}));
  f = {2, 1, 1900 - 1900};
  ASSERT_EQ(u_addfe(-1, &f), 1);
  EXPECT_TRUE(f == (fech{1, 1, 0}));
}

TEST(DayNumbers, AgreeWithTheCivilCalendarFrom1901To2099) {
  using namespace std::chrono;
  // Day 0, so the difference in days from here is directly the expected day number.
  const sys_days dia_cero = sys_days{year{1929} / December / 31};
  // The sweep stops short of 1900 and 2100, which std::chrono treats as common years and the date
  // functions as leap years.
  for (sys_days d = sys_days{year{1901} / January / 1}; d <= sys_days{year{2099} / December / 31}; d += days{1}) {
    year_month_day ymd{d};
    fech f = {static_cast<int8_t>(unsigned(ymd.day())), static_cast<int8_t>(unsigned(ymd.month())),
              static_cast<uint8_t>(int(ymd.year()) - 1900)};
    int32_t esperado = static_cast<int32_t>((d - dia_cero).count());
    ASSERT_EQ(u_fecha_dia(f), esperado) << Muestra(f);
  }
}

// Together the two checks in the loop show that the numbering has no gap and no repeat: every
// number converts back to itself, and its date directly follows the previous one. The loop starts
// from the first day and covers the remaining 93503.
TEST(DayNumbers, RoundTripOverTheWholeRange) {
  fech anterior;
  ASSERT_EQ(u_dia_fecha(kPrimerDia, &anterior), 1);
  for (int32_t n = kPrimerDia + 1; n <= kUltimoDia; ++n) {
    fech f;
    ASSERT_EQ(u_dia_fecha(n, &f), 1) << n;
    ASSERT_EQ(u_fecha_dia(f), n) << Muestra(f);
    // Each day follows the one before: the next day, or day 1 of the next month.
    bool siguiente = (f.dia == anterior.dia + 1 && f.mes == anterior.mes && f.anio == anterior.anio) ||
                     (f.dia == 1 && anterior.dia == _DaUltimoDiaDelMes(&anterior) &&
                      ((f.mes == anterior.mes + 1 && f.anio == anterior.anio) ||
                       (f.mes == 1 && anterior.mes == 12 && f.anio == anterior.anio + 1)));
    ASSERT_TRUE(siguiente) << Muestra(anterior) << " then " << Muestra(f);
    anterior = f;
  }
}

TEST(DayNumbers, OutsideTheRangeAreRefusedAndLeaveTheDate) {
  // The extreme values also show that the range is tested before kPrimerDia is subtracted, a step
  // that would overflow for INT32_MAX.
  for (int32_t n : {kPrimerDia - 1, kUltimoDia + 1, INT32_MIN, INT32_MAX}) {
    fech f = kCentinela;
    EXPECT_EQ(u_dia_fecha(n, &f), 0) << n;
    EXPECT_TRUE(f == kCentinela);
  }
  EXPECT_EQ(u_dia_fecha(1, nullptr), 0);
  fech f = {31, 12, 255};
  EXPECT_EQ(u_addfe(1, &f), 0);
  EXPECT_TRUE(f == (fech{31, 12, 255}));
  f = {1, 1, 0};
  // The start is already negative, so this sum fits only in the 64 bits that u_addfe uses.
  EXPECT_EQ(u_addfe(INT32_MIN, &f), 0);
  EXPECT_TRUE(f == (fech{1, 1, 0}));
}

TEST(DayNumbers, ComparesAndMovesDates) {
  EXPECT_EQ(u_comfe({1, 3, 100}, {28, 2, 100}), 2);
  EXPECT_EQ(u_comfe({1, 3, 101}, {28, 2, 101}), 1);
  EXPECT_EQ(u_comfe({28, 2, 100}, {1, 3, 100}), -2);
  // The moves cross a year end, a February with and without its 29th, the day 1 origin, and the
  // whole of leap year 2000 in 366 days.
  struct Caso {
    fech desde;
    int32_t dias;
    fech hasta;
  } casos[] = {
      {{31, 12, 99}, 1, {1, 1, 100}},
      {{1, 3, 100}, -1, {29, 2, 100}},
      {{1, 3, 101}, -1, {28, 2, 101}},
      {{15, 6, 100}, 0, {15, 6, 100}},
      {{1, 1, 30}, -1, {31, 12, 29}},
      {{1, 1, 100}, 366, {1, 1, 101}},
  };
  for (const Caso& c : casos) {
    fech f = c.desde;
    EXPECT_EQ(u_addfe(c.dias, &f), 1);
    EXPECT_TRUE(f == c.hasta) << Muestra(c.desde) << " + " << c.dias << " gave " << Muestra(f);
  }
}

TEST(DayNumbers, MonthsAboveTwelveCountAsDecember) {
  EXPECT_EQ(u_fecha_dia({31, 13, 99}), u_fecha_dia({31, 12, 99}));
  EXPECT_EQ(u_fecha_dia({31, 99, 99}), u_fecha_dia({31, 12, 99}));
}

TEST(MonthEnd, LastDayOfEachMonth) {
  struct Caso {
    fech fecha;
    int16_t ultimo;
  } casos[] = {
      {{1, 2, 100}, 29}, {{1, 2, 101}, 28}, {{1, 4, 101}, 30}, {{1, 12, 101}, 31}, {{1, 1, 101}, 31},
  };
  for (const Caso& c : casos) EXPECT_EQ(_DaUltimoDiaDelMes(&c.fecha), c.ultimo) << Muestra(c.fecha);
  EXPECT_EQ(_DaUltimoDiaDelMes(nullptr), 0);
}

TEST(MonthEnd, MonthsThirteenAndNinetyNineHaveThirtyOneDays) {
  // Besides 13 and 99, months that u_valfe refuses are tried, since a fech can hold them anyway.
  for (int8_t mes : {13, 99, 0, -1, 14}) {
    fech f = {1, mes, 100};
    EXPECT_EQ(_DaUltimoDiaDelMes(&f), 31) << int(mes);
  }
}

TEST(FecIguales, ComparesMonthAndYearOnly) {
  EXPECT_TRUE(_FecIguales({1, 5, 100}, {31, 5, 100}));
  EXPECT_FALSE(_FecIguales({1, 5, 100}, {1, 5, 101}));
  EXPECT_FALSE(_FecIguales({1, 5, 100}, {1, 6, 100}));
}

// In the 25-month case t = 5 + 25 - 1 = 29, which is 2 years and month 29 % 12 + 1 = 6. Clamping
// and fin_mes are separate: 31 January lands on 29 February with either flag, while 29 February
// goes on to 29 or 31 March depending on it.
TEST(SumMesFec, MovesByMonths) {
  struct Caso {
    fech desde;
    int16_t meses;
    uint8_t fin_mes;
    fech hasta;
  } casos[] = {
      {{31, 1, 100}, 1, 0, {29, 2, 100}},
      {{31, 1, 100}, 1, 1, {29, 2, 100}},
      {{29, 2, 100}, 1, 0, {29, 3, 100}},
      {{29, 2, 100}, 1, 1, {31, 3, 100}},
      {{30, 4, 100}, 1, 1, {31, 5, 100}},
      {{28, 2, 101}, 12, 1, {28, 2, 102}},
      {{28, 2, 103}, 12, 1, {29, 2, 104}},
      {{15, 3, 100}, -3, 0, {15, 12, 99}},
      {{15, 3, 100}, -15, 0, {15, 12, 98}},
      {{15, 3, 100}, -4, 0, {15, 11, 99}},
      {{31, 3, 100}, -1, 0, {29, 2, 100}},
      {{15, 3, 100}, -2, 0, {15, 1, 100}},
      {{15, 5, 100}, 25, 0, {15, 6, 102}},
      {{15, 12, 100}, 1, 0, {15, 1, 101}},
      {{31, 5, 100}, 0, 1, {31, 5, 100}},
      {{10, 6, 255}, 7, 0, {10, 1, 0}},  // the year byte wraps
  };
  for (const Caso& c : casos) {
    fech f = _SumMesFec(c.desde, c.meses, c.fin_mes);
    EXPECT_TRUE(f == c.hasta) << Muestra(c.desde) << " + " << c.meses << " months gave " << Muestra(f);
  }
}

}  // namespace
