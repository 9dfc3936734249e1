// Period keys of dates: counting the periods of a range, the key date of the
// n-th one, and the key of a date (widening an extensible range).
//
// Everything is computed on day numbers; a date is made only of the answer.
// Month-based kinds step month by month from the origin. The calendar month
// a step begins with is counted by the month arithmetic itself (its index
// and year move together), so a step that crosses the end of a year, or a
// range that does not begin on the 1st, reads February of the right year.
#include "stats/periodos.h"

#include <algorithm>
#include <cstring>

#include "base/base_lib.h"
#include "base/months.h"

namespace {

// A period kind as a step: a number of days, or a number of months.
struct Paso {
  int32_t dias;   // day kinds: length of a period
  int meses;      // month kinds: months per step (0 for day kinds)
};

int16_t Normaliza(int16_t tipo) { return tipo > 7 ? 0 : tipo; }

Paso PasoDe(int16_t tipo) {
  switch (tipo) {
    case 1: return {7, 0};
    case 2:
    case 3: return {0, 1};
    case 4: return {0, 2};
    case 5: return {0, 3};
    case 6: return {0, 6};
    case 7: return {0, 12};
    default: return {tipo < 0 ? -static_cast<int32_t>(tipo) : 1, 0};
  }
}

int32_t Dia(fech f) { return u_fecha_dia(f); }

bool AFecha(int64_t dia, fech* f) {
  return dia >= kPrimerDia && dia <= kUltimoDia && u_dia_fecha(static_cast<int32_t>(dia), f) != 0;
}

int LargoMes(int m, int anio) { return GetUDiaPorMes(static_cast<int16_t>(m)) + (m == 1 && anio % 4 == 0 ? 1 : 0); }

// A calendar month: index 0-11 and year byte (not wrapped while counting).
struct Mes {
  int m;
  int anio;

  static Mes De(fech f) { return {f.mes > 12 ? 11 : (f.mes < 1 ? 0 : f.mes - 1), f.anio}; }
  int Largo() const { return LargoMes(m, anio); }
  int32_t Dias(int meses, int8_t direccion) const {
    return PERIODOS::Dias_Meses(static_cast<uint8_t>(meses), static_cast<uint8_t>(m),
                                static_cast<uint8_t>(anio), direccion);
  }
  void Avanza(int meses) {
    m += meses;
    anio += m / 12;
    m %= 12;
  }
  void Retrocede(int meses) {
    m -= meses;
    while (m < 0) {
      m += 12;
      --anio;
    }
  }
};

// Days from the half-month key (the 15th) to the month's end: L - 15.
int Segunda(int largo) { return largo - 15; }

}  // namespace

PERIODOS::PERIODOS(const fech* referencia, unsigned char extensible_) : extensible(extensible_) {
  uint8_t anio = referencia ? referencia->anio : BaseLib::fchoy.anio;
  inicio = {1, 1, anio};
  fin = {31, 12, anio};
}

int16_t PERIODOS::Dias_Meses(uint8_t cuantos, uint8_t mes, uint8_t anio, int8_t direccion) {
  int total = 0;
  int m = mes;
  int a = anio;
  for (int k = 0; k < cuantos; ++k) {
    total += LargoMes(m, a);
    if (direccion == -1) {
      if (--m < 0) {
        m = 11;
        --a;
      }
    } else if (++m > 11) {
      m = 0;
      ++a;
    }
  }
  return static_cast<int16_t>(total);
}

int16_t PERIODOS::Total_Periodos(int16_t tipo) const {
  tipo = Normaliza(tipo);
  const Paso paso = PasoDe(tipo);
  const int32_t origen = Dia(inicio) - 1;
  const int32_t final = Dia(fin);
  int64_t cuenta;
  if (paso.meses == 0) {
    // The number of lengths needed to reach or pass the end.
    int64_t hasta = final - origen;
    cuenta = hasta <= paso.dias ? 1 : (hasta + paso.dias - 1) / paso.dias;
  } else {
    Mes mes = Mes::De(inicio);
    int32_t t = origen;
    cuenta = 0;
    do {
      t += mes.Dias(paso.meses, 1);
      if (t < final) mes.Avanza(paso.meses);
      cuenta += tipo == 2 ? 2 : 1;
    } while (t < final);
    // A range ending on or before the 15th of its last month has only the
    // first half of that month.
    if (tipo == 2 && t - final >= Segunda(mes.Largo())) --cuenta;
  }
  return static_cast<int16_t>(std::min<int64_t>(cuenta, INT16_MAX));
}

