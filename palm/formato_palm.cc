// How the values of a query's columns are shown on the handheld.
#include "palm/formato_palm.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/numbers.h"
#include "base/picture_mask.h"
#include "base/texts.h"
#include "query/var_cns.h"

namespace {

constexpr int kMaxAncho = kLonTextoPalm - 1;  // 299

// Width classes: the upper end of each class and its field length.
struct ClaseDeAncho {
  std::int16_t hasta;
  int longitud;
};
constexpr ClaseDeAncho kClases[] = {{20, 10}, {60, 30}, {90, 50}, {140, 60}, {250, 90}};
constexpr int kLongitudMayor = 100;

int Acotado(int n) { return n < 0 ? 0 : (n > kMaxAncho ? kMaxAncho : n); }

// The text of valor (up to its first zero byte) cut or padded to n.
void Ajusta(const char* valor, int n, char* texto) {
  n = Acotado(n);
  std::size_t lon = strnlen(valor, static_cast<std::size_t>(n));
  std::memcpy(texto, valor, lon);
  texto[lon] = '\0';
  u_blancos(texto, static_cast<std::int16_t>(n));
}

bool OchoBlancos(const char* p) {
  std::uint64_t ocho;
  std::memcpy(&ocho, p, sizeof ocho);
  return ocho == 0x2020202020202020;
}

}  // namespace

std::string_view Recortado(const char* valor, int n) {
  const char* p = valor;
  const char* fin = valor + strnlen(valor, static_cast<std::size_t>(Acotado(n)));
  while (fin - p >= 8 && OchoBlancos(fin - 8)) fin -= 8;  // the padding of a long field
  while (fin > p && fin[-1] == ' ') --fin;
  while (p < fin && *p == ' ') ++p;
  return {p, static_cast<std::size_t>(fin - p)};
}

namespace {

// Ajusta followed by the removal of leading and trailing blanks, in one pass
// (the padding never shows); valor may be texto itself.
void AjustaRecortado(const char* valor, int n, char* texto) {
  const std::string_view r = Recortado(valor, n);
  std::memmove(texto, r.data(), r.size());
  texto[r.size()] = '\0';
}

// The width written in the mask of tipoDato 2, 23 and 24: its leading
// decimal digits, read unsigned and bounded by the value buffer.
int AnchoMascara(const ColCns& c) {
  int n = 0;
  for (int i = 0; i < kLongMasc && c.masc[i] >= '0' && c.masc[i] <= '9'; ++i) {
    n = n * 10 + (c.masc[i] - '0');
    if (n > kMaxAncho) return kMaxAncho;
  }
  return n;
}

// A small integer laid into a mask of blanks ("###"), then trimmed.
void Entero(std::string_view masc, std::int16_t tipo, const void* valor, char* texto) {
  u_picmasc(masc, tipo, valor, texto);
  AjustaRecortado(texto, static_cast<int>(masc.size()), texto);
}

}  // namespace

bool EsDoble(std::int16_t tipo) {
  switch (tipo) {
    case 9: case 10: case 12: case 13: case 14: case 22: case 30: case 32:
      return true;
    default:
      return false;
  }
}

int ClaseAncho(std::int16_t ancho) {
  for (const ClaseDeAncho& c : kClases)
    if (ancho <= c.hasta) return c.longitud;
  return kLongitudMayor;
}

int AnchoRecortado(const ColCns& c) {
  switch (c.tipoDato) {
    case 1: return 1;
    case 2: case 23: case 24: return AnchoMascara(c);
    case 3: return kMaxAncho;
    case 4: case 6: case 7: case 8: return -1;
    case 34: return 15;
    default: return EsDoble(c.tipoDato) ? -1 : c.lonCampo;
  }
}

std::string_view Mascara(const ColCns& c) { return {c.masc, strnlen(c.masc, kLongMasc)}; }

// A number laid into the column's mask is as long as the mask: the padding
// to its length is already there.
bool FormateaValor(const ColCns& c, const char* valor, char* texto, double* numero) {
  if (const int n = AnchoRecortado(c); n >= 0) {
    AjustaRecortado(valor, n, texto);
    return false;
  }
  switch (c.tipoDato) {
    case 4:  // "%3d" of 0-255, trimmed
      *std::to_chars(texto, texto + 3, static_cast<unsigned char>(valor[0])).ptr = '\0';
      return false;
    case 6: {
      auto n = static_cast<signed char>(valor[0]);
      Entero("###", kNumI8, &n, texto);
      *numero = n;
      return true;
    }
    case 7:
      Entero("####", kNumI16, valor, texto);
      *numero = u_numtod(kNumI16, valor);
      return true;
    case 8:
      u_picmasc(Mascara(c), kNumFloat, valor, texto);
      *numero = u_numtod(kNumFloat, valor);
      return true;
    default:  // the doubles
      u_picmasc(Mascara(c), kNumDouble, valor, texto);
      *numero = u_numtod(kNumDouble, valor);
      return true;
  }
}

const char* CeldaSeparador(const ColCns& c) {
  return c.totDin && c.tipoDato != 8 ? "----------------" : "                ";
}

void CeldaTotal(const ColCns& c, int i, double total, char* texto) {
  texto[0] = '\0';
  switch (c.tipoDato) {
    case 4: case 6: case 7: case 9: case 12: case 13: case 14: case 22: case 30: case 32:
      if (c.totDin) u_picmasc(Mascara(c), kNumDouble, &total, texto);
      break;
    case 1:
      Ajusta("", 1, texto);
      break;
    case 2: case 23: case 24:
      Ajusta("", AnchoMascara(c), texto);
      break;
    case 34:
      Ajusta("", 15, texto);
      break;
    case 3:
      Ajusta("", static_cast<int>(Mascara(c).size()), texto);
      break;
    default:
      Ajusta("", c.lonCampo, texto);
      break;
  }
  if (i == 0 && !c.totDin) std::snprintf(texto, kLonTextoPalm, "%s", "TOTALES");
}
