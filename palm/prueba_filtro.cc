// The record test of gexpalm (see prueba_filtro.h).
#include "palm/prueba_filtro.h"

#include <cstring>
#include <string_view>

#include "base/vel_dat.h"
#include "base/vel_fil.h"
#include "base/vel_lst_vel_fil.h"
#include "company/numeros_gex.h"
#include "palm/rango_recorrido.h"
#include "company/llaves.h"
#include "palm/my_var_estad.h"
#include "company/registro_ligado.h"
#include "company/registros_gex.h"
#include "company/textos_filtro.h"
#include "platform/byte_order.h"

namespace {

// Data files and indexes of the dictionary that the test reads.
namespace arch = gex::arch;
namespace ind = gex::ind;

using reg::Doble;
using reg::Fecha;

// a - b in calendar order (year, month, day).
int ComparaFecha(const fech& a, const fech& b) {
  if (a.anio != b.anio) return a.anio < b.anio ? -1 : 1;
  if (a.mes != b.mes) return a.mes < b.mes ? -1 : 1;
  if (a.dia != b.dia) return a.dia < b.dia ? -1 : 1;
  return 0;
}

// Compares all n bytes, padding included, and needs no terminator in either field.
bool Iguales(const char* a, const char* b, int n) {
  return std::memcmp(a, b, static_cast<std::size_t>(n)) == 0;
}

// lo <= campo <= hi over the bounds' lengths; conLo and conHi say whether
// each bound is applied (it has text).
bool EnRango(const char* campo, bool conLo, const char* lo, int lonLo, bool conHi, const char* hi,
             int lonHi) {
  // Only the bound's own length is compared, so a bound works as a prefix: with hi "AB" and lonHi
  // 2, the field "ABZ" compares equal over two bytes and passes.
  if (conLo && std::memcmp(campo, lo, static_cast<std::size_t>(lonLo)) < 0) return false;
  if (conHi && std::memcmp(campo, hi, static_cast<std::size_t>(lonHi)) > 0) return false;
  return true;
}

}  // namespace

// Turns a query's table number into the number of its data file. A number without a case comes
// back unchanged, and unless it is one of the files Ejecuta tests, Ejecuta accepts the records.
short ArchivoDeConsulta(short tabla) {
  switch (tabla) {
    case kTablaClientes:
      return arch::kClie;
    case kTablaProveedores:
      return arch::kProv;
    case kTablaFacturas:
      return arch::kFact;
    case kTablaMovimientos:
      return arch::kMinv;
    case kTablaCompras:
      return arch::kComp;
    case kTablaInventario:
      return arch::kInve;
    case kTablaMultialmacen:
      return arch::kMult;
    default:
      return tabla;
  }
}

PruebaFiltro::PruebaFiltro(short archivo) : archivo_(ArchivoDeConsulta(archivo)) {}

