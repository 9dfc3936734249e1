// The file form of a column formula (see escape_formula.h).
#include "query/escape_formula.h"

std::size_t EscapeFormula(const char* origen, char* destino, std::size_t size,
                          unsigned char modo) {
  if (destino == nullptr || size == 0) return 0;
  std::size_t n = 0;
  if (origen != nullptr) {
    for (const char* p = origen; *p != '\0'; ++p) {
      if (modo == kFormulaArchivo) {
        if (*p == '"') {
          // An escaped quote needs two places besides the final zero, so a cut falls before the
          // backslash and not between the two characters.
          if (n + 2 >= size) break;
          destino[n++] = '\\';
        } else if (n + 1 >= size) {
          break;
        }
        destino[n++] = *p;
      } else {
        if (n + 1 >= size) break;
        // Skipping the backslash makes the next line copy the quote; the pair is consumed as one
        // character.
        if (p[0] == '\\' && p[1] == '"') ++p;
        destino[n++] = *p;
      }
    }
  }
  destino[n] = '\0';
  return n;
}
