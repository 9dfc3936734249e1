// Numbers in their binary widths: storing, reading, reading from text,
// writing as text and rounding.
#include "base/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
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

// 10^n for the exponents of everyday roundings, the doubles pow(10, n) gives.
constexpr int kPotenciaMin = -22;
constexpr double kPotencias10[] = {
    1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11,
    1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,
    1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,
    1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,
};
constexpr int kPotenciaMax = kPotenciaMin + static_cast<int>(std::size(kPotencias10)) - 1;

double Potencia10(int n) {
  if (n >= kPotenciaMin && n <= kPotenciaMax) return kPotencias10[n - kPotenciaMin];
  return std::pow(10.0, n);
}

// Hundred-thousandths in a unit: the 5 decimals of the floating texts.
constexpr uint32_t kEscala5 = 100000;

// CincoDecimales of a (not negative). a is m * 2^-k with an integer m below
// 2^53; its fractional bits f (a fraction f / 2^k) give the decimals
// f * 10^5 / 2^k, an exact division in 128 bits whose remainder decides the
// rounding.
inline bool Fijo5(double a, uint64_t* entero, uint32_t* decimales) {
  uint64_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  const int exponente = static_cast<int>(bits >> 52);  // the sign bit is clear
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  int k = 1074;  // subnormals: m * 2^-1074
  if (exponente != 0) {
    m |= uint64_t{1} << 52;
    k = 1075 - exponente;
  }
  if (k <= 0) {
    if (k < -11) return false;  // 2^64 and above, infinities and NaN
    *entero = m << -k;
    *decimales = 0;
    return true;
  }
  if (k > 70) {  // m * 10^5 < 2^70 is below half of 2^k: rounds to 0
    *entero = 0;
    *decimales = 0;
    return true;
  }
  uint64_t ent = k < 64 ? m >> k : 0;
  const uint64_t fraccion = k < 64 ? m & ((uint64_t{1} << k) - 1) : m;
  using U128 = unsigned __int128;
  const U128 n = static_cast<U128>(fraccion) * kEscala5;
  auto dec = static_cast<uint32_t>(n >> k);
  const U128 resto = n - (static_cast<U128>(dec) << k);
  const U128 mitad = static_cast<U128>(1) << (k - 1);
  if (resto > mitad || (resto == mitad && (dec & 1) != 0)) ++dec;
  if (dec == kEscala5) {
    ++ent;
    dec = 0;
  }
  *entero = ent;
  *decimales = dec;
  return true;
}


// The text of a value of 2^64 or more (an integer): its digits, cut as every
// text of u_numtoa is.
int TextoGrande(double v, char* buffer) {
  char texto[1 + 309 + 1];  // a sign and the 309 digits of the largest double
  int n = 0;
  if (std::signbit(v)) texto[n++] = '-';
  auto r = std::to_chars(texto + n, texto + sizeof texto, std::fabs(v), std::chars_format::fixed, 0);
  n = static_cast<int>(r.ptr - texto);
  if (n > kNumTexto) n = kNumTexto;
  std::memcpy(buffer, texto, static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

// "00" to "99", the digits of a number below 100 at 2n and 2n + 1.
constexpr auto kDosCifras = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

char* DosCifras(char* p, uint32_t n) {
  p[0] = kDosCifras[2 * n];
  p[1] = kDosCifras[2 * n + 1];
  return p + 2;
}

int Copia(const char* texto, char* buffer) {
  int n = static_cast<int>(std::strlen(texto));
  std::memcpy(buffer, texto, static_cast<std::size_t>(n) + 1);
  return n;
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

bool CincoDecimales(double v, uint64_t* entero, uint32_t* decimales) {
  return Fijo5(std::fabs(v), entero, decimales);
}

int TextoDecimal(double v, char* buffer) {
  if (!std::isfinite(v)) return Copia(std::isnan(v) ? "nan" : (v < 0 ? "-inf" : "inf"), buffer);
  const double a = std::fabs(v);
  uint64_t entero;
  uint32_t decimales;
  if (!Fijo5(a, &entero, &decimales)) return TextoGrande(v, buffer);
  if (entero == 0 && decimales == 0) return Copia("0", buffer);
  // Below 2^64 the text is at most a sign and 20 digits, or, with decimals
  // (below 2^53), a sign, 16 digits and 6 characters: never above kNumTexto.
  char* p = buffer;
  if (std::signbit(v) && a > 0.000001) *p++ = '-';
  p = std::to_chars(p, buffer + kNumTexto, entero).ptr;
  if (decimales != 0) {
    *p++ = '.';
    *p++ = static_cast<char>('0' + decimales / 10000);
    p = DosCifras(p, decimales / 100 % 100);
    p = DosCifras(p, decimales % 100);
  }
  *p = '\0';
  return static_cast<int>(p - buffer);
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
  TextoDecimal(v, buffer);
  return buffer;
}

bool Redondea(int16_t exponente, double* v) {
  const double q = Potencia10(exponente);
  if (std::isinf(q)) {
    *v = 0.0;
    return true;
  }
  const double cociente = std::fabs(*v) / q + 0.5;
  if (!std::isfinite(cociente)) return false;
  const double signo = *v > 0 ? 1.0 : (*v < 0 ? -1.0 : 0.0);
  *v = signo * q * std::floor(cociente);
  return true;
}

int16_t u_redo(int16_t exponente, int16_t tipo, void* valor) {
  if (!valor) return 0;
  if (tipo >= 0 && tipo <= 2 && exponente < 0) return 0;
  if (tipo == kNumI8 && exponente == 3) return 0;
  double v = u_numtod(tipo, valor);
  if (Redondea(exponente, &v)) u_dtonum(tipo, v, valor);
  return 1;
}
