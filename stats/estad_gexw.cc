/*
 * Runs a statistic over one source table: walks its records, filters them and hands keys and
 * values to the current node of the accumulation. The constructor takes its own copies of the
 * filter and the definition; Inicializa must then open the files, choose the next-record and
 * accumulate functions, and set the limits, dimensions and filter. After that SigRegistro loads a
 * record, Filtro judges it and ActAcumul evaluates it. They share registro_, the record just read,
 * and padre_, the header of the current document, so a record must be filtered and accumulated
 * before the next is loaded.
 */
#include "stats/estad_gexw.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/base_lib.h"
#include "base/fech.h"
#include "base/vel_fil.h"
#include "base/vel_idx.h"
#include "platform/byte_order.h"
#include "platform/message.h"
#include "stats/acum_2pasos.h"
#include "stats/funciones_acum.h"
#include "stats/llaves_tabla.h"
#include "company/registro_ligado.h"
#include "company/registros_gex.h"
#include "stats/tablas_fuente.h"
#include "company/textos_filtro.h"

namespace {

constexpr std::int16_t kTipoFecha = 3;
constexpr std::int16_t kPeriodoMensual = 3;
constexpr int kLonClpvMinv = 6;
constexpr char kFormulaClpvMinv[] = "<Movin-Cliente_Proveed>";
constexpr char kIndefinido[] = "\xFFIndefin";
constexpr char kCancelado = 'C';
// Accumulation records: the date of the month (bytes 200-202).
constexpr int kAcumFecha = 200;
constexpr int kAcumAnio = 202;
// Movements: the concept kind of a supplier movement, and the supplier
// files searched for it instead of the customer's.
constexpr char kConceptoProveedor = 'P';
constexpr short kIdxInve = 5;
constexpr short kIdxProv = 1;
constexpr short kArchConceptos = 36;
constexpr std::size_t kLonLigaMax = 64;
// The indexes of the line walk's limits: by document, by customer or
// supplier, by date.
constexpr short kIdxDoctoVtas = 2;
constexpr short kIdxDoctoComp = 7;
constexpr short kIdxClpvVtas = 16;
constexpr short kIdxClpvComp = 17;
constexpr short kIdxFechaVtas = 20;
constexpr short kIdxFechaComp = 21;

const char* DescripcionDe(std::int16_t tabla) {
  switch (tabla) {
    case kTablaClie: return "Archivo de Clientes";
    case kTablaProv: return "Archivo de Proveedores";
    case kTablaFact: case EstadGEXw::kAcumVentas: return "Archivo de Facturas";
    case kTablaComp: case EstadGEXw::kAcumCompras: return "Archivo de Compras";
    case kTablaInve: return "Archivo de Inventarios";
    case kTablaMinv: return "Archivo de Movs. al Inventario";
    default: return "";
  }
}

std::int16_t I16En(const char* r, int off) {
  const auto* p = reinterpret_cast<const unsigned char*>(r + off);
  return static_cast<std::int16_t>(GetU16le(p));
}

// A line mask of five question marks counts as no line asked for, the same as an empty one.
bool ProductoPuesto(const EstVarEstad& v) {
  return TieneTexto(v.prodD, reg::kLonProd) || TieneTexto(v.prodH, reg::kLonProd) ||
         (v.linea[0] != '\0' && std::memcmp(v.linea, "?????", reg::kLonClave) != 0);
}

bool EsAcumulacion(int codigo) {
  return codigo == 0 || codigo == 1 || codigo == kFuncAcumDevEntreVtas;
}

}  // namespace

// The first accumulator that is not derived decides. If its formula is an accumulation function, a
// definition over invoices runs over the accumulated sales and one over purchases over the
// accumulated purchases; otherwise, and with no such accumulator, the table stays as defined.
std::int16_t EstadGEXw::TablaDeCorrida(const InfGener_Est& inf) {
  if (inf.numTabla != kTablaFact && inf.numTabla != kTablaComp) return inf.numTabla;
  for (const NodoAcumulado* a = inf.acums; a != nullptr; a = a->sig) {
    if (a->derivado != 0) continue;
    if (!EsAcumulacion(GetFuncFactComp(a->col.formula != nullptr ? a->col.formula : ""))) return inf.numTabla;
    return inf.numTabla == kTablaFact ? kAcumVentas : kAcumCompras;
  }
  return inf.numTabla;
}

EstadGEXw::EstadGEXw(VelApp* app, const EstVarEstad* vars, std::int16_t tabla, const InfGener_Est* inf,
                     const char* texto, std::uint32_t ultimo)
    : VelEst(app, inf != nullptr ? inf->Tot_Acum : 0),
      ultimoDado_(ultimo),
      tabla_(tabla),
      texto_(texto),
      filtro_(tabla) {
  if (inf == nullptr) {
    status_ = 0;
    return;
  }
  salida_ = inf->Salida;
  if (vars != nullptr) static_cast<CamposFiltroEst&>(filtro_) = *vars;
  vars_ = &filtro_;
  padre_.reset(new (std::nothrow) char[kLonRegistro]());
  inf_.reset(new (std::nothrow) InfGener_Est(*inf));
  if (!padre_ || !inf_ || !inf_->CopiaCompleta()) {
    status_ = 0;
    return;
  }
  // A change in num2Pasos tells that ArmaAcum2pasos altered the accumulators. The layout built
  // before is then made again, and defAcum_ is taken only afterwards, so that it does not point at
  // the discarded one.
  const std::uint8_t antes = inf_->num2Pasos;
  if (EsDocumento()) {
    if (!ArmaAcum2pasos(*inf_)) status_ = 0;
    if (inf_->num2Pasos != antes) {
      inf_->defAcum.reset();
      inf_->ArmaAcumEst();
    }
  }
  defAcum_ = inf_->defAcum.get();
  if (InitPeriodos(&filtro_.fechD, &filtro_.fechH, &BaseLib::fchoy) == 0) status_ = 0;
  dims_.resize(static_cast<std::size_t>(std::max(0, inf_->NumNodosDim())));
  ordenActual_ = 0;
  tipoPeriodo_ = 0;
}

