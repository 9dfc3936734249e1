/*
 * Gives rows from one result object, or from several walked together so that a row is one node of
 * each level. In multi-level mode SacaInfo starts the walk with InitRutas and calls Avanza until
 * it reaches the row asked for; both place cursors through Ruta. Ruta takes its keys from the
 * cursor above, so levels must be routed from the outermost inward. Levels count from 1, while
 * cuentas_, indices_ and ordenes_ are indexed from 0.
 */
#include "stats/recorre_acum.h"

#include <new>

#include "stats/comparacion_claves.h"

RecorreAcum::RecorreAcum(ObtenNodoFormat* objeto, std::uint8_t niveles)
    : sencillo_(niveles == 0), niveles_(niveles), objeto_(objeto) {
  if (objeto_ == nullptr) return;
  const std::size_t d = sencillo_ ? 1 : niveles_;
  try {
    cuentas_.assign(d, 0);
    indices_.assign(d, 0);
    ordenes_.assign(d, 0);
    // Starts from the order the object already has, so Ordena keeps it until SetOrden gives
    // another.
    if (sencillo_) ordenes_[0] = objeto_->OrdenAct();
    for (std::size_t k = 1; k < d; ++k) {
      auto copia = std::unique_ptr<ObtenNodoFormat>(new (std::nothrow) ObtenNodoFormat(*objeto_));
      // Leaving here keeps valido_ false, and the other methods then answer empty values.
      if (!copia || !copia->Valido()) return;
      copias_.push_back(std::move(copia));
    }
  } catch (const std::bad_alloc&) {
    return;
  }
  valido_ = true;
}

RecorreAcum::~RecorreAcum() = default;

ObtenNodoFormat* RecorreAcum::Cursor(std::uint8_t nivel) const {
  if (nivel == 0 || (sencillo_ && nivel != 1) || (!sencillo_ && nivel > niveles_)) return nullptr;
  return nivel == 1 ? objeto_ : copias_[nivel - 2U].get();
}

// Only records the order. In single mode it takes effect at the next Ordena, in multi-level mode
// the next time Ruta sorts that level.
void RecorreAcum::SetOrden(std::uint8_t nivel, std::int8_t orden) {
  if (!valido_) return;
  if (sencillo_) {
    ordenes_[0] = orden;
  } else if (nivel >= 1 && nivel <= niveles_) {
    ordenes_[nivel - 1U] = orden;
  }
}

bool RecorreAcum::Ruta(std::size_t k) {
  ObtenNodoFormat* c = Cursor(static_cast<std::uint8_t>(k + 1));
  if (c == nullptr) return false;
  if (k > 0) {
    const ObtenNodoFormat* arriba = Cursor(static_cast<std::uint8_t>(k));
    // The cursor above holds the whole path down to its level, so the third cursor gets keys 1 and
    // 2 from the second alone.
    for (std::uint8_t nivel = 1; nivel <= k; ++nivel) c->SetClave(arriba->ClaveRuta(nivel), nivel);
    if (!c->CambRuta(static_cast<std::uint8_t>(k + 1), c->Claves())) return false;
  } else if (!c->CambRuta(1)) {
    return false;
  }
  c->Ordena(ordenes_[k]);
  cuentas_[k] = c->NumNodos();
  // Nodes count from 1; 0 means that the cursor stands on none yet.
  indices_[k] = 0;
  if (!c->SacaInfo(1)) return false;
  indices_[k] = 1;
  return true;
}

void RecorreAcum::InitRutas() {
  if (!valido_ || sencillo_) return;
  porIniciar_ = 0;
  renglon_ = 0;
  // Set before routing, so that a level without a first node leaves the walk ended and SacaInfo
  // answers 0.
  fin_ = true;
  for (std::size_t k = 0; k < niveles_; ++k)
    if (!Ruta(k)) return;
  fin_ = false;
  renglon_ = 1;
}

// With 2 nodes on level 1 and 3 under each, the step from row 3 to row 4 finds level 2 used up,
// moves level 1 to its second node, routes level 2 again and answers 1.
int RecorreAcum::Avanza() {
  // The deepest level that still has a node after its current one advances;
  // every level below it starts again under the new keys. A level below
  // that finds no node (a key whose additions failed) moves the carry on.
  for (int k = niveles_ - 1; k >= 0; --k) {
    const std::size_t ku = static_cast<std::size_t>(k);
    while (indices_[ku] < cuentas_[ku]) {
      ObtenNodoFormat* c = Cursor(static_cast<std::uint8_t>(k + 1));
      ++indices_[ku];
      // The index has already moved, so a node that cannot be read is passed over.
      if (!c->SacaInfo(indices_[ku])) continue;
      bool bien = true;
      for (std::size_t j = ku + 1; j < niveles_ && bien; ++j) bien = Ruta(j);
      if (bien) {
        ++renglon_;
        return k + 1;
      }
    }
  }
  return -1;
}

std::uint8_t RecorreAcum::SacaInfo(std::uint32_t n) {
  if (!valido_) return 0;
  if (sencillo_) return objeto_->SacaInfo(n) ? objeto_->NivelAct() : 0;
  if (n == 0) return 0;
  // Avanza only goes forward, so an earlier row is reached by walking again from row 1.
  if (porIniciar_ != 0 || n < renglon_) InitRutas();
  if (fin_) return 0;
  if (n == renglon_) return 1;
  int cambio = 1;
  while (renglon_ < n) {
    cambio = Avanza();
    if (cambio < 0) return 0;
  }
  return static_cast<std::uint8_t>(cambio);
}

const char* RecorreAcum::Renglon(std::uint8_t nivel, std::int16_t& lon, bool display) {
  if (!valido_ || !sencillo_ || nivel == 0 || nivel > objeto_->NumNiveles()) return nullptr;
  if (display) {
    lon = objeto_->LonClaveAct();
    return objeto_->ClaveDisplay();
  }
  lon = objeto_->LonClave(objeto_->NivelAct());
  return objeto_->ClaveRuta(objeto_->NivelAct());
}

double RecorreAcum::ValXcol(int i) const { return valido_ && sencillo_ ? objeto_->Valor(i) : 0.0; }

std::uint32_t RecorreAcum::NumRengl() { return valido_ && sencillo_ ? objeto_->GetNodosRutaAct(0) : 0; }

std::uint8_t RecorreAcum::NumCols() const { return valido_ && sencillo_ ? objeto_->NumAcum() : 0; }

const double* RecorreAcum::ArrTotal() const { return valido_ && sencillo_ ? objeto_->TotalesPadre() : nullptr; }

double RecorreAcum::GetMaxim(int i) { return valido_ && sencillo_ ? objeto_->GetMaxim(i) : 0.0; }

double RecorreAcum::GetMinim(int i) { return valido_ && sencillo_ ? objeto_->GetMinim(i) : 0.0; }

void RecorreAcum::Ordena() {
  if (valido_ && sencillo_) objeto_->Ordena(ordenes_[0]);
}

void RecorreAcum::Ordena(LDO_CLAVES* lista) {
  if (valido_ && sencillo_) objeto_->Ordena(lista, ordenes_[0]);
}

ObtenNodoFormat* RecorreAcum::RetOI() const { return valido_ && sencillo_ ? objeto_ : nullptr; }

bool RecorreAcum::EsPeriodo() const {
  return valido_ && sencillo_ && objeto_->TipoClave(objeto_->NivelAct()) == kClaveFecha;
}