void PruebaFiltro::PonContexto(const MyVarEstad* vars, VelLstVelFil* archivos) {
  // The query is recognised by its two addresses, not by its contents, so the prepared bounds and
  // flags hold only while *vars stays unchanged. A call with null vars drops the context, and the
  // next call with the same vars then prepares everything again.
  if (vars == vars_ && archivos == archivos_ && vars != nullptr) return;  // the same query
  vars_ = vars;
  archivos_ = archivos;
  // The list may now hold another document file, so PartidasPasan must read the last record number
  // afresh; zero stands for not yet read.
  ultimoDoc_ = 0;
  // Bounds and flags keep their old values here, which Ejecuta never reaches because it accepts
  // records while vars_ is null.
  if (vars_ == nullptr) return;
  // The four range bounds are copied into members, and the returned lengths are what EnRango later
  // compares. The flags for them are therefore taken from these copies, while the other flags look
  // at the filter's own fields.
  lonClavD_ = CotaRango(clavD_, vars_->clavD, reg::kLonClave, false);
  lonClavH_ = CotaRango(clavH_, vars_->clavH, reg::kLonClave, true);
  lonProdD_ = CotaRango(prodD_, vars_->prodD, reg::kLonProd, false);
  lonProdH_ = CotaRango(prodH_, vars_->prodH, reg::kLonProd, true);
  const MyVarEstad& v = *vars_;
  Aplica& a = aplica_;
  a.clavD = TieneTexto(clavD_, lonClavD_);
  a.clavH = TieneTexto(clavH_, lonClavH_);
  a.prodD = TieneTexto(prodD_, lonProdD_);
  a.prodH = TieneTexto(prodH_, lonProdH_);
  a.vendD = TieneTexto(v.vendD, reg::kLonClave);
  // The same filter field has two uses: through clavD it is the lower bound of a customer or
  // supplier listing, and through clave it is the exact key that documents and movements must
  // carry.
  a.clave = TieneTexto(v.clavD, reg::kLonClave);
  a.claveProv = TieneTexto(v.clavProvD, reg::kLonClave);
  a.docD = TieneTexto(v.docD, reg::kLonDoc);
  a.docH = TieneTexto(v.docH, reg::kLonDoc);
  a.docuD = TieneTexto(v.docuD, reg::kLonRefer);
  a.clasif = EsMascara(v.clasif, reg::kLonClave);
  a.clasifProv = EsMascara(v.clasifProv, reg::kLonClave);
  a.linea = EsMascara(v.linea, reg::kLonClave);
  a.fechaD = FechaPuesta(v.fechaD);
  a.fechaH = FechaPuesta(v.fechaH);
  a.fecha2D = FechaPuesta(v.fecha2D);
  a.fecha2H = FechaPuesta(v.fecha2H);
  // Documentos applies a date bound only under these stricter flags; the other tests use the
  // fechaD to fecha2H flags above.
  a.completaD = FechaCompleta(v.fechaD);
  a.completaH = FechaCompleta(v.fechaH);
  a.completa2D = FechaCompleta(v.fecha2D);
  a.completa2H = FechaCompleta(v.fecha2H);
}

bool PruebaFiltro::ProductoEnRango(const char* producto) const {
  return EnRango(producto, aplica_.prodD, prodD_, lonProdD_, aplica_.prodH, prodH_, lonProdH_);
}

// Without a context or a record there is nothing to test, so the record is accepted. The tests it
// calls may overwrite ligado_ and partida_, so nothing kept in those buffers survives a call.
bool PruebaFiltro::Ejecuta(const char* registro) {
  if (vars_ == nullptr || registro == nullptr) return true;
  switch (archivo_) {
    case arch::kClie:
    case arch::kProv:
      return ClientesProveedores(registro);
    case arch::kFact:
    case arch::kComp:
      return Documentos(registro);
    case arch::kInve:
      return Inventario(registro);
    case arch::kMinv:
      return Movimientos(registro);
    case arch::kMult:
      return Multialmacen(registro);
    default:
      return true;
  }
}

// Looks key up in index file idx and reads the matching record of data file dat into buf, which
// must have room for kLonRegistro bytes. Without a file list, both files go on as null pointers.
bool PruebaFiltro::LeeLigado(short idx, short dat, const char* key, char* buf) {
  VelFil* x = archivos_ ? archivos_->SacaLst(static_cast<unsigned short>(idx)) : nullptr;
  VelFil* f = archivos_ ? archivos_->SacaLst(static_cast<unsigned short>(dat)) : nullptr;
  return LeeRegistroLigado(x, f, key, buf, kLonRegistro);
}

// A customer or supplier whose record cannot be read fails the mask. The record lands in ligado_,
// replacing what was there.
bool PruebaFiltro::ClasificacionPasa(bool clientes, const char* clave, const char* masc) {
  char llave[kLonLlaveClPv + 1];
  LlaveClPvJustificada(llave, clave);
  if (!LeeLigado(clientes ? ind::kClie : ind::kProv,
                 clientes ? arch::kClie : arch::kProv, llave, ligado_))
    return false;
  return g_mascarilla(masc, ligado_ + reg::kClPvClasific, reg::kLonClave);
}

// The caller decides through faltantePasa what a product without a readable record means: document
// lines fail, while movements and warehouse stock pass.
bool PruebaFiltro::LineaDelProducto(const char* producto, bool faltantePasa) {
  char llave[kLonLlaveInve + 1];
  std::memcpy(llave, producto, reg::kLonProd);
  llave[kLonLlaveInve] = '\0';
  // Reads into ligado_ and not partida_, because producto may point into partida_ when
  // PartidasPasan calls.
  if (!LeeLigado(ind::kInve, arch::kInve, llave, ligado_)) return faltantePasa;
  return g_mascarilla(vars_->linea, ligado_ + reg::kInvLinProd, reg::kLonClave);
}

