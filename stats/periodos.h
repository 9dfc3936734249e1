// PERIODOS: the date range of a statistics run and the period keys of dates.
//
// A date dimension does not accumulate per day: every date is replaced by the
// key of the period that holds it, the last day of that period. Periods are
// laid out from the range start, not from the calendar: the origin of a range
// is the day before its start, and
//   - day kinds (0 a day, 1 a week, -n a block of n days) end period k at
//     origin + k * length;
//   - month kinds (2 half months, 3 months, 4 two months, 5 quarters, 6 half
//     years, 7 years) step from the origin by whole calendar months, beginning
//     with the start's month; a half month is days 1-15 or 16 to the month's
//     end. With a range that begins on the 1st every period ends on the last
//     day of a month; with 10 January the months run 10 January - 9 February,
//     10 February - 9 March, ...
// Kinds above 7 are taken as kind 0.
//
// The range of a run can grow: a date outside an extensible range widens it
// to the bounds of the date's period; a date outside a range that is not
// extensible is refused.
//
// Dates are the base library's `fech`, moved and compared with its 32-bit day
// numbers; a key that would fall outside the day numbers of the year byte
// (1900-2155) is refused.
//
// A key is worked out by stepping from the range start, period by period, so
// it costs the number of periods before the date. Every run asks for the
// keys of the same few dates again and again (the lines of a document share
// its date; the rows of a result show the same months), so the answers of
// the last dates asked for are remembered, each with the range it was worked
// out in and the range it left: a date asked for again in the same range
// gets the same answer and leaves the same range, at the cost of a lookup.
#pragma once
#include <cstdint>

#include "base/fech.h"

// Width of the longest period name ("Trimestral"); PeriodoACad's buffer needs
// kPeriodoNombre + 1 bytes.
constexpr int kPeriodoNombre = 10;

class PERIODOS {
 public:
  // The range 1 January - 31 December of the year of *referencia, or of today
  // (BaseLib::fchoy) when it is null.
  PERIODOS(const fech* referencia, unsigned char extensible);

  // Total length in days of `cuantos` consecutive calendar months beginning
  // with month index `mes` (0-11) of year byte `anio`, stepping forward, or
  // backward when `direccion` is -1. Forward from index 11 goes to 0 of the
  // next year, backward from 0 to 11 of the year before. February has 29
  // days when the year byte is divisible by 4; an index outside 0-11 counts
  // 31 days.
  static int16_t Dias_Meses(uint8_t cuantos, uint8_t mes, uint8_t anio, int8_t direccion);

  // Number of periods of the range (at least 1): 53 weeks, 24 half months,
  // 12 months, 366 days for 1 January - 31 December 2000. Saturates at 32767.
  int16_t Total_Periodos(int16_t tipo) const;

  // The key date (last day) of period n, from 1; n <= 0 gives the origin. A
  // month-based period never ends after the range end (the last one is cut
  // there). Leaves *out untouched when the date has no day number.
  void Per_Fecha(fech* out, int16_t n, int16_t tipo) const;

  // Replaces *fecha by its period key and answers 1; answers 0 with *fecha
  // unchanged when the date lies outside a range that is not extensible (or
  // its key has no day number). A date before the start of an extensible
  // range moves the start to the first day of the date's period, one after
  // the end moves the end to the date's key. Kind 0 keeps the date and only
  // widens the range to it. A date whose day is 0 becomes 31 December of its
  // year, the range untouched.
  int16_t Asg_Cvefec(fech* fecha, int16_t tipo);

  // As Asg_Cvefec(fecha, tipo), and *primero = the first day of the period.
  // When the date is refused both dates are left as they were and the answer
  // is 0. The key must be one of the period ends of the range (it always is
  // after a successful Asg_Cvefec).
  int16_t Asg_Cvefec(fech* primero, fech* fecha, int16_t tipo);

  fech inicio;                // first day of the range
  fech fin;                   // last day of the range
  unsigned char extensible;   // dates outside the range widen it

 private:
  // The two answers worked out (the public ones give the remembered answer
  // of a date when the range is the same as when it was worked out).
  int16_t CalculaClave(fech* fecha, int16_t tipo);
  int16_t CalculaClaves(fech* primero, fech* fecha, int16_t tipo);
};
static_assert(sizeof(PERIODOS) == 7, "a range is two dates and a flag");

// The name of a period kind into buffer[kPeriodoNombre + 1]: "Semanal",
// "Quincenal", "Mensual", "Bimestral", "Trimestral", "Semestral", "Anual" for
// the kinds 1-7, an empty text for any other. Answers buffer (null for null).
char* PeriodoACad(unsigned char tipo, char* buffer);
