// The record test of a statistics run (see est_filtros.h).
#include "stats/est_filtros.h"

#include <cmath>
#include <cstring>
#include <new>

#include "base/base_lib.h"
#include "base/vel_dat.h"
#include "base/vel_fil.h"
#include "base/vel_lst_vel_fil.h"
#include "company/numeros_gex.h"
#include "platform/byte_order.h"
#include "query/masks.h"
#include "query/obten_reg.h"
#include "stats/est_var_estad.h"
#include "stats/gex_lib.h"
#include "stats/inf_gener_est.h"
#include "company/llaves.h"
#include "company/registro_ligado.h"
#include "company/registros_gex.h"
#include "stats/tablas_fuente.h"
#include "company/textos_filtro.h"

namespace {

namespace ind = gex::ind;
// Stock whose size does not exceed this counts as no stock, which absorbs the residue of
// floating-point sums.
constexpr double kCasiCero = 1e-5;
constexpr double kFactConvMin = 1e-8;

// A bound is unset when it is empty or its first n characters are blanks; a text that is not empty
// must have n readable characters.
bool TextoPuesto(const char* t, int n) {
  return t[0] != '\0' && std::memcmp(t, BaseLib::blancos, static_cast<std::size_t>(n)) != 0;
}

bool MascPuesta(const char* m) { return m[0] != '\0' && std::memcmp(m, "?????", 5) != 0; }

using reg::Doble;
using reg::Fecha;
using reg::PonDoble;

// Cut to hundredths and, with units, to whole units when the system
// parameters say so.
double Importe(double x, bool unidades) {
  // floor goes towards minus infinity, so negative amounts move away from zero: 12.349 becomes
  // 12.34, but -1.234 becomes -1.24.
  x = std::floor(x * 100) * 0.01;
  if (unidades && GexLib::parm[GexLib::kParmRedondeo] == 'S') x = G_trun(x, 1);
  return x;
}

bool Iguales(const char* a, const char* b, int n) {
  return std::memcmp(a, b, static_cast<std::size_t>(n)) == 0;
}

}  // namespace

EstFiltros::EstFiltros(short tabla, FiltroParam* param, std::uint8_t conMascara)
    : Filtros(tabla, param, conMascara) {
  // Only movements need the concept table. If it cannot be allocated, FilMovin rejects every
  // record.
  if (tabla == kTablaMinv) conceptos_.reset(new (std::nothrow) ConceptE(nullptr));
  const EstVarEstad* v = param != nullptr ? dynamic_cast<const EstVarEstad*>(param->vars) : nullptr;
  if (conMascara == 0 || v == nullptr) return;
  struct Fuente {
    Campo campo;
    const char* texto;
    short lon;
    std::uint8_t consistente;
    bool mascara;  // a mask: "?????" is none
  };
  const Fuente fuentes[] = {
      {kClavD, v->clavD, 5, 1, false},       {kClavH, v->clavH, 5, 1, false},
      {kClasif, v->clasif, 5, 0, true},      {kProvD, v->provD, 5, 1, false},
      {kProvH, v->provH, 5, 1, false},       {kClasifProv, v->clasifProv, 5, 0, true},
      {kProdD, v->prodD, 16, 0, false},      {kProdH, v->prodH, 16, 0, false},
      {kLinea, v->linea, 5, 0, false},       {kVendD, v->vendD, 5, 0, false},
      {kVendH, v->vendH, 5, 0, false},       {kZona, v->zona, 5, 0, false},
  };
  for (const Fuente& f : fuentes) {
    // Only texts with wildcards get a prepared mask. A slot left null, also by a failed
    // allocation, sends EnRango to a plain byte comparison and Coincide to g_mascarilla. The masks
    // hold copies, so the filter texts must be final before construction.
    if (TieneMasc(f.texto, f.lon) == 0) continue;
    if (f.mascara && std::memcmp(f.texto, "?????", 5) == 0) continue;
    masc_[f.campo].reset(new (std::nothrow) EstFiltraMasc(f.texto, f.lon, f.consistente));
    if (masc_[f.campo]) masc_[f.campo]->Prepara();
  }
}

EstFiltros::~EstFiltros() = default;

