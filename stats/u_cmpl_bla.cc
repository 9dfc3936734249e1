// Completing a text with blanks (see u_cmpl_bla.h).
#include "stats/u_cmpl_bla.h"

#include <cstring>

int16_t u_cmpl_bla(char* texto, int16_t n) {
  if (texto == nullptr || n < 0) return 1;
  const std::size_t lon = strnlen(texto, static_cast<std::size_t>(n));
  // Byte n is written only for a shorter text; at exactly n characters nothing is touched, not
  // even the terminator.
  if (lon < static_cast<std::size_t>(n)) {
    std::memset(texto + lon, ' ', static_cast<std::size_t>(n) - lon);
    texto[n] = '\0';
  }
  return 1;
}
