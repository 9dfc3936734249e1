/*
 * Walks the accumulation tree of a statistics run one level at a time and presents the current
 * node. InitVars sizes the buffers from the tree, CambRuta fixes the prefix and counts its nodes,
 * and SacaInfo loads the key and totals of one node and has ArmaDisplay format the key. The path
 * keys in punteros_ are the shared state: they are handed to the tree as the route, so a changed
 * key changes what the next tree call reads. Ordena reads the nodes once through SacaInfo into a
 * list, and later steps take their keys from that list.
 */
#include "stats/obten_nodo_format.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/fech.h"
#include "query/masks.h"
#include "stats/comparacion_claves.h"

namespace {

constexpr int kLonFech = sizeof(fech);
constexpr int kRutaMinima = 6;                  // a run's date key is written as 6 bytes
constexpr char kMascaraSinPeriodo[] = "dd/mm/aa";
constexpr int kDisplayExtra = 5;

// Elements start at zero, and a failed allocation gives null instead of throwing, so callers must
// test the result. A count of 0 still gets one element.
template <class T>
std::unique_ptr<T[]> Nuevo(std::size_t n) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[n > 0 ? n : 1]());
}

// Copies the bytes out because a key buffer need not be aligned for a fech. The key must hold at
// least kLonFech bytes.
fech FechaDe(const char* clave) {
  fech f{};
  std::memcpy(&f, clave, sizeof f);
  return f;
}

}  // namespace

ObtenNodoFormat::ObtenNodoFormat(Acum_Est* arbol, const unsigned char* bloque, const InfPeriod* inf,
                                 PERIODOS* periodos) {
  InitVars(arbol, bloque, inf, periodos);
}

// The copy reads the same run, so it keeps the run's periods: without them
// an object with period information could show no period date and would not
// be valid.
ObtenNodoFormat::ObtenNodoFormat(const ObtenNodoFormat& otro) {
  // The period kinds are passed from the other's vector and InitVars copies them again, so neither
  // object points into the other. Level, position, order and path keys are not carried over: the
  // copy needs its own CambRuta.
  InfPeriod inf = otro.inf_;
  inf.tipos = otro.tiposPeriodo_.empty() ? nullptr : otro.tiposPeriodo_.data();
  InitVars(otro.arbol_, otro.bloque_.get(), otro.conInf_ ? &inf : nullptr, otro.periodos_);
}

ObtenNodoFormat::~ObtenNodoFormat() = default;

