// IndiceHermanos: the nodes of one long sibling list of the accumulation
// tree in key order, so that finding where a key goes costs a bisection,
// not a walk of the list.
//
// The entries (a node and its key) lie in blocks of at most kBloque, the
// blocks in key order (every key of a block is smaller than every key of the
// next one), none empty. A new entry goes into its block, whose entries from
// its place move one up; a full block is first cut in two halves. So adding
// an entry moves at most kBloque entries and, once every kBloque / 2
// additions or so, the list of blocks and the list of their first keys (which
// the search of a block reads); a list of a million nodes in no order is
// indexed in about a million times a block's work, not half a million times a
// million. Memory: 16 bytes an entry, in blocks that grow as vectors do up to
// kBloque entries, and 32 bytes a block.
//
// The keys are compared by the level's comparison (comparacion_claves.h)
// over the level's key length; the index holds only pointers to keys that
// stay where they are.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "stats/comparacion_claves.h"

template <class Nodo>
class IndiceHermanos {
 public:
  static constexpr std::size_t kBloque = 256;

  struct Entrada {
    const char* clave;
    Nodo* nodo;
  };

  IndiceHermanos(ComparaClave compara, std::uint8_t largo) : compara_(compara), largo_(largo) {}

  // Appends an entry whose key is greater than every key of the index (the
  // nodes of a list, in its order); blocks are filled to half, leaving room.
  // May throw std::bad_alloc (the index is then as before).
  void Agrega(Entrada e) {
    if (!bloques_.empty() && bloques_.back().size() < kBloque / 2) {
      bloques_.back().push_back(e);
      return;
    }
    primeras_.reserve(primeras_.size() + 1);
    std::vector<Entrada> v{e};
    bloques_.push_back(std::move(v));
    primeras_.push_back(e.clave);
  }

  // The entry with the greatest key smaller than `clave`, or null when no
  // key of the index is smaller.
  const Entrada* UltimoMenor(const char* clave) const {
    const std::size_t b = BloqueDe(clave);
    if (b == bloques_.size()) return nullptr;
    const std::vector<Entrada>& v = bloques_[b];
    const auto e = std::partition_point(v.begin(), v.end(), [&](const Entrada& x) { return Menor(x.clave, clave); });
    return e == v.begin() ? nullptr : &*(e - 1);
  }

  // Adds an entry whose key the index does not hold, after every smaller
  // key. May throw std::bad_alloc (the index is then as before, or holds
  // the entry).
  void Inserta(Entrada e) {
    if (bloques_.empty()) {
      Agrega(e);
      return;
    }
    std::size_t b = BloqueDe(e.clave);
    if (b == bloques_.size()) b = 0;  // smaller than every key: the first block
    if (bloques_[b].size() >= kBloque) {
      // Cut in two halves: the upper one a new block after it (made whole
      // before the index changes).
      constexpr auto kMitad = static_cast<std::ptrdiff_t>(kBloque / 2);
      primeras_.reserve(primeras_.size() + 1);
      std::vector<Entrada> arriba(bloques_[b].begin() + kMitad, bloques_[b].end());
      const auto siguiente = static_cast<std::ptrdiff_t>(b) + 1;
      bloques_.insert(bloques_.begin() + siguiente, std::move(arriba));
      bloques_[b].erase(bloques_[b].begin() + kMitad, bloques_[b].end());
      primeras_.insert(primeras_.begin() + siguiente, bloques_[b + 1].front().clave);
      if (Menor(primeras_[b + 1], e.clave)) ++b;
    }
    std::vector<Entrada>& v = bloques_[b];
    const auto pos = std::partition_point(v.begin(), v.end(), [&](const Entrada& x) { return Menor(x.clave, e.clave); });
    v.insert(pos, e);
    primeras_[b] = v.front().clave;
  }

  std::size_t Entradas() const {
    std::size_t n = 0;
    for (const auto& v : bloques_) n += v.size();
    return n;
  }
  std::size_t Bloques() const { return bloques_.size(); }

 private:
  bool Menor(const char* a, const char* b) const { return compara_(a, b, largo_) < 0; }

  // The last block whose first key is smaller than `clave` (the one that
  // holds the greatest smaller key), or the block count when there is none.
  std::size_t BloqueDe(const char* clave) const {
    const auto b = std::partition_point(primeras_.begin(), primeras_.end(), [&](const char* k) { return Menor(k, clave); });
    return b == primeras_.begin() ? primeras_.size() : static_cast<std::size_t>(b - primeras_.begin()) - 1;
  }

  ComparaClave compara_;
  std::uint8_t largo_;
  std::vector<std::vector<Entrada>> bloques_;
  std::vector<const char*> primeras_;  // the first key of each block, for the search of a block
};