EstadGEXw::~EstadGEXw() {
  // The filters and the walker point at the files: they go first.
  filtros_.reset();
  recorrido_.reset();
  EliminaInecesarias();
}

// Both strategies are chosen by Inicializa; before it there is no walk.
short EstadGEXw::SigRegistro() { return sigRegistro_ != nullptr ? (this->*sigRegistro_)() : 0; }
void EstadGEXw::ActAcumul() {
  if (actAcumul_ != nullptr) (this->*actAcumul_)();
}

bool EstadGEXw::EsDocumento() const {
  return tabla_ == kTablaFact || tabla_ == kTablaComp || tabla_ == kAcumVentas || tabla_ == kAcumCompras;
}

// The steps depend on each other: the files come before the table's own initialisation, which
// fills funciones_ for AcumuladosEnRegistro and param_ for the filter. Returns 1 when the run can
// start, otherwise 0 with the reason in status_.
short EstadGEXw::Inicializa() {
  empresa_ = static_cast<std::uint8_t>(BaseLib::num_emp);
  files_.reset(new (std::nothrow) EstFiles(tabla_));
  // An accumulation file is read by itself, whatever table the definition's
  // query names (a sales or purchases definition).
  VarCns* cns = tabla_ == kAcumVentas || tabla_ == kAcumCompras ? nullptr : inf_->cns.get();
  if (!files_ || files_->Inicializa(cns) == 0 || files_->GetArchs() == nullptr) {
    status_ = 0;
    return 0;
  }
  titulo_ = inf_->Titulo;
  std::snprintf(descripcion_, sizeof descripcion_, "%s", DescripcionDe(tabla_));
  if (!cnsEst_) ConfCnsEst();
  bool bien = false;
  switch (tabla_) {
    case kTablaClie:
    case kTablaProv: bien = InicializaClpv(); break;
    case kTablaFact:
    case kTablaComp:
    case kAcumVentas:
    case kAcumCompras: bien = InicializaCmpvtas(); break;
    case kTablaInve: bien = InicializaInve(); break;
    case kTablaMinv: bien = InicializaMInv(); break;
    default: break;
  }
  if (!bien || !AcumuladosEnRegistro()) {
    // RangoAcumulados may already have left 3 or 4 here; only a status still at 1 becomes the
    // general failure 0.
    if (status_ == 1) status_ = 0;
    return 0;
  }
  if (ultimoDado_ != 0) ultimo_ = ultimoDado_;
  if (!PreparaDimensiones()) {
    status_ = 0;
    return 0;
  }
  filtros_.reset(new (std::nothrow) EstFiltros(tabla_, &param_, 1));
  if (!filtros_) {
    status_ = 0;
    return 0;
  }
  return 1;
}

bool EstadGEXw::InicializaModulo(ActAcumulFn acumula) {
  if (InitArchivos(files_->GetArchs()) != 1) return false;
  recorrido_.reset(new (std::nothrow) Recorrido(dynamic_cast<VelIdx*>(indice_)));
  if (!recorrido_) return false;
  unsigned pri = primero_, ult = ultimo_, act = actual_;
  recorrido_->Ejecuta(inf_->cns ? inf_->cns->id : 0, &filtro_, pri, ult, act);
  // The whole index is walked; the filter decides per record. The last
  // position first, so that the index is left on the first.
  unsigned reg = 0;
  // A false result from Mueve leaves 0, an empty walk; IndiceFallo then tells a failed read from
  // an index without entries.
  ultimo_ = indice_->Mueve(reg, 0) ? reg : 0;
  if (IndiceFallo()) return false;
  reg = 0;
  primero_ = indice_->Mueve(reg, 1) ? reg : 0;
  if (IndiceFallo()) return false;
  actual_ = primero_;
  sigRegistro_ = &EstadGEXw::SigPosicion;
  actAcumul_ = acumula;
  if (!InicializaAcumulados(tabla_)) return false;
  PreparaParametros();
  return true;
}

// Pairs each accumulator that is not derived with its function code and evaluator. The order of
// funciones_ matters, because PonValores uses the place in it as the accumulator's number.
// Document tables are refused here: InicializaCmpvtas fills the list for them.
bool EstadGEXw::InicializaAcumulados(std::int16_t tabla) {
  funciones_.clear();
  for (NodoAcumulado* a = inf_->acums; a != nullptr; a = a->sig) {
    if (a->derivado != 0) continue;
    const char* f = a->col.formula != nullptr ? a->col.formula : "";
    FuncAcum fa{nullptr, a, kFuncDefault};
    switch (tabla) {
      case kTablaClie:
      case kTablaProv:
        fa.codigo = GetFuncClpv(f, tabla == kTablaClie);
        fa.funcion = &EstadGEXw::ValClpv;
        break;
      case kTablaInve:
        fa.codigo = GetFuncInvEst(f);
        fa.funcion = &EstadGEXw::ValInve;
        break;
      case kTablaMinv:
        fa.codigo = GetFuncMinvEst(f);
        fa.funcion = &EstadGEXw::ValMinv;
        break;
      default: return false;
    }
    funciones_.push_back(fa);
  }
  return true;
}

