// Acum_Est: the accumulation tree of a statistics run.
//
// One level per dimension, in the order of the dimensions; each node is one
// distinct key under its parent, and the nodes of the last level (leaves)
// hold one running sum (a double) per accumulator. Adding a record finds or
// makes the path of its keys and adds its values to the leaf; reading gives
// the sum over any key prefix, the largest or smallest subtree total among
// the children of a prefix, the number of children of a prefix and the n-th
// child key, and the number and the n-th of the distinct keys of a level.
//
// Order. Siblings are kept in ascending key order (the level's key kind,
// comparacion_claves.h), so a walk of the tree visits keys sorted per
// dimension. Every distinct key of a level is stored once (AlmacenClaves);
// nodes point to the stored copy, and those pointers stay valid until
// Libera.
//
// Totals. The total of a leaf is its sums; the total of a node above it is
// the sum of the sums of its leaves, added in walk order (first child first,
// depth first) from zero; the grand total is that of all first-level nodes.
//
// Keys. Every operation names its keys as one pointer per level (each the
// level's key length in bytes); a prefix of depth d uses the first d. The
// tree remembers the path of the last operation: when the next one shares
// the first levels of its keys (records arrive in index order), only the
// levels below are searched, and a sibling list is searched forward from
// where the last operation left it when the key is greater. A long sibling
// list gets a sorted index of its nodes the first time a search has to walk
// far in it, so that records in no order cost a bisection, not a walk (and
// adding to that index costs a block's work, not the list's:
// indice_hermanos.h).
//
// Memory. Nodes are 16 bytes plus a child pointer (inner levels) or the
// sums (last level); nodes, key copies and key blocks come from arenas,
// freed together by Libera; the index of a long list takes 16 to 32 bytes a
// child. Adding to an existing path allocates nothing.
//
// Not thread-safe: even reads move the remembered path.
#pragma once
#include <concepts>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "stats/almacen_claves.h"
#include "stats/arena.h"
#include "stats/indice_hermanos.h"
#include "stats/inf_gener_est.h"

class Acum_Est {
 public:
  Acum_Est() = default;
  ~Acum_Est();
  Acum_Est(const Acum_Est&) = delete;
  Acum_Est& operator=(const Acum_Est&) = delete;

  // Frees a previous tree, then makes an empty one for the definition;
  // false (not initialised) for a null definition, 0 levels, key length or
  // kind lists shorter than the levels, or when memory runs out.
  bool Inicia(const DefAcumEst* acum);

  // Frees the tree, the key stores and the copies; Inicia may follow.
  void Libera();

  // Adds the values (one per accumulator) to the leaf of the keys (one per
  // level), making the path when needed. infos: null, or one CLAVE_INFO per
  // level (null entries allowed) for the levels that keep infos. Without
  // keep-zero-rows, values all 0 add nothing (true). False when the tree is
  // not initialised, a key is null, or memory runs out: then the levels
  // already made stay in the tree without children.
  bool Suma_Nodo(const double* valores, const char* const* claves, CLAVE_INFO* const* infos = nullptr);

  // The same with the keys as further arguments, ended by a null key; false,
  // nothing added, unless a key was given for every level.
  template <class... K>
    requires(std::convertible_to<K, const char*> && ...)
  bool Suma_Nodo(CLAVE_INFO* const* infos, const double* valores, K... claves) {
    const char* lista[] = {static_cast<const char*>(claves)..., nullptr};
    return SumaLista(infos, valores, lista);
  }

  // out (one double per accumulator) = the total of the prefix of the first
  // `profundidad` keys (only the leading non-null keys count; at most the
  // level count); depth 0 gives the grand total. A prefix not in the tree
  // gives zeros.
  void Obten_Nodo(std::uint8_t profundidad, double* out, const char* const* claves);

  // The same with the prefix keys as further arguments, ended by a null key.
  template <class... K>
    requires(std::convertible_to<K, const char*> && ...)
  void Obten_Nodo(double* out, K... claves) {
    const char* lista[] = {static_cast<const char*>(claves)..., nullptr};
    Obten_Nodo(static_cast<std::uint8_t>(sizeof...(K) < 255 ? sizeof...(K) : 255), out, lista);
  }

  // For level k from 1 to the level count: among the nodes of dimension k
  // under the prefix of the first k - 1 keys, out = per accumulator the
  // largest (maximo != 0) or smallest of their totals. False for level 0,
  // above the level count, when the prefix is not in the tree or it has no
  // children.
  bool Obten_MaxMin(std::uint8_t nivel, double* out, const char* const* claves, std::uint8_t maximo);

