// Key comparisons of the accumulation tree, one function per key kind.
#include "stats/comparacion_claves.h"

#include <algorithm>
#include <cstring>

#include "base/fech.h"

namespace {

// The value at the key: its first bytes, zero-filled when the key is shorter.
template <class T>
T Valor(const char* clave, std::uint8_t largo) {
  T v{};
  std::memcpy(&v, clave, std::min<std::size_t>(sizeof v, largo));
  return v;
}

template <class T>
int Signo(T a, T b) {
  return (a > b) - (a < b);
}

int Entero16(const char* a, const char* b, std::uint8_t largo) {
  return Valor<int16_t>(a, largo) - Valor<int16_t>(b, largo);
}

int Entero8(const char* a, const char* b, std::uint8_t largo) {
  return Valor<int8_t>(a, largo) - Valor<int8_t>(b, largo);
}

int Entero32(const char* a, const char* b, std::uint8_t largo) {
  return Signo(Valor<int32_t>(a, largo), Valor<int32_t>(b, largo));
}

int Doble(const char* a, const char* b, std::uint8_t largo) {
  return Signo(Valor<double>(a, largo), Valor<double>(b, largo));
}

int Flotante(const char* a, const char* b, std::uint8_t largo) {
  return Signo(Valor<float>(a, largo), Valor<float>(b, largo));
}

int Texto(const char* a, const char* b, std::uint8_t largo) { return std::memcmp(a, b, largo); }

int Fecha(const char* a, const char* b, std::uint8_t largo) {
  return u_comfe(Valor<fech>(a, largo), Valor<fech>(b, largo));
}

int Ninguna(const char*, const char*, std::uint8_t) { return 0; }

}  // namespace

ComparaClave ComparacionDe(std::uint8_t tipo) {
  switch (tipo) {
    case kClaveEntero16: return Entero16;
    case kClaveEntero8: return Entero8;
    case kClaveEntero32: return Entero32;
    case kClaveDoble: return Doble;
    case kClaveFlotante: return Flotante;
    case kClaveTexto:
    case kClaveTexto7: return Texto;
    case kClaveFecha: return Fecha;
    default: return Ninguna;
  }
}