// True means that the record counts. Without parameters, without filter variables of the
// statistics kind, or for a table not listed here, nothing is filtered and the record passes.
bool EstFiltros::Ejecuta() {
  if (param_ == nullptr) return true;
  if (param_->vars != visto_) {  // the kind is checked once per filter variables
    visto_ = param_->vars;
    vars_ = dynamic_cast<const EstVarEstad*>(visto_);
  }
  if (vars_ == nullptr) return true;
  switch (tabla_) {
    case kTablaClie:
    case kTablaProv:
      return param_->registro == nullptr || FilCliProv();
    case kTablaFact:
    case kTablaComp:
      return (param_->cabecera == nullptr && param_->registro == nullptr) || FilFacCom();
    case kTablaInve:
      return param_->registro == nullptr || FilInve();
    case kTablaMinv:
      return param_->registro == nullptr || FilMovin();
    case kTablaVend:
      return param_->registro == nullptr || FilVend();
    case kTablaMult:
      return param_->registro == nullptr || FilMult();
    default:
      return true;
  }
}

// Both bounds are inclusive and an unset one is skipped, so "   10" to "   20" admits "   10", "
// 15" and "   20". kCampos stands for a field without prepared masks; it has to be tested before
// masc_ is indexed with it.
bool EstFiltros::EnRango(const char* campo, const char* d, Campo cd, const char* h, Campo ch,
                         int n) const {
  if (TextoPuesto(d, n)) {
    const bool ok = cd != kCampos && masc_[cd] ? masc_[cd]->Aplica(campo, 2)
                              : std::memcmp(campo, d, static_cast<std::size_t>(n)) >= 0;
    if (!ok) return false;
  }
  if (TextoPuesto(h, n)) {
    const bool ok = ch != kCampos && masc_[ch] ? masc_[ch]->Aplica(campo, 1)
                              : std::memcmp(campo, h, static_cast<std::size_t>(n)) <= 0;
    if (!ok) return false;
  }
  return true;
}

bool EstFiltros::Coincide(const char* campo, const char* m, Campo c) const {
  if (!MascPuesta(m)) return true;
  return masc_[c] ? masc_[c]->Aplica(campo, 0) : g_mascarilla(m, campo, reg::kLonClave);
}

// An incomplete date is no bound; complete ones are inclusive, so a record dated on fechD or fechH
// passes.
bool EstFiltros::EnFechas(const fech& f) const {
  if (FechaCompleta(vars_->fechD) && u_comfe(f, vars_->fechD) < 0) return false;
  if (FechaCompleta(vars_->fechH) && u_comfe(f, vars_->fechH) > 0) return false;
  return true;
}

// Each bound applies only when the filter sets it: its default (0 for the
// lower one, kCantHastaDef for the upper) is no bound, so that without
// bounds negative amounts (annual sales, stock, document totals) count too.
bool EstFiltros::EnImporte(double x) const {
  if (vars_->cantidad != 0 && x < vars_->cantidad) return false;
  if (vars_->canthast != kCantHastaDef && x > vars_->canthast) return false;
  return true;
}

// Finds the index and data files by number in the run's list and reads the record of key into
// ligado_. That buffer is shared by every linked read here, so a caller must use its fields before
// the next lookup and only after a true result.
bool EstFiltros::LeeLigado(short idx, short dat, const char* key) {
  VelLstVelFil* lst = param_->lstArch;
  VelFil* x = lst != nullptr ? lst->SacaLst(static_cast<unsigned short>(idx)) : nullptr;
  VelFil* f = lst != nullptr ? lst->SacaLst(static_cast<unsigned short>(dat)) : nullptr;
  return LeeRegistroLigado(x, f, key, ligado_, kLonRegistro);
}

bool EstFiltros::FilCliProv() {
  const EstVarEstad& v = *vars_;
  const char* r = param_->registro;
  if (!EnRango(r + reg::kClPvClave, v.clavD, kClavD, v.clavH, kClavH, reg::kLonClave)) return false;
  if (!Coincide(r + reg::kClPvClasific, v.clasif, kClasif)) return false;
  // Status 0 asks nothing, 1 wants 'A' and 2 wants 'S'; a higher value rejects every record.
  if (v.status == 1 && r[reg::kClPvStatus] != 'A') return false;
  if (v.status == 2 && r[reg::kClPvStatus] != 'S') return false;
  if (v.status > 2) return false;
  if (!EnFechas(Fecha(r, reg::kClPvFchUlt))) return false;
  // The amount is cut before it meets the bounds: 100.009 becomes 100 and still passes an upper
  // bound of 100.
  if (!EnImporte(Importe(Doble(r, reg::kClPvVtas), true))) return false;
  // vendD is an exact key here, not the lower end of a range; vendH plays no part.
  if (TextoPuesto(v.vendD, reg::kLonClave) && !Iguales(r + reg::kClieVend, v.vendD, reg::kLonClave))
    return false;
  return true;
}

