// How the values of a query's columns are shown on the handheld.
#include "palm/formato_palm.h"

#include <cstdio>
#include <cstring>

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

// The number laid into the mask, padded to the mask's length.
void Mascara(const char* masc, std::int16_t tipo, const void* valor, char* texto) {
  u_picmasc(masc, tipo, valor, texto);
  u_blancos(texto, static_cast<std::int16_t>(std::strlen(masc)));
}

void Recorta(char* texto) {
  u_bcos_der(texto);
  u_bcos_izq(texto);
}

bool EsDoble(std::int16_t tipo) {
  switch (tipo) {
    case 9: case 10: case 12: case 13: case 14: case 22: case 30: case 32:
      return true;
    default:
      return false;
  }
}

}  // namespace

int ClaseAncho(std::int16_t ancho) {
  for (const ClaseDeAncho& c : kClases)
    if (ancho <= c.hasta) return c.longitud;
  return kLongitudMayor;
}

char* MascaraColumna(const ColCns& c, char* out) {
  std::size_t n = strnlen(c.masc, kLongMasc);
  std::memcpy(out, c.masc, n);
  out[n] = '\0';
  return out;
}

bool FormateaValor(const ColCns& c, const char* valor, char* texto, double* numero) {
  char masc[kLongMasc + 1];
  bool hayNumero = false;
  bool recorta = true;
  switch (c.tipoDato) {
    case 1:
      Ajusta(valor, 1, texto);
      break;
    case 2: case 23: case 24:
      Ajusta(valor, AnchoMascara(c), texto);
      break;
    case 3:
      Ajusta(valor, static_cast<int>(strnlen(valor, kMaxAncho)), texto);
      break;
    case 4:
      std::snprintf(texto, kLonTextoPalm, "%3d", static_cast<unsigned char>(valor[0]));
      break;
    case 6: {
      auto n = static_cast<signed char>(valor[0]);
      Mascara("###", kNumI8, &n, texto);
      *numero = n;
      hayNumero = true;
      break;
    }
    case 7:
      Mascara("####", kNumI16, valor, texto);
      *numero = u_numtod(kNumI16, valor);
      hayNumero = true;
      break;
    case 8:
      Mascara(MascaraColumna(c, masc), kNumFloat, valor, texto);
      *numero = u_numtod(kNumFloat, valor);
      hayNumero = true;
      recorta = false;
      break;
    case 34:
      Ajusta(valor, 15, texto);
      break;
    default:
      if (EsDoble(c.tipoDato)) {
        Mascara(MascaraColumna(c, masc), kNumDouble, valor, texto);
        *numero = u_numtod(kNumDouble, valor);
        hayNumero = true;
        recorta = false;
      } else {
        Ajusta(valor, c.lonCampo, texto);
      }
      break;
  }
  if (recorta) Recorta(texto);
  return hayNumero;
}

const char* CeldaSeparador(const ColCns& c) {
  return c.totDin && c.tipoDato != 8 ? "----------------" : "                ";
}

void CeldaTotal(const ColCns& c, int i, double total, char* texto) {
  char masc[kLongMasc + 1];
  texto[0] = '\0';
  switch (c.tipoDato) {
    case 4: case 6: case 7: case 9: case 12: case 13: case 14: case 22: case 30: case 32:
      if (c.totDin) Mascara(MascaraColumna(c, masc), kNumDouble, &total, texto);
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
      Ajusta("", static_cast<int>(std::strlen(MascaraColumna(c, masc))), texto);
      break;
    default:
      Ajusta("", c.lonCampo, texto);
      break;
  }
  if (i == 0 && !c.totDin) std::snprintf(texto, kLonTextoPalm, "%s", "TOTALES");
}
