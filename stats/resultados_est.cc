// The run's side of the results: the output query of the host's view
// (ConfCnsEst), the result object of its next view (ObtenObjIntercambio),
// the export of a definition whose output is "Exporta" (Salida) and the
// file list of the descriptions.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/base_lib.h"
#include "query/datos_expor.h"
#include "stats/est_exportador.h"
#include "stats/estad_gexw.h"
#include "stats/gex_lib.h"

namespace {

constexpr int kMaxColumnas = 10;     // columns 0-9
constexpr std::int16_t kTipoFecha = 3;
constexpr std::int16_t kTipoDescripcion = 24;
constexpr std::int16_t kTipoPorcentaje = 10;
constexpr std::int16_t kLonAcumulado = 8;   // a double
constexpr std::int16_t kSinTabla = 255;
constexpr std::int8_t kOrdenOmision = 2;  // the first accumulator, ascending
constexpr char kMascaraFecha[] = "dd/mm/aa";

// texto cut to fit a field of n bytes (n - 1 characters and a NUL).
void Pon(char* campo, std::size_t n, const char* texto) {
  std::snprintf(campo, n, "%s", texto != nullptr ? texto : "");
}

int Largo(const char* texto, std::size_t max) { return texto != nullptr ? static_cast<int>(strnlen(texto, max)) : 0; }

std::int16_t Ancho(int a, int b) { return static_cast<std::int16_t>(8 * std::max(a, b) + 5); }

// The Orden of dimension nivel (from 1), or the first accumulator ascending
// past the definition's dimensions.
std::int8_t OrdenDe(const InfGener_Est& inf, int nivel) {
  const NodoDimension* d = inf.Dimension(nivel - 1);
  return d != nullptr ? static_cast<std::int8_t>(d->orden) : kOrdenOmision;
}

}  // namespace

short EstadGEXw::ConfCnsEst() {
  const int nivel = resultadoAct_ == nullptr ? 1 : resultadoAct_->NivelAct() + 1;
  const NodoDimension* dim = inf_ ? inf_->Dimension(nivel - 1) : nullptr;
  if (dim == nullptr) return 0;
  const bool fecha = dim->clave.tipoDato == kTipoFecha;

  // 1. The count: the key (two columns for a date), the descriptions, the
  // visible accumulators; then the percentage columns while they fit. The
  // percentages are dropped first: when the other columns alone fill the
  // ten, every percentage is dropped (and the columns past the tenth).
  int cuenta = (fecha ? 2 : 1) + dim->numDescrip;
  for (const NodoAcumulado* a = inf_->acums; a != nullptr; a = a->sig)
    if (a->col.posIdx != 0) ++cuenta;
  for (NodoAcumulado* a = inf_->acums; a != nullptr; a = a->sig) {
    if (a->col.posIdx == 0 || a->conPorcent == 0) continue;
    if (cuenta < kMaxColumnas)
      ++cuenta;
    else
      a->conPorcent = 0;
  }

  // 2. The query.
  cnsEst_.reset();
  auto cns = std::unique_ptr<VarCns>(new (std::nothrow) VarCns(static_cast<std::int16_t>(std::min(cuenta, kMaxColumnas))));
  if (!cns || cns->columnas == nullptr) return 0;
  Pon(cns->titulo, sizeof cns->titulo, inf_->Titulo);
  cns->archivo = inf_->numTabla;
  cns->indice = inf_->indice;
  cns->id = inf_->IdTabla;
  if (inf_->copiaColumnas != 0 && inf_->cns) std::memcpy(cns->nombre, inf_->cns->nombre, sizeof cns->nombre - 1);

  // 3. The key.
  int n = 0;
  ColCns& k = cns->columnas[n++];
  Pon(k.titulo, sizeof k.titulo, dim->titulo);
  k.lonCampo = dim->clave.lonCampo;
  k.tipoDato = dim->clave.tipoDato;
  k.off = dim->clave.off;
  k.posDat = dim->clave.posDat;
  std::memcpy(k.masc, dim->clave.masc, sizeof k.masc);
  k.posIdx = static_cast<std::int16_t>(-nivel);
  k.totDin = 0;
  k.ancho = Ancho(Largo(dim->titulo, 255), k.lonCampo);
  if (fecha) {
    k.ancho = Ancho(Largo(k.masc, sizeof k.masc), 0);
    ColCns& al = cns->columnas[n++];
    al = k;
    Pon(al.titulo, sizeof al.titulo, "Al");
  }

  // 4. The descriptions.
  for (int i = 0; i < dim->numDescrip && n < cns->numColsAlloc; ++i) {
    ColCns& d = cns->columnas[n++];
    d = dim->descrip[i];
    d.formula = nullptr;
    d.tipoDato = kTipoDescripcion;
  }

  // 5. The accumulators: each visible one, a "%" column after it.
  int posicion = 0;
  for (NodoAcumulado* a = inf_->acums; a != nullptr; a = a->sig) {
    const int lugar = a->derivado != 0 ? kSinTabla : posicion;
    if (a->derivado == 0) ++posicion;
    if (a->col.posIdx == 0) continue;
    if (n >= cns->numColsAlloc) break;
    const ColCns& previa = cns->columnas[n - 1];
    ColCns& c = cns->columnas[n++];
    c = ColCns{};
    Pon(c.titulo, sizeof c.titulo, a->titulo);
    c.lonCampo = kLonAcumulado;
    c.tipoDato = a->col.tipoDato;
    c.off = static_cast<std::int16_t>(previa.off + previa.lonCampo + 1);
    c.posDat = kSinTabla;
    std::memcpy(c.masc, a->col.masc, sizeof c.masc);
    c.ancho = Ancho(Largo(c.masc, sizeof c.masc), Largo(a->titulo, 255));
    c.totDin = a->col.totDin;
    c.posIdx = static_cast<std::int16_t>(lugar);
    if (a->derivado != 0) {
      a->conPorcent = 0;
      c.off = a->col.off;
    }
    if (a->conPorcent != 0 && n < cns->numColsAlloc) {
      ColCns& p = cns->columnas[n++];
      p = c;
      p.tipoDato = kTipoPorcentaje;
      Pon(p.titulo, sizeof p.titulo, "%");
      std::memset(p.masc, 0, sizeof p.masc);
      Pon(p.masc, sizeof p.masc, GexLib::m_porc2);
      p.ancho = 40;
      p.totDin = 1;
    }
  }
  cns->numCols = static_cast<std::int16_t>(n);
  numColumnas_ = cns->numCols;
  cnsEst_ = std::move(cns);
  return 1;
}