bool EstFiltros::FilVend() {
  const EstVarEstad& v = *vars_;
  char* r = param_->registro;
  if (!EnRango(r + reg::kVendClave, v.vendD, kVendD, v.vendH, kVendH, reg::kLonClave)) return false;
  if (!Coincide(r + reg::kVendZona, v.zona, kZona)) return false;
  float comi;
  std::memcpy(&comi, r + reg::kVendComi, sizeof comi);
  const double cortada = Importe(comi, false);
  comi = static_cast<float>(cortada);
  // The cut commission replaces the one in the caller's record, even when the amount test then
  // rejects it, so code that reads the record afterwards sees the cut value. memcpy is used
  // because the field may not be aligned for a float.
  std::memcpy(r + reg::kVendComi, &comi, sizeof comi);
  return EnImporte(cortada);
}

bool EstFiltros::FilInve() {
  const EstVarEstad& v = *vars_;
  const char* r = param_->registro;
  if (r[reg::kInvStatus] != 'A') return false;
  if (!EnRango(r + reg::kInvClvArt, v.prodD, kProdD, v.prodH, kProdH, reg::kLonProd)) return false;
  if (!Coincide(r + reg::kInvLinProd, v.linea, kLinea)) return false;
  const double exist = Doble(r, reg::kInvExist);
  // Here existencias 1 wants positive stock, so -3 fails; FilMult accepts stock of either sign as
  // long as it is not near zero.
  if (v.existencias == 1 && !(exist > 0 && std::fabs(exist) > kCasiCero)) return false;
  if (!EnImporte(Importe(exist, false))) return false;
  // clavD serves as a single supplier key: the product passes when either of its two suppliers
  // equals it.
  if (TextoPuesto(v.clavD, reg::kLonClave) &&
      !Iguales(r + reg::kInvProveedor1, v.clavD, reg::kLonClave) &&
      !Iguales(r + reg::kInvProveedor2, v.clavD, reg::kLonClave))
    return false;
  return true;
}

bool EstFiltros::FilMovin() {
  const EstVarEstad& v = *vars_;
  const char* r = param_->registro;
  if (Iguales(r + reg::kMinvFecha, "   ", 3)) return false;
  const std::uint8_t tipoMov = static_cast<std::uint8_t>(r[reg::kMinvTipoMov]);
  // Scan must come before Actual: it looks up the movement type and leaves its concept as the
  // current one. A type without a concept is rejected.
  if (conceptos_ == nullptr || !conceptos_->Scan(tipoMov)) return false;
  const char* clpv = r + reg::kMinvClaveClpv;
  const char cpn = conceptos_->Actual()->tipo;
  // The concept's kind tells whose key the movement carries: 'C' is checked against the customer
  // bounds, 'P' against the supplier bounds. For other kinds the key is not tested.
  if (cpn == 'C' || cpn == 'P') {
    const bool cliente = cpn == 'C';
    const bool enRango =
        cliente ? EnRango(clpv, v.clavD, kClavD, v.clavH, kClavH, reg::kLonClave)
                : EnRango(clpv, v.provD, kProvD, v.provH, kProvH, reg::kLonClave);
    if (!enRango) return false;
    const char* masc = cliente ? v.clasif : v.clasifProv;
    if (MascPuesta(masc)) {
      char llave[kLonLlaveClPv + 1];
      LlaveClPv(llave, clpv);
      // Only a classification that was read and does not match rejects the movement; when the
      // linked record cannot be read, the movement goes on to the next tests. FilFacCom rejects in
      // that case.
      if (LeeLigado(cliente ? ind::kClie : ind::kProv, cliente ? kTablaClie : kTablaProv, llave) &&
          !Coincide(ligado_ + reg::kClPvClasific, masc, cliente ? kClasif : kClasifProv))
        return false;
    }
  }
  // kTmovsTodos in the first position switches the test off; otherwise the type must be among
  // those selected in tmovs.
  if (v.tmovs[0] != kTmovsTodos && !GetMovimiento(v.tmovs, tipoMov)) return false;
  if (!EnFechas(Fecha(r, reg::kMinvFecha))) return false;
  if (!EnRango(r + reg::kMinvVend, v.vendD, kVendD, v.vendH, kVendH, reg::kLonClave)) return false;
  if (!EnRango(r + reg::kMinvClvArt, v.prodD, kProdD, v.prodH, kProdH, reg::kLonProd)) return false;
  if (!LineaDelProducto(r + reg::kMinvClvArt)) return false;
  // Warehouse 0 in the filter means every warehouse.
  if (v.almacen != 0 && static_cast<std::uint8_t>(r[reg::kMinvAlmacen]) != v.almacen) return false;
  return true;
}

