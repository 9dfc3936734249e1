// The predefined accumulators the host can create, one per function code of
// each module. Each sets the percentage column and the total on, in money
// (both copies; documents and movements keep the node's second copy and
// copy it into the first), the money mask GexLib::m_pes_c, the tag of the
// code as formula (empty for an unknown code) and a title:
//
//   CLIE/PROV  0 "Venta anual"/"Compra Anual"  1 "Dias de credito" (mask
//              "###,###")  2 "Saldo actual"  3 "Lim. de credito"  other
//              "Indefinido" with the annual tag
//   INVE       0 "Monto"  1 "Unidades" (quantity mask BaseLib::m_can_c, not
//              in money)  2 "Cto. prom * Exist."  3 "Ult. cost * Exist."
//              4 "CmpxRec * Ult Costo"  5 "(Exs-PendxSurt)*UltCt"  other
//              "Indefinido"
//   MINV       the titles of the codes 0-13 (quantity mask for 3, 4, 6);
//              "Unid. %s" when the node is not in money
//   documents  0 "Monto"  1 "Devolucion"  2 and unknown "Monto" / "Unidades"
//              3 "Devolucion" / "Unid. Dev."  4, 5 "Dev./Vta." / "Unid
//              Dev/Vta" with mask "##.####", no percentage column, no total
// (the accented letters are the system's own). Answer false when a text
// could not be allocated.
#pragma once

class NodoAcumulado;

bool DefaultClpvAcumul(NodoAcumulado& nodo, int codigo, bool esCliente);
bool DefaultInvAcumul(NodoAcumulado& nodo, int codigo);
bool DefaultMinvAcumul(NodoAcumulado& nodo, int codigo);
bool DefaultFactAcumul(NodoAcumulado& nodo, int codigo);