// An accumulator without a known code must name a byte offset where a whole double fits in the
// record. In a record of 100 bytes "92" passes, since 92 + 8 = 100, and "93" does not. Blanks
// around the digits are allowed, while a sign, other text or an empty formula is refused.
bool EstadGEXw::AcumuladosEnRegistro() const {
  const long lon = datos_ != nullptr ? std::clamp<long>(datos_->LongReg(), 0, kLonRegistro) : 0;
  for (const FuncAcum& f : funciones_) {
    if (f.codigo != kFuncDefault) continue;
    const char* formula = f.nodo->col.formula != nullptr ? f.nodo->col.formula : "";
    const char* p = formula;
    while (*p == ' ') ++p;
    char* fin = nullptr;
    const long off = *p >= '0' && *p <= '9' ? std::strtol(p, &fin, 10) : -1;
    while (fin != nullptr && *fin == ' ') ++fin;
    if (off >= 0 && fin != nullptr && *fin == '\0' && off + static_cast<long>(sizeof(double)) <= lon) continue;
    int n = 1;
    for (const NodoAcumulado* a = inf_->acums; a != nullptr && a != f.nodo; a = a->sig) ++n;
    char msg[200];
    std::snprintf(msg, sizeof msg,
                  "El acumulado %d (\xAB%.60s\xBB) no nombra una medida conocida ni un valor dentro del registro de %ld bytes",
                  n, formula, lon);
    plat::Diag(msg);
    return false;
  }
  return true;
}

// param_ holds pointers to the buffers and to filtro_, so one call serves the whole run: each
// record read later, and the change of type in Filtro, is seen through them. Outside documents the
// record is its own header; linea is set only in the line walk.
void EstadGEXw::PreparaParametros() {
  param_.compras = static_cast<std::uint8_t>(compras_);
  param_.cabecera = EsDocumento() ? padre_.get() : registro_.get();
  param_.linea = EsDocumento() && inf_->TipRecorrido == 1 ? registro_.get() : nullptr;
  param_.registro = registro_.get();
  param_.vars = &filtro_;
  param_.lstArch = lstArch_.get();
}

bool EstadGEXw::InicializaClpv() { return InicializaModulo(&EstadGEXw::ActAcumulClpv); }
bool EstadGEXw::InicializaInve() { return InicializaModulo(&EstadGEXw::ActAcumulInve); }

// Gives each accumulator that is not derived a set of movement types and widens the customer or
// supplier key before InicializaModulo runs. The set must exist by then, because ValMinv tests
// every movement against it.
bool EstadGEXw::InicializaMInv() {
  for (NodoAcumulado* a = inf_->acums; a != nullptr; a = a->sig) {
    if (a->derivado != 0) continue;
    const int preset = PresetMinv(GetFuncMinvEst(a->col.formula != nullptr ? a->col.formula : ""));
    const bool vacio = !a->tmovs || a->tmovs[0] == 0;
    if (!a->CreaTmovs()) return false;
    if (preset != 0) {
      ColocaTmovs(preset, a->tmovs.get());
    } else if (vacio) {
      // Code 9 and the codes without a preset take the filter's own set
      // (its movement types), unless the definition chose theirs.
      std::memcpy(a->tmovs.get(), filtro_.tmovs, kTmovsUsados);
    }
  }
  int nivel = 0;
  for (NodoDimension* d = inf_->dims; d != nullptr; d = d->sig, ++nivel) {
    if (d->clave.formula == nullptr || std::strcmp(d->clave.formula, kFormulaClpvMinv) != 0) continue;
    d->esClpv = 1;
    // Six bytes are the five of the key and one for the concept type that Clave appends. The
    // level's length in defAcum changes with it, since PreparaDimensiones takes the length from
    // there.
    d->clave.lonCampo = kLonClpvMinv;
    if (defAcum_ != nullptr && nivel < static_cast<int>(inf_->defAcum->lonClave.size()))
      inf_->defAcum->lonClave[static_cast<std::size_t>(nivel)] = kLonClpvMinv;
  }
  if (!InicializaModulo(&EstadGEXw::ActAcumulMInv)) return false;
  conceptos_.reset(new (std::nothrow) ConceptE(lstArch_->SacaLst(kArchConceptos)));
  return conceptos_ != nullptr;
}

