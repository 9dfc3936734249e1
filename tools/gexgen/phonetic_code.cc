#include "tools/gexgen/phonetic_code.h"

#include <cstring>

namespace gexgen {
namespace {

bool Alnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char Mayuscula(unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); }

// The digit of a consonant, 0 for every other character.
char Digito(char c) {
  static constexpr char kConsonantes[] = "BCDFGJKLMNPQRSTVXZ";
  static constexpr char kDigitos[] = "123122245512623122";
  const char* p = c ? std::strchr(kConsonantes, c) : nullptr;
  return p ? kDigitos[p - kConsonantes] : 0;
}

}  // namespace

// A pass takes the letters and digits from its start while the code has
// fewer than 4 characters. The code is finished when the pass looked at more
// than 3 characters, or the code has more than 2 characters and fewer than 2
// characters of the word remain, or the code has exactly 2 characters and the
// pass looked at more than 2. Otherwise the next pass starts after the next
// character that is not a letter or digit; a word that ends first has no code.
bool CodigoFonetico(const char* palabra, char codigo[kLongCodigo + 1]) {
  int len = 0;
  while (palabra[len] && palabra[len] != ' ') ++len;
  const auto* w = reinterpret_cast<const unsigned char*>(palabra);
  int i = 0;
  while (i < len && !Alnum(w[i])) ++i;
  if (i == len) return false;
  int n = 0;
  codigo[n++] = Mayuscula(w[i++]);
  for (;;) {
    int mirados = 0;
    while (i < len && Alnum(w[i]) && n < kLongCodigo) {
      const char d = Digito(Mayuscula(w[i]));
      if (d) codigo[n++] = d;
      ++i;
      ++mirados;
    }
    const int quedan = len - i;
    if (n == kLongCodigo || mirados > 3 || (n > 2 && quedan < 2) || (n == 2 && mirados > 2)) break;
    while (i < len && Alnum(w[i])) ++i;
    if (i >= len) return false;
    ++i;  // the character that is not a letter or digit
    if (i >= len) return false;
  }
  while (n < kLongCodigo) codigo[n++] = '0';
  codigo[n] = '\0';
  return true;
}

int CodigosTexto(const char* texto, int longitud, char codigos[kMaxCodigos][kLongCodigo + 1]) {
  for (int k = 0; k < kMaxCodigos; ++k) std::memcpy(codigos[k], "    ", kLongCodigo + 1);
  char copia[256];
  if (longitud > 255) longitud = 255;
  std::memcpy(copia, texto, static_cast<std::size_t>(longitud));
  copia[longitud] = '\0';
  int num = 0;
  int i = 0;
  while (i < longitud && num < kMaxCodigos) {
    while (i < longitud && !Alnum(static_cast<unsigned char>(copia[i]))) ++i;
    if (i == longitud) break;
    int fin = i;
    while (fin < longitud && copia[fin] != ' ') ++fin;
    if (fin - i > 3 && CodigoFonetico(copia + i, codigos[num])) ++num;
    i = fin;
  }
  return num;
}

}  // namespace gexgen
