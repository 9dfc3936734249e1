// The accumulation tree: paths of keys, their leaves of sums, and the reads.
//
// A node, in the arena:
//   OFFSET  SIZE                MEANING
//   0       8                   key: the stored copy of the level's key
//   8       8                   next sibling (the next greater key), or null
//   16      8                   inner levels: first child, or null
//   16      8 * accumulators    last level: the sums, zero at creation
#include "stats/acum_est.h"

#include <algorithm>
#include <memory>
#include <new>

struct Acum_Est::Nodo {
  const char* clave;
  Nodo* sig;

  // What follows the node: the first child, or the sums.
  Nodo*& Hijo() { return *std::launder(reinterpret_cast<Nodo**>(this + 1)); }
  Nodo* Hijo() const { return *std::launder(reinterpret_cast<Nodo* const*>(this + 1)); }
  double* Sumas() { return std::launder(reinterpret_cast<double*>(this + 1)); }
  const double* Sumas() const { return std::launder(reinterpret_cast<const double*>(this + 1)); }
};

Acum_Est::~Acum_Est() { Libera(); }

bool Acum_Est::Inicia(const DefAcumEst* acum) {
  Libera();
  if (!acum || acum->numNiveles == 0) return false;
  const std::size_t n = acum->numNiveles;
  if (acum->lonClave.size() < n || acum->tipoClave.size() < n) return false;
  try {
    camino_.assign(n, nullptr);
    claves_.assign(n, nullptr);
    posiciones_.assign(n, PosicionHijo{});
    ultimos_.assign(n, UltimoIndice{});
    largos_.assign(acum->lonClave.begin(), acum->lonClave.begin() + static_cast<std::ptrdiff_t>(n));
    tipos_.assign(acum->tipoClave.begin(), acum->tipoClave.begin() + static_cast<std::ptrdiff_t>(n));
    compara_.reserve(n);
    almacenes_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      const bool con_info = i < acum->conInfo.size() && acum->conInfo[i] != 0;
      compara_.push_back(ComparacionDe(acum->tipoClave[i]));
      almacenes_.push_back(std::make_unique<AlmacenClaves>(acum->tipoClave[i], largos_[i], con_info));
    }
    total_.assign(acum->numAcum, 0.0);
  } catch (const std::bad_alloc&) {
    Libera();
    return false;
  }
  niveles_ = acum->numNiveles;
  acumulados_ = acum->numAcum;
  ceros_ = acum->conCeros != 0;
  iniciado_ = true;
  return true;
}

void Acum_Est::Libera() {
  iniciado_ = false;
  primero_ = nullptr;
  niveles_ = acumulados_ = 0;
  camino_.clear();
  claves_.clear();
  compara_.clear();
  largos_.clear();
  tipos_.clear();
  almacenes_.clear();
  total_.clear();
  indices_.clear();
  ultimos_.clear();
  posiciones_.clear();
  nodos_.Libera();
}

const AlmacenClaves* Acum_Est::Almacen(std::uint8_t nivel) const {
  return nivel < almacenes_.size() ? almacenes_[nivel].get() : nullptr;
}

std::size_t Acum_Est::Bytes() const {
  std::size_t bytes = nodos_.Reservados();
  for (const auto& almacen : almacenes_) bytes += almacen->Bytes();
  return bytes;
}

bool Acum_Est::Toma(int d, const char* const* claves) {
  for (int i = 0; i < d; ++i) {
    if (!claves || !claves[i]) return false;
    claves_[static_cast<std::size_t>(i)] = claves[i];
  }
  return true;
}

Acum_Est::Nodo*& Acum_Est::Cabeza(int nivel) {
  return nivel == 0 ? primero_ : camino_[static_cast<std::size_t>(nivel - 1)]->Hijo();
}

