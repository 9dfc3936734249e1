// Index keys built from a record (see llaves_est.h).
#include "stats/llaves_est.h"

#include <cstring>

namespace {

// "%N.Ns" of the text at src: at most n characters up to its NUL,
// right-aligned on blanks. Answers the end of what was written.
char* Derecha(char* out, const char* src, int n) {
  const int lon = static_cast<int>(strnlen(src, static_cast<std::size_t>(n)));
  std::memset(out, ' ', static_cast<std::size_t>(n - lon));
  std::memcpy(out + n - lon, src, static_cast<std::size_t>(lon));
  return out + n;
}

// "%-N.Ns": left-aligned on blanks.
char* Izquierda(char* out, const char* src, int n) {
  const int lon = static_cast<int>(strnlen(src, static_cast<std::size_t>(n)));
  std::memcpy(out, src, static_cast<std::size_t>(lon));
  std::memset(out + lon, ' ', static_cast<std::size_t>(n - lon));
  return out + n;
}

char* Byte(char* out, char c) {
  *out = c;
  return out + 1;
}

// Key of a document by party: "%5.5s%c%7.7s".
void LlaveDocto(char* llave, const char* registro, int offParte, int offDocto) {
  char* p = Derecha(llave, registro + offParte, 5);
  p = Byte(p, registro[1]);
  p = Derecha(p, registro + offDocto, 7);
  *p = '\0';
}

}  // namespace

void llave_malmacen(char* llave, long, const char* registro) {
  char* p = Derecha(llave, registro, 16);
  p = Byte(p, registro[17]);
  *p = '\0';
}

void llave_malmacen_i(char* llave, long, const char* registro) {
  char* p = Byte(llave, registro[17]);
  p = Derecha(p, registro, 16);
  *p = '\0';
}

void llave_5(char* llave, long, const char* registro) { *Derecha(llave, registro, 5) = '\0'; }

void llave_vend(char* llave, long numero, const char* registro) {
  llave_5(llave, numero, registro);
}

void llave_serie(char* llave, long, const char* registro) {
  char* p = Derecha(llave, registro + 25, 16);
  p = Byte(p, registro[41]);
  p = Izquierda(p, registro, 25);
  *p = '\0';
}

void llave_fcli(char* llave, long, const char* registro) { LlaveDocto(llave, registro, 9, 2); }

void llave_cpro(char* llave, long, const char* registro) { LlaveDocto(llave, registro, 17, 3); }

void llave_kit(char* llave, long, const char* registro) {
  char* p = Derecha(llave, registro, 16);
  p = Derecha(p, registro + 16, 16);
  *p = '\0';
}

void LlaveLtPd(char* llave, long, const char* registro) {
  std::memcpy(llave, registro, 16);
  std::memcpy(llave + 16, registro + 77, 4);
  llave[kLonLlaveLtPd] = '\0';
}