bool PruebaFiltro::ClientesProveedores(const char* r) {
  const MyVarEstad& v = *vars_;
  const Aplica& a = aplica_;
  if (!EnRango(r + reg::kClPvClave, a.clavD, clavD_, lonClavD_, a.clavH, clavH_, lonClavH_))
    return false;
  // The seller criterion applies to customers only, as suppliers share the rest of this test but
  // not that field.
  if (archivo_ == arch::kClie && a.vendD && !Iguales(r + reg::kClieVend, v.vendD, reg::kLonClave))
    return false;
  if (a.clasif && !g_mascarilla(v.clasif, r + reg::kClPvClasific, reg::kLonClave)) return false;
  const fech ult = Fecha(r, reg::kClPvFchUlt);
  // A record without a last date passes whatever the date bounds are, unlike in Inventario, where
  // an unset date fails a bound.
  if (FechaPuesta(ult)) {
    if (a.fechaD && ComparaFecha(ult, v.fechaD) < 0) return false;
    if (a.fechaH && ComparaFecha(ult, v.fechaH) > 0) return false;
  }
  if (v.status != 0 && r[reg::kClPvStatus] != v.status) return false;
  return true;
}

bool PruebaFiltro::Documentos(const char* r) {
  const MyVarEstad& v = *vars_;
  const Aplica& a = aplica_;
  const bool compras = archivo_ == arch::kComp;
  const int offTipo = compras ? reg::kCompTipDoc : reg::kFactTipDoc;
  const int offDoc = compras ? reg::kCompCveDoc : reg::kFactCveDoc;
  const int offClpv = compras ? reg::kCompCveClpv : reg::kFactCveClpv;
  const int offFecha2 = compras ? reg::kCompFechaRec : reg::kFactFechaVen;
  // The type has no "any" value: the record must match the filter's type even when every other
  // criterion is empty.
  if (r[offTipo] != v.tipo) return false;
  if (a.docD && std::memcmp(r + offDoc, v.docD, reg::kLonDoc) < 0) return false;
  if (a.docH && std::memcmp(r + offDoc, v.docH, reg::kLonDoc) > 0) return false;
  const fech doc = Fecha(r, compras ? reg::kCompFechaDoc : reg::kFactFechaDoc);
  const fech segunda = Fecha(r, offFecha2);
  // The document's own dates are compared as they stand, with no check that they are set.
  if (a.completaD && ComparaFecha(doc, v.fechaD) < 0) return false;
  if (a.completaH && ComparaFecha(doc, v.fechaH) > 0) return false;
  if (a.completa2D && ComparaFecha(segunda, v.fecha2D) < 0) return false;
  if (a.completa2H && ComparaFecha(segunda, v.fecha2H) > 0) return false;
  if (a.clave && !Iguales(r + offClpv, v.clavD, reg::kLonClave)) return false;
  // From here the tests read other files, so they come after the comparisons that need only the
  // record in hand.
  if (a.clasif && !ClasificacionPasa(!compras, r + offClpv, v.clasif))
    return false;
  if ((a.prodD || a.prodH || a.linea) && !PartidasPasan(r, compras)) return false;
  // The states, last: a return state and a status must both be selected.
  const signed char bloq = static_cast<signed char>(r[compras ? reg::kCompBloq : reg::kFactBloq]);
  // Each state needs its own bit in its own filter field. The signed char cast makes a stored byte
  // 0xFF read as -1 even where plain char is unsigned. A value other than 1, 0 or -1 is rejected.
  const bool devolucion = (bloq == 1 && (v.devuelta & 8) != 0) ||
                          (bloq == 0 && (v.devParc & 16) != 0) ||
                          (bloq == -1 && (v.sinMov & 32) != 0);
  const char st = r[compras ? reg::kCompStatus : reg::kFactStatus];
  const bool status = (st == 'A' && (v.original & 1) != 0) || (st == 'E' && (v.emitida & 2) != 0) ||
                      (st == 'C' && (v.cancelada & 4) != 0);
  // For example, bloq 0 with devParc 16 and status 'E' with emitida 2 passes; clear either bit and
  // the document is dropped.
  return devolucion && status;
}

