// The Spanish letters between the ANSI and OEM code pages.
#include "base/code_pages.h"

#include <array>

namespace {

// The letters in the order of the table in the header; the two lists must
// stay in step.
constexpr unsigned char kAnsi[7] = {0xE1, 0xE9, 0xED, 0xF3, 0xFA, 0xF1, 0xD1};
constexpr unsigned char kOem[7] = {0xA0, 0x82, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};

using Tabla = std::array<unsigned char, 256>;

constexpr Tabla Traduccion(const unsigned char (&de)[7], const unsigned char (&a)[7]) {
  Tabla t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (int i = 0; i < 7; ++i) t[de[i]] = a[i];
  return t;
}

constexpr Tabla kAnsiAOem = Traduccion(kAnsi, kOem);
constexpr Tabla kOemAAnsi = Traduccion(kOem, kAnsi);

void Convierte(char* texto, const Tabla& tabla) {
  if (!texto) return;
  for (char* p = texto; *p; ++p) *p = static_cast<char>(tabla[static_cast<unsigned char>(*p)]);
}

}  // namespace

void VelAnsiToOem(char* texto) { Convierte(texto, kAnsiAOem); }

void VelOemToAnsi(char* texto) { Convierte(texto, kOemAAnsi); }
