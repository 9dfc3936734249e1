// Accounting periods: typed texts, their display, comparison and numbers.
#include <cstdio>
#include <cstring>

#include "base/digit_pairs.h"
#include "base/months.h"
#include "base/periods.h"

namespace {

int16_t ValidaPeriodo(const char* texto, fech* fecha, int ultimo_mes) {
  if (!texto || !fecha || std::strlen(texto) != 4) return 0;
  int c[2];
  if (!LeeParesDigitos(texto, c, 2)) return 0;
  int mes = c[0], anio = AnioDosCifras(c[1]);
  if (!((mes >= 1 && mes <= ultimo_mes) || mes == 99)) return 0;
  fecha->dia = 1;
  fecha->mes = static_cast<int8_t>(mes);
  fecha->anio = static_cast<uint8_t>(anio);
  return 1;
}

char* FormatPeriodo(char* buffer, fech fecha, int ultimo_mes) {
  if (!buffer) return nullptr;
  if (fecha.mes <= 0 || (fecha.mes > ultimo_mes && fecha.mes != 99)) {
    std::memset(buffer, ' ', kPeriodoTexto);
    buffer[kPeriodoTexto] = '\0';
    return buffer;
  }
  // The month was checked above, so the name is asked only for 1 to ultimo_mes or 99. Year 105
  // shows as "05".
  std::snprintf(buffer, kPeriodoTexto + 1, "%3s/%02d", GetUNombreMes(fecha.mes, 1, 'E'), fecha.anio % 100);
  return buffer;
}

// The year of a period, the year bytes below 30 counting 100 more.
int AnioPeriodo(uint8_t anio) { return anio < 30 ? anio + 100 : anio; }

}  // namespace

int16_t _FunValidaPeriodo(const char* texto, fech* fecha) { return ValidaPeriodo(texto, fecha, 12); }

int16_t FunValidaPeriodoKav(const char* texto, fech* fecha) { return ValidaPeriodo(texto, fecha, 13); }

char* _FunFormatPeriodo(char* buffer, fech fecha) { return FormatPeriodo(buffer, fecha, 12); }

char* FunFormatPeriodoKav(char* buffer, fech fecha) { return FormatPeriodo(buffer, fecha, 13); }

// Months are compared as they stand, so 13 comes after 12 of the same year, whereas
// _FunCompPeriod2 gives 0 for that pair.
int16_t _FunCompPeriodo(fech a, fech b) {
  int ya = AnioPeriodo(a.anio), yb = AnioPeriodo(b.anio);
  if (ya != yb) return ya < yb ? -1 : 1;
  if (a.mes != b.mes) return a.mes < b.mes ? -1 : 1;
  return 0;
}

int16_t _FunPeriodoxFecha(fech fecha) {
  // Both branches count years from byte 30 as year 0; bytes 5 and 105 both give 75.
  int anios = fecha.anio < 30 ? fecha.anio + 70 : fecha.anio - 30;
  int mes = fecha.mes > 12 ? 12 : fecha.mes;
  return static_cast<int16_t>(anios * 12 + mes);
}

int16_t _FunCompPeriod2(fech a, fech b) {
  // Period numbers reach at most 225 * 12 + 12 = 2712, so the difference fits 16 bits.
  return static_cast<int16_t>(_FunPeriodoxFecha(a) - _FunPeriodoxFecha(b));
}
