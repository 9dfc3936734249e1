/*
 * Turns one column of a row into its output form: raw bytes, a masked number or a date. Both forms
 * of Ejecuta first call Slot, which clears the output, bounds the column's length and finds its
 * bytes in the row, and then choose a helper by tipoDato, the longer one by class first. They
 * return 1 when the column was handled, even if nothing was written, and 0 when it was refused.
 */
#include "stats/est_formato.h"

#include <algorithm>
#include <cstring>

#include "base/fech.h"
#include "base/numbers.h"
#include "query/masks.h"
#include "query/obten_reg.h"
#include "query/var_cns.h"

namespace {

constexpr int kLimpia = 60;

// The column's mask as a text (a mask of kLongMasc characters has no NUL).
struct Mascara {
  char t[kLongMasc + 1];
  explicit Mascara(const ColCns& c) {
    std::memcpy(t, c.masc, kLongMasc);
    t[kLongMasc] = '\0';
  }
};

void Byte(const char* slot, std::uint8_t aplica, char* out) {
  char b = slot[0];
  if (aplica != 0)
    PicMasc("##", kNumI8, &b, out);
  else
    out[0] = b;
}

void Flotante(const ColCns& c, const char* slot, std::uint8_t aplica, char* out) {
  if (aplica == 0) {
    std::memcpy(out, slot, sizeof(float));
    return;
  }
  // The slot may lie at any byte offset in the row, so the number is copied to an aligned local
  // instead of being read through a cast pointer.
  float v = 0;
  std::memcpy(&v, slot, sizeof v);
  PicMasc(Mascara(c).t, kNumFloat, &v, out);
}

void Doble(const ColCns& c, const char* slot, std::uint8_t aplica, char* out) {
  if (aplica == 0) {
    std::memcpy(out, slot, sizeof(double));
    return;
  }
  double v = 0;
  std::memcpy(&v, slot, sizeof v);
  PicMasc(Mascara(c).t, kNumDouble, &v, out);
}

// At most sizeof f bytes are taken, and a shorter column leaves the rest of the date at zero.
void Fecha(const ColCns& c, const char* slot, int lon, char* out) {
  fech f{};
  std::memcpy(&f, slot, static_cast<std::size_t>(std::min<int>(lon, sizeof f)));
  eval_fech(out, &f, c.masc);
}

void Texto(const char* slot, int lon, char* out) {
  std::memcpy(out, slot, static_cast<std::size_t>(lon));
  out[lon] = '\0';
}

}  // namespace

bool EstFormato::Slot(const char* renglon, char* out, short i, VarCns* cns, Columna& col) {
  if (out == nullptr) return false;
  if (cns == nullptr || renglon == nullptr || i < 0 || i >= cns->numCols) {
    std::memset(out, 0, kLimpia);
    return false;
  }
  col.c = &cns->columnas[i];
  // Stopping at kLonValor - 1 leaves room for the NUL that Texto writes at out[lon].
  col.lon = std::clamp<int>(col.c->lonCampo, 0, kLonValor - 1);
  std::memset(out, 0, static_cast<std::size_t>(std::max(kLimpia, col.lon + 1)));
  const int off = Offset(i, *cns);
  if (off + col.lon > kLonRenglon) return false;
  col.slot = renglon + off;
  // The width asked is that of a double, even for a float column, of which Flotante reads only
  // sizeof(float).
  col.numero = col.lon >= static_cast<int>(sizeof(double));
  return true;
}

short EstFormato::Ejecuta(const char* renglon, char* out, short i, std::uint8_t aplica, std::int16_t clase,
                          VarCns* cns) {
  Columna k;
  if (!Slot(renglon, out, i, cns, k)) return 0;
  const ColCns& c = *k.c;
  const char* slot = k.slot;
  const int lon = k.lon;
  if (clase == 0) {
    if (!k.numero) return 0;
    switch (c.tipoDato) {
      case 4:
      case 6:
      case 7: Byte(slot, aplica, out); break;
      case 8: Flotante(c, slot, aplica, out); break;
      default: Doble(c, slot, aplica, out); break;
    }
    return 1;
  }
  // In class 1 a column of type 11 reaches neither branch: the output stays cleared and the result
  // is still 1.
  if (c.tipoDato == 3) {
    Fecha(c, slot, lon, out);
  } else if (clase != 1 || c.tipoDato != 11) {
    Texto(slot, lon, out);
  }
  return 1;
}

short EstFormato::Ejecuta(const char* renglon, char* out, short i, std::uint8_t aplica, VarCns* cns) {
  Columna k;
  if (!Slot(renglon, out, i, cns, k)) return 0;
  const ColCns& c = *k.c;
  const char* slot = k.slot;
  const int lon = k.lon;
  const bool numero = k.numero;
  switch (c.tipoDato) {
    case 3: Fecha(c, slot, lon, out); break;
    case 4:
    case 6:
    case 7: Byte(slot, aplica, out); break;
    case 8:
      if (!numero) return 0;
      Flotante(c, slot, aplica == 1 ? 1 : 0, out);
      break;
    case 9:
    case 10:
    case 12:
    case 13:
    case 14:
    case 22:
    case 30:
    case 32:
      if (!numero) return 0;
      Doble(c, slot, aplica == 1 ? 1 : 0, out);
      break;
    case 33: break;
    default: Texto(slot, lon, out); break;
  }
  return 1;
}