// Chooses among four walks: 0 by headers, 1 by lines, 2 and 3 by position over accumulation
// records, 3 when the first dimension's period is monthly. A document walk starts at 0 and goes to
// 1 as soon as a dimension outside the source record, an accumulator without enPesos or a product
// range needs the lines.
bool EstadGEXw::InicializaCmpvtas() {
  compras_ = tabla_ == kTablaComp || tabla_ == kAcumCompras ? 1 : 0;
  // A product range or line is answered by walking the lines in their line
  // form (below); the accumulators keep their money flags, so that amounts
  // stay amounts.
  const bool porProducto = ProductoPuesto(filtro_);
  bool fuera = false;
  for (const NodoDimension* d = inf_->dims; d != nullptr; d = d->sig)
    if (d->enRegFuente == 0) fuera = true;
  int recorrido = fuera ? 1 : 0;
  int familia = -1;
  funciones_.clear();
  for (NodoAcumulado* a = inf_->acums; a != nullptr; a = a->sig) {
    if (a->derivado != 0) continue;
    const int codigo = GetFuncFactComp(a->col.formula != nullptr ? a->col.formula : "");
    const int esta = EsAcumulacion(codigo) ? 1 : 0;
    // The first accumulator that is not derived fixes the family. A later one of the other family
    // ends the preparation, because one run reads either documents or accumulation records.
    if (familia < 0) {
      familia = esta;
      if (esta != 0) {
        const NodoDimension* d0 = inf_->dims;
        const std::int16_t periodo = d0 != nullptr ? d0->tipoPeriodo : 0;
        recorrido = periodo == kPeriodoMensual ? 3 : 2;
        tipoPeriodo_ = periodo;
      } else if (a->enPesos == 0) {
        recorrido = 1;
      }
    } else if (esta != familia) {
      return false;
    }
    if (a->enPesos == 0 && recorrido != 2 && recorrido != 3) recorrido = 1;
    FuncAcum fa{&EstadGEXw::ValDoctoDefault, a, codigo};
    if (codigo == 0 || codigo == 1) {
      fa.funcion = &EstadGEXw::ValAcumulado;
    } else if (codigo == 2 || codigo == 3) {
      fa.funcion = recorrido == 0 && a->enPesos != 0 ? &EstadGEXw::ValDoctoCabecera
                                                     : &EstadGEXw::ValDoctoPartida;
      if (codigo == 3) devoluciones_ = 1;
    }
    funciones_.push_back(fa);
  }
  funcAcum_ = familia == 1 ? 1 : 0;
  // Accumulation functions read accumulation records: over the documents
  // file itself they would take headers and lines for months.
  if (funcAcum_ != 0 && tabla_ != kAcumVentas && tabla_ != kAcumCompras) {
    plat::Diag(Compras() ? "Los acumulados de compras se leen del archivo de acumulados de compras, no del de compras"
                         : "Los acumulados de ventas se leen del archivo de acumulados de ventas, no del de facturas");
    return false;
  }
  if (recorrido == 0 && porProducto) {
    // Only the lines of the products asked for count: their amounts, not
    // the whole document's.
    recorrido = 1;
    for (FuncAcum& f : funciones_)
      if (f.funcion == &EstadGEXw::ValDoctoCabecera) f.funcion = &EstadGEXw::ValDoctoPartida;
  }
  inf_->TipRecorrido = static_cast<std::uint8_t>(recorrido);
  actAcumul_ = &EstadGEXw::ActAcumulCmpvtas;
  if (recorrido >= 2) {
    // Accumulation records are taken by position and not through an index. archAcum_ together with
    // funcAcum_ makes Clave read the date from kAcumFecha.
    porIndice_ = 0;
    archAcum_ = 1;
    sigRegistro_ = &EstadGEXw::SigPosicion;
  } else {
    sigRegistro_ = recorrido == 0 ? &EstadGEXw::SigRegistroVtasCabecera : &EstadGEXw::SigRegistroVtasPartida;
  }
  if (InitArchivos(files_->GetArchs()) != 1) return false;
  if (recorrido >= 2) {
    primero_ = 1;
    ultimo_ = numRegistros_;
    if ((tabla_ == kAcumVentas || tabla_ == kAcumCompras) && !RangoAcumulados()) return false;
    actual_ = primero_;
  } else {
    unsigned reg = 0;
    ultimo_ = indice_->Mueve(reg, 0) ? reg : 0;
    if (IndiceFallo()) return false;
    reg = 0;
    primero_ = indice_->Mueve(reg, 1) ? reg : 0;
    if (IndiceFallo()) return false;
    // May narrow both limits and change indice_, so actual_ is set only after it.
    if (recorrido == 1) LimitesPartidas();
    actual_ = primero_;
  }
  PreparaParametros();
  return true;
}