// Locating the prefix of depth d (the keys are claves_):
//  1. An empty tree clears the path: 0.
//  2. d = 0: the path is (first node of level 0, none, ...): 0.
//  3. The remembered path is reused while its node at level i has key i. At
//     the first level where it differs the search starts from the remembered
//     node when its key is smaller, from the head of its list when greater;
//     a level without a remembered node starts from the head.
//  4. The sibling list is walked forward while the keys are smaller (after
//     kPasosLineales steps the same place is found by bisection in the
//     sorted children of the list, made the first time). Equal:
//     the path holds the node and the search goes on with its first child,
//     or ends (d) at level d - 1. Greater or end of the list: the path holds
//     the last smaller node (none when there is none): i levels matched.
//  5. Every path entry below the last one set is the first child of the
//     entry above it (none under none).
int Acum_Est::Localiza(int d) {
  if (!primero_) {
    std::fill(camino_.begin(), camino_.end(), nullptr);
    return 0;
  }
  if (d == 0) {
    std::fill(camino_.begin(), camino_.end(), nullptr);
    camino_[0] = primero_;
    return 0;
  }
  int i = 0;
  Nodo* desde = nullptr;
  for (; i < d; ++i) {
    Nodo* recordado = camino_[static_cast<std::size_t>(i)];
    if (!recordado) {
      std::fill(camino_.begin() + i + 1, camino_.end(), nullptr);
      desde = Cabeza(i);
      break;
    }
    int c = compara_[static_cast<std::size_t>(i)](recordado->clave, claves_[static_cast<std::size_t>(i)],
                                                  largos_[static_cast<std::size_t>(i)]);
    if (c != 0) {
      desde = c > 0 ? Cabeza(i) : recordado;
      break;
    }
  }
  if (i == d) return d;

  for (;;) {
    const auto nivel = static_cast<std::size_t>(i);
    const ComparaClave compara = compara_[nivel];
    const char* clave = claves_[nivel];
    const std::uint8_t largo = largos_[nivel];
    Nodo* menor = nullptr;
    Nodo* n = desde;
    int c = 1;
    int pasos = 0;
    while (n && (c = compara(n->clave, clave, largo)) < 0) {
      menor = n;
      n = n->sig;
      ++pasos;
      // A long way to go, or a list that has its index already: the same
      // place, found in the sorted children.
      if (n && (pasos == kPasosLineales || (pasos == 1 && IndiceDe(i, false)))) {
        if (const Indice* indice = IndiceDe(i, true)) {
          const Indice::Entrada* e = indice->UltimoMenor(clave);
          menor = e ? e->nodo : nullptr;
          n = menor ? menor->sig : Cabeza(i);
          c = n ? compara(n->clave, clave, largo) : 1;
          break;
        }
      }
    }
    if (n && c == 0) {
      camino_[nivel] = n;
      if (i == d - 1) break;
      desde = n->Hijo();
      camino_[nivel + 1] = desde;
      ++i;
      continue;
    }
    camino_[nivel] = menor;
    for (std::size_t j = nivel + 1; j < camino_.size(); ++j)
      camino_[j] = camino_[j - 1] ? camino_[j - 1]->Hijo() : nullptr;
    return i;
  }
  for (std::size_t j = static_cast<std::size_t>(d); j < camino_.size(); ++j)
    camino_[j] = camino_[j - 1] ? camino_[j - 1]->Hijo() : nullptr;
  return d;
}

Acum_Est::Indice* Acum_Est::IndiceDe(int nivel, bool crear) {
  const auto k = static_cast<std::size_t>(nivel);
  const Nodo* padre = nivel == 0 ? nullptr : camino_[k - 1];
  UltimoIndice& u = ultimos_[k];
  if (u.valido && u.padre == padre && (u.indice || !crear)) return u.indice;
  auto it = indices_.find(padre);
  if (it != indices_.end() || !crear) {
    u = {true, padre, it != indices_.end() ? &it->second : nullptr};
    return u.indice;
  }
  try {
    Indice indice(compara_[k], largos_[k]);
    for (Nodo* n = Cabeza(nivel); n; n = n->sig) indice.Agrega({n->clave, n});
    u = {true, padre, &indices_.emplace(padre, std::move(indice)).first->second};
    return u.indice;
  } catch (const std::bad_alloc&) {
    return nullptr;  // the list is walked
  }
}

void Acum_Est::Indexa(int nivel, Nodo* nuevo) {
  Indice* indice = IndiceDe(nivel, false);
  if (!indice) return;
  try {
    indice->Inserta({nuevo->clave, nuevo});
  } catch (const std::bad_alloc&) {
    indices_.erase(nivel == 0 ? nullptr : camino_[static_cast<std::size_t>(nivel - 1)]);
    ultimos_[static_cast<std::size_t>(nivel)].valido = false;
  }
}

Acum_Est::Nodo* Acum_Est::Nuevo(int nivel) {
  const bool hoja = nivel == niveles_ - 1;
  const std::size_t detras = hoja ? sizeof(double) * acumulados_ : sizeof(Nodo*);
  void* p = nodos_.Reserva(sizeof(Nodo) + detras, alignof(Nodo*) > alignof(double) ? alignof(Nodo*) : alignof(double));
  if (!p) return nullptr;
  Nodo* n = new (p) Nodo{nullptr, nullptr};
  if (hoja) {
    std::uninitialized_fill_n(reinterpret_cast<double*>(n + 1), acumulados_, 0.0);
  } else {
    new (n + 1) Nodo*(nullptr);
  }
  return n;
}

