// Picture masks for showing numbers.
#include "base/picture_mask.h"

#include <cmath>
#include <cstring>

#include "base/numbers.h"

namespace {

// Decimals beyond this many cannot change a double's rounding.
constexpr std::size_t kMaxDecimales = 400;

// The number does not fit: every position but commas and points becomes '*'.
char* NoCabe(char* destino) {
  for (char* p = destino; *p; ++p)
    if (*p != ',' && *p != '.') *p = '*';
  return destino;
}

}  // namespace

char* u_picmasc(const char* masc, int16_t tipo, const void* valor, char* destino) {
  if (!destino || !masc) return nullptr;
  std::size_t largo = std::strlen(masc);
  std::memmove(destino, masc, largo + 1);  // destino may be the mask itself
  const char* ultimo_punto = std::strrchr(masc, '.');
  std::size_t punto = ultimo_punto ? static_cast<std::size_t>(ultimo_punto - masc) : largo;
  std::size_t decimales = ultimo_punto ? largo - punto - 1 : 0;
  char relleno = masc[0] == '#' ? ' ' : masc[0];

  double v = u_numtod(tipo, valor);
  if (!std::isfinite(v)) return NoCabe(destino);
  std::size_t redondeo = decimales < kMaxDecimales ? decimales : kMaxDecimales;
  u_redo(static_cast<int16_t>(-static_cast<int>(redondeo)), kNumDouble, &v);
  char texto[kNumTexto + 1];
  u_numtoa(kNumDouble, &v, texto);
  bool negativo = texto[0] == '-';
  const char* cifras = texto + (negativo ? 1 : 0);
  const char* punto_texto = std::strchr(cifras, '.');
  std::size_t enteras = punto_texto ? static_cast<std::size_t>(punto_texto - cifras) : std::strlen(cifras);
  const char* dec = punto_texto ? punto_texto + 1 : "";

  for (std::size_t i = 0; i < decimales; ++i) destino[punto + 1 + i] = *dec ? *dec++ : '0';

  std::size_t quedan = enteras;  // digits still to place, taken from the right
  bool primera_libre = true;
  for (std::size_t pos = punto; pos-- > 0;) {
    if (quedan > 0) {
      if (destino[pos] != ',') destino[pos] = cifras[--quedan];
    } else {
      destino[pos] = primera_libre && negativo ? '-' : relleno;
      primera_libre = false;
    }
  }
  if (quedan > 0) return NoCabe(destino);
  return destino;
}