// valido_ becomes true only on the last line, so every early return leaves an object whose
// operations refuse to work.
void ObtenNodoFormat::InitVars(Acum_Est* arbol, const unsigned char* bloque, const InfPeriod* inf,
                               PERIODOS* periodos) {
  arbol_ = arbol;
  if (bloque != nullptr) {
    // The first byte of the block is its total length. A length of 0 is taken as 1, so that byte
    // itself is still copied.
    const std::size_t lon = std::max<std::size_t>(bloque[0], 1);
    bloque_ = Nuevo<unsigned char>(lon);
    if (!bloque_) return;
    std::memcpy(bloque_.get(), bloque, lon);
  }
  if (arbol_ == nullptr) return;
  numAcum_ = arbol_->Acumulados();
  niveles_ = arbol_->Niveles();
  padre_ = Nuevo<double>(numAcum_);
  valores_ = Nuevo<double>(numAcum_);
  int maxLon = 0;
  try {
    tipos_.resize(niveles_);
    lons_.resize(niveles_);
    for (std::uint8_t i = 0; i < niveles_; ++i) {
      tipos_[i] = arbol_->TipoClave(i);
      lons_[i] = arbol_->LonClave(i);
      maxLon = std::max<int>(maxLon, lons_[i]);
    }
    punteros_.assign(static_cast<std::size_t>(niveles_) + 1, nullptr);
  } catch (const std::bad_alloc&) {
    return;
  }
  // The extra byte holds the NUL that SetClave writes after a key of full length. With a longest
  // key of 4 the width is 7, so the key of level 2 starts at byte 7 of rutas_.
  anchoRuta_ = std::max(maxLon, kRutaMinima) + 1;
  rutas_ = Nuevo<char>(static_cast<std::size_t>(anchoRuta_) * niveles_);
  lonDisplay_ = std::max(maxLon, kMinDisplay) + kDisplayExtra;
  display_ = Nuevo<char>(static_cast<std::size_t>(lonDisplay_));
  if (!padre_ || !valores_ || !rutas_ || !display_) return;
  for (std::uint8_t i = 0; i < niveles_; ++i)
    punteros_[i] = rutas_.get() + static_cast<std::ptrdiff_t>(i) * anchoRuta_;
  // The periods serve the rows (the first day of a date key's period)
  // even without period information.
  periodos_ = periodos;
  if (inf == nullptr) {
    std::memcpy(mascFecha_, kMascaraSinPeriodo, sizeof kMascaraSinPeriodo);
  } else {
    inf_ = *inf;
    conInf_ = true;
    // The mask field is copied whole. mascFecha_ has one byte more, which stays zero and ends a
    // mask that fills the field.
    std::memcpy(mascFecha_, inf->mascara, InfPeriod::kLonMascara);
    try {
      tiposPeriodo_.assign(niveles_, 0);
    } catch (const std::bad_alloc&) {
      return;
    }
    // The host's array must hold one kind per level. Without an array the kinds stay 0.
    if (inf->tipos != nullptr) std::copy(inf->tipos, inf->tipos + niveles_, tiposPeriodo_.begin());
    // Points inf_ at the object's own copy, so the host's array may go away after construction.
    inf_.tipos = tiposPeriodo_.data();
    // ArmaDisplay uses periodos_ without a test whenever there is period information, so the
    // object must not become valid without it.
    if (periodos_ == nullptr) return;
  }
  valido_ = niveles_ > 0;
}

std::uint8_t ObtenNodoFormat::TipoClave(std::uint8_t nivel) const {
  return nivel >= 1 && nivel <= niveles_ ? tipos_[nivel - 1U] : 0;
}

std::uint8_t ObtenNodoFormat::LonClave(std::uint8_t nivel) const {
  return nivel >= 1 && nivel <= niveles_ ? lons_[nivel - 1U] : 0;
}

const char* ObtenNodoFormat::ClaveRuta(std::uint8_t nivel) const {
  return valido_ && nivel >= 1 && nivel <= niveles_ ? punteros_[nivel - 1U] : nullptr;
}

std::int16_t ObtenNodoFormat::TipoPeriodo(std::uint8_t nivel) const {
  return nivel >= 1 && nivel <= tiposPeriodo_.size() ? tiposPeriodo_[nivel - 1U] : 0;
}

// The count replaces numNodos_, the upper bound of SacaInfo, even when the level asked about is
// not the current one. A negative answer of the tree is kept as 0.
std::uint32_t ObtenNodoFormat::GetNodosRutaAct(std::uint8_t nivel) {
  if (!valido_ || nivel > niveles_ || nivel_ == 0) return 0;
  if (nivel == 0) nivel = nivel_;
  const std::int32_t n = arbol_->Total_Nodos(0, static_cast<std::uint8_t>(nivel - 1), Ruta());
  numNodos_ = n > 0 ? static_cast<std::uint32_t>(n) : 0;
  return numNodos_;
}