bool EstFiltros::FilMult() {
  const EstVarEstad& v = *vars_;
  const char* r = param_->registro;
  if (!EnRango(r + reg::kMultClvArt, v.prodD, kProdD, v.prodH, kProdH, reg::kLonProd)) return false;
  if (!LineaDelProducto(r + reg::kMultClvArt)) return false;
  if (v.almacen != 0 && static_cast<std::uint8_t>(r[reg::kMultAlmacen]) != v.almacen) return false;
  if (v.existencias != 0 && !(std::fabs(Doble(r, reg::kMultExist)) > kCasiCero)) return false;
  return true;
}

bool EstFiltros::PruebaPartida(const char* partida) {
  const EstVarEstad& v = *vars_;
  const char* producto = partida + reg::kPartCveArt;
  return EnRango(producto, v.prodD, kProdD, v.prodH, kProdH, reg::kLonProd) &&
         LineaDelProducto(producto);
}

// Without a line mask this answers true and reads nothing. With one, the product's inventory
// record is read into ligado_, replacing what was there, and a product that cannot be found fails.
bool EstFiltros::LineaDelProducto(const char* producto) {
  if (!MascPuesta(vars_->linea)) return true;
  char llave[kLonLlaveInve + 1];
  std::memcpy(llave, producto, reg::kLonProd);
  llave[kLonLlaveInve] = '\0';
  return LeeLigado(ind::kInve, kTablaInve, llave) &&
         Coincide(ligado_ + reg::kInvLinProd, vars_->linea, kLinea);
}

// Decides a document by its lines when the caller supplies none: one line that passes is enough,
// and the search stops there. A document with no lines passes whatever the product filters say.
bool EstFiltros::PartidasPasan(const char* cabecera, bool compras) {
  VelLstVelFil* lst = param_->lstArch;
  VelFil* idx = lst != nullptr ? lst->SacaLst(compras ? ind::kComp : ind::kFact) : nullptr;
  VelFil* dat = lst != nullptr ? lst->SacaLst(compras ? kTablaComp : kTablaFact) : nullptr;
  const unsigned char* np = reinterpret_cast<const unsigned char*>(
      cabecera + (compras ? reg::kCompNumPart : reg::kFactNumPart));
  const unsigned numPart = GetU16le(np);
  if (numPart == 0) return true;
  // partida_ holds kLonRegistro bytes, so a data file with longer records must be refused before
  // the first Lee.
  if (idx == nullptr || dat == nullptr || dat->LongReg() > kLonRegistro) return false;
  char previa[VelFil::kAixxSize];
  // The lookup below moves the index, so the key in VelFil's shared buffer is kept and searched
  // again at the end, to put the index back for a caller that is walking it. Do not return between
  // here and that last Busca.
  std::memcpy(previa, VelFil::X_aixx, sizeof previa);
  char llave[kLonLlaveDoc + 1];
  if (compras)
    llave_comp(llave, cabecera);
  else
    llave_fact(llave, cabecera);
  // The first four bytes of record 0 give the last record in use. It is read once and kept; while
  // it is 0, the loop below stops before reading a line.
  if (ultimoDoc_ == 0 && dat->Lee(0, partida_) == 0)
    ultimoDoc_ = GetU32le(reinterpret_cast<const unsigned char*>(partida_));
  bool pasa = false;
  unsigned n = 0;
  if (idx->Busca(llave, n) && n != 0) {
    for (unsigned i = 1; i <= numPart && !pasa; ++i) {
      // The lines follow their header in the data file: a header at record 100 with three lines
      // has them at 101, 102 and 103. The 64-bit sum cannot wrap round to a low record number.
      const std::uint64_t p = std::uint64_t{n} + i;
      if (p > ultimoDoc_ || dat->Lee(static_cast<unsigned>(p), partida_) != 0) break;
      if (!PruebaPartida(partida_)) continue;
      const char tipoProd = partida_[reg::kParfTipoProd];
      // A sales line of type 'P' or 'N' cannot make its document pass, just as FilFacCom refuses
      // such a line when it is given directly; purchases have no such test.
      pasa = compras || (tipoProd != 'P' && tipoProd != 'N');
    }
  }
  unsigned otra = 0;
  idx->Busca(previa, otra);
  return pasa;
}