  // global 0: the number of nodes of dimension nivel + 1 under the prefix of
  // the first `nivel` keys (nivel 0: the first-level nodes); 0 when the
  // prefix is not in the tree. global != 0: the number of distinct keys of
  // dimension nivel + 1 whatever their parents. 0 for a level past the last.
  std::int32_t Total_Nodos(std::uint8_t global, std::uint8_t nivel, const char* const* claves);

  // global 0: the key of the n-th node (from 1) of dimension nivel + 1 under
  // the prefix of the first `nivel` keys. global != 0: the n-th (from 0)
  // distinct key of dimension nivel + 1 in ascending order. Null when there
  // is no such key. Reading n, n + 1, ... of one list in turn costs one step
  // each.
  const char* Clave_Dimension(std::uint8_t global, std::uint8_t nivel, std::uint32_t n,
                              const char* const* claves);

  // Packs each level's key blocks (AlmacenClaves::Compacta).
  void Compacta();

  bool Iniciado() const { return iniciado_; }
  std::uint8_t Niveles() const { return niveles_; }
  std::uint8_t Acumulados() const { return acumulados_; }
  // Key length and key kind of a level (0-based); 0 outside.
  std::uint8_t LonClave(std::uint8_t nivel) const { return nivel < largos_.size() ? largos_[nivel] : 0; }
  std::uint8_t TipoClave(std::uint8_t nivel) const { return nivel < tipos_.size() ? tipos_[nivel] : 0; }
  // The key store of a level (0-based), or null.
  const AlmacenClaves* Almacen(std::uint8_t nivel) const;
  // Bytes held in the arenas of nodes, key copies and key blocks (for
  // measurements).
  std::size_t Bytes() const;

 private:
  struct Nodo;
  // The children of one parent in key order: made for a sibling list the
  // first time a search walks kPasosLineales nodes of it, then kept up.
  using Indice = IndiceHermanos<Nodo>;
  static constexpr int kPasosLineales = 4;

  bool SumaLista(CLAVE_INFO* const* infos, const double* valores, const char* const* lista);
  // Locates the prefix of depth d of claves_ (see acum_est.cc); answers the
  // number of levels that matched.
  int Localiza(int d);
  Nodo*& Cabeza(int nivel);
  Nodo* Nuevo(int nivel);
  // The index of the list at that level (its parent is the path's node
  // above), made when crear and it has none; null when none (or no memory).
  Indice* IndiceDe(int nivel, bool crear);
  // Puts a node just linked into its list into the list's index, when the
  // list has one.
  void Indexa(int nivel, Nodo* nuevo);
  void Suma(const Nodo* nodo, int nivel, double* out) const;
  // Copies the first d keys into claves_; false when one of them is null.
  bool Toma(int d, const char* const* claves);

  bool iniciado_ = false;
  bool ceros_ = true;
  std::uint8_t niveles_ = 0;
  std::uint8_t acumulados_ = 0;
  Nodo* primero_ = nullptr;             // first node of level 0
  std::vector<Nodo*> camino_;           // the remembered path, one per level
  std::vector<const char*> claves_;     // the keys of the current operation
  std::vector<ComparaClave> compara_;   // per level
  std::vector<std::uint8_t> largos_;    // key length per level
  std::vector<std::uint8_t> tipos_;     // key kind per level
  std::vector<std::unique_ptr<AlmacenClaves>> almacenes_;  // per level
  std::vector<double> total_;           // work sums of Obten_MaxMin
  std::unordered_map<const Nodo*, Indice> indices_;  // by parent (null: the first level)
  // Per level, the parent whose index (or that it has none) was last looked
  // up: a run meets the same lists again and again.
  struct UltimoIndice {
    bool valido;
    const Nodo* padre;
    Indice* indice;
  };
  std::vector<UltimoIndice> ultimos_;
  // Where Clave_Dimension last stopped in a list of each level: its n-th
  // node (one per level, so that readers of two levels taking turns, as a
  // walk of a level under each key of the level above does, each go on
  // where they were). Any new node makes them stale.
  struct PosicionHijo {
    bool valido;
    const Nodo* padre;
    std::uint32_t n;
    const Nodo* nodo;
  };
  std::vector<PosicionHijo> posiciones_;
  Arena nodos_;
};