bool ObtenNodoFormat::CambRuta(std::uint8_t nivel, const char* const* claves) {
  if (!valido_ || nivel == 0 || nivel > niveles_) return false;
  // Without keys the object can go down one level at most: from level 2 to level 4, no key of
  // level 3 would have been chosen.
  if (nivel > nivel_ + 1 && claves == nullptr) return false;
  if (!arbol_->Iniciado()) return false;
  // When the caller passes this object's own Claves(), the keys are already in place and copying
  // would be memcpy onto itself. A null entry in other keys keeps the present path key of its
  // level.
  if (claves != nullptr && claves != Claves()) {
    for (std::uint8_t k = 1; k < nivel; ++k)
      if (claves[k - 1U] != nullptr) SetClave(claves[k - 1U], k);
  }
  // The node one level up is the prefix itself, so its totals go to padre_. For level 1 that is
  // node level 0, the grand totals.
  arbol_->Obten_Nodo(static_cast<std::uint8_t>(nivel - 1), padre_.get(), Ruta());
  const std::int32_t n = arbol_->Total_Nodos(0, static_cast<std::uint8_t>(nivel - 1), Ruta());
  numNodos_ = n > 0 ? static_cast<std::uint32_t>(n) : 0;
  const char* primera = arbol_->Clave_Dimension(0, static_cast<std::uint8_t>(nivel - 1), 1, Ruta());
  if (primera != nullptr) {
    std::memcpy(punteros_[nivel - 1U], primera, lons_[nivel - 1U]);
    punteros_[nivel - 1U][lons_[nivel - 1U]] = '\0';
  }
  // Index 0 means that no node has been read yet. The first key is already in the path, but the
  // totals and display key wait for SacaInfo.
  indice_ = 0;
  lista_.reset();
  orden_ = 0;
  std::memset(display_.get(), 0, static_cast<std::size_t>(std::min(kMinDisplay, lonDisplay_)));
  nivel_ = nivel;
  return true;
}

bool ObtenNodoFormat::SetClave(const char* clave, std::uint8_t nivel) {
  if (!valido_ || clave == nullptr || nivel == 0 || nivel > niveles_) return false;
  const std::size_t lon = lons_[nivel - 1U];
  char* ruta = punteros_[nivel - 1U];
  // Copies the full key length whatever the bytes are, so clave must have that many bytes readable
  // even if its text is shorter.
  std::memcpy(ruta, clave, lon);
  ruta[lon] = '\0';
  const std::size_t enDisplay = std::min<std::size_t>(lon, static_cast<std::size_t>(lonDisplay_ - 1));
  std::memcpy(display_.get(), clave, enDisplay);
  display_[enDisplay] = '\0';
  return true;
}

bool ObtenNodoFormat::SetAcum(double valor, std::uint8_t i) {
  if (!valido_ || i >= numAcum_) return false;
  valores_[i] = valor;
  return true;
}

bool ObtenNodoFormat::SacaInfo(std::uint32_t n) {
  if (!valido_ || nivel_ == 0 || n == 0 || n > numNodos_ || numNodos_ == 0) return false;
  // A list with index 0 is refused, which is why both Ordena methods set a nonzero index before
  // their first step.
  if (lista_ && indice_ == 0) return false;
  // A negative order reads the same list from its end: with 5 nodes, n = 1 becomes 5. indice_
  // keeps the turned position, so the comparison below must come after this line.
  if (orden_ < 0) n = numNodos_ - n + 1;
  if (n == indice_) return true;
  const std::uint8_t nivel0 = static_cast<std::uint8_t>(nivel_ - 1);
  if (lista_) {
    const char* clave = lista_->DaClave(n - 1);
    if (clave == nullptr) return false;
    SetClave(clave, nivel_);
  } else {
    // Forward steps through the list are single steps of the tree's own
    // position (Clave_Dimension); a jump back searches again.
    const char* clave = arbol_->Clave_Dimension(0, nivel0, n, Ruta());
    if (clave == nullptr) return false;
    std::memcpy(punteros_[nivel0], clave, lons_[nivel0]);
    punteros_[nivel0][lons_[nivel0]] = '\0';
  }
  indice_ = n;
  // The path now ends in the new key, so the tree finds this node and fills its totals. Obten_Nodo
  // must therefore follow the key copy.
  arbol_->Obten_Nodo(nivel_, valores_.get(), Ruta());
  ArmaDisplay();
  return true;
}