// Narrows the line walk through one index chosen by the filter: dates first, then the customer or
// supplier, otherwise the document number. The limits only save reading; they may take in
// documents that do not match, which Filtro still drops. When the index cannot be used the method
// returns early and the limits of the whole index stay.
void EstadGEXw::LimitesPartidas() {
  const CamposFiltroEst& v = filtro_;
  // Sales of type F walk their returns (D) too; purchases of type C theirs (d).
  const char tipoD = !Compras() && v.tipo == 'F' ? 'D' : v.tipo;
  const char tipoH = Compras() && v.tipo == 'C' ? 'd' : v.tipo;
  const auto puesto = [](const char* t, int n) {
    return t[0] != '\0' && std::memcmp(t, BaseLib::blancos, static_cast<std::size_t>(n)) != 0;
  };
  const auto fechaPuesta = [](const fech& f) { return f.dia != 0 && f.mes != 0 && f.anio != 0; };
  // Zeros below and 0xFF above make open bounds: a key filled only in part takes in whatever
  // follows the filled part.
  char d[kLonLigaMax] = {};
  char h[kLonLigaMax];
  std::memset(h, 0xFF, sizeof h);
  short idx;
  if (fechaPuesta(v.fechD) || fechaPuesta(v.fechH)) {
    idx = Compras() ? kIdxFechaComp : kIdxFechaVtas;
    // The key is type, year, month and day, one byte each. For sales of type F from 5 March of
    // year 124 it starts at 'D', 124, 3, 5 and, without an end date, stops at 'F' and 0xFF bytes.
    // Sales dated earlier lie in between and are left to Filtro.
    d[0] = tipoD;
    h[0] = tipoH;
    if (fechaPuesta(v.fechD)) {
      d[1] = static_cast<char>(v.fechD.anio), d[2] = v.fechD.mes, d[3] = v.fechD.dia;
    }
    if (fechaPuesta(v.fechH)) {
      h[1] = static_cast<char>(v.fechH.anio), h[2] = v.fechH.mes, h[3] = v.fechH.dia;
    }
  } else if (puesto(v.clavD, reg::kLonClave) || puesto(v.clavH, reg::kLonClave)) {
    idx = Compras() ? kIdxClpvComp : kIdxClpvVtas;
    if (puesto(v.clavD, reg::kLonClave)) std::snprintf(d, sizeof d, "%-5.5s%c", v.clavD, tipoD);
    if (puesto(v.clavH, reg::kLonClave)) {
      std::snprintf(h, sizeof h, "%-5.5s%c", v.clavH, tipoH);
      // snprintf ends the text with a NUL, which would put the upper key before entries that go on
      // after the type; the 0xFF from there on restores the open end.
      std::memset(h + reg::kLonClave + 1, 0xFF, sizeof h - reg::kLonClave - 1);
    }
  } else {
    idx = Compras() ? kIdxDoctoComp : kIdxDoctoVtas;
    if (puesto(v.docuD, reg::kLonDoc)) {
      LlaveFaCm(d, v.docuD, tipoD);
    } else {
      d[0] = tipoD;
    }
    if (puesto(v.docuH, reg::kLonDoc)) {
      LlaveFaCm(h, v.docuH, tipoH);
      std::memset(h + kLonLlaveFaCm, 0xFF, sizeof h - kLonLlaveFaCm);
    } else {
      h[0] = tipoH;
    }
  }
  VelFil* x = lstArch_->SacaLst(static_cast<unsigned short>(idx));
  const ARCHIVOS_SYS* e = BaseLib::Entrada(idx);
  // A length beyond the key buffers would make the memcmp below read past h, so such an index is
  // not used.
  if (x == nullptr || e == nullptr || e->longitud <= 0 || e->longitud >= static_cast<short>(kLonLigaMax)) return;
  const auto lon = static_cast<std::size_t>(e->longitud);
  unsigned reg = 0;
  if (!x->Busca(h, reg)) {
    // Not found: the entry before the upper key.
    if (!x->Mueve(reg, 0)) reg = 0;
  }
  ultimo_ = reg;
  // The lower key is searched last, so that the index is left on the first entry and X_aixx can be
  // compared with the upper key.
  reg = 0;
  x->Busca(d, reg);
  // Nothing between the keys: nothing to walk.
  if (reg == 0 || ultimo_ == 0 || std::memcmp(VelFil::X_aixx, h, lon) > 0) reg = 0;
  primero_ = reg;
  indice_ = x;
}

// Turns the filter's dates into record positions and writes the range back to filtro_ and
// periodos_. A false result leaves 3 in status_ for dates in the wrong order, and 4 when the file
// gives no usable months or no range is left.
bool EstadGEXw::RangoAcumulados() {
  fech& desde = filtro_.fechD;
  fech& hasta = filtro_.fechH;
  if (datos_->Lee(1, registro_.get()) != 0) {
    // With no first record to date the file, the positions stay 1 to numRegistros_ and Filtro goes
    // by year, from two years back to the current one.
    desde.anio = static_cast<std::uint8_t>(BaseLib::fchoy.anio - 2);
    hasta.anio = BaseLib::fchoy.anio;
    return true;
  }
  // Record k (from 1) is the k-th month from the file's first one, which
  // need not be a January; the file holds numRegistros_ months, twelve or
  // not.
  fech inicio = reg::Fecha(registro_.get(), kAcumFecha);
  inicio.dia = 1;
  if (inicio.mes < 1 || inicio.mes > 12 || numRegistros_ == 0) {
    status_ = 4;
    return false;
  }
  // Months from January of the first year to the last record, counted from 0. A file starting in
  // March with 14 months gives 2 + 13 = 15: one year on, and 15 % 12 + 1 = 4, April.
  const int mesesHasta = inicio.mes - 1 + static_cast<int>(numRegistros_) - 1;
  const int anioFin = inicio.anio + mesesHasta / 12;
  if (anioFin > 255) {
    status_ = 4;
    return false;
  }
  fech fin{0, static_cast<std::int8_t>(mesesHasta % 12 + 1), static_cast<std::uint8_t>(anioFin)};
  fin.dia = static_cast<std::int8_t>(PERIODOS::Dias_Meses(1, static_cast<std::uint8_t>(fin.mes - 1), fin.anio, 1));
  const auto puesta = [](const fech& f) { return f.dia != 0 && f.mes != 0 && f.anio != 0; };
  if (!puesta(desde) && !puesta(hasta)) {
    // Without dates the months the file holds.
    desde = inicio;
    hasta = fin;
  } else {
    if (!puesta(desde)) desde = inicio;
    if (!puesta(hasta)) hasta = fin;
    // Checked before the range is cut to the file, so that dates in the wrong order give 3 and not
    // the 4 of a range outside the file.
    if (u_comfe(hasta, desde) < 0) {
      status_ = 3;
      return false;
    }
    if (u_comfe(desde, inicio) < 0) desde = inicio;
    if (u_comfe(hasta, fin) > 0) hasta = fin;
    if (u_comfe(desde, hasta) >= 0) {
      status_ = 4;
      return false;
    }
  }
  // Yearly units take whole years; months the file lacks at either end are cut off again by the
  // clamp in posicion.
  if (inf_->unidadAcum == 'A') {
    desde.mes = 1;
    hasta.mes = 12;
  }
  const auto posicion = [&](const fech& f) {
    // With a first record of March in year 120, May of 121 gives 12 + 5 - 3 + 1 = 15, the
    // fifteenth month.
    const long p = (static_cast<long>(f.anio) - inicio.anio) * 12 + f.mes - inicio.mes + 1;
    return static_cast<std::uint32_t>(std::clamp<long>(p, 1, static_cast<long>(numRegistros_)));
  };
  primero_ = posicion(desde);
  ultimo_ = posicion(hasta);
  periodos_->inicio = desde;
  periodos_->fin = hasta;
  return true;
}