// Answers whether at least one line of the document meets the product range and the line mask
// together. The lines are the records right after the header in the same data file: header 40 with
// 3 lines means records 41, 42 and 43.
bool PruebaFiltro::PartidasPasan(const char* r, bool compras) {
  VelFil* idx = archivos_ ? archivos_->SacaLst(compras ? ind::kComp : ind::kFact) : nullptr;
  VelFil* dat = archivos_ ? archivos_->SacaLst(compras ? arch::kComp : arch::kFact) : nullptr;
  // The record length is checked before any read, since Lee fills partida_ with a whole record.
  if (idx == nullptr || dat == nullptr || dat->LongReg() > kLonRegistro) return false;
  char llave[kLonLlaveDoc + 1];
  if (compras)
    llave_comp(llave, r);
  else
    llave_fact(llave, r);
  unsigned cabecera = 0;
  // Record 0 is the control record, so a header number of 0 cannot be a document.
  if (!idx->Busca(llave, cabecera) || cabecera == 0) return false;
  // The last record of the file, from its control record (read once).
  if (ultimoDoc_ == 0) {
    if (dat->Lee(0, partida_) != 0) return false;
    ultimoDoc_ = GetU32le(reinterpret_cast<const unsigned char*>(partida_));
  }
  const uint32_t ultimo = ultimoDoc_;
  const unsigned char* np =
      reinterpret_cast<const unsigned char*>(r + (compras ? reg::kCompNumPart : reg::kFactNumPart));
  const unsigned numPart = GetU16le(np);
  const Aplica& a = aplica_;
  bool pasa = false;
  for (unsigned i = 1; i <= numPart && !pasa; ++i) {
    // The sum is made in 64 bits so that it cannot wrap: header 4294967295 plus 1 would give
    // record 0 in 32 bits, but here it exceeds ultimo and ends the loop.
    const uint64_t n = uint64_t{cabecera} + i;
    // Lines are consecutive, so the first one past the end of the file or unreadable ends the
    // search, and the document fails unless an earlier line passed.
    if (n > ultimo || dat->Lee(static_cast<unsigned>(n), partida_) != 0) break;
    const char* producto = partida_ + reg::kPartCveArt;
    if (!ProductoEnRango(producto)) continue;
    if (a.linea && !LineaDelProducto(producto, false)) continue;
    pasa = true;
  }
  unsigned otra = 0;
  idx->Busca(llave, otra);
  return pasa;
}

bool PruebaFiltro::Inventario(const char* r) {
  const MyVarEstad& v = *vars_;
  const Aplica& a = aplica_;
  if (r[reg::kInvStatus] != 'A') return false;
  if (!ProductoEnRango(r + reg::kInvClvArt)) return false;
  if (a.linea && !g_mascarilla(v.linea, r + reg::kInvLinProd, reg::kLonClave)) return false;
  const double exist = Doble(r, reg::kInvExist);
  // 'N' takes exactly zero stock and 'S' only stock above zero, so a product at -2 fails both.
  // Another value sets no stock criterion.
  if (v.existencias == 'N' && exist != 0) return false;
  if (v.existencias == 'S' && !(exist > 0)) return false;
  if (v.numsSerie == 'S' && r[reg::kInvNumSerie] != 'S') return false;
  // Each product type must be switched on with 'S' in its own filter field; a type other than
  // these three is rejected.
  switch (r[reg::kInvTipoEle]) {
    case 'I':
      if (v.proInven != 'S') return false;
      break;
    case 'K':
      if (v.kits != 'S') return false;
      break;
    case 'S':
      if (v.servicios != 'S') return false;
      break;
    default:
      return false;
  }
  const fech compra = Fecha(r, reg::kInvFchUltcom);
  const fech venta = Fecha(r, reg::kInvFchUltvta);
  // The first pair of dates bounds the last purchase and the second pair the last sale. Once a
  // bound is set, a product without that date fails.
  if (a.fechaD && (!FechaPuesta(compra) || ComparaFecha(compra, v.fechaD) < 0)) return false;
  if (a.fechaH && (!FechaPuesta(compra) || ComparaFecha(compra, v.fechaH) > 0)) return false;
  if (a.fecha2D && (!FechaPuesta(venta) || ComparaFecha(venta, v.fecha2D) < 0)) return false;
  if (a.fecha2H && (!FechaPuesta(venta) || ComparaFecha(venta, v.fecha2H) > 0)) return false;
  return true;
}