void ObtenNodoFormat::ArmaDisplay() {
  const std::uint8_t nivel0 = static_cast<std::uint8_t>(nivel_ - 1);
  tipoClaveAct_ = tipos_[nivel0];
  lonClaveAct_ = lons_[nivel0];
  const char* clave = punteros_[nivel0];
  char* d = display_.get();
  const std::size_t lon = std::min<std::size_t>(lons_[nivel0], static_cast<std::size_t>(lonDisplay_ - 1));
  std::memcpy(d, clave, lon);
  d[lon] = '\0';
  // A key of date kind that is too short to hold a fech keeps the raw bytes copied above.
  if (tipoClaveAct_ != kClaveFecha || lons_[nivel0] < kLonFech) return;
  fech ultimo = FechaDe(clave);
  if (!conInf_) {
    eval_fech(d, &ultimo, mascFecha_);
    d[kLonFechaSinPeriodo] = '\0';
    lonClaveAct_ = kLonFechaSinPeriodo;
    return;
  }
  // Both dates start as the key date; Asg_Cvefec then moves the first one to the start of the
  // period.
  fech primero = ultimo;
  periodos_->Asg_Cvefec(&primero, &ultimo, TipoPeriodo(nivel_));
  // Blanks fill positions 0 to 8 and the first date may take 8 of them at most, so a blank stays
  // before the second date at 9.
  std::memset(d, ' ', kPosUltimoDia);
  char texto[kFechTexto + 2] = {};
  eval_fech(texto, &primero, mascFecha_);
  std::memcpy(d, texto, std::min<std::size_t>(std::strlen(texto), kPosUltimoDia - 1));
  eval_fech(d + kPosUltimoDia, &ultimo, mascFecha_);
}

// With 3 accumulators the valid orders run to 4 either way, and order 4 sorts by accumulator 2.
void ObtenNodoFormat::Ordena(std::int8_t orden) {
  if (!valido_ || nivel_ == 0 || orden == 0 || orden == orden_ || std::abs(orden) > numAcum_ + 1) return;
  auto lista = std::unique_ptr<LDO_CLAVES>(new (std::nothrow) LDO_CLAVES);
  if (!lista) return;
  // Back to tree order before the nodes are read, since SacaInfo would otherwise take keys from
  // the old list or turn the index. If adding a node fails later, the object stays in tree order.
  indice_ = 0;
  lista_.reset();
  orden_ = 0;
  const std::uint8_t nivel0 = static_cast<std::uint8_t>(nivel_ - 1);
  const int lon = lons_[nivel0];
  const bool fecha = tipos_[nivel0] == kClaveFecha && lon >= kLonFech;
  const int absoluto = std::abs(orden);
  const std::uint32_t cuenta = GetNodosRutaAct(0);
  for (std::uint32_t i = 1; i <= cuenta; ++i) {
    if (!SacaInfo(i)) break;
    const char* clave = punteros_[nivel0];
    bool bien;
    if (absoluto == 1 && !fecha) {
      bien = lista->AddPorClave(clave, lon);
    } else if (absoluto == 1) {
      const fech f = FechaDe(clave);
      // Makes one number that rises with the date: year 99, month 3, day 15 gives 990315. The raw
      // key bytes need not sort that way.
      const float valor = static_cast<float>(f.anio) * 10000.0f + static_cast<float>(f.mes) * 100.0f +
                          static_cast<float>(f.dia);
      bien = lista->AddPorValor(clave, valor, lon);
    } else {
      // SacaInfo has just loaded the totals of this node, so Valor gives its sort value; order 2
      // takes accumulator 0.
      bien = lista->AddPorValor(clave, Valor(absoluto - 2), lon);
    }
    if (!bien) return;
  }
  orden_ = orden;
  lista_ = std::move(lista);
  // One past the end is neither 0, which SacaInfo refuses with a list, nor a real position, which
  // it could take as already current.
  indice_ = cuenta + 1;
  SacaInfo(1);
}

