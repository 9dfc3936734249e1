// Numbers in their binary widths: storing, reading, reading from text,
// writing as text and rounding.
#include "base/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Longest text u_atonum converts.
constexpr int kAtonumMax = 59;

template <class T>
T Satura(double v) {
  using L = std::numeric_limits<T>;
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(L::min())) return L::min();
  if (v >= static_cast<double>(L::max())) return L::max();
  return static_cast<T>(v);
}

template <class T>
void Pon(void* destino, T v) {
  std::memcpy(destino, &v, sizeof v);
}

template <class T>
T Toma(const void* origen) {
  T v;
  std::memcpy(&v, origen, sizeof v);
  return v;
}

bool EsDigito(char c) { return c >= '0' && c <= '9'; }
bool EsEspacio(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The value of the text as atof reads it: white space, sign, digits with an
// optional point, an optional exponent; the rest is ignored. Only that
// decimal prefix reaches strtod (no hexadecimal, "inf" or "nan"). texto holds
// at most kAtonumMax characters (the work buffer of u_atonum).
double Atof(const char* texto) {
  const char* p = texto;
  while (EsEspacio(*p)) ++p;
  const char* inicio = p;
  if (*p == '+' || *p == '-') ++p;
  int digitos = 0;
  for (; EsDigito(*p); ++p) ++digitos;
  if (*p == '.') {
    ++p;
    for (; EsDigito(*p); ++p) ++digitos;
  }
  if (digitos == 0) return 0.0;
  if (*p == 'e' || *p == 'E') {
    const char* e = p + 1;
    if (*e == '+' || *e == '-') ++e;
    if (EsDigito(*e)) {
      while (EsDigito(*e)) ++e;
      p = e;
    }
  }
  char numero[kAtonumMax + 1];
  std::size_t largo = static_cast<std::size_t>(p - inicio);
  std::memcpy(numero, inicio, largo);
  numero[largo] = '\0';
  return std::strtod(numero, nullptr);
}

// The digits of |v| rounded to 5 decimals, leading zeros suppressed, and the
// place of the decimal point within them (negative when zeros follow the point
// before the first digit): 1234.5 is "123450000" and 4, 0.00123 is "123" and
// -2. Zero is "" and 0. v must be finite.
struct Digitos {
  char s[320];
  int largo = 0;
  int punto = 0;
};

void Digitos5(double v, Digitos* d) {
  char fijo[sizeof d->s + 8];
  auto r = std::to_chars(fijo, fijo + sizeof fijo, std::fabs(v), std::chars_format::fixed, 5);
  const char* fin = r.ptr;
  const char* p = fijo;
  int enteros = static_cast<int>(fin - fijo) - 6;  // "I...I.FFFFF"
  int suprimidos = 0;
  for (; p < fin && (*p == '0' || *p == '.'); ++p)
    if (*p == '0') ++suprimidos;
  d->largo = 0;
  for (; p < fin; ++p)
    if (*p != '.') d->s[d->largo++] = *p;
  d->punto = d->largo == 0 ? 0 : enteros - suprimidos;
}

}  // namespace

int16_t u_dtonum(int16_t tipo, double valor, void* destino) {
  if (!destino) return 1;
  switch (tipo) {
    case 0:
    case 8:
      Pon(destino, Satura<int16_t>(valor));
      break;
    case 1:
      Pon(destino, Satura<int8_t>(valor));
      break;
    case 2:
      Pon(destino, Satura<int32_t>(valor));
      break;
    case 3:
      Pon(destino, valor);
      break;
    case 4:
      Pon(destino, static_cast<float>(valor));
      break;
    default:
      break;
  }
  return 1;
}

double u_numtod(int16_t tipo, const void* origen) {
  if (!origen) return 0.0;
  switch (tipo) {
    case 0:
    case 8:
      return Toma<int16_t>(origen);
    case 1:
      return Toma<int8_t>(origen);
    case 2:
      return Toma<int32_t>(origen);
    case 3:
      return Toma<double>(origen);
    case 4:
      return Toma<float>(origen);
    default:
      return 0.0;
  }
}