void PERIODOS::Per_Fecha(fech* out, int16_t n, int16_t tipo) const {
  if (!out) return;
  tipo = Normaliza(tipo);
  const Paso paso = PasoDe(tipo);
  const int32_t origen = Dia(inicio) - 1;
  int64_t t = origen;
  if (n > 0 && paso.meses == 0) {
    t += static_cast<int64_t>(n) * paso.dias;
  } else if (n > 0) {
    const int32_t final = Dia(fin);
    Mes mes = Mes::De(inicio);
    int largo = mes.Largo();
    int i = 0;
    do {
      largo = mes.Largo();
      t += mes.Dias(paso.meses, 1);
      if (t > final) t = final;
      mes.Avanza(paso.meses);
      i += tipo == 2 ? 2 : 1;
    } while (i < n);
    if (tipo == 2 && i > n) t -= Segunda(largo);
  }
  AFecha(t, out);
}

int16_t PERIODOS::CalculaClave(fech* fecha, int16_t tipo) {
  tipo = Normaliza(tipo);
  const int32_t f = Dia(*fecha);
  const int32_t primero = Dia(inicio);
  const int32_t final = Dia(fin);
  int d = 0;
  if (f < primero || f > final) {
    if (!extensible) return 0;
    d = f < primero ? -1 : 1;
  }
  if (tipo == 0) {
    if (d == -1) inicio = *fecha;
    if (d == 1) fin = *fecha;
    return 1;
  }
  if (fecha->dia == 0) {
    *fecha = {31, 12, fecha->anio};
    return 1;
  }

  const Paso paso = PasoDe(tipo);
  const int32_t origen = primero - 1;
  int64_t t, p;  // t: the period end reached; p: the one before it
  if (paso.meses == 0) {
    const int64_t largo = paso.dias;
    if (d >= 0) {
      // The first period end on or after the date.
      int64_t k = std::max<int64_t>(1, (f - origen + largo - 1) / largo);
      t = origen + k * largo;
      p = t - largo;
    } else {
      // Backward: the first period end before the date.
      int64_t k = (origen - f) / largo + 1;
      t = origen - k * largo;
      p = t + largo;
    }
  } else {
    const bool adelante = d >= 0;
    Mes mes{};
    if (adelante) {
      mes = Mes::De(inicio);
    } else {
      fech o;
      if (!AFecha(origen, &o)) return 0;
      mes = Mes::De(o);
      if (o.dia != mes.Largo()) mes.Retrocede(1);
    }
    t = origen;
    int64_t c;
    do {
      p = t;
      int32_t dias = mes.Dias(paso.meses, adelante ? 1 : -1);
      t += adelante ? dias : -dias;
      if (t > final && final >= f) t = final;
      c = t - f;
      // The month the next step begins with; the loop goes on exactly when
      // it moves (a date on a period end going back included).
      if (adelante && c < 0) mes.Avanza(paso.meses);
      if (!adelante && c >= 0) mes.Retrocede(paso.meses);
    } while ((adelante && c < 0) || (!adelante && c >= 0));

    if (tipo == 2) {
      const int largo = mes.Largo();
      if (adelante) {
        if (c >= Segunda(largo)) {
          fech ft;
          if (!AFecha(t, &ft)) return 0;
          t -= Segunda(largo) - (largo % 2 == 1 && ft.dia < 17 ? 1 : 0);
        }
      } else if (-c <= 15) {
        // Going back t is the end of the month before the date's: the first
        // half ends 15 days later, whatever the month's length.
        p = t + 15;
      } else {
        t += 15;
      }
    }
  }

  fech clave;
  if (d == -1) {
    fech nuevo_inicio;
    if (!AFecha(p, &clave) || !AFecha(t + 1, &nuevo_inicio)) return 0;
    inicio = nuevo_inicio;
  } else {
    if (!AFecha(t, &clave)) return 0;
    if (d == 1) fin = clave;
  }
  *fecha = clave;
  return 1;
}