void ObtenNodoFormat::Ordena(LDO_CLAVES* dada, std::int8_t orden) {
  if (!valido_ || nivel_ == 0 || dada == nullptr || orden == 0 || orden == orden_ ||
      std::abs(orden) > numAcum_ + 1)
    return;
  // The entries are copied into a list of this object and the given one stays with the caller. A
  // failure while copying returns before the present order is touched.
  auto lista = std::unique_ptr<LDO_CLAVES>(new (std::nothrow) LDO_CLAVES);
  if (!lista) return;
  const int lon = lons_[nivel_ - 1U];
  for (std::uint32_t i = 0; i < dada->Cuenta(); ++i) {
    double valor = 0;
    const char* clave = dada->DaClave(i, &valor);
    if (clave == nullptr || !lista->AddPorValor(clave, valor, lon)) return;
  }
  GetNodosRutaAct(0);
  orden_ = orden;
  lista_ = std::move(lista);
  // The given list may hold fewer entries than the prefix has nodes: with 10 entries for 40 nodes
  // the count becomes 10, and a negative order turns within those 10.
  numNodos_ = std::min(numNodos_, lista_->Cuenta());
  indice_ = numNodos_ + 1;
  SacaInfo(1);
}

// Goes down recursively to level x - 1 and adds the number of children of each node there. For x =
// 3 it visits the level 1 keys, then the level 2 keys under each, and counts their children. The
// walk overwrites the path keys above x and the display key, so route again with CambRuta before
// reading nodes.
void ObtenNodoFormat::CuentaHastaDimX(std::uint32_t& cuenta, std::uint8_t x, std::uint8_t nivel) {
  if (!valido_) return;
  if (x < 2) {
    const std::int32_t n = arbol_->Total_Nodos(0, 0, Ruta());
    cuenta = n > 0 ? static_cast<std::uint32_t>(n) : 0;
    return;
  }
  if (nivel == 0 || nivel >= x || nivel > niveles_) return;
  const std::uint8_t nivel0 = static_cast<std::uint8_t>(nivel - 1);
  const std::int32_t n = arbol_->Total_Nodos(0, nivel0, Ruta());
  for (std::int32_t i = 1; i <= n; ++i) {
    const char* clave = arbol_->Clave_Dimension(0, nivel0, static_cast<std::uint32_t>(i), Ruta());
    if (clave == nullptr) return;
    // The key must be in the path before the next calls, because the tree counts the children of
    // whatever the path names.
    SetClave(clave, nivel);
    if (nivel == x - 1) {
      const std::int32_t hijos = arbol_->Total_Nodos(0, nivel, Ruta());
      if (hijos > 0) cuenta += static_cast<std::uint32_t>(hijos);
    } else {
      CuentaHastaDimX(cuenta, x, static_cast<std::uint8_t>(nivel + 1));
    }
  }
}

// The array is made on first use and then reused. It is filled only here, so after a change of
// level or prefix the old values remain until the next call with i = 0.
void ObtenNodoFormat::MaxMin(std::unique_ptr<double[]>& cache, bool maximo) {
  if (!cache) cache = Nuevo<double>(numAcum_);
  if (!cache || nivel_ == 0) return;
  arbol_->Obten_MaxMin(nivel_, cache.get(), Ruta(), maximo ? 1 : 0);
}

double ObtenNodoFormat::GetMaxim(int i) {
  if (!valido_) return 0;
  if (i == 0) {
    MaxMin(maximos_, true);
    return 0;
  }
  return maximos_ && i >= 1 && i <= numAcum_ ? maximos_[static_cast<std::size_t>(i - 1)] : 0.0;
}

// Minimums have their own array, so computing them leaves the maximums in place.
double ObtenNodoFormat::GetMinim(int i) {
  if (!valido_) return 0;
  if (i == 0) {
    MaxMin(minimos_, false);
    return 0;
  }
  return minimos_ && i >= 1 && i <= numAcum_ ? minimos_[static_cast<std::size_t>(i - 1)] : 0.0;
}
