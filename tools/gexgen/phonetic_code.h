// The phonetic codes of the mask indexes (CLIM, PROM, INVM): each word of a
// name or description gives a code of 4 characters, its first letter or digit
// in upper case followed by the digits of the consonants after it,
// completed with "0" (CASA C200, PLAZA P420, TORRES T662):
//
//   B C D F G J K L M N P Q R S T V X Z
//   1 2 3 1 2 2 2 4 5 5 1 2 6 2 3 1 2 2   (vowels, H, W, Y, digits: nothing)
//
// Letters are the ASCII ones: a byte such as \xE1 (a with accent) is not a
// letter or digit and ends a pass of the code (see phonetic_code.cc).
#pragma once

namespace gexgen {

inline constexpr int kMaxCodigos = 12;  // codes kept from one text
inline constexpr int kLongCodigo = 4;

// The code of the word at the start of palabra (which ends at the first blank
// or NUL) into codigo (4 characters and a NUL); false when it gives none.
bool CodigoFonetico(const char* palabra, char codigo[kLongCodigo + 1]);

// The codes of a text, word by word: non-alphanumeric characters before a
// word are skipped, a word ends at the next blank, and a word of more than 3
// characters whose code exists gives the next code. At most kMaxCodigos; the
// answer is their number. Unused slots are 4 blanks.
int CodigosTexto(const char* texto, int longitud, char codigos[kMaxCodigos][kLongCodigo + 1]);

}  // namespace gexgen
