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
  return u_picmasc(std::string_view(masc), tipo, valor, destino);
}

char* u_picmasc(std::string_view masc, int16_t tipo, const void* valor, char* destino) {
  return u_picmasc(LeeMascaraNumero(masc), tipo, valor, destino);
}

MascaraNumero LeeMascaraNumero(std::string_view masc) {
  const std::size_t largo = masc.size();
  const std::size_t ultimo_punto = masc.rfind('.');
  const std::size_t punto = ultimo_punto != std::string_view::npos ? ultimo_punto : largo;
  const std::size_t decimales = ultimo_punto != std::string_view::npos ? largo - punto - 1 : 0;
  const char relleno = largo > 0 && masc[0] != '#' ? masc[0] : ' ';
  return {masc, punto, decimales, relleno};
}

char* u_picmasc(const MascaraNumero& m, int16_t tipo, const void* valor, char* destino) {
  if (!destino) return nullptr;
  const std::size_t largo = m.masc.size();
  const std::size_t punto = m.punto;
  const std::size_t decimales = m.decimales;
  const char relleno = m.relleno;
  std::memmove(destino, m.masc.data(), largo);  // destino may be the mask itself
  destino[largo] = '\0';

  double v = u_numtod(tipo, valor);
  if (!std::isfinite(v)) return NoCabe(destino);
  std::size_t redondeo = decimales < kMaxDecimales ? decimales : kMaxDecimales;
  Redondea(static_cast<int16_t>(-static_cast<int>(redondeo)), &v);
  char texto[kNumTexto + 1];
  const char* const fin = texto + TextoDecimal(v, texto);
  const bool negativo = texto[0] == '-';
  const char* cifras = texto + (negativo ? 1 : 0);
  const void* punto_texto = std::memchr(cifras, '.', static_cast<std::size_t>(fin - cifras));
  const char* fin_enteras = punto_texto ? static_cast<const char*>(punto_texto) : fin;
  const char* dec = punto_texto ? fin_enteras + 1 : fin;

  for (std::size_t i = 0; i < decimales; ++i) destino[punto + 1 + i] = dec < fin ? *dec++ : '0';

  // The integer digits from the right, over the commas between them; then
  // the sign of a negative number and the fill.
  std::size_t quedan = static_cast<std::size_t>(fin_enteras - cifras);
  std::size_t pos = punto;
  while (quedan > 0 && pos > 0) {
    --pos;
    if (destino[pos] != ',') destino[pos] = cifras[--quedan];
  }
  if (quedan > 0) return NoCabe(destino);
  if (pos > 0) destino[--pos] = negativo ? '-' : relleno;
  while (pos > 0) destino[--pos] = relleno;
  return destino;
}
