// The free mask functions (see masks.h).
#include "query/masks.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "base/fech.h"
#include "base/months.h"
#include "base/picture_mask.h"
#include "base/texts.h"
#include "query/vel_fto.h"

namespace {

// The work buffer of a picture: 254 characters and the NUL.
constexpr int kTrabajo = 255;

// A text of a date is at most 9 characters: three parts joined by '/'.
constexpr int kLonFecha = 9;

// One part of a date: a number below 100 in two digits, or a month name.
struct Parte {
  Parte(int n) : num(n) {}
  // A null name becomes an empty text, because a null texto is what marks a part as a number.
  Parte(const char* t) : texto(t ? t : "") {}
  int num = 0;
  const char* texto = nullptr;
};

// Writes one part from p on, stopping at fin, and returns the place after its last character. It
// adds no NUL; Fecha3 does that once all parts are in place.
char* PonParte(char* p, const char* fin, const Parte& x) {
  if (x.texto == nullptr) {
    if (p < fin) *p++ = static_cast<char>('0' + x.num / 10);
    if (p < fin) *p++ = static_cast<char>('0' + x.num % 10);
    return p;
  }
  for (const char* t = x.texto; *t != '\0' && p < fin; ++t) *p++ = *t;
  return p;
}

// a/b/c cut to kLonFecha characters.
char* Fecha3(char* out, const Parte& a, const Parte& b, const Parte& c) {
  // fin is the place of the NUL, so out needs kLonFecha + 1 = 10 bytes. "05/Mar/01" fills the nine
  // characters exactly; with a longer month name the end of the third part is lost.
  char* const fin = out + kLonFecha;
  char* p = PonParte(out, fin, a);
  if (p < fin) *p++ = '/';
  p = PonParte(p, fin, b);
  if (p < fin) *p++ = '/';
  p = PonParte(p, fin, c);
  *p = '\0';
  return out;
}

// a/b/c of three numbers below 100, two digits each (8 characters: never
// cut).
char* Fecha3(char* out, int a, int b, int c) {
  // Three int arguments select this overload; a month name among them selects the one taking
  // Parte.
  const int partes[] = {a, b, c};
  char* p = out;
  for (int n : partes) {
    *p++ = static_cast<char>('0' + n / 10);
    *p++ = static_cast<char>('0' + n % 10);
    *p++ = '/';
  }
  // The loop leaves a '/' after the third number as well, at index 8; the NUL replaces it.
  p[-1] = '\0';
  return out;
}

// Whether texto begins with the characters of patron (texto is read up to its
// NUL or its first difference).
bool Empieza(const char* texto, const char* patron) {
  // A text shorter than the pattern differs at its own NUL, so nothing beyond that is read.
  for (; *patron != '\0'; ++texto, ++patron)
    if (*texto != *patron) return false;
  return true;
}

}  // namespace

char* PicMasc(const char* masc, short tipo, void* valor, char* out) {
  if (out == nullptr) return out;
  // out is made an empty text before the mask is looked at, so a null mask gives "" and not old
  // contents.
  out[0] = '\0';
  if (masc == nullptr) return out;
  // The limit of 254 characters lets the mask and its NUL fit the kTrabajo bytes of copia below.
  const std::string_view m(masc, strnlen(masc, kTrabajo - 1));

  if (tipo == 3 || tipo == 4) {
    u_picmasc(m, tipo, valor, out);
    u_bcos_izq(out);
  } else if (tipo == 5 || tipo == 7) {
    // The mask serves only for its length here: "#####" with "abcdefg" gives "abcde". A null value
    // is laid out as an empty text.
    VelFtoStr fto(static_cast<short>(m.size()), 'N', 0);
    fto.FtoMasc(valor != nullptr ? static_cast<const char*>(valor) : "", out);
  } else {
    char copia[kTrabajo];  // the mask as a text of at most 254 characters
    std::memcpy(copia, m.data(), m.size());
    copia[m.size()] = '\0';
    char trabajo[kTrabajo];
    // The picture goes to trabajo first because the VelFtoNum reads it as its input while writing
    // out.
    u_picmasc(m, tipo, valor, trabajo);
    VelFtoNum fto(copia);
    fto.FtoMasc(trabajo, out);
  }
  return out;
}

