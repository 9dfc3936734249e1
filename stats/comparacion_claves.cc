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

// Keys are short (a few bytes): a plain loop beats a call to memcmp.
int Texto(const char* a, const char* b, std::uint8_t largo) {
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  for (int i = 0; i < largo; ++i) {
    if (x[i] != y[i]) return x[i] - y[i];
  }
  return 0;
}

int Fecha(const char* a, const char* b, std::uint8_t largo) {
  const fech fa = Valor<fech>(a, largo), fb = Valor<fech>(b, largo);
  // In one month of one year the day numbers differ by the days.
  if (fa.mes == fb.mes && fa.anio == fb.anio) return fa.dia - fb.dia;
  return u_comfe(fa, fb);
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