bool EstFiltros::FilFacCom() {
  const EstVarEstad& v = *vars_;
  const bool compras = param_->compras != 0;
  // Without a separate header, the record itself is taken as the header.
  const char* c = param_->cabecera != nullptr ? param_->cabecera : param_->registro;
  if (!EnRango(c + (compras ? reg::kCompCveDoc : reg::kFactCveDoc), v.docuD, kCampos, v.docuH,
               kCampos, reg::kLonDoc))
    return false;
  if (!EnFechas(Fecha(c, compras ? reg::kCompFechaDoc : reg::kFactFechaDoc))) return false;
  // The total is the amount less two discounts plus two further charges: 1000 - 50 - 20 + 150.50 +
  // 0 gives 1080.50, which Importe cuts to 1080 when whole units are asked for.
  const double total =
      compras ? Doble(c, reg::kCompCanTot) - Doble(c, reg::kCompDesTot) - Doble(c, reg::kCompDesFin) +
                    Doble(c, reg::kCompImpTot1) + Doble(c, reg::kCompTotInd)
              : Doble(c, reg::kFactCanTot) - Doble(c, reg::kFactDesTot) - Doble(c, reg::kFactDesFin) +
                    Doble(c, reg::kFactImpTot1) + Doble(c, reg::kFactImpTot2);
  if (!EnImporte(Importe(total, true))) return false;
  const char* clpv = c + (compras ? reg::kCompCveClpv : reg::kFactCveClpv);
  if (!EnRango(clpv, v.clavD, kClavD, v.clavH, kClavH, reg::kLonClave)) return false;
  if (MascPuesta(v.clasif)) {
    char llave[kLonLlaveClPv + 1];
    LlaveClPvJustificada(llave, clpv);
    // With a classification mask set, a document whose customer or supplier cannot be read is
    // rejected, since nothing shows that it matches.
    if (!LeeLigado(compras ? ind::kProv : ind::kClie, compras ? kTablaProv : kTablaClie, llave) ||
        !Coincide(ligado_ + reg::kClPvClasific, v.clasif, kClasif))
      return false;
  }
  if (!compras) {
    const char* vend = c + reg::kFactCveVend;
    if (!EnRango(vend, v.vendD, kVendD, v.vendH, kVendH, reg::kLonClave)) return false;
    if (MascPuesta(v.zona)) {
      char llave[kLonLlaveClPv + 1];
      LlaveVend(llave, vend);
      if (!LeeLigado(ind::kVend, kTablaVend, llave) ||
          !Coincide(ligado_ + reg::kVendZona, v.zona, kZona))
        return false;
    }
  }
  // The document type must equal the filter's; no value of tipo lets every type through.
  if (c[compras ? reg::kCompTipDoc : reg::kFactTipDoc] != v.tipo) return false;
  if (v.almacen != 0 &&
      static_cast<std::uint8_t>(c[compras ? reg::kCompNumAlma : reg::kFactNumAlma]) != v.almacen)
    return false;
  char* linea = param_->linea;
  // A null line, or one that is the header itself, means that whole documents are being counted,
  // so the document's own lines are looked up.
  if (linea == nullptr || linea == param_->cabecera) return PartidasPasan(c, compras);
  bool pasa = true;
  if (TextoPuesto(v.prodD, reg::kLonProd) || TextoPuesto(v.prodH, reg::kLonProd) ||
      MascPuesta(v.linea))
    pasa = PruebaPartida(linea);
  if (compras) {
    const double factor = Doble(linea, reg::kParcFactConv);
    // Converts the purchase line in place through its factor: with factor 12, 5 units at 240
    // become 60 at 20, and quantity times cost stays 1200. It runs even when the product test
    // failed. As a second call would multiply again, the line must be read afresh before each
    // Ejecuta.
    PonDoble(linea, reg::kParcCant, Doble(linea, reg::kParcCant) * factor);
    // A factor of zero or nearly so would make the division blow up, so the cost then stays as it
    // was read.
    if (factor > kFactConvMin) PonDoble(linea, reg::kParcCost, Doble(linea, reg::kParcCost) / factor);
  } else if (linea[reg::kParfTipoProd] == 'P' || linea[reg::kParfTipoProd] == 'N') {
    pasa = false;
  }
  return pasa;
}