// Works out once per level what Clave needs for each record: length, kind, mask and linked files.
// A false result stops the run, because Clave copies keys from the source record without checking
// their offsets again.
bool EstadGEXw::PreparaDimensiones() {
  int i = 0;
  for (NodoDimension* d = inf_->dims; d != nullptr && i < static_cast<int>(dims_.size()); d = d->sig, ++i) {
    DimRun& r = dims_[static_cast<std::size_t>(i)];
    r.nodo = d;
    r.lon = defAcum_ != nullptr && i < defAcum_->numNiveles ? defAcum_->lonClave[static_cast<std::size_t>(i)]
                                                           : std::max<int>(d->clave.lonCampo, 0);
    r.fecha = d->clave.tipoDato == kTipoFecha;
    r.clpv = tabla_ == kTablaMinv && d->esClpv != 0;
    // The key is read from a record buffer: a key outside it is refused.
    const int lonLeida = r.fecha ? static_cast<int>(sizeof(fech)) : r.clpv ? reg::kLonClave : r.lon;
    // What counts is the bytes read, not the key's length: a date takes sizeof(fech), and a
    // customer or supplier key five, its sixth being added by Clave.
    if (d->clave.off < 0 || lonLeida < 0 || d->clave.off + lonLeida > kLonRegistro) {
      char msg[120];
      std::snprintf(msg, sizeof msg, "La dimensi\xF3n %d de la estad\xEDstica est\xE1 fuera del registro", i + 1);
      plat::Diag(msg);
      return false;
    }
    if (d->mascDeClave[0] != '\0') {
      const short lon = r.clpv ? static_cast<short>(reg::kLonClave) : d->clave.lonCampo;
      r.masc.reset(new (std::nothrow) EstFiltraMasc(d->mascDeClave, lon, d->mascCongruente));
      if (!r.masc) return false;
      r.masc->Prepara();
    }
    // The accumulated sales and purchases count as their document tables, so a dimension of the
    // document itself is not taken for a linked one.
    const std::int16_t fuente = tabla_ == kAcumVentas ? kTablaFact : tabla_ == kAcumCompras ? kTablaComp : tabla_;
    if (d->clave.posDat > 0 && d->clave.posDat != fuente && d->clave.posIdx >= 0 && lstArch_) {
      r.ligada = true;
      r.idx = lstArch_->SacaLst(static_cast<unsigned short>(d->clave.posIdx));
      r.dat = lstArch_->SacaLst(static_cast<unsigned short>(d->clave.posDat));
      const ARCHIVOS_SYS* e = BaseLib::Entrada(d->clave.posIdx);
      r.lonLiga = e != nullptr ? std::clamp<int>(e->longitud, 0, static_cast<int>(kLonLigaMax) - 1) : 0;
    }
  }
  return true;
}

// ---- Next-record strategies of documents ----------------------------------

short EstadGEXw::SigRegistroVtasCabecera() {
  if (SigPosicion() == 0) return 0;
  // Copied because the filter, the header values and the header keys are read from padre_ in both
  // document walks.
  std::memcpy(padre_.get(), registro_.get(), kLonRegistro);
  return 1;
}

// Gives one line per call. The place in the document lives in restantes_ and linea_ between calls,
// while actual_ stays on the header: a header at position 40 with 3 lines yields 41, 42 and 43,
// and the next call moves on to another header.
short EstadGEXw::SigRegistroVtasPartida() {
  const int offStatus = Compras() ? reg::kCompStatus : reg::kFactStatus;
  const int offPartidas = Compras() ? reg::kCompNumPart : reg::kFactNumPart;
  const int offDoc = Compras() ? reg::kCompCveDoc : reg::kFactCveDoc;
  for (;;) {
    // A header without lines is passed over, as a cancelled one.
    while (restantes_ <= 0) {
      if (SigPosicion() == 0) return 0;
      std::memcpy(padre_.get(), registro_.get(), kLonRegistro);
      if (padre_[static_cast<std::size_t>(offStatus)] == kCancelado) continue;
      restantes_ = I16En(padre_.get(), offPartidas);
      linea_ = 1;
    }
    // The lines follow their header: until its count, a read that fails (a
    // failure of the run) or a record that is not a line of this document
    // (its type and number), whichever comes first.
    const std::uint32_t pos = actual_ + static_cast<std::uint32_t>(linea_);
    if (datos_->Lee(pos, registro_.get(), 2) != 0) {
      FallaLectura(pos, datos_);
      return 0;
    }
    // Lowered before the line is handed over, so that restantes_ > 0 tells the evaluators that
    // more lines of the document are expected.
    --restantes_;
    ++linea_;
    const bool suya = registro_[reg::kPartTipDoc] == padre_[reg::kFactTipDoc] &&
                      std::memcmp(registro_.get() + reg::kPartCveDoc, padre_.get() + offDoc, reg::kLonDoc) == 0;
    if (suya) return 1;
    restantes_ = 0;
  }
}

