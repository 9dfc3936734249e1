// Taking a column's value out of a row (see formato.h).
#include "query/formato.h"

#include <cstring>

#include "base/fech.h"
#include "base/numbers.h"
#include "query/masks.h"
#include "query/obten_reg.h"
#include "query/var_cns.h"

namespace {

constexpr int kLimpia = 60;  // bytes of the output cleared first

// The text of the entry of the coded-value list whose code is `codigo`, or
// null: "ASi, BNo" gives "Si" for A.
const char* Codificado(const char* masc, int lon, char codigo, int& n) {
  int i = 0;
  while (i < lon) {
    while (i < lon && masc[i] == ' ') ++i;
    const int inicio = i;
    while (i < lon && masc[i] != ',') ++i;
    if (i > inicio && masc[inicio] == codigo) {
      n = i - inicio - 1;
      return masc + inicio + 1;
    }
    ++i;  // past the comma
  }
  return nullptr;
}

// One byte of the number of a numeric slot: 0-255 for tipoDato 4, -128-127
// for 6 (cut toward zero, saturated).
char Byte(std::int16_t tipoDato, double v) {
  if (tipoDato == 6) {
    char b = 0;
    u_dtonum(kNumI8, v, &b);
    return b;
  }
  if (!(v > 0)) return 0;
  return static_cast<char>(v >= 255 ? 255 : static_cast<unsigned char>(v));
}

// The number at valor laid into the column's mask, made a text first (a mask
// of kLongMasc characters has no NUL).
void EnMascara(const ColCns& c, short tipo, void* valor, char* out) {
  char masc[kLongMasc + 1];
  std::memcpy(masc, c.masc, kLongMasc);
  masc[kLongMasc] = '\0';
  PicMasc(masc, tipo, valor, out);
}

}  // namespace

short Formato::Offset(short i, const VarCns& cns) {
  if (i == 0) {
    off_ = 0;
  } else if (i != sig_) {
    int o = 0;
    for (int k = 0; k < i; ++k) o += cns.columnas[k].lonCampo + 1;
    off_ = static_cast<std::int16_t>(o);
  }
  const short off = off_;
  off_ = static_cast<std::int16_t>(off_ + cns.columnas[i].lonCampo + 1);
  sig_ = static_cast<short>(i + 1);
  return off;
}

short Formato::Ejecuta(const char* renglon, char* out, short i, std::uint8_t aplica,
                       std::int16_t clase, VarCns* cns) {
  std::memset(out, 0, kLimpia);
  if (cns == nullptr || renglon == nullptr || i < 0 || i >= cns->numCols) return 0;
  const ColCns& c = cns->columnas[i];
  const int off = Offset(i, *cns);
  const int lon = c.lonCampo < kLonValor ? c.lonCampo : kLonValor - 1;
  if (lon < 0 || off + lon > kLonRenglon) return 0;
  const char* slot = renglon + off;

  if (clase == 0) {
    if (lon < kLonNumero) return 0;
    switch (c.tipoDato) {
      case 4:
      case 6: {
        char b = Byte(c.tipoDato, u_numtod(kNumDouble, slot));
        if (aplica != 0) {
          PicMasc("##", kNumI8, &b, out);
        } else {
          out[0] = b;
        }
        break;
      }
      case 7:
        if (aplica != 0) {
          std::int16_t v = static_cast<std::int16_t>(u_numtod(kNumI16, slot));
          PicMasc("##", kNumI16, &v, out);
        } else {
          std::memcpy(out, slot, 2);
        }
        break;
      case 8:
        if (aplica != 0) {
          float v = static_cast<float>(u_numtod(kNumFloat, slot));
          EnMascara(c, kNumFloat, &v, out);
        } else {
          std::memcpy(out, slot, 4);
        }
        break;
      default:
        if (aplica != 0) {
          double v = u_numtod(kNumDouble, slot);
          EnMascara(c, kNumDouble, &v, out);
        } else {
          std::memcpy(out, slot, kLonNumero);
        }
        break;
    }
    return 1;
  }

  if (c.tipoDato == 3 && (clase == 1 || clase == 2)) {
    fech f{};
    std::memcpy(&f, slot, lon < static_cast<int>(sizeof f) ? lon : sizeof f);
    eval_fech(out, &f, c.masc);  // reads at most 9 characters of the mask
    return 1;
  }
  if (clase == 1 && c.tipoDato == 11) {
    std::memcpy(out, "\n\n\n", 3);
    return 1;
  }
  if (clase == 1 && c.tipoDato == 34 && aplica == 0) {
    int n = 0;
    const int lonMasc = static_cast<int>(strnlen(c.masc, kLongMasc));
    const char* texto = lonMasc > 0 && lon > 0 ? Codificado(c.masc, lonMasc, slot[0], n) : nullptr;
    if (texto != nullptr) {
      std::memcpy(out, texto, static_cast<std::size_t>(n));
      out[n] = '\0';
    } else {
      out[0] = lon > 0 ? slot[0] : '\0';
    }
    return 1;
  }
  std::memcpy(out, slot, static_cast<std::size_t>(lon));
  out[lon] = '\0';
  return 1;
}
