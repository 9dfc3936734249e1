// Calendar dates of the GEX data: the three-byte `fech` and day numbers.
//
// A `fech` is stored as it lies in the records and keys:
//
//   OFFSET SIZE MEANING
//   0      1    dia   day of month 1-31 (signed byte)
//   1      1    mes   month 1-12; 13 = adjustment period; 99 = the whole year
//   2      1    anio  year minus 1900, unsigned (2000 is 100): 1900-2155
//
// Day numbers count days with 1 January 1930 as day 1 (31 December 1929 is
// day 0, earlier days are negative). They are 32-bit and exact over the whole
// range of the year byte, 1 January 1900 (day -10957) to 31 December 2155.
// A year is a leap year when its year byte is divisible by 4; this is the
// Gregorian rule from 1901 to 2099, and the one rule every date function uses
// (1900 and 2100 count as leap years, so all functions stay in step).
#pragma once
#include <cstdint>

struct fech {
  int8_t dia;
  int8_t mes;
  uint8_t anio;
};
static_assert(sizeof(fech) == 3, "fech is three bytes in records and keys");

// Whether a date is set as a filter bound: day, month and year all given
// (not zero). A date with any of them zero is not applied.
constexpr bool FechaCompleta(const fech& f) { return f.dia != 0 && f.mes != 0 && f.anio != 0; }

// Width of the text of u_forfe; its buffer needs kFechTexto + 1 bytes.
constexpr int kFechTexto = 9;

// Day numbers of the first and last date that the year byte can hold.
constexpr int32_t kPrimerDia = -10957;  // 1 January 1900
constexpr int32_t kUltimoDia = 82546;   // 31 December 2155

// Reads a date typed as six characters DDMMYY. Each pair is read as the
// format "%2d" of sscanf reads it (white space skipped, then an optional sign
// and digits, two characters at most). The year is read by AnioDosCifras.
// The month must be 1-13 or 99, the day 1 to the month's length (13
// and 99 have 31 days, February 29 in a leap year). Answers 1 and fills
// *fecha, or 0 and leaves *fecha untouched (also for a text that is not
// exactly 6 characters, or null).
int16_t u_valfe(const char* texto, fech* fecha);

// The year byte (years since 1900) of a two-digit year yy, with a pivot that
// moves with the calendar: yy is 20yy when it is below 30 or 2000 + yy is at
// most 20 years after this year, otherwise 19yy (in 2027: 00-47 are
// 2000-2047, 48-99 1948-1999). This year is that of BaseLib::fchoy when it is
// set, otherwise the system's. A negative yy (a sign typed) counts 100 more,
// as it always did.
int AnioDosCifras(int yy);

// Writes the date as "%2d/%3s/%02d" (day, Spanish short month name, year
// modulo 100; month 99 shows "A\xF1o") into buffer[kFechTexto + 1]:
// 5 January 2000 is " 5/Ene/00". A month below 1 or above 13 other than 99, or
// a day whose number takes more than two characters, gives 9 blanks. Answers
// buffer (null for a null buffer).
char* u_forfe(char* buffer, fech fecha);

// Day number of the date. Months above 12 count as 12, months below 1 as 1.
int32_t u_fecha_dia(fech fecha);

// Sets *fecha to the date of day number `dia` and answers 1; answers 0 and
// leaves *fecha untouched when the number lies outside kPrimerDia..kUltimoDia
// or fecha is null. Day 0 is 31 December 1929.
int16_t u_dia_fecha(int32_t dia, fech* fecha);

// Day number of a minus day number of b: u_comfe(1 Mar 2000, 28 Feb 2000) = 2.
int32_t u_comfe(fech a, fech b);

// Moves *fecha by `dias` days (negative moves back); answers what u_dia_fecha
// answers for the new day number (0, date untouched, when it leaves the range).
int16_t u_addfe(int32_t dias, fech* fecha);

// Last day of the date's month: 28 or 29 for February (29 when the year byte is
// divisible by 4), 31 for the months outside 1-12 (13 and 99 included), 0 for a
// null pointer.
int16_t _DaUltimoDiaDelMes(const fech* fecha);

// True when month and year are equal; the day is not compared.
bool _FecIguales(fech a, fech b);

// The date moved by `meses` months. For n > 0 the month is counted forward
// from mes; for n < 0 March minus 3 months is December of the year before. The
// day is cut to the last day of the new month; when fin_mes is non-zero and the
// day was the last of its month, it becomes the last day of the new month.
// 31 January 2000 + 1 is 29 February 2000; 29 February 2000 + 1 is 29 March, or
// 31 March with fin_mes. The year byte wraps modulo 256.
fech _SumMesFec(fech fecha, int16_t meses, uint8_t fin_mes);
