// The predefined accumulators (see acum_default.h).
#include "stats/acum_default.h"

#include <cstdio>

#include "base/base_lib.h"
#include "stats/funciones_acum.h"
#include "stats/gex_lib.h"
#include "stats/inf_gener_est.h"

namespace {

constexpr const char* kIndefinido = "Indefinido";

// What every predefined accumulator sets; the money flags as given.
bool Pon(NodoAcumulado& n, bool enPesos, const char* mascara, const char* tag,
         const char* titulo) {
  n.conPorcent = 1;
  n.enPesos = n.enPesos2 = enPesos ? 1 : 0;
  n.col.totDin = 1;
  n.SetMascar(mascara);
  // A null tag becomes an empty formula. The title is set only once the formula has been accepted,
  // so on false the node can hold the new flags with its earlier title.
  return n.Set_Ecuacion(tag != nullptr ? tag : "") && n.SetTitulo(titulo);
}

}  // namespace

bool DefaultClpvAcumul(NodoAcumulado& nodo, int codigo, bool esCliente) {
  switch (codigo) {
    case 0:
      return Pon(nodo, true, GexLib::m_pes_c, TagClpv(0, esCliente),
                 esCliente ? "Venta anual" : "Compra Anual");
    case 1:
      // The literals are split because a hex escape takes every hex digit that follows it:
      // unbroken, \xED would swallow the "a" of "as" and \xE9 the "d" of "dito".
      return Pon(nodo, true, "###,###", TagClpv(1, esCliente), "D\xED" "as de cr\xE9" "dito");
    case 2: return Pon(nodo, true, GexLib::m_pes_c, TagClpv(2, esCliente), "Saldo actual");
    case 3:
      return Pon(nodo, true, GexLib::m_pes_c, TagClpv(3, esCliente), "L\xEDm. de cr\xE9" "dito");
    // An unknown code still gets a working formula: code 9 for a supplier yields the tag of code 0
    // under the title "Indefinido".
    default: return Pon(nodo, true, GexLib::m_pes_c, TagClpv(0, esCliente), kIndefinido);
  }
}

bool DefaultInvAcumul(NodoAcumulado& nodo, int codigo) {
  static constexpr const char* kTitulos[] = {"Monto", "Unidades", "Cto. prom * Exist.",
                                             "Ult. cost * Exist.", "CmpxRec * Ult Costo",
                                             "(Exs-PendxSurt)*UltCt"};
  if (codigo == 1) return Pon(nodo, false, BaseLib::m_can_c, TagInvEst(1), kTitulos[1]);
  // Tested before the table is indexed: codes 0 to 5 have a title, while -1 or 6 gets kIndefinido.
  const bool conocido = codigo >= 0 && codigo < static_cast<int>(std::size(kTitulos));
  return Pon(nodo, true, GexLib::m_pes_c, TagInvEst(codigo),
             conocido ? kTitulos[codigo] : kIndefinido);
}

bool DefaultMinvAcumul(NodoAcumulado& nodo, int codigo) {
  static constexpr const char* kTitulos[] = {
      "Precio de vta.",   "Costo de vta.", "Costo de comp.", "Unidades de vta.",
      "Unidades de cmp.", "Utilidad de vta.", "Existencias",  "Vta. neta",
      "Cmp. neta",        "Comparativos",  "Ventas",         "Dev. de Vta.",
      "Compras",          "Dev. de Cmp."};
  const bool enPesos = nodo.enPesos2 != 0;
  // The mask depends on the code alone, so code 3 keeps the quantity mask even when the node is in
  // money.
  const bool cantidad = codigo == 3 || codigo == 4 || codigo == 6;
  const bool conocido = codigo >= 0 && codigo < static_cast<int>(std::size(kTitulos));
  const char* titulo = conocido ? kTitulos[codigo] : kIndefinido;
  // Declared outside the if because titulo may point into it until Pon is called. The longest
  // titles have 16 characters, which with the 6 of the prefix and the closing null take 23 of the
  // 40 bytes.
  char unid[40];
  if (!enPesos) {
    std::snprintf(unid, sizeof unid, "Unid. %s", titulo);
    titulo = unid;
  }
  return Pon(nodo, enPesos, cantidad ? BaseLib::m_can_c : GexLib::m_pes_c, TagMinvEst(codigo),
             titulo);
}

bool DefaultFactAcumul(NodoAcumulado& nodo, int codigo) {
  const bool enPesos = nodo.enPesos2 != 0;
  const char* titulo = enPesos ? "Monto" : "Unidades";
  const char* mascara = GexLib::m_pes_c;
  switch (codigo) {
    case 0: titulo = "Monto"; break;
    case 1: titulo = "Devoluci\xF3n"; break;
    case 3: titulo = enPesos ? "Devoluci\xF3n" : "Unid. Dev."; break;
    case kFuncDevEntreVtas:
    case kFuncAcumDevEntreVtas:
      titulo = enPesos ? "Dev./Vta." : "Unid Dev/Vta";
      mascara = "##.####";
      break;
    default: break;
  }
  if (!Pon(nodo, enPesos, mascara, TagFactComp(codigo), titulo)) return false;
  if (codigo == kFuncDevEntreVtas || codigo == kFuncAcumDevEntreVtas) {
    // Has to come after Pon, which turns both fields on whatever the code.
    nodo.conPorcent = 0;
    nodo.col.totDin = 0;
  }
  return true;
}
