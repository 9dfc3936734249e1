// Month lengths and month names (Spanish and English).
//
// Name lists have 15 entries: 0 names an invalid month ("Inv"), 1-12 the
// months, 13 the adjustment period ("Ajt", "Ajuste"), 14 the whole year
// ("A\xF1o", "Anual"). Texts are Windows-1252.
#pragma once
#include <cstdint>

// Days of month i + 1 for i = 0-11 (28 for February); 31 for any other i (so
// the adjustment period 13 and the year 99 have 31 days).
char GetUDiaPorMes(int16_t i);

// Days of the year before month i + 1 for i = 0-11; i above 11 counts as 11
// (December), i below 0 as 0.
int16_t GetUDiaAccMes(int16_t i);

// A month name. idioma 'E' selects Spanish, any other character English;
// forma 1 the short name (3 letters), any other forma the long name. A month
// above 13 is taken as 14 (the whole year), a negative month as 0 ("Inv").
// The text is constant and lives as long as the library.
const char* GetUNombreMes(int16_t mes, int16_t forma, char idioma);