short EstadGEXw::Salida(short codigo) {
  if (codigo != kRunCompleto || salida_ != kSalidaExporta) return codigo;
  // Level 1, from the run's files (still open) and, without the host's
  // period information, the periods of the definition's dimensions.
  ObtenNodoFormat* previo = resultadoAct_;
  resultadoAct_ = nullptr;
  const bool conf = ConfCnsEst() != 0;
  resultadoAct_ = previo;
  if (!conf) return 0;
  std::vector<std::int16_t> tipos;
  InfPeriod propia{};
  const InfPeriod* inf = infPeriod_.get();
  if (inf == nullptr) {
    for (int i = 0; i < inf_->NumNodosDim(); ++i) tipos.push_back(inf_->Dimension(i)->tipoPeriodo);
    std::memcpy(propia.mascara, kMascaraFecha, sizeof kMascaraFecha - 1);
    propia.tipos = tipos.data();
    inf = &propia;
  }
  ObtenNodoFormat objeto(&arbol_, bloque_, inf, periodos_.get());
  if (!objeto.CambRuta(1)) return 0;
  objeto.Ordena(OrdenDe(*inf_, 1));
  DatosExpor datos;
  std::FILE* f = salidaExporta_ != nullptr ? salidaExporta_ : stdout;
  short r = 0;
  if (exportaHtml_) {
    EstExpHtml exp(app_, this, &objeto, lstArch_.get(), nullptr, &datos);
    exp.PonSalida(f);
    r = exp.InitArchs() != 0 ? exp.ExpExportacion(nullptr) : 0;
  } else {
    EstExpTxt exp(app_, this, &objeto, lstArch_.get(), nullptr, &datos);
    exp.PonSalida(f);
    r = exp.InitArchs() != 0 ? exp.ExpExportacion(nullptr) : 0;
  }
  return r == 1 ? codigo : 0;
}

void EstadGEXw::CierraLst::operator()(LstVelFil* lst) const {
  if (lst == nullptr) return;
  lst->CierraTodo(BaseLib::GexArch);
  delete lst;
}

EstadGEXw::LstDescripciones EstadGEXw::AbreDescripciones() {
  short numeros[] = {kTablaClie, 0, kTablaProv, 1, kTablaInve, 5, kTablaVend, 8, 255};
  LstDescripciones lst(new (std::nothrow) LstVelFil(numeros));
  if (!lst || !lst->ReadyArchs(BaseLib::GexArch, 1, VelFil::ModoCompartido, 0)) return nullptr;
  return lst;
}

ObtenNodoFormat* ObtenObjIntercambio(EstadGEXw* run) {
  if (run == nullptr) return nullptr;
  ListaObjObtenNodo::Entrada* e = run->NvoObjetoCns();
  if (e == nullptr) return nullptr;
  ObtenNodoFormat* objeto = e->objeto;
  ObtenNodoFormat* actual = run->GetResultadoAct();
  int nivel = 1;
  if (actual != nullptr) {
    nivel = actual->NivelAct() + (run->GetMismoNivel() == 0 ? 1 : 0);
    for (int k = 1; k <= nivel && k <= actual->NumNiveles(); ++k)
      objeto->SetClave(actual->ClaveRuta(static_cast<std::uint8_t>(k)), static_cast<std::uint8_t>(k));
  }
  if (nivel < 1 || nivel > 255 || !objeto->CambRuta(static_cast<std::uint8_t>(nivel), objeto->Claves()))
    return objeto;
  const std::int8_t orden = OrdenDe(*run->Definicion(), nivel);
  if (run->GetMismoNivel() != 0 && actual != nullptr && actual->Lista() != nullptr)
    objeto->Ordena(actual->Lista(), orden);
  else
    objeto->Ordena(orden);
  return objeto;
}
