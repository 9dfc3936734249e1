// How a column's value reaches the handheld, decided once (see plan_columna.h).
#include "palm/plan_columna.h"

#include <cstring>

#include "base/fech.h"
#include "base/numbers.h"
#include "query/formato.h"
#include "query/obten_reg.h"
#include "query/var_cns.h"

PlanColumna PlaneaColumna(const ColCns& c, std::int16_t clase, std::uint8_t aplica, int off) {
  PlanColumna p;
  p.clase = clase;
  p.aplica = aplica;
  p.off = off;
  // The bytes Formato::Ejecuta takes out of the slot.
  const int slot = c.lonCampo < kLonValor ? c.lonCampo : kLonValor - 1;
  // Each early return leaves camino at its default, kGeneral. A slot may end exactly at the end of
  // the row, but not one byte beyond it.
  if (off < 0 || slot < 0 || off + slot > kLonRenglon) return p;
  if (clase == 0) {
    if (EsDoble(c.tipoDato) && slot >= kLonNumero && aplica == 0) {
      p.camino = PlanColumna::kDoble;
      p.masc = LeeMascaraNumero(Mascara(c));
    }
    return p;
  }
  if (clase != 1 && clase != 2) return p;
  if (c.tipoDato == 3) {
    p.camino = PlanColumna::kFecha;
    p.forma = FormaDeFecha(c.masc);
    p.lon = slot;
    return p;
  }
  const bool especial = clase == 1 && (c.tipoDato == 11 || (c.tipoDato == 34 && aplica == 0));
  const int ancho = AnchoRecortado(c);
  if (especial || ancho < 0) return p;
  p.camino = PlanColumna::kTexto;
  // The smaller length wins: a width of 40 over a slot of 60 reads 40 bytes, while a width of 40
  // over a slot of 5 reads 5 and stays out of the next column.
  p.lon = ancho < slot ? ancho : slot;
  return p;
}

std::string_view plan_columna::Fecha(const PlanColumna& p, const char* slot, char* texto) {
  fech f{};
  // A slot shorter than a fech fills only its first bytes and the rest stay zero from f{}. A
  // longer one is cut to sizeof f, so the copy cannot run past f.
  std::memcpy(&f, slot, p.lon < static_cast<int>(sizeof f) ? p.lon : sizeof f);
  EscribeFecha(texto, &f, p.forma);
  return Recortado(texto, kLonTextoPalm - 1);
}

std::string_view plan_columna::Doble(const PlanColumna& p, const char* slot, char* texto, double* numero) {
  double v;
  // Copied rather than read through a double pointer, because a slot may start at any offset and
  // need not be aligned.
  std::memcpy(&v, slot, sizeof v);
  u_picmasc(p.masc, kNumDouble, &v, texto);
  *numero = v;
  return {texto, p.masc.masc.size()};
}
