// Dates: typed texts, their display, day numbers and month arithmetic.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/base_lib.h"
#include "base/digit_pairs.h"
#include "base/fech.h"
#include "base/months.h"

namespace {

// Days in a four-year cycle of the calendar (the first year a leap year).
constexpr int32_t kDiasCiclo = 4 * 365 + 1;

bool Bisiesto(int anio) { return anio % 4 == 0; }

// Rounds the quotient down, where C++ division rounds toward zero. With a = -29 and b = 4, plain
// division gives -7 and this gives -8; u_fecha_dia needs the -8 for years before 1929.
int32_t DivSuelo(int32_t a, int32_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Days before month m (1-12) in a year, February 29 included.
int32_t DiasAntes(int m, bool bisiesto) {
  return GetUDiaAccMes(static_cast<int16_t>(m - 1)) + (bisiesto && m > 2 ? 1 : 0);
}

// This year: that of BaseLib::fchoy when it is set, otherwise the system's.
int AnioDeHoy() {
  if (BaseLib::fchoy.dia != 0) return 1900 + BaseLib::fchoy.anio;
  const std::time_t ahora = std::time(nullptr);
  std::tm tm{};
  // The fallback year keeps the pivot of AnioDosCifras defined when the system time cannot be
  // broken down.
  if (localtime_r(&ahora, &tm) == nullptr) return 2000;
  return 1900 + tm.tm_year;
}

}  // namespace

int AnioDosCifras(int yy) {
  if (yy < 0) return yy + 100;
  return yy < 30 || 2000 + yy <= AnioDeHoy() + 20 ? yy + 100 : yy;
}

int16_t u_valfe(const char* texto, fech* fecha) {
  if (!texto || !fecha || std::strlen(texto) != 6) return 0;
  int c[3];
  if (!LeeParesDigitos(texto, c, 3)) return 0;
  int dia = c[0], mes = c[1], anio = AnioDosCifras(c[2]);
  if (!((mes >= 1 && mes <= 13) || mes == 99)) return 0;
  int largo = GetUDiaPorMes(static_cast<int16_t>(mes - 1));
  // February 29 is added here, before the day is compared. Since 1900 is itself divisible by 4,
  // this test agrees with Bisiesto on the year byte.
  if (mes == 2 && (anio + 1900) % 4 == 0) ++largo;
  if (dia < 1 || dia > largo) return 0;
  fecha->dia = static_cast<int8_t>(dia);
  fecha->mes = static_cast<int8_t>(mes);
  fecha->anio = static_cast<uint8_t>(anio);
  return 1;
}

char* u_forfe(char* buffer, fech fecha) {
  if (!buffer) return nullptr;
  bool mes_valido = (fecha.mes >= 1 && fecha.mes <= 13) || fecha.mes == 99;
  // -9 to 99 are the days that "%2d" writes in two characters. A wider one would push the year out
  // of the nine characters copied below.
  if (!mes_valido || fecha.dia < -9 || fecha.dia > 99) {
    std::memset(buffer, ' ', kFechTexto);
    buffer[kFechTexto] = '\0';
    return buffer;
  }
  // Formatted in room for any value, then cut to the width, so that no build
  // type sees a truncation it cannot prove away.
  char texto[48];
  std::snprintf(texto, sizeof texto, "%2d/%3s/%02d", fecha.dia, GetUNombreMes(fecha.mes, 1, 'E'),
                fecha.anio % 100);
  std::memcpy(buffer, texto, kFechTexto);
  buffer[kFechTexto] = '\0';
  return buffer;
}

int32_t u_fecha_dia(fech fecha) {
  int32_t y = fecha.anio;
  int m = fecha.mes > 12 ? 12 : (fecha.mes < 1 ? 1 : fecha.mes);
  // The last term counts the leap days between 1930 and the start of year y. For 29 February 2000:
  // 70 * 365 = 25550, plus 31 days of January, plus 29, plus 71 / 4 = 17, gives 25627.
  return (y - 30) * 365 + DiasAntes(m, Bisiesto(y)) + fecha.dia + DivSuelo(y - 29, 4);
}

int16_t u_dia_fecha(int32_t dia, fech* fecha) {
  if (!fecha || dia < kPrimerDia || dia > kUltimoDia) return 0;
  // Count from 1 January 1900, the first day of a cycle.
  int32_t k = dia - kPrimerDia;
  int32_t anio = k / kDiasCiclo * 4;
  int32_t r = k % kDiasCiclo;
  // The first year of a cycle has 366 days and the other three 365, so it is taken off before
  // dividing. r = 366 becomes year 1 of the cycle, day 0: 1 January 1901.
  if (r >= 366) {
    r -= 366;
    anio += 1 + r / 365;
    r %= 365;
  }
  bool bisiesto = Bisiesto(anio);
  int m = 12;
  while (m > 1 && DiasAntes(m, bisiesto) > r) --m;
  fecha->dia = static_cast<int8_t>(r - DiasAntes(m, bisiesto) + 1);
  fecha->mes = static_cast<int8_t>(m);
  fecha->anio = static_cast<uint8_t>(anio);
  return 1;
}

int32_t u_comfe(fech a, fech b) { return u_fecha_dia(a) - u_fecha_dia(b); }

int16_t u_addfe(int32_t dias, fech* fecha) {
  if (!fecha) return 0;
  // Added in 64 bits, because a date plus INT32_MIN would overflow 32. The range check must come
  // before the cast back.
  int64_t n = static_cast<int64_t>(u_fecha_dia(*fecha)) + dias;
  if (n < kPrimerDia || n > kUltimoDia) return 0;
  return u_dia_fecha(static_cast<int32_t>(n), fecha);
}

int16_t _DaUltimoDiaDelMes(const fech* fecha) {
  if (!fecha) return 0;
  int16_t dias = GetUDiaPorMes(static_cast<int16_t>(fecha->mes - 1));
  if (fecha->mes == 2 && Bisiesto(fecha->anio)) ++dias;
  return dias;
}

bool _FecIguales(fech a, fech b) { return a.mes == b.mes && a.anio == b.anio; }

fech _SumMesFec(fech fecha, int16_t meses, uint8_t fin_mes) {
  if (meses == 0) return fecha;
  int mes = fecha.mes;
  int anio = fecha.anio;
  if (meses > 0) {
    // Months are counted from 0 here so that December does not spill over: December + 1 gives t =
    // 12, one year more and month 1.
    int t = mes + meses - 1;
    anio += t / 12;
    mes = t % 12 + 1;
  } else {
    int t = mes + meses;
    if (t > 0) {
      mes = t;
    } else {
      // t is zero or negative here, so at least one year is borrowed. March - 15 gives t = -12:
      // two years back, month 12.
      anio += t / 12 - 1;
      mes = t % 12 + 12;
    }
  }
  fech nueva = fecha;
  nueva.mes = static_cast<int8_t>(mes);
  nueva.anio = static_cast<uint8_t>(anio);
  int16_t ultimo = _DaUltimoDiaDelMes(&nueva);
  if (nueva.dia > ultimo) nueva.dia = static_cast<int8_t>(ultimo);
  // Compares the original day with the end of its original month, so 29 February 2000 + 1 gives 31
  // March and not 29.
  if (fin_mes != 0 && fecha.dia == _DaUltimoDiaDelMes(&fecha)) nueva.dia = static_cast<int8_t>(ultimo);
  return nueva;
}
