// Fixed-width texts padded with blanks, and text copies.
#include "base/texts.h"

#include <cstdint>
#include <cstring>
#include <new>

int16_t u_blancos(char* texto, int16_t n) {
  if (!texto || n < 0) return 1;
  std::size_t ancho = static_cast<std::size_t>(n);
  // The search stops at n, so a text with no NUL in its first n bytes is not read further.
  std::size_t largo = strnlen(texto, ancho);
  std::memset(texto + largo, ' ', ancho - largo);
  // Ends the padded text and also does the cutting: "abcdef" with n 3 becomes "abc".
  texto[ancho] = '\0';
  return 1;
}

int16_t u_cmpl_bla(char* texto, int16_t n) {
  if (texto == nullptr || n < 0) return 1;
  const std::size_t lon = strnlen(texto, static_cast<std::size_t>(n));
  if (lon < static_cast<std::size_t>(n)) {
    std::memset(texto + lon, ' ', static_cast<std::size_t>(n) - lon);
    texto[n] = '\0';
  }
  return 1;
}

int16_t u_bcos_der(char* texto) {
  if (!texto) return -1;
  std::size_t largo = std::strlen(texto);
  while (largo > 0 && texto[largo - 1] == ' ') --largo;
  texto[largo] = '\0';
  // The answer is an index, so 32768 characters still fit (index 32767); longer texts answer that
  // same limit.
  if (largo > static_cast<std::size_t>(INT16_MAX) + 1) return INT16_MAX;
  return static_cast<int16_t>(static_cast<int>(largo) - 1);
}

char* u_bcos_izq(char* texto) {
  if (!texto) return texto;
  std::size_t blancos = std::strspn(texto, " ");
  // Source and target overlap, hence memmove; the extra 1 brings the NUL along.
  if (blancos > 0) std::memmove(texto, texto + blancos, std::strlen(texto + blancos) + 1);
  return texto;
}

char* VelStrDup(const char* texto) { return texto ? VelStrDup(std::string_view(texto)) : nullptr; }

char* VelStrDup(std::string_view texto) {
  char* copia = new (std::nothrow) char[texto.size() + 1];
  if (!copia) return nullptr;
  // An empty view may have a null data pointer, which memcpy must not be given even for 0 bytes.
  if (!texto.empty()) std::memcpy(copia, texto.data(), texto.size());
  copia[texto.size()] = '\0';
  return copia;
}

// Takes the pointer by reference so that the caller's own variable becomes null and a repeated
// call deletes nothing.
void VelFarFree(char*& texto) {
  delete[] texto;
  texto = nullptr;
}
