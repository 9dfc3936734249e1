// The predefined dimensions (see dim_default.h).
#include "stats/dim_default.h"

#include <cstdint>

#include "base/texts.h"
#include "query/arch_config_ini.h"
#include "stats/inf_gener_est.h"
#include "stats/tablas_fuente.h"

namespace {

// These three values go into tipoDato and tipoPeriodo of the node. Only a dimension marked fecha
// gets kTipoFecha and kMensual.
constexpr std::int16_t kTipoTexto = 2;
constexpr std::int16_t kTipoFecha = 3;
constexpr std::int16_t kMensual = 3;

// The file and index of the tables that hold the keys.
struct Tabla {
  std::int16_t archivo;
  std::int16_t indice;
};
constexpr Tabla kClie{kTablaClie, 0}, kProv{kTablaProv, 1}, kFact{kTablaFact, 2},
    kInve{kTablaInve, 5}, kMinv{kTablaMinv, 6}, kComp{kTablaComp, 7}, kVend{kTablaVend, 8};

// A description column to go beside a key. The width follows the mask and not the field length:
// with mask "35" it is 8 x 35 + 5 = 285 although the name has 60 bytes, and with "30" it is 245.
struct Descripcion {
  const char* titulo;
  const char* formula;
  std::int16_t lon;
  std::int16_t off;
  std::int16_t ancho;
  const char* masc;
  Tabla tabla;
};
constexpr Descripcion kNombreClie{"Nombre", "<Clie-Nombre>", 60, 6, 285, "35", kClie};
constexpr Descripcion kNombreProv{"Nombre", "<Prov-Nombre>", 60, 6, 285, "35", kProv};
// The escape \xF3 is the accented o of the Windows code page. It ends at the n because n is not a
// hexadecimal digit; a letter from a to f there would be taken into the escape.
constexpr Descripcion kDescripInve{"Descripci\xF3n", "<Inv-Descripcion>", 40, 17, 245, "30", kInve};
constexpr Descripcion kNombreVend{"Nombre", "<Vend-Nombre>", 30, 6, 245, "30", kVend};

// The recipe that Pon turns into a node. The choices below fill it by position inside braces, so
// the order of the fields must not change; fecha comes last and may be left out.
struct Dimension {
  const char* titulo;
  const char* formula;
  std::int16_t lon;
  std::int16_t off;
  std::uint8_t liga;  // offset of the link in the source record, 0 none
  Tabla tabla;        // the table holding the key field
  bool enRegFuente;
  bool clpv;
  const Descripcion* desc;
  bool fecha = false;
};

// Copies a recipe into a node, which may already hold another dimension. It stops at the first
// text that can't be allocated, so after false the node may be partly changed, for example with
// the new title and the old formula.
bool Pon(NodoDimension& n, const Dimension& d) {
  if (!n.SetTitulo(d.titulo)) return false;
  // The new formula is allocated before the old one is freed, so a failure here leaves the node
  // with a valid formula.
  char* formula = SetTexto(d.formula);
  if (formula == nullptr) return false;
  VelFarFree(n.clave.formula);
  n.clave.formula = formula;
  ColCns& k = n.clave;
  k.tipoDato = d.fecha ? kTipoFecha : kTipoTexto;
  k.lonCampo = d.lon;
  k.off = d.off;
  // A product key of 16 bytes gets 8 x 16 + 5 = 133, and a key of 5 bytes gets 45.
  k.ancho = static_cast<std::int16_t>(8 * d.lon + 5);
  k.posDat = d.tabla.archivo;
  k.posIdx = d.tabla.indice;
  n.SetMascar(d.fecha ? "dd/mm/aa" : "");
  n.SetLiga(d.liga);
  n.tipoPeriodo = d.fecha ? kMensual : 0;
  n.enRegFuente = d.enRegFuente ? 1 : 0;
  n.esClpv = d.clpv ? 1 : 0;
  // Called with 0 as well, so that a node used again loses the description of its former
  // dimension.
  if (!n.CreaDescripciones(d.desc != nullptr ? 1 : 0)) return false;
  if (d.desc == nullptr) return true;
  ColCns& c = n.descrip[0];
  // Assigned without freeing what was there, unlike the key's formula. This counts on
  // CreaDescripciones giving a column whose formula owns nothing.
  c.formula = SetTexto(d.desc->formula);
  if (c.formula == nullptr) return false;
  CopiaCampo(c.titulo, kLongTituloCol - 1, d.desc->titulo);
  CopiaCampo(c.masc, kLongMasc - 1, d.desc->masc);
  c.tipoDato = kTipoTexto;
  c.lonCampo = d.desc->lon;
  c.off = d.desc->off;
  c.ancho = d.desc->ancho;
  c.posDat = d.desc->tabla.archivo;
  c.posIdx = d.desc->tabla.indice;
  return true;
}

}  // namespace