FormaFecha FormaDeFecha(const char* formato) {
  // Each spelling must match whole, so "Dd/mm/aa" matches neither and ends in the default layout.
  auto es = [formato](const char* minus, const char* mayus) {
    return formato != nullptr && (Empieza(formato, minus) || Empieza(formato, mayus));
  };
  if (es("mes/dd/aa", "MES/DD/AA")) return FormaFecha::kMesDiaAnio;
  if (es("dd/mon/yy", "DD/MON/YY")) return FormaFecha::kDiaMonAnio;
  if (es("mon/dd/yy", "MON/DD/YY")) return FormaFecha::kMonDiaAnio;
  if (es("dd/mm/aa", "DD/MM/AA")) return FormaFecha::kDiaMmAnio;
  if (es("aa/mm/dd", "AA/MM/DD")) return FormaFecha::kAnioMmDia;
  return FormaFecha::kDiaMesAnio;
}

char* EscribeFecha(char* out, const fech* f, FormaFecha forma) {
  if (out == nullptr) return out;
  // These limits also keep day and month within two digits and the month within the twelve names
  // before either is used.
  if (f == nullptr || f->dia < 1 || f->dia > 31 || f->mes < 1 || f->mes > 12 || f->anio == 0 ||
      f->anio > 130) {
    std::strcpy(out, "        ");
    return out;
  }
  const int d = f->dia;
  const int m = f->mes;
  // The year byte counts from 1900: 101 gives 01 and 130 gives 30.
  const int yy = f->anio % 100;
  auto mes = [m](char idioma) { return GetUNombreMes(static_cast<short>(m), 1, idioma); };
  switch (forma) {
    case FormaFecha::kMesDiaAnio: return Fecha3(out, mes('E'), d, yy);
    case FormaFecha::kDiaMonAnio: return Fecha3(out, d, mes('I'), yy);
    case FormaFecha::kMonDiaAnio: return Fecha3(out, mes('I'), d, yy);
    case FormaFecha::kDiaMmAnio: return Fecha3(out, d, m, yy);
    case FormaFecha::kAnioMmDia: return Fecha3(out, yy, m, d);
    case FormaFecha::kDiaMesAnio: break;
  }
  return Fecha3(out, d, mes('E'), yy);
}

char* eval_fech(char* out, const fech* f, const char* formato) {
  return EscribeFecha(out, f, FormaDeFecha(formato));
}

char TieneMasc(const char* text, int n) {
  if (text == nullptr) return 0;
  // The search stops at the NUL even when n is larger, so a short text may be given with the full
  // width of its field.
  for (int i = 0; i < n && text[i] != '\0'; ++i) {
    if (text[i] == '?' || text[i] == '*') return text[i];
  }
  return 0;
}

void SustMasc(char* text, int n, char c) {
  if (text == nullptr) return;
  for (int i = 0; i < n && text[i] != '\0'; ++i) {
    if (text[i] == '*') {
      // The fill runs to position n without regard to a NUL on the way: "AB*CD" with n = 5 and 'x'
      // becomes "ABxxx".
      std::memset(text + i, static_cast<unsigned char>(c), static_cast<size_t>(n - i));
      return;
    }
    if (text[i] == '?') text[i] = c;
  }
}

double G_trun(double x, double step) {
  // The threshold keeps a zero step out of the division. floor rounds downwards, not towards zero:
  // -1 with step 5 gives -5.
  if (std::fabs(step) > 0.00001) return std::floor(x / step) * step;
  return x;
}

void u_00s(char* text, int n) {
  if (text == nullptr || n < 0) return;
  // With n = 5, "ab" gets NULs at 2 to 5, while "abcdef" with n = 3 is just cut to "abc".
  for (int i = static_cast<int>(strnlen(text, static_cast<size_t>(n))); i < n; ++i) text[i] = '\0';
  text[n] = '\0';
}

void u_mayus(char* text) {
  if (text == nullptr) return;
  for (char* p = text; *p != '\0'; ++p) {
    // Bytes outside a-z, accented letters among them, stay as they are.
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  }
}
