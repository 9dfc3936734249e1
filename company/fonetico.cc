// Phonetic codes of words and texts (see fonetico.h).
#include "company/fonetico.h"

#include <cstring>

namespace {

bool Alfanumerico(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

char Mayuscula(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The digit of a consonant, 0 for every other character.
char Digito(char c) {
  //                             ABCDEFGHIJKLMNOPQRSTUVWXYZ
  static constexpr char kTabla[] = "01230120022455012623010202";
  c = Mayuscula(c);
  if (c < 'A' || c > 'Z') return 0;
  const char d = kTabla[c - 'A'];
  return d == '0' ? 0 : d;
}

}  // namespace

bool CodigoFonetico(std::string_view palabra, char* codigo) {
  const std::size_t lon = palabra.size();
  std::size_t i = 0;
  while (i < lon && !Alfanumerico(palabra[i])) ++i;
  if (i == lon) return false;
  char code[kLonCodigo + 1] = {};
  int n = 0;
  code[n++] = Mayuscula(palabra[i]);
  std::size_t inicio = i;  // where the pass started
  std::size_t j = i + 1;   // the next character to look at
  for (;;) {
    while (j < lon && Alfanumerico(palabra[j]) && n < kLonCodigo) {
      if (const char d = Digito(palabra[j])) code[n++] = d;
      ++j;
    }
    const std::size_t vistos = j - inicio;
    const std::size_t quedan = lon - j;
    if (n == kLonCodigo || vistos > 3 || (n > 2 && quedan < 2) || (n == 2 && vistos > 2)) break;
    // The next pass starts after the next character that is not a letter
    // or a digit.
    while (j < lon && Alfanumerico(palabra[j])) ++j;
    if (j >= lon) return false;
    inicio = ++j;
    if (j >= lon) return false;
  }
  while (n < kLonCodigo) code[n++] = '0';
  std::memcpy(codigo, code, kLonCodigo + 1);
  return true;
}

int CodigosTexto(std::string_view texto, char (&codigos)[kMaxCodigos][kLonCodigo + 1]) {
  for (auto& c : codigos) std::memcpy(c, "    ", kLonCodigo + 1);
  int num = 0;
  std::size_t i = 0;
  while (i < texto.size() && num < kMaxCodigos) {
    while (i < texto.size() && !Alfanumerico(texto[i])) ++i;
    const std::size_t inicio = i;
    while (i < texto.size() && texto[i] != ' ') ++i;
    const std::string_view palabra = texto.substr(inicio, i - inicio);
    if (palabra.size() > 3 && CodigoFonetico(palabra, codigos[num])) ++num;
  }
  return num;
}
