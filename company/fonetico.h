// The phonetic codes of names and descriptions, as the GEX mask indexes
// (CLIM, PROM, INVM) hold them: four characters, the first letter or digit
// of a word in upper case followed by the digits of its next consonants
//   B C D F G J K L M N P Q R S T V X Z
//   1 2 3 1 2 2 2 4 5 5 1 2 6 2 3 1 2 2
// (vowels, H, W, Y and digits add nothing; equal digits in a row are all
// kept), completed with "0": CASA C200, PLAZA P420, TORRES T662.
#pragma once
#include <string_view>

inline constexpr int kMaxCodigos = 12;
inline constexpr int kLonCodigo = 4;

// The code of a word into codigo (5 bytes: 4 characters and a NUL).
// Characters that are not letters or digits are skipped before the word.
// From there the word is looked at in passes over runs of letters and
// digits; the code is finished when a pass looked at more than 3 characters
// (counting the one it started on), or the code has more than 2 characters
// and fewer than 2 characters of the word remain, or the code has exactly 2
// characters and the pass looked at more than 2, or the code is full.
// Otherwise the next pass starts after the next character that is neither a
// letter nor a digit. False (codigo untouched) when the word ends first; a
// word of four or more letters always has a code.
bool CodigoFonetico(std::string_view palabra, char* codigo);

// The codes of a text: every slot becomes 4 blanks; then, word by word
// (characters that are not letters or digits before a word are skipped, a
// word ends at the next blank or the end), each word longer than 3
// characters that has a code gives the next code, up to kMaxCodigos.
// Answers the number of codes.
int CodigosTexto(std::string_view texto, char (&codigos)[kMaxCodigos][kLonCodigo + 1]);