bool DefaultClpvDimens(NodoDimension& nodo, int opcion, bool esCliente) {
  const Tabla t = esCliente ? kClie : kProv;
  if (opcion == 0)
    return Pon(nodo, {"Clave", esCliente ? "<Clie-Clave>" : "<Prov-Clave>", 5, 0, 0, t, true, true,
                      esCliente ? &kNombreClie : &kNombreProv});
  return Pon(nodo, {"Clasificaci\xF3n", esCliente ? "<Clie-Clasificacion>" : "<Prov-Clasificacion>",
                    5, 225, 0, t, true, false, nullptr});
}

bool DefaultInvDimens(NodoDimension& nodo, int opcion) {
  if (opcion == 0)
    return Pon(nodo, {"Clave", "<Inv-Producto>", 16, 0, 0, kInve, true, false, &kDescripInve});
  return Pon(nodo, {"Linea", "<Inv-Linea_Producto>", 5, 64, 0, kInve, true, false, nullptr});
}

bool DefaultFactDimens(NodoDimension& nodo, char opcion, bool ventas) {
  const Tabla doc = ventas ? kFact : kComp;
  // The same offset serves twice: as the key's own place for 'A', and for 'C' as the link that
  // leads to the party's record with the classification.
  const std::uint8_t ligaClpv = ventas ? 9 : 17;  // the party's key in the header
  switch (opcion) {
    case 'A':
      return Pon(nodo, {ventas ? "Cliente" : "Proveedor", ventas ? "<Fac-Cliente>" : "<Comp-Proveedor>",
                        5, ligaClpv, 0, doc, true, true, ventas ? &kNombreClie : &kNombreProv});
    case 'C':
      return Pon(nodo, {ventas ? "Clas.Cliente" : "Clas.Proveedor",
                        ventas ? "<Clie-Clasificacion>" : "<Prov-Clasificacion>", 5, 225, ligaClpv,
                        ventas ? kClie : kProv, false, false, nullptr});
    case 'I':
      // The link 9 is the offset at which 'L' reads the product, so the two must change together.
      return Pon(nodo, {"Linea prod.", "<Inv-Linea_Producto>", 5, 64, 9, kInve, false, false, nullptr});
    case 'L':
      // The product is a field of FacPar or CmpPar, not of Fac or Comp. That is why enRegFuente is
      // false here although the table is the document's.
      return Pon(nodo, {"Producto", ventas ? "<FacPar-Producto>" : "<CmpPar-Producto>", 16, 9, 0, doc,
                        false, false, &kDescripInve});
    case 'M':
      return Pon(nodo, {"Vendedor", "<Fac-Vendedor>", 5, 16, 0, doc, true, false, &kNombreVend});
    case 'N':
      // The link 16 is the offset of the salesman's key used by 'M'.
      return Pon(nodo, {"Zona vendedor", "<Vend-Zona>", 5, 40, 16, kVend, false, false, nullptr});
    default:
      // The cast is needed because an int chosen at run time may not be narrowed inside braces.
      // The last true is fecha: it gives a width of 8 x 3 + 5 = 29, the date mask and the monthly
      // period.
      return Pon(nodo, {"Del", ventas ? "<Fac-Fecha_docto>" : "<Comp-Fecha_docto>", 3,
                        static_cast<std::int16_t>(ventas ? 28 : 32), 0, doc, true, false, nullptr,
                        true});
  }
}

bool DefaultMinvDimens(NodoDimension& nodo, char opcion) {
  switch (opcion) {
    case 'A':
      return Pon(nodo, {"Clie/Prov", "<Movin-Cliente_Proveed>", 5, 29, 0, kMinv, true, true,
                        &kNombreClie});
    case 'C':
      // The link 29 is the offset of the key used by 'A'. In the same way 'N' below links through
      // 34, the offset used by 'M'.
      return Pon(nodo, {"Clasific.", "<Clie-Clasificacion>", 5, 225, 29, kClie, false, false, nullptr});
    case 'I':
      return Pon(nodo, {"Linea prod.", "<Inv-Linea_Producto>", 5, 64, 0, kInve, false, false, nullptr});
    case 'L':
      return Pon(nodo, {"Producto", "<Movin-Producto>", 16, 0, 0, kMinv, true, false, &kDescripInve});
    case 'M':
      return Pon(nodo, {"Vendedor", "<Movin-Vendedor>", 5, 34, 0, kMinv, true, false, &kNombreVend});
    case 'N':
      return Pon(nodo, {"Zona vendedor", "<Vend-Zona>", 5, 40, 34, kVend, false, false, nullptr});
    default:
      return Pon(nodo, {"Del", "<Movin-Fecha>", 3, 17, 0, kMinv, true, false, nullptr, true});
  }
}
