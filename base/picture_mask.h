// Picture masks for showing numbers.
//
// In a mask the last point marks the decimal point, a comma is a group
// separator kept while digits remain, and every other character is a digit
// position. The first character chooses the fill of unused positions: '#'
// fills with blanks, any other character with itself. With "###,###.##":
//    1234.5    -> "  1,234.50"
//   -1234.5    -> " -1,234.50"
//    1234567.8 -> "***,***.**"   (does not fit: every digit position is '*')
// "#####" and 42 give "   42"; "*****.##" and 3.1 give "****3.10". A negative
// number whose digits fill every position is shown without its sign.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// Lays the number at valor (numeric type code `tipo`, see base/numbers.h)
// into the mask and writes the result, as long as the mask and a NUL, into
// destino. Answers destino; null when destino or masc is null.
char* u_picmasc(const char* masc, int16_t tipo, const void* valor, char* destino);

// The same for the mask masc, whose characters need not end in a NUL (a
// fixed field of a record); destino receives masc.size() characters and a NUL.
char* u_picmasc(std::string_view masc, int16_t tipo, const void* valor, char* destino);

// A mask read once, for a caller that lays many numbers into it: its
// characters (they stay where they are), the position of its decimal point
// (its length when it has none), its decimals and its fill.
struct MascaraNumero {
  std::string_view masc;
  std::size_t punto;
  std::size_t decimales;
  char relleno;
};
MascaraNumero LeeMascaraNumero(std::string_view masc);
// u_picmasc with a mask read by LeeMascaraNumero.
char* u_picmasc(const MascaraNumero& m, int16_t tipo, const void* valor, char* destino);
