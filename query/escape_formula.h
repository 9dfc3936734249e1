// The file form of a column formula. In a definition file every double quote
// of a formula is written as a backslash followed by a double quote, so that
// the profile functions never take a formula that starts and ends with a
// quoted text for a quoted value. Reading turns every backslash that is
// immediately followed by a double quote into the quote alone; every other
// character, other backslashes included, is copied as it is.
#pragma once
#include <cstddef>

constexpr unsigned char kFormulaMemoria = 0;  // file form -> memory form
constexpr unsigned char kFormulaArchivo = 1;  // memory form -> file form

// Converts origen into destino[size] in the direction `modo` and answers the
// length written. The text is cut when it does not fit (size 0 writes
// nothing); a file form of n characters has a memory form of at most n, a
// memory form of n a file form of at most 2n.
std::size_t EscapeFormula(const char* origen, char* destino, std::size_t size,
                          unsigned char modo);
