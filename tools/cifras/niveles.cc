// The results of a run, level by level (see niveles.h).
#include "tools/cifras/niveles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "base/numbers.h"
#include "platform/path.h"
#include "query/masks.h"
#include "query/obten_reg.h"
#include "query/var_cns.h"
#include "query/datos_expor.h"
#include "stats/est_exportador.h"
#include "stats/est_formato.h"
#include "stats/gex_lib.h"
#include "stats/inf_gener_est.h"
#include "stats/obten_reg_est.h"
#include "tools/cifras/texto.h"

namespace cifras {
namespace {

constexpr char kMascaraFecha[] = "dd/mm/aa";
constexpr std::uint8_t kClaveFecha = 6;   // the tree's key kind of dates
constexpr char kIndefinido = '\xFF';      // first byte of the blank keys' placeholder
constexpr const char* kTextoIndefinido = "Indefinido";
constexpr int kLonFecha = 8;              // "dd/mm/aa"
constexpr std::size_t kLonEtiqueta = 24;  // of a description in a chart's label

// Values of a column's tipoDato that the reader treats apart; a column of any other type gets
// blank totals in Lee.
enum : std::int16_t {
  kTipoFecha = 3,
  kTipoAcumulado = 9,
  kTipoPorcentaje = 10,
  kTipoRazon = 12,
  kTipoDescripcion = 24,
  kTipoAcumulado2 = 32,
};

// The mask may fill its whole field with no terminator, so its length is bounded by the field's
// size.
std::string Mascara(const ColCns& c) { return std::string(c.masc, strnlen(c.masc, sizeof c.masc)); }

std::string Formatea(const std::string& masc, double v) {
  char out[kLonValor] = {};
  PicMasc(masc.c_str(), kNumDouble, &v, out);
  return Recorta(out);
}

// A zero divisor gives 0, so shares and ratios over an empty total print as zero instead of
// infinity or NaN.
double Cociente(double a, double b) { return b == 0 ? 0 : a / b; }

}  // namespace

// The output query of one level, kept (the run's is replaced by every
// ConfCnsEst), with the row producer and the formatter over it.
struct Lector::Plan {
  // Declared before reg, which is given a pointer to it: members are destroyed in reverse order,
  // so reg goes first.
  std::unique_ptr<VarCns> cns;
  std::unique_ptr<ObtenRegEst> reg;
  EstFormato formato;
  std::vector<Columna> columnas;
};

// Keeps run and vars as plain pointers, so both must outlive the reader. The pointer to
// tiposPeriodo_'s data is taken once the loop has filled the vector; adding to it later could move
// the data and leave periodo_.tipos dangling.
Lector::Lector(EstadGEXw* run, EstVarEstad* vars) : run_(run), vars_(vars) {
  const InfGener_Est* inf = run_->Definicion();
  for (int i = 0; i < inf->NumNodosDim(); ++i) tiposPeriodo_.push_back(inf->Dimension(i)->tipoPeriodo);
  std::memcpy(periodo_.mascara, kMascaraFecha, sizeof kMascaraFecha - 1);
  periodo_.tipos = tiposPeriodo_.data();
  planes_.resize(static_cast<std::size_t>(inf->NumNodosDim()));
  descripciones_ = EstadGEXw::AbreDescripciones();
}

Lector::~Lector() = default;

int Lector::Niveles() const { return run_->Definicion()->NumNodosDim(); }

// Levels count from 1 here and dimensions from 0 in the definition. A dimension without a title
// gives an empty string.
std::string Lector::Dimension(int nivel) const {
  const NodoDimension* d = run_->Definicion()->Dimension(nivel - 1);
  return d != nullptr && d->titulo != nullptr ? d->titulo : "";
}

// Builds the plan of a level at its first use and returns the kept one afterwards. Gives null for
// a level out of range or one the run cannot configure; a failure is not remembered, so the next
// call tries again.
Lector::Plan* Lector::PlanDe(int nivel) {
  if (nivel < 1 || nivel > Niveles()) return nullptr;
  std::unique_ptr<Plan>& p = planes_[static_cast<std::size_t>(nivel - 1)];
  if (p) return p.get();

  const VarCns* suya = ConfiguraNivel(nivel) ? run_->GetCnsEst() : nullptr;
  if (suya == nullptr) return nullptr;

  auto plan = std::make_unique<Plan>();
  plan->cns = std::make_unique<VarCns>(suya->numColsAlloc);
  std::memcpy(plan->cns->nombre, suya->nombre, sizeof suya->nombre);
  std::memcpy(plan->cns->titulo, suya->titulo, sizeof suya->titulo);
  // The copy has room for numColsAlloc columns, so the count is held to that before the columns
  // are copied.
  plan->cns->numCols = std::min(suya->numCols, suya->numColsAlloc);
  plan->cns->archivo = suya->archivo;
  plan->cns->indice = suya->indice;
  plan->cns->id = suya->id;
  for (int i = 0; i < plan->cns->numCols; ++i) plan->cns->columnas[i] = suya->columnas[i];
  plan->reg = std::make_unique<ObtenRegEst>(run_->Definicion(), 1, 0, 0, descripciones_.get(), plan->cns.get(),
                                            vars_, 0);
  for (int i = 0; i < plan->cns->numCols; ++i) {
    const ColCns& c = plan->cns->columnas[i];
    Columna col;
    col.titulo = std::string(c.titulo, strnlen(c.titulo, sizeof c.titulo));
    col.mascara = Mascara(c);
    col.acumulado = c.tipoDato == kTipoAcumulado || c.tipoDato == kTipoAcumulado2;
    col.numero = col.acumulado || c.tipoDato == kTipoPorcentaje || c.tipoDato == kTipoRazon;
    // A ratio keeps the default acum, since it comes from two accumulators and not from one.
    if (col.acumulado || c.tipoDato == kTipoPorcentaje) col.acum = c.posIdx;
    plan->columnas.push_back(col);
  }
  p = std::move(plan);
  return p.get();
}

// Makes the run's own output query describe `nivel`, replacing the one it had. For level 3 the
// temporary result stands at level 2; for level 1 there is none above, so null is set. The
// previous result is put back before returning, since `arriba` is a local and the run would
// otherwise keep a pointer to a dead object.
bool Lector::ConfiguraNivel(int nivel) {
  // ConfCnsEst describes the level below the current result's.
  ObtenNodoFormat arriba(&run_->Arbol(), nullptr, &periodo_, run_->Periodos());
  arriba.SetDimAct(static_cast<std::uint8_t>(nivel - 1));
  ObtenNodoFormat* previo = run_->GetResultadoAct();
  run_->SetResultadoAct(nivel > 1 ? &arriba : nullptr);
  const bool hecho = run_->ConfCnsEst() != 0;
  run_->SetResultadoAct(previo);
  return hecho && run_->GetCnsEst() != nullptr;
}

// Opens the nodes of `nivel` under the path in `claves`, the keys of the levels above it: level 3
// uses claves[0] and claves[1], level 1 uses none, and keys beyond those are ignored. Null if the
// tree is not valid, the level is out of range or the path cannot be taken.
std::unique_ptr<ObtenNodoFormat> Lector::Objeto(int nivel, const std::vector<std::string>& claves) {
  auto o = std::make_unique<ObtenNodoFormat>(&run_->Arbol(), nullptr, &periodo_, run_->Periodos());
  if (!o->Valido() || nivel < 1 || nivel > o->NumNiveles()) return nullptr;
  for (std::size_t k = 0; k + 1 < static_cast<std::size_t>(nivel) && k < claves.size(); ++k) {
    // The path key buffers hold the level's key length.
    std::string clave = claves[k];
    // SetClave receives no length, so a short key is padded with zero bytes to the level's key
    // length; a longer one is not cut.
    clave.resize(std::max<std::size_t>(clave.size(), o->LonClave(static_cast<std::uint8_t>(k + 1))), '\0');
    o->SetClave(clave.data(), static_cast<std::uint8_t>(k + 1));
  }
  if (!o->CambRuta(static_cast<std::uint8_t>(nivel), o->Claves())) return nullptr;
  return o;
}

// Reads one level under a path into `out`: the rows through the level's plan, then the totals. An
// `orden` of 0 takes the definition's; otherwise its absolute value is 1 for the key and 2 onwards
// for the accumulators, so with three accumulators -4 to 4 is accepted. A `limite` of 0 means no
// limit. When it returns false, `out` is untouched.
bool Lector::Lee(int nivel, const std::vector<std::string>& claves, int orden, std::uint32_t limite, Nivel* out,
                 std::string* error) {
  if (nivel < 1 || nivel > Niveles()) {
    *error = "la estad\xEDstica tiene " + std::to_string(Niveles()) + " nivel" + (Niveles() == 1 ? "" : "es") +
             "; no hay nivel " + std::to_string(nivel);
    return false;
  }
  Plan* plan = PlanDe(nivel);
  std::unique_ptr<ObtenNodoFormat> o = Objeto(nivel, claves);
  if (plan == nullptr || !o) {
    *error = "no se pudieron leer los resultados del nivel " + std::to_string(nivel);
    return false;
  }
  const InfGener_Est* inf = run_->Definicion();
  const NodoDimension* dim = inf->Dimension(nivel - 1);
  if (orden == 0) orden = static_cast<std::int8_t>(dim->orden);
  if (std::abs(orden) > o->NumAcum() + 1) {
    *error = "la estad\xEDstica tiene " + std::to_string(o->NumAcum()) + " acumulado" + (o->NumAcum() == 1 ? "" : "s") +
             "; no se puede ordenar por el acumulado " + std::to_string(std::abs(orden) - 1);
    return false;
  }
  o->Ordena(static_cast<std::int8_t>(orden));

  *out = Nivel{};
  out->nivel = nivel;
  out->niveles = Niveles();
  out->dimension = Dimension(nivel);
  out->fecha = o->TipoClave(static_cast<std::uint8_t>(nivel)) == kClaveFecha;
  out->columnas = plan->columnas;
  out->nodos = o->NumNodos();
  // With a limit of 500 and 1200 nodes, 500 rows are read while out->nodos stays 1200, which lets
  // the caller tell that rows were left out.
  const std::uint32_t filas = limite == 0 ? out->nodos : std::min(limite, out->nodos);
  const int lonClave = o->LonClave(static_cast<std::uint8_t>(nivel));
  VarCns* cns = plan->cns.get();
  char renglon[kLonRenglon];
  char celda[kLonValor];
  out->filas.reserve(filas);
  for (std::uint32_t n = 1; n <= filas; ++n) {
    std::memset(renglon, 0, sizeof renglon);
    unsigned pos = n;
    if (!plan->reg->Ejecuta(renglon, pos, o.get(), nullptr)) break;
    Fila f;
    // Copied by length and not as a C string, because a key may hold zero bytes. It is read after
    // Ejecuta, when the object stands on this row's node.
    f.clave.assign(o->ClaveRuta(static_cast<std::uint8_t>(nivel)), static_cast<std::size_t>(lonClave));
    for (int i = 0; i < cns->numCols; ++i) {
      plan->formato.Ejecuta(renglon, celda, static_cast<short>(i), 1, cns);
      celda[sizeof celda - 1] = '\0';
      f.celdas.push_back(Recorta(celda));
    }
    if (!f.clave.empty() && f.clave[0] == kIndefinido && !out->fecha) f.celdas[0] = kTextoIndefinido;
    out->filas.push_back(std::move(f));
  }

  // The totals: of the level (its parent's) and of the whole run; the share
  // of the level's in the whole.
  for (int i = 0; i < cns->numCols; ++i) {
    // Each column adds one entry to both total vectors, blank or not, so that they stay aligned
    // with out->columnas.
    const ColCns& c = cns->columnas[i];
    std::string nivelT, general;
    const double tn = o->TotalPadre(c.posIdx);
    const double tg = run_->GetTotales(c.posIdx);
    switch (c.tipoDato) {
      case kTipoAcumulado:
      case kTipoAcumulado2:
        nivelT = Formatea(Mascara(c), tn);
        general = Formatea(Mascara(c), tg);
        break;
      case kTipoPorcentaje:
        // A level total of 250 in a run total of 1000 gives 25. The whole run is 100 by
        // definition, or 0 when its total is 0.
        nivelT = Formatea(Mascara(c), Cociente(tn * 100, tg));
        general = Formatea(Mascara(c), tg == 0 ? 0 : 100);
        break;
      case kTipoRazon: {
        // The two decimal digits of `off` are accumulator indexes: 12 means accumulator 2 divided
        // by accumulator 1. The ratio is worked out again from the totals, as ratios of single
        // rows cannot be added up.
        const int a = c.off / 10;
        const int b = c.off % 10;
        nivelT = Formatea(Mascara(c), Cociente(o->TotalPadre(b), o->TotalPadre(a)));
        general = Formatea(Mascara(c), Cociente(run_->GetTotales(b), run_->GetTotales(a)));
        break;
      }
      default: break;
    }
    out->totalNivel.push_back(nivelT);
    out->totalGeneral.push_back(general);
  }
  return true;
}

// Turns what the user typed into the key bytes that the path of a deeper level needs. It reads the
// whole level and compares, ignoring case, with the first cell, and for dates with the second as
// well. The first match in the definition's order wins; without one, `clave` and `mostrada` are
// left alone.
bool Lector::BuscaClave(int nivel, const std::vector<std::string>& claves, const std::string& tecleada,
                        std::string* clave, std::string* mostrada, std::string* error) {
  Nivel n;
  if (!Lee(nivel, claves, 0, 0, &n, error)) return false;
  const std::string t = Recorta(tecleada);
  for (const Fila& f : n.filas) {
    const bool igual = plat::EqualNoCase(f.celdas[0], t) || (n.fecha && f.celdas.size() > 1 &&
                                                            plat::EqualNoCase(f.celdas[1], t));
    if (!igual) continue;
    *clave = f.clave;
    *mostrada = f.celdas[0];
    return true;
  }
  *error = "no hay la clave \xAB" + t + "\xBB en el nivel " + std::to_string(nivel) + " (" + n.dimension + ")";
  return false;
}

bool Lector::Exporta(VelApp* app, int nivel, const std::vector<std::string>& claves, int orden, bool html,
                     std::FILE* f, std::string* error) {
  std::unique_ptr<ObtenNodoFormat> o = Objeto(nivel, claves);
  // Objeto goes first because it rejects a level out of range, before ConfiguraNivel and Dimension
  // use it. The exporters work from the run, so it is the run's own query that must describe this
  // level, not the kept plan.
  if (!o || !ConfiguraNivel(nivel)) {
    *error = "no se pudieron leer los resultados del nivel " + std::to_string(nivel);
    return false;
  }
  if (orden == 0) orden = static_cast<std::int8_t>(run_->Definicion()->Dimension(nivel - 1)->orden);
  o->Ordena(static_cast<std::int8_t>(orden));
  DatosExpor datos;
  short r = 0;
  if (html) {
    EstExpHtml exp(app, run_, o.get(), descripciones_.get(), nullptr, &datos);
    exp.PonSalida(f);
    r = exp.InitArchs() != 0 ? exp.ExpExportacion(nullptr) : 0;
  } else {
    EstExpTxt exp(app, run_, o.get(), descripciones_.get(), nullptr, &datos);
    exp.PonSalida(f);
    r = exp.InitArchs() != 0 ? exp.ExpExportacion(nullptr) : 0;
  }
  // Success is exactly 1; a failed InitArchs leaves 0 and the export is not attempted.
  if (r != 1) *error = "la exportaci\xF3n del nivel " + std::to_string(nivel) + " fall\xF3";
  return r == 1;
}

// Walks the tree depth first and calls `visita` on the nodes of level `objetivo`, with the object
// standing on the node. `ruta` is shared by the whole recursion and holds the keys above the
// current level; each push is undone after the child's walk, so siblings start from the same path.
template <class Visita>
void Lector::Recorre(ObtenNodoFormat& padre, int nivel, int objetivo, std::vector<std::string>& ruta,
                     Visita& visita) {
  const std::uint32_t nodos = padre.NumNodos();
  const int lon = padre.LonClave(static_cast<std::uint8_t>(nivel));
  for (std::uint32_t n = 1; n <= nodos; ++n) {
    if (!padre.SacaInfo(n)) break;
    std::string clave(padre.ClaveRuta(static_cast<std::uint8_t>(nivel)), static_cast<std::size_t>(lon));
    if (nivel == objetivo) {
      visita(padre, clave);
      continue;
    }
    ruta.push_back(clave);
    // A child that cannot be opened is skipped with all below it, and the walk goes on with the
    // next sibling.
    if (std::unique_ptr<ObtenNodoFormat> hijo = Objeto(nivel + 1, ruta)) Recorre(*hijo, nivel + 1, objetivo, ruta, visita);
    ruta.pop_back();
  }
}

template <class Visita>
void Lector::RecorreNivel(int objetivo, Visita visita) {
  std::vector<std::string> ruta;
  std::unique_ptr<ObtenNodoFormat> raiz = Objeto(1, ruta);
  if (raiz && objetivo >= 1 && objetivo <= Niveles()) Recorre(*raiz, 1, objetivo, ruta, visita);
}

// Nodes with the same key under different parents become one Suma: values of 10 and 5 give 15. The
// label comes from the first such node met. An invalid level gives an empty vector.
std::vector<Lector::Suma> Lector::SumaNivel(int nivel) {
  std::unique_ptr<ObtenNodoFormat> raiz = Objeto(1, {});
  if (!raiz || nivel < 1 || nivel > Niveles()) return {};
  const bool fecha = raiz->TipoClave(static_cast<std::uint8_t>(nivel)) == kClaveFecha;
  const std::size_t lon = raiz->LonClave(static_cast<std::uint8_t>(nivel));

  // Summed by key, in key order (dates by year, month and day).
  const auto orden = [fecha](const std::string& a, const std::string& b) {
    // A date key holds day, month and year in its first three bytes, so comparing plain bytes
    // would sort by day. 31, 12, 99 becomes 991231 and 1, 1, 100 becomes 1000101, which rightly
    // comes later. The casts keep bytes above 127 from turning negative.
    if (fecha && a.size() >= 3 && b.size() >= 3) {
      const auto k = [](const std::string& s) {
        return static_cast<std::uint8_t>(s[2]) * 10000 + static_cast<std::uint8_t>(s[1]) * 100 +
               static_cast<std::uint8_t>(s[0]);
      };
      return k(a) < k(b);
    }
    // std::string compares its characters as unsigned, so undefined keys, which begin with the
    // highest byte, come last.
    return a < b;
  };
  std::map<std::string, Suma, decltype(orden)> porClave(orden);
  RecorreNivel(nivel, [&](ObtenNodoFormat& o, const std::string& clave) {
    const auto it = porClave.find(clave);
    if (it != porClave.end()) {
      for (std::size_t i = 0; i < it->second.valores.size(); ++i) it->second.valores[i] += o.Valor(static_cast<int>(i));
      return;
    }
    Suma s;
    s.clave = clave;
    const std::string mostrada(o.ClaveDisplay(), strnlen(o.ClaveDisplay(), 64));
    if (fecha) s.etiqueta = Recorta(mostrada.substr(0, kLonFecha));
    else if (!clave.empty() && clave[0] == kIndefinido) s.etiqueta = kTextoIndefinido;
    else s.etiqueta = Recorta(mostrada.substr(0, lon));
    for (int i = 0; i < o.NumAcum(); ++i) s.valores.push_back(o.Valor(i));
    porClave.emplace(clave, std::move(s));
  });
  std::vector<Suma> out;
  out.reserve(porClave.size());
  for (auto& [clave, s] : porClave) out.push_back(std::move(s));
  return out;
}

// Appends to the labels the text of the level's first description column, if it has one, changing
// the sums through the pointers. It walks the tree again because a description is asked for with
// the object on a node. Calling it twice on the same sums would append the text twice.
void Lector::Describe(int nivel, const std::vector<Suma*>& sumas) {
  Plan* plan = PlanDe(nivel);
  if (plan == nullptr || sumas.empty()) return;
  int col = -1;
  for (int i = 0; i < plan->cns->numCols && col < 0; ++i)
    if (plan->cns->columnas[i].tipoDato == kTipoDescripcion) col = i;
  if (col < 0) return;
  std::map<std::string, Suma*> faltan;
  // Undefined keys are left out, so their label stays as it is.
  for (Suma* s : sumas)
    if (s->clave.empty() || s->clave[0] != kIndefinido) faltan.emplace(s->clave, s);
  char renglon[kLonRenglon];
  RecorreNivel(nivel, [&](ObtenNodoFormat& o, const std::string& clave) {
    const auto it = faltan.find(clave);
    if (it == faltan.end()) return;
    std::memset(renglon, 0, sizeof renglon);
    const short lon = plan->reg->InfDescrip(static_cast<short>(col), 0, renglon, &o);
    const std::string d = Recorta(std::string(renglon, strnlen(renglon, static_cast<std::size_t>(std::max<short>(lon, 0)))));
    // A description of 30 characters is cut to 24 and followed by the one-byte Windows-1252
    // ellipsis.
    if (!d.empty()) it->second->etiqueta += " " + (d.size() > kLonEtiqueta ? d.substr(0, kLonEtiqueta) + "\x85" : d);
    // Once described, the key is dropped, so later nodes with it under other parents do not add to
    // the label again.
    faltan.erase(it);
  });
}

}  // namespace cifras
