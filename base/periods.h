// Accounting periods: a month of a year held in a `fech` whose day is 1.
//
// Period texts are typed as MMYY; months are 1-12 or 99 (the whole year), and
// the "Kav" forms also take month 13 (the adjustment period). Two-digit years
// are read by AnioDosCifras, as in u_valfe.
#pragma once
#include <cstdint>

#include "base/fech.h"

// Width of the text of _FunFormatPeriodo; its buffer needs kPeriodoTexto + 1.
constexpr int kPeriodoTexto = 6;

// Reads a period of exactly 4 characters, two "%2d" fields month and year (see
// u_valfe). Answers 1 and sets *fecha = {1, month, year}; 0 and *fecha
// untouched when the text is not a valid period (month 1-12 or 99).
int16_t _FunValidaPeriodo(const char* texto, fech* fecha);

// As _FunValidaPeriodo, also accepting month 13.
int16_t FunValidaPeriodoKav(const char* texto, fech* fecha);

// Writes the period as "%3s/%02d" (Spanish short month name, year modulo 100;
// month 99 shows "A\xF1o") into buffer[kPeriodoTexto + 1]: January 2000 is
// "Ene/00". A month below 1, or above 12 other than 99, gives 6 blanks.
// Answers buffer (null for a null buffer).
char* _FunFormatPeriodo(char* buffer, fech fecha);

// As _FunFormatPeriodo, also showing month 13 ("Ajt").
char* FunFormatPeriodoKav(char* buffer, fech fecha);

// -1, 0 or 1 comparing the years (a year byte below 30 counts 100 more), then
// the months.
int16_t _FunCompPeriodo(fech a, fech b);

// Period number: (anio + 70 when anio < 30, else anio - 30) * 12 + mes, with
// months above 12 counted as 12 (periods 13 and 99 fall on December).
int16_t _FunPeriodoxFecha(fech fecha);

// Period number of a minus that of b.
int16_t _FunCompPeriod2(fech a, fech b);