// ---- Filter -----------------------------------------------------------------

short EstadGEXw::Filtro() {
  // RangoAcumulados already bounded the months through the positions; here only the record's year
  // is compared, and a zero first year lets everything pass.
  if (tabla_ == kAcumVentas || tabla_ == kAcumCompras) {
    if (filtro_.fechD.anio == 0) return 1;
    const auto anio = static_cast<std::uint8_t>(registro_[kAcumAnio]);
    return anio >= filtro_.fechD.anio && anio <= filtro_.fechH.anio ? 1 : 0;
  }
  if (tabla_ == kTablaComp && padre_[reg::kCompStatus] == kCancelado) return 0;
  if (tabla_ == kTablaFact && padre_[reg::kFactStatus] == kCancelado) return 0;
  if (!filtros_) return 1;
  // A return passes the filter of the sales (purchases) it gives back: the
  // filter's type is the return's for that call. (Showing the filter the
  // header with the sale's type instead would have it look for the lines
  // of a document of that type and number, which is not this one.)
  char& tipo = filtro_.tipo;
  const char antes = tipo;
  const char doc = padre_[reg::kFactTipDoc];
  if (devoluciones_ != 0) {
    if (tabla_ == kTablaFact && tipo == 'F' && doc == 'D') tipo = 'D';
    if (tabla_ == kTablaComp && tipo == 'C' && doc == 'd') tipo = 'd';
  }
  const bool pasa = filtros_->Ejecuta();
  // The evaluators read filtro_.tipo after this call, so it must hold the filter's own type again
  // before they run.
  tipo = antes;
  return pasa ? 1 : 0;
}

// ---- Accumulate strategies --------------------------------------------------

void EstadGEXw::PonValores() {
  // The number passed to SetAcum is the place in funciones_, from 0, so derived accumulators are
  // left out of the count.
  int i = 0;
  for (const FuncAcum& f : funciones_) {
    if (EsDocumento()) QuitaMensajes();
    nodo_->SetAcum((this->*f.funcion)(*f.nodo, f.codigo), static_cast<std::uint8_t>(i++));
  }
}

void EstadGEXw::PonClaves() {
  for (std::size_t i = 0; i < dims_.size(); ++i) {
    if (!EsDocumento()) QuitaMensajes();
    Clave(dims_[i], claveTrabajo_);
    nodo_->SetClave(claveTrabajo_, static_cast<std::uint8_t>(i + 1));
  }
}

void EstadGEXw::ActAcumulClpv() {
  PonClaves();
  PonValores();
}

void EstadGEXw::ActAcumulInve() {
  PonClaves();
  PonValores();
}

void EstadGEXw::ActAcumulMInv() {
  QuitaMensajes();
  PonClaves();
  PonValores();
}

void EstadGEXw::ActAcumulCmpvtas() {
  // Values come before keys here. ValAcumulado hands out registro_ as a writable span, and the
  // keys of accumulation records are read from that same buffer afterwards.
  PonValores();
  PonClaves();
}

// ---- Accumulator functions ------------------------------------------------

Registro EstadGEXw::RegistroActual() const {
  const short lon = datos_ != nullptr ? datos_->LongReg() : 0;
  return Registro(reinterpret_cast<const std::uint8_t*>(registro_.get()),
                  static_cast<std::size_t>(std::clamp<short>(lon, 0, kLonRegistro)));
}

double EstadGEXw::ValClpv(const NodoAcumulado& nodo, int codigo) {
  return ValorClpv(codigo, nodo.col.formula, RegistroActual());
}

double EstadGEXw::ValInve(const NodoAcumulado& nodo, int codigo) {
  return ValorInve(codigo, nodo.col.formula, nodo.enPesos != 0, RegistroActual());
}

double EstadGEXw::ValMinv(const NodoAcumulado& nodo, int codigo) {
  const std::uint8_t* tmovs = nodo.tmovs.get();
  const int tipo = static_cast<std::uint8_t>(registro_[reg::kMinvTipoMov]);
  // A movement outside the accumulator's set adds 0. A count byte of kTmovsTodos stands for every
  // type, and then the bit map is not looked at.
  if (tmovs != nullptr && tmovs[0] != kTmovsTodos && !TieneMovimiento(tmovs, tipo)) return 0;
  return ValorMinv(codigo, nodo.col.formula, nodo.enPesos != 0, tmovs, RegistroActual());
}

double EstadGEXw::ValDoctoCabecera(const NodoAcumulado& nodo, int codigo) {
  const DoctoEst docto{Compras(), filtro_.tipo, restantes_ > 0};
  // The header comes from padre_, which in a line walk is not the record just read; the length of
  // the current record serves for it, as both come from the same file.
  const Registro cabecera(reinterpret_cast<const std::uint8_t*>(padre_.get()), RegistroActual().size());
  return ValorDocto(codigo, FormaDocto::kEncabezado, nodo.col.formula, nodo.enPesos != 0, docto, cabecera);
}

double EstadGEXw::ValDoctoPartida(const NodoAcumulado& nodo, int codigo) {
  const DoctoEst docto{Compras(), filtro_.tipo, restantes_ > 0};
  return ValorDocto(codigo, FormaDocto::kPartida, nodo.col.formula, nodo.enPesos != 0, docto, RegistroActual());
}

double EstadGEXw::ValDoctoDefault(const NodoAcumulado& nodo, int codigo) {
  return ValDoctoPartida(nodo, codigo);
}