bool Acum_Est::Suma_Nodo(const double* valores, const char* const* claves, CLAVE_INFO* const* infos) {
  if (!iniciado_ || (acumulados_ > 0 && !valores)) return false;
  if (!ceros_ && std::all_of(valores, valores + acumulados_, [](double v) { return v == 0; })) return true;
  if (!Toma(niveles_, claves)) return false;
  const int hallados = Localiza(niveles_);
  // The missing levels, one by one, each the only child of the one above.
  for (int i = hallados; i < niveles_; ++i) {
    const auto nivel = static_cast<std::size_t>(i);
    Nodo* n = Nuevo(i);
    if (!n) return false;
    n->clave = almacenes_[nivel]->Interna(claves_[nivel], infos ? infos[nivel] : nullptr);
    if (!n->clave) return false;
    Nodo* menor = camino_[nivel];
    if (menor) {
      n->sig = menor->sig;
      menor->sig = n;
    } else {
      Nodo*& cabeza = Cabeza(i);
      n->sig = cabeza;
      cabeza = n;
    }
    if (!indices_.empty()) Indexa(i, n);
    camino_[nivel] = n;
    if (nivel + 1 < camino_.size()) camino_[nivel + 1] = nullptr;
    for (PosicionHijo& h : posiciones_) h.valido = false;
  }
  double* sumas = camino_[static_cast<std::size_t>(niveles_ - 1)]->Sumas();
  for (int a = 0; a < acumulados_; ++a) sumas[a] += valores[a];
  return true;
}

bool Acum_Est::SumaLista(CLAVE_INFO* const* infos, const double* valores, const char* const* lista) {
  int dadas = 0;
  while (lista[dadas]) ++dadas;
  if (dadas < niveles_) return false;
  return Suma_Nodo(valores, lista, infos);
}

void Acum_Est::Suma(const Nodo* nodo, int nivel, double* out) const {
  if (nivel == niveles_ - 1) {
    const double* sumas = nodo->Sumas();
    for (int a = 0; a < acumulados_; ++a) out[a] += sumas[a];
    return;
  }
  for (const Nodo* h = nodo->Hijo(); h; h = h->sig) Suma(h, nivel + 1, out);
}

void Acum_Est::Obten_Nodo(std::uint8_t profundidad, double* out, const char* const* claves) {
  if (!out) return;
  std::fill(out, out + acumulados_, 0.0);
  if (!iniciado_) return;
  int d = 0;
  while (d < profundidad && d < niveles_ && claves && claves[d]) ++d;
  Toma(d, claves);
  if (d == 0) {
    Localiza(0);
    for (const Nodo* n = primero_; n; n = n->sig) Suma(n, 0, out);
    return;
  }
  if (Localiza(d) == d) Suma(camino_[static_cast<std::size_t>(d - 1)], d - 1, out);
}

bool Acum_Est::Obten_MaxMin(std::uint8_t nivel, double* out, const char* const* claves, std::uint8_t maximo) {
  if (!iniciado_ || !out || nivel == 0 || nivel > niveles_) return false;
  const int d = nivel - 1;
  if (!Toma(d, claves)) return false;
  if (Localiza(d) != d) return false;
  const Nodo* primero = d == 0 ? primero_ : camino_[static_cast<std::size_t>(d - 1)]->Hijo();
  if (!primero) return false;
  std::fill(out, out + acumulados_, 0.0);
  Suma(primero, d, out);
  for (const Nodo* n = primero; n; n = n->sig) {
    std::fill(total_.begin(), total_.end(), 0.0);
    Suma(n, d, total_.data());
    for (int a = 0; a < acumulados_; ++a) {
      if (maximo ? total_[static_cast<std::size_t>(a)] > out[a] : total_[static_cast<std::size_t>(a)] < out[a])
        out[a] = total_[static_cast<std::size_t>(a)];
    }
  }
  return true;
}

std::int32_t Acum_Est::Total_Nodos(std::uint8_t global, std::uint8_t nivel, const char* const* claves) {
  if (!iniciado_ || nivel >= niveles_) return 0;
  if (global) return almacenes_[nivel]->Total();
  if (!Toma(nivel, claves) || Localiza(nivel) != nivel) return 0;
  std::int32_t cuenta = 0;
  for (const Nodo* n = nivel == 0 ? primero_ : camino_[nivel - 1u]->Hijo(); n; n = n->sig) ++cuenta;
  return cuenta;
}

const char* Acum_Est::Clave_Dimension(std::uint8_t global, std::uint8_t nivel, std::uint32_t n,
                                      const char* const* claves) {
  if (!iniciado_ || nivel >= niveles_) return nullptr;
  if (global) return almacenes_[nivel]->Clave(n);
  if (n == 0 || !Toma(nivel, claves) || Localiza(nivel) != nivel) return nullptr;
  const Nodo* padre = nivel == 0 ? nullptr : camino_[nivel - 1u];
  PosicionHijo& h = posiciones_[nivel];
  if (!h.valido || h.padre != padre || n < h.n) h = {true, padre, 1, nivel == 0 ? primero_ : padre->Hijo()};
  while (h.nodo && h.n < n) {
    h.nodo = h.nodo->sig;
    ++h.n;
  }
  return h.nodo ? h.nodo->clave : nullptr;
}

void Acum_Est::Compacta() {
  for (auto& almacen : almacenes_) almacen->Compacta();
}
