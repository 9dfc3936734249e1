// Two-pass accumulators (see acum_2pasos.h).
#include "stats/acum_2pasos.h"

#include <new>

#include "stats/acum_default.h"
#include "stats/funciones_acum.h"
#include "stats/inf_gener_est.h"

namespace {

constexpr int kMaxOperando = 9;  // places are single digits of off

// The place among the non-derived accumulators of the first one of that code
// and in-money flag; -1 when there is none.
int Lugar(const InfGener_Est& inf, int codigo, std::uint8_t enPesos) {
  int lugar = 0;
  for (const NodoAcumulado* a = inf.acums; a != nullptr; a = a->sig) {
    if (a->derivado != 0) continue;
    // Code and flag must both match, so an amount in units is not taken for one in money. Derived
    // nodes were skipped above without using up a place.
    if (GetFuncFactComp(a->col.formula) == codigo && a->enPesos2 == enPesos) return lugar;
    ++lugar;
  }
  return -1;
}

int NoDerivados(const InfGener_Est& inf) {
  int n = 0;
  for (const NodoAcumulado* a = inf.acums; a != nullptr; a = a->sig) n += a->derivado == 0;
  return n;
}

// The place of the operand, appending it hidden when missing; -1 when out
// of memory.
int Operando(InfGener_Est& inf, int codigo, std::uint8_t enPesos) {
  const int lugar = Lugar(inf, codigo, enPesos);
  if (lugar >= 0) return lugar;
  // Counted before the node is added: the new accumulator goes to the end of the list, so its
  // place equals the number of non-derived ones already there, 0 when the list holds only derived
  // ones.
  const int nuevo = NoDerivados(inf);
  NodoAcumulado* n = inf.AddNodoAcu();
  if (n == nullptr) return -1;
  // Has to precede DefaultFactAcumul, which picks the title by this flag and copies it into
  // enPesos.
  n->enPesos2 = enPesos;
  if (!DefaultFactAcumul(*n, codigo)) return -1;
  n->col.posIdx = 0;
  ++inf.Tot_Acum;
  return nuevo;
}

}  // namespace

bool ArmaAcum2pasos(InfGener_Est& inf) {
  if (inf.acums == nullptr) return true;
  const int primero = GetFuncFactComp(inf.acums->col.formula);
  const bool acumulacion = primero == 0 || primero == 1 || primero == kFuncAcumDevEntreVtas;
  // Two-pass accumulators are all marked before an operand is looked up, because Lugar and
  // NoDerivados skip derived ones: a code 4 still unmarked would take a place and shift those
  // after it.
  for (NodoAcumulado* a = inf.acums; a != nullptr; a = a->sig) {
    const int codigo = GetFuncFactComp(a->col.formula);
    if (a->derivado != 0 || (codigo != kFuncDevEntreVtas && codigo != kFuncAcumDevEntreVtas))
      continue;
    a->conPorcent = 0;
    a->derivado = 1;
    a->depend.reset(new (std::nothrow) std::uint8_t[2]());
    if (a->depend == nullptr) return false;
    a->lonDepend = 2;
    ++inf.num2Pasos;
  }
  for (NodoAcumulado* a = inf.acums; a != nullptr; a = a->sig) {
    if (a->derivado == 0 || a->lonDepend != 2) continue;
    const int monto = Operando(inf, acumulacion ? 0 : 2, a->enPesos2);
    const int devol = Operando(inf, acumulacion ? 1 : 3, a->enPesos2);
    // Above 9 two pairs would share one off: amount 1 with returns 10 gives 20, as does amount 2
    // with returns 0. A refusal leaves the marks and the appended operands in inf.
    if (monto < 0 || devol < 0 || monto > kMaxOperando || devol > kMaxOperando) return false;
    a->depend[0] = static_cast<std::uint8_t>(monto);
    a->depend[1] = static_cast<std::uint8_t>(devol);
    a->col.off = static_cast<std::int16_t>(10 * monto + devol);
    a->col.tipoDato = 12;
  }
  return true;
}
