// Numeric picture masks: checking and making the mask, laying a number into
// it and taking it back out.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/numbers.h"
#include "base/texts.h"
#include "query/vel_fto.h"

namespace {

// Character classes of the mask syntax.
enum Clase { kAbre, kCierra, kOpcion, kGato, kPunto, kComa, kOtro, kGuion };

Clase ClaseDe(char c) {
  switch (c) {
    case '[': return kAbre;
    case ']': return kCierra;
    case 'I': case 'C': case 'D': case '$': case '*': case '(': return kOpcion;
    case '#': return kGato;
    case '.': return kPunto;
    case ',': return kComa;
    case '-': return kGuion;
    default: return kOtro;
  }
}

constexpr signed char X = -1;  // invalid
// Next state by state and class (options I C D $ * ( share one column; a dash
// is invalid everywhere). The mask is valid when it ends in state 3 or 5.
//                                  [  ]  opt #  .  ,  other dash
constexpr signed char kEstados[6][8] = {{1, X, X, 3, X, X, 2, X},   // 0 start
                                        {X, 2, 1, X, X, X, X, X},   // 1 options
                                        {X, X, X, 3, X, X, 2, X},   // 2 prefix
                                        {X, X, X, 3, 5, 4, X, X},   // 3 digits
                                        {X, X, X, 3, X, X, X, X},   // 4 after a comma
                                        {X, X, X, 5, X, X, X, X}};  // 5 decimals

bool MascaraValida(const char* m, int len) {
  int e = 0;
  for (int i = 0; i < len; ++i) {
    e = kEstados[e][ClaseDe(m[i])];
    if (e == X) return false;
  }
  return e == 3 || e == 5;
}

// 10 to the power n, exact while the power fits the mantissa (n <= 27).
long double Pot10(int n) {
  long double r = 1;
  for (int i = n < 0 ? -n : n; i > 0; --i) r *= 10;
  return n < 0 ? 1 / r : r;
}

// Room for the digits of any finite double with 5 decimals, and its sign.
constexpr int kLongNumero = 400;

// The value (not negative) as text with 5 decimals, as "%.5f" writes it;
// false when it does not fit. Below 2^64 its digits come from the exact
// rounding of the base library.
bool ConCincoDecimales(double v, char* out, std::size_t size) {
  uint64_t ent;
  uint32_t dec;
  if (CincoDecimales(v, &ent, &dec)) {
    char buf[28];
    int n = 0;
    for (int i = 0; i < 5; ++i, dec /= 10) buf[n++] = static_cast<char>('0' + dec % 10);
    buf[n++] = '.';
    do {
      buf[n++] = static_cast<char>('0' + ent % 10);
      ent /= 10;
    } while (ent > 0);
    if (static_cast<std::size_t>(n) >= size) return false;
    for (int i = 0; i < n; ++i) out[i] = buf[n - 1 - i];
    out[n] = '\0';
    return true;
  }
  const int n = std::snprintf(out, size, "%.5f", v);
  return n >= 0 && static_cast<std::size_t>(n) < size;
}

bool EsNumerico(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// Position in dst that stands where pos stands in src, counting the number
// characters (digits, point, minus) before it.
short MapPos(const char* src, short pos, const char* dst) {
  int n = 0;
  for (int i = 0; i < pos && src[i] != '\0'; ++i) n += EsNumerico(src[i]) ? 1 : 0;
  int i = 0;
  if (n == 0) {
    while (dst[i] != '\0' && !EsNumerico(dst[i])) ++i;
    return static_cast<short>(i);
  }
  for (; dst[i] != '\0' && n > 0; ++i) n -= EsNumerico(dst[i]) ? 1 : 0;
  return static_cast<short>(i);
}

}  // namespace

VelFtoNum::VelFtoNum(const char* masc) : VelFto(masc) {
  const int len = lonMasc_;

  // 1. A decimal part of other than 5 positions: rebuild with 5 "#" and cut
  // back to the given length.
  char m[kMaxMasc + 1];
  std::memcpy(m, masc_, static_cast<size_t>(len) + 1);
  int lonM = len;
  const char* punto = std::strchr(masc_, '.');
  bool cortada = false;
  if (punto != nullptr) {
    const int ent = static_cast<int>(punto - masc_);
    if (len - ent - 1 != 5) {
      int n = ent;
      const char* dec = ".#####";
      for (int i = 0; i < 6 && n < kMaxMasc; ++i) completa_[n++] = dec[i];
      std::memcpy(completa_, masc_, static_cast<size_t>(ent));
      completa_[n] = '\0';
      lonCompleta_ = static_cast<int16_t>(n);
      lonM = len < n ? len : n;
      std::memcpy(m, completa_, static_cast<size_t>(lonM));
      m[lonM] = '\0';
      cortada = true;
    }
  }

  // 2. The largest and the smallest value the mask can show.
  const char* pm = std::strchr(m, '.');
  const int ent = pm != nullptr ? static_cast<int>(pm - m) : lonM;
  int gatos = 0;
  for (int i = 0; i < ent; ++i) gatos += m[i] == '#' ? 1 : 0;
  const int decimales = pm != nullptr ? lonM - ent - 1 : 0;
  maxVal_ = Pot10(gatos) - Pot10(-decimales);
  minVal_ = -maxVal_ - 1;

  // 3. The syntax of the mask as given, its options, and the mask proper.
  if (!MascaraValida(masc_, len)) {
    std::memset(masc_, '#', static_cast<size_t>(len));
    masc_[len] = '\0';
    return;
  }
  asteriscos_ = std::memchr(masc_, '*', static_cast<size_t>(len)) != nullptr;
  moneda_ = std::memchr(masc_, '$', static_cast<size_t>(len)) != nullptr;
  parentesis_ = std::memchr(masc_, '(', static_cast<size_t>(len)) != nullptr;
  if (std::memchr(masc_, 'I', static_cast<size_t>(len))) justNum_ = 0;
  if (std::memchr(masc_, 'C', static_cast<size_t>(len))) justNum_ = 1;
  if (std::memchr(masc_, 'D', static_cast<size_t>(len))) justNum_ = 2;
  const char* cierra = std::strchr(m, ']');
  const int salto = cierra != nullptr ? static_cast<int>(cierra - m) + 1 : 0;
  PonMasc(m + salto, lonM - salto);
  if (cortada) {
    posCorte_ = static_cast<int16_t>(len - salto);
    lonCompleta_ = static_cast<int16_t>(lonCompleta_ - salto);
    std::memmove(completa_, completa_ + salto, static_cast<size_t>(lonCompleta_) + 1);
  }
}

void VelFtoNum::Modifica(short on) {
  if (posCorte_ == 0) return;
  if (on == 1) {
    PonMasc(completa_, lonCompleta_);
  } else {
    PonMasc(completa_, posCorte_ < lonCompleta_ ? posCorte_ : lonCompleta_);
  }
}

short VelFtoNum::FtoMasc(const char* in, char* out) {
  if (out == nullptr) return -1;
  out[0] = '\0';
  if (lonMasc_ == 0 || in == nullptr) return -1;

  bool desborde = std::strchr(in, '*') != nullptr;
  char num[kLongNumero];

  // A number in exponent form, or an infinity, as a double shows it in full.
  char fijo[sizeof num];
  const char* p0 = in;
  while (*p0 == ' ') ++p0;
  char* fin = nullptr;
  const double ve = std::strpbrk(p0, "eEnN") != nullptr ? std::strtod(p0, &fin) : 0;
  if (fin != nullptr && fin != p0 && *fin == '\0') {
    const int n = std::isfinite(ve) ? std::snprintf(fijo, sizeof fijo, "%.5f", ve) : -1;
    if (n < 0 || n >= static_cast<int>(sizeof fijo)) {
      desborde = true;
    } else {
      in = fijo;
    }
  }

  // The number: its sign, integer digits and decimals. Group commas, fills
  // and blanks of a text already laid into a mask are passed over.
  int n = 0;
  bool neg = false;
  bool hay_punto = false;
  for (const char* p = in; *p != '\0'; ++p) {
    if (*p == '-') {
      neg = true;
    } else if ((*p >= '0' && *p <= '9') || (*p == '.' && !hay_punto)) {
      hay_punto = hay_punto || *p == '.';
      if (n == static_cast<int>(sizeof num) - 1) {
        desborde = true;
        break;
      }
      num[n++] = *p;
    }
  }
  num[n] = '\0';

  const char* punto_masc = std::strchr(masc_, '.');
  if (punto_masc != nullptr && !desborde) {
    // 1. Round to the decimals of the mask and rewrite with 5 decimals, as a
    // double's text (VelDbl8) shows them.
    int dec = 0;
    for (const char* p = punto_masc + 1; *p != '\0'; ++p) dec += *p == '#' ? 1 : 0;
    double v = std::strtod(num, nullptr);
    if (neg) v = -v;
    u_redo(static_cast<short>(-dec), 3, &v);
    if (v == 0) v = 0;  // no negative zero
    neg = v < 0;
    if (!ConCincoDecimales(std::fabs(v), num, sizeof num)) desborde = true;
  }
  const char* pn = std::strchr(num, '.');
  const int lonEnt = pn != nullptr ? static_cast<int>(pn - num) : static_cast<int>(std::strlen(num));

  // 2. The literal prefix.
  int pref = 0;
  while (pref < lonMasc_ && masc_[pref] != '#') ++pref;
  lonPrefijo_ = static_cast<int16_t>(pref);

  // 3. The picture.
  const char relleno = asteriscos_ ? '*' : ' ';
  char pic[kMaxMasc + 1];
  bool digito[kMaxMasc + 1];
  const int lonPic = lonMasc_ - pref;
  int punto = -1;
  for (int i = 0; i < lonPic; ++i) {
    const char c = masc_[pref + i];
    digito[i] = c == '#';
    if (c == '.' && punto < 0) punto = i;
    if (c == '#') pic[i] = punto < 0 ? relleno : '0';
    else pic[i] = c;
  }
  pic[lonPic] = '\0';
  int cierre = -1;  // position of ")"
  if (parentesis_ && lonPic > 0) {
    cierre = lonPic - 1;
    pic[cierre] = neg ? ')' : ' ';
  }
  int finEnt = punto >= 0 ? punto : lonPic;
  if (cierre >= 0 && cierre < finEnt) finEnt = cierre;

  // 4. Integer digits from the right; a separator stays while digits come.
  const int reservadas = (parentesis_ ? 1 : 0) + (moneda_ ? 1 : 0);
  const bool signo = neg && !parentesis_;
  int pos = finEnt - 1;
  int k = lonEnt - 1;  // next digit; -1 the sign
  for (;;) {
    const bool hay_digito = k >= 0;
    if (!hay_digito && !(signo && k == -1)) break;
    if (pos < reservadas) {
      desborde = desborde || hay_digito;
      break;
    }
    if (digito[pos]) {
      pic[pos--] = hay_digito ? num[k] : '-';
      --k;
    } else if (hay_digito) {
      --pos;
    } else {
      pic[pos--] = '-';
      --k;
    }
  }
  // 5. The parenthesis, the currency sign and the fill to the left.
  if (parentesis_ && pos >= 0) pic[pos--] = neg ? '(' : ' ';
  if (moneda_ && pos >= 0) pic[pos--] = '$';
  for (; pos >= 0; --pos) pic[pos] = relleno;

  // 6. A zero before the point, and the decimals after it.
  if (punto > 0 && pic[punto - 1] == relleno) pic[punto - 1] = '0';
  if (punto >= 0 && pn != nullptr) {
    const char* d = pn + 1;
    for (int i = punto + 1; i < lonPic && i != cierre && *d != '\0'; ++i) {
      if (digito[i]) pic[i] = *d++;
    }
  }

  // 7. Overflow: stars in every digit position, the separators of the mask.
  if (desborde) {
    for (int i = 0; i < lonPic; ++i) {
      if (!digito[i]) pic[i] = masc_[pref + i];
      else if (i != cierre) pic[i] = '*';
    }
  }

  // 8. Prefix and picture, leading blanks removed.
  std::memcpy(out, masc_, static_cast<size_t>(pref));
  std::memcpy(out + pref, pic, static_cast<size_t>(lonPic) + 1);
  u_bcos_izq(out);
  return 1;
}

short VelFtoNum::FtoPMasc(const char* in, char* out, short& ini, short& fin) {
  const short r = FtoMasc(in, out);
  if (in != nullptr && out != nullptr) {
    ini = MapPos(in, ini, out);
    fin = MapPos(in, fin, out);
  }
  return r;
}

short VelFtoNum::UFtoMasc(const char* in, char* out) {
  if (out == nullptr) return 0;
  out[0] = '\0';
  if (in == nullptr) return 0;
  if (std::strchr(in, '*') != nullptr) {
    std::strcpy(out, "*");
    return 1;
  }
  // With a "+" in the text its first "-" counts as a blank.
  const char* guion = std::strchr(in, '+') != nullptr ? std::strchr(in, '-') : nullptr;
  const size_t lon = std::strlen(in);
  const size_t salto = static_cast<size_t>(lonPrefijo_) < lon ? static_cast<size_t>(lonPrefijo_) : lon;
  bool neg = false;
  char* o = out + 2;  // room for "-0" in front
  for (const char* p = in + salto; *p != '\0'; ++p) {
    if (p == guion) continue;
    if (*p == '(' && parentesis_) {
      neg = !neg;
    } else if (EsNumerico(*p) && !(*p == '0' && o == out + 2)) {
      *o++ = *p;
    }
  }
  *o = '\0';
  char* r = out + 2;
  if (*r == '.') *--r = '0';
  if (neg) *--r = '-';
  std::memmove(out, r, static_cast<size_t>(o - r) + 1);
  return 1;
}

short VelFtoNum::UFtoPMasc(const char* in, char* out, short& ini, short& fin) {
  const short r = UFtoMasc(in, out);
  if (in != nullptr && out != nullptr) {
    ini = MapPos(in, ini, out);
    fin = MapPos(in, fin, out);
  }
  return r;
}