int16_t u_atonum(int16_t tipo, const char* texto, void* destino, int16_t lon) {
  if (lon < 0) return 1;
  char buffer[kAtonumMax + 1];
  std::size_t n = texto ? strnlen(texto, lon < kAtonumMax ? lon : kAtonumMax) : 0;
  if (n) std::memcpy(buffer, texto, n);
  buffer[n] = '\0';
  return u_dtonum(tipo, Atof(buffer), destino);
}

int16_t u_valnum(const char* texto, void* destino, int16_t tipo) {
  if (!texto) return 0;
  const char* p = texto;
  while (*p == ' ') ++p;
  const char* numero = p;  // conversion skips the blanks anyway; skipping them
                           // here keeps a long blank prefix out of its width
  bool punto = false, signo = false, digito = false;
  for (; *p; ++p) {
    if (EsDigito(*p)) {
      digito = true;
    } else if (*p == '.') {
      if (punto) return 0;
      punto = true;
    } else if (*p == '+' || *p == '-') {
      if (signo || digito || punto) return 0;
      signo = true;
    } else {
      return 0;
    }
  }
  std::size_t largo = static_cast<std::size_t>(p - numero);
  u_atonum(tipo, numero, destino, static_cast<int16_t>(largo < kAtonumMax ? largo : kAtonumMax));
  return 1;
}

char* u_numtoa(int16_t tipo, const void* origen, char* buffer) {
  if (!buffer) return nullptr;
  double v = u_numtod(tipo, origen);
  if (tipo != kNumDouble && tipo != kNumFloat) {
    // An integer of at most 10 digits: its 16 significant digits are all of it.
    auto r = std::to_chars(buffer, buffer + kNumTexto, static_cast<int64_t>(v));
    *r.ptr = '\0';
    return buffer;
  }
  if (!std::isfinite(v)) {
    std::strcpy(buffer, std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf"));
    return buffer;
  }
  Digitos d;
  Digitos5(v, &d);
  if (d.largo == 0) {
    std::strcpy(buffer, "0");
    return buffer;
  }
  char texto[sizeof d.s + 8];
  int n = 0;
  if (std::signbit(v) && std::fabs(v) > 0.000001) texto[n++] = '-';
  int punto;
  if (d.punto < 1) {
    texto[n++] = '0';
    punto = n;
    texto[n++] = '.';
    for (int i = 0; i < -d.punto; ++i) texto[n++] = '0';
    std::memcpy(texto + n, d.s, d.largo);
    n += d.largo;
  } else {
    std::memcpy(texto + n, d.s, d.punto);
    n += d.punto;
    punto = n;
    texto[n++] = '.';
    std::memcpy(texto + n, d.s + d.punto, d.largo - d.punto);
    n += d.largo - d.punto;
  }
  bool decimales = false;
  for (int i = punto + 1; i < n; ++i)
    if (texto[i] != '0') decimales = true;
  if (!decimales) n = punto;
  if (n > kNumTexto) n = kNumTexto;
  std::memcpy(buffer, texto, n);
  buffer[n] = '\0';
  return buffer;
}

int16_t u_redo(int16_t exponente, int16_t tipo, void* valor) {
  if (!valor) return 0;
  if (tipo >= 0 && tipo <= 2 && exponente < 0) return 0;
  if (tipo == kNumI8 && exponente == 3) return 0;
  double v = u_numtod(tipo, valor);
  double q = std::pow(10.0, exponente);
  double redondeado;
  if (std::isinf(q)) {
    redondeado = 0.0;
  } else {
    double cociente = std::fabs(v) / q + 0.5;
    if (!std::isfinite(cociente)) return 1;
    double signo = v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
    redondeado = signo * q * std::floor(cociente);
  }
  u_dtonum(tipo, redondeado, valor);
  return 1;
}