int16_t PERIODOS::CalculaClaves(fech* primero, fech* fecha, int16_t tipo) {
  int16_t r = CalculaClave(fecha, tipo);
  if (r == 0) {
    *primero = *fecha;
    return 0;
  }
  // Bisection over the period ends for the number of the key's period.
  int bajo = 1, alto = Total_Periodos(tipo), medio = 1;
  fech fin_periodo;
  while (bajo <= alto) {
    medio = (bajo + alto) / 2;
    fin_periodo = *fecha;
    Per_Fecha(&fin_periodo, static_cast<int16_t>(medio), tipo);
    int32_t c = u_comfe(fin_periodo, *fecha);
    if (c > 0) {
      alto = medio - 1;
    } else if (c < 0) {
      bajo = medio + 1;
    } else {
      break;
    }
  }
  fech anterior = *fecha;
  Per_Fecha(&anterior, static_cast<int16_t>(medio - 1), tipo);
  if (u_addfe(1, &anterior)) *primero = anterior;
  return r;
}

namespace {

// One remembered answer: what was asked (the date, the kind, whether the
// first day too and the first day given, the range then) and what came of it
// (the answer, the key, the first day, the range after).
struct Recuerdo {
  fech fecha, dado, inicio, fin;
  int16_t tipo;
  std::uint8_t extensible, conPrimero, usado;
  int16_t r;
  fech clave, primero, inicioDespues, finDespues;
};

// Two halves: the keys (a run asks for those of its records' dates, a few
// years of days) and the keys with their first day (the results ask for
// those of their period ends).
constexpr std::size_t kRecuerdos = 4096;
thread_local Recuerdo recuerdos[kRecuerdos];

bool Igual(fech a, fech b) { return a.dia == b.dia && a.mes == b.mes && a.anio == b.anio; }

Recuerdo& Lugar(fech f, int16_t tipo, bool conPrimero) {
  // Consecutive days of a few years fall in different places.
  const std::size_t dia = (static_cast<std::size_t>(f.anio) * 12 + static_cast<std::uint8_t>(f.mes)) * 31 +
                          static_cast<std::uint8_t>(f.dia) + 97 * static_cast<std::uint16_t>(tipo);
  return recuerdos[dia % (kRecuerdos / 2) + (conPrimero ? kRecuerdos / 2 : 0)];
}

}  // namespace

// The remembered answer of the date in this range, or the answer worked out
// and remembered.
template <class Calcula>
static int16_t Recordado(PERIODOS& p, fech* primero, fech* fecha, int16_t tipo, Calcula calcula) {
  const bool conPrimero = primero != nullptr;
  Recuerdo& m = Lugar(*fecha, tipo, conPrimero);
  if (m.usado && m.conPrimero == conPrimero && m.tipo == tipo && m.extensible == p.extensible &&
      Igual(m.fecha, *fecha) && (!primero || Igual(m.dado, *primero)) && Igual(m.inicio, p.inicio) &&
      Igual(m.fin, p.fin)) {
    *fecha = m.clave;
    if (primero) *primero = m.primero;
    p.inicio = m.inicioDespues;
    p.fin = m.finDespues;
    return m.r;
  }
  Recuerdo n{*fecha, primero ? *primero : fech{}, p.inicio, p.fin, tipo, p.extensible, conPrimero, 1, 0, {}, {}, {}, {}};
  n.r = calcula();
  n.clave = *fecha;
  if (primero) n.primero = *primero;
  n.inicioDespues = p.inicio;
  n.finDespues = p.fin;
  m = n;
  return n.r;
}

int16_t PERIODOS::Asg_Cvefec(fech* fecha, int16_t tipo) {
  if (!fecha) return 0;
  return Recordado(*this, nullptr, fecha, tipo, [&] { return CalculaClave(fecha, tipo); });
}

int16_t PERIODOS::Asg_Cvefec(fech* primero, fech* fecha, int16_t tipo) {
  if (!primero || !fecha) return 0;
  return Recordado(*this, primero, fecha, tipo, [&] { return CalculaClaves(primero, fecha, tipo); });
}

char* PeriodoACad(unsigned char tipo, char* buffer) {
  static constexpr const char* kNombres[8] = {"",           "Semanal",    "Quincenal", "Mensual",
                                              "Bimestral",  "Trimestral", "Semestral", "Anual"};
  if (!buffer) return nullptr;
  const char* nombre = tipo < 8 ? kNombres[tipo] : "";
  std::memcpy(buffer, nombre, std::strlen(nombre) + 1);
  return buffer;
}