double EstadGEXw::ValAcumulado(const NodoAcumulado&, int codigo) {
  const Registro r = RegistroActual();
  return ValorAcumulado(codigo, inf_->bloqueAcum, inf_->unidadAcum == 'A', tabla_,
                        std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(registro_.get()), r.size()));
}

// ---- Keys -------------------------------------------------------------------

void EstadGEXw::Indefinido(char* out, int lon) {
  // The text is cut or padded to lon: 6 keeps 0xFF and "Indef", 10 gives the eight bytes and two
  // blanks.
  const int n = std::min<int>(lon, static_cast<int>(sizeof kIndefinido) - 1);
  std::memcpy(out, kIndefinido, static_cast<std::size_t>(std::max(n, 0)));
  if (lon > n) std::memset(out + n, ' ', static_cast<std::size_t>(lon - n));
}

// A blank stands for a movement whose concept is not found, or a run without concepts, so Clave
// has a sixth character to write in either case.
char EstadGEXw::TipoConcepto() const {
  if (!conceptos_) return ' ';
  const int tipo = static_cast<std::uint8_t>(registro_[reg::kMinvTipoMov]);
  if (!conceptos_->Scan(tipo)) return ' ';
  const ConceptE::Entrada* e = conceptos_->Actual();
  return e != nullptr ? e->tipo : ' ';
}

void EstadGEXw::ClaveFecha(const NodoDimension& d, const char* registro, int off, char* out) {
  fech f = reg::Fecha(registro, off);
  // Month-based periods stay on calendar months when the range start moves
  // back to the date's year. Periods of days (weeks, n days) do not move:
  // a whole year back is no whole number of weeks, and the keys already
  // made would no longer be those of the grid; the extensible range widens
  // by whole periods by itself.
  // (The start's day and month in the date's year come before the start
  // exactly when the date's year does.)
  const bool meses = d.tipoPeriodo >= 2 && d.tipoPeriodo <= 7;
  if (meses && f.anio < periodos_->inicio.anio) periodos_->inicio.anio = f.anio;
  tipoPeriodo_ = d.tipoPeriodo;
  std::memcpy(out, &f, sizeof f);
  ClaveFech(f, out);
}

// Reads the linked record into ligado_, one buffer for all dimensions, so Clave must copy its key
// out before the next level is worked out. False makes the caller use the undefined key.
bool EstadGEXw::LeeLigado(const DimRun& d, const char* registro) {
  VelFil* idx = d.idx;
  VelFil* dat = d.dat;
  // For a supplier's movement the same link key is looked up in the supplier files; a link through
  // kIdxInve keeps its own files whatever the concept.
  if (tabla_ == kTablaMinv && d.nodo->clave.posIdx != kIdxInve && TipoConcepto() == kConceptoProveedor) {
    idx = lstArch_->SacaLst(kIdxProv);
    dat = lstArch_->SacaLst(kTablaProv);
  }
  if (idx == nullptr || dat == nullptr) return false;
  char llave[kLonLigaMax] = {};
  std::memcpy(llave, registro + d.nodo->Liga(), static_cast<std::size_t>(d.lonLiga));
  return LeeRegistroLigado(idx, dat, llave, ligado_, static_cast<int>(sizeof ligado_));
}

// Tries the sources in order: accumulation date, linked record, date, mask, and last the text as
// it stands. A linked record, once read, replaces the source for the steps after it. One that is
// not found, and an unmasked text of blanks, give the undefined key.
void EstadGEXw::Clave(const DimRun& d, char* out) {
  const ColCns& c = d.nodo->clave;
  // Documents: a key in the header is read from the header, a key of the
  // line from the line; of the linked tables only the inventory hangs from
  // the line (its product), the parties and salesmen from the header.
  const bool cabecera = d.nodo->enRegFuente != 0 || (d.ligada && c.posDat != kTablaInve);
  const char* registro = EsDocumento() && cabecera ? padre_.get() : registro_.get();
  if (archAcum_ != 0 && funcAcum_ != 0) {
    ClaveFecha(*d.nodo, registro_.get(), kAcumFecha, out);
    return;
  }
  if (d.ligada) {
    if (!LeeLigado(d, registro)) {
      Indefinido(out, d.lon);
      return;
    }
    registro = ligado_;
  }
  if (d.fecha) {
    ClaveFecha(*d.nodo, registro, c.off, out);
    return;
  }
  const int lonTexto = d.clpv ? reg::kLonClave : d.lon;
  char texto[EstFiltraMasc::kLonMax + 2] = {};
  // The mask is applied to keys of the source record only, not to linked ones. When Aplica refuses
  // the text, the code goes on and the key is used unmasked.
  if (d.masc && !d.ligada && lonTexto <= EstFiltraMasc::kLonMax) {
    std::memcpy(texto, registro + c.off, static_cast<std::size_t>(lonTexto));
    if (d.masc->Aplica(texto, 0)) {
      std::memcpy(out, d.masc->Mascara(), static_cast<std::size_t>(lonTexto));
      // This sixth character keeps equal key texts of customers and suppliers apart: "00012" with
      // 'P' is another key than "00012" with any other concept type.
      if (d.clpv) out[reg::kLonClave] = TipoConcepto();
      return;
    }
  }
  if (std::memcmp(registro + c.off, BaseLib::blancos, static_cast<std::size_t>(std::min(lonTexto, 80))) == 0) {
    Indefinido(out, d.lon);
    return;
  }
  std::memcpy(out, registro + c.off, static_cast<std::size_t>(lonTexto));
  if (d.clpv) out[reg::kLonClave] = TipoConcepto();
}