bool PruebaFiltro::Movimientos(const char* r) {
  const MyVarEstad& v = *vars_;
  const Aplica& a = aplica_;
  if (!ProductoEnRango(r + reg::kMinvClvArt)) return false;
  // A movement whose product can no longer be read is kept, since its line cannot be checked.
  if (a.linea && !LineaDelProducto(r + reg::kMinvClvArt, true))
    return false;
  if (a.docuD && !Iguales(r + reg::kMinvRefer, v.docuD, reg::kLonRefer))
    return false;
  const fech f = Fecha(r, reg::kMinvFecha);
  if (FechaPuesta(f)) {
    if (a.fechaD && ComparaFecha(f, v.fechaD) < 0) return false;
    if (a.fechaH && ComparaFecha(f, v.fechaH) > 0) return false;
  }
  const uint8_t almacen = static_cast<uint8_t>(r[reg::kMinvAlmacen]);
  // Warehouse 0 in the filter means all warehouses.
  if (v.almacen != 0 && v.almacen != almacen) return false;
  // Taken as unsigned so that byte 200 stays 200; as a negative char it would slip under the limit
  // of 128 below and be used as a record number.
  const uint8_t concepto = static_cast<uint8_t>(r[reg::kMinvTipoMov]);
  // Without concepts (an empty Conceptos, or no Filtro section) there is no
  // concept criterion, as with every other empty field of the filter.
  const std::string_view conceptos(v.conceptos, strnlen(v.conceptos, sizeof v.conceptos));
  const bool hayConceptos = conceptos.find_first_not_of(' ') != std::string_view::npos;
  if (hayConceptos && !EnConceptos(concepto, v.conceptos, v.listaConceptos)) return false;
  // Concepts are records 1-127 of their file; a larger number has none.
  if (concepto >= 128) return true;
  VelFil* conm = archivos_ ? archivos_->SacaLst(arch::kConm) : nullptr;
  // Without the concept's record it is unknown whether the key belongs to a customer or a
  // supplier, so the movement passes without those criteria.
  if (conm == nullptr || conm->LongReg() > kLonRegistro || conm->Lee(concepto, ligado_) != 0)
    return true;
  // Copied out now because ClasificacionPasa reads another record over ligado_ below.
  const char cpn = ligado_[reg::kConmCpn];
  const bool cliente = cpn == 'C';
  // A concept tied to neither side ignores the customer and supplier criteria altogether.
  if (!cliente && cpn != 'P') return true;
  const bool hayCliente = a.clave;
  const bool hayProveedor = a.claveProv;
  const char* clave = cliente ? v.clavD : v.clavProvD;
  const char* masc = cliente ? v.clasif : v.clasifProv;
  // A key given for one side only excludes the other side's movements: with just a supplier key,
  // customer movements are dropped. With both keys, each side is held to its own; with none, both
  // sides go on.
  if (cliente ? (hayProveedor && !hayCliente) : (hayCliente && !hayProveedor)) return false;
  if ((cliente ? hayCliente : hayProveedor) &&
      !Iguales(r + reg::kMinvClaveClpv, clave, reg::kLonClave))
    return false;
  // The mask comes last because it costs a read of the customer or supplier record, and it is
  // skipped when that side has no mask.
  return !(cliente ? a.clasif : a.clasifProv) ||
         ClasificacionPasa(cliente, r + reg::kMinvClaveClpv, masc);
}

bool PruebaFiltro::Multialmacen(const char* r) {
  const MyVarEstad& v = *vars_;
  const Aplica& a = aplica_;
  if (!ProductoEnRango(r + reg::kMultClvArt)) return false;
  // As with movements, stock of a product whose record cannot be read is kept.
  if (a.linea && !LineaDelProducto(r + reg::kMultClvArt, true))
    return false;
  const uint8_t almacen = static_cast<uint8_t>(r[reg::kMultAlmacen]);
  if (v.almacen != 0 && v.almacen != almacen) return false;
  const double exist = Doble(r, reg::kMultExist);
  if (v.existencias == 'N' && exist < 0) return false;
  if (v.existencias == 'S' && !(exist > 0)) return false;
  return true;
}
