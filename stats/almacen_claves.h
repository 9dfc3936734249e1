// AlmacenClaves: the distinct keys of one level of the accumulation tree,
// each stored once, in ascending order, in blocks of kCapacidad keys.
//
// Tree nodes point to the stored copy of their key, so a key shared by many
// parents costs its bytes once. The blocks hold the level's keys in
// ascending order (every key of a block is smaller than every key of the
// next one); a block holds 1 to kCapacidad keys. Where a new key goes:
//   - after the last key of the last block: appended to it, or a new last
//     block when it is full;
//   - before the first key of a block B: at the end of the block before B
//     when that one has room, else at the front of B when B has room, else
//     in a new block between the two (before the first block: at its front,
//     or a new first block);
//   - inside B: B's keys from its place move one up; when B is full, B's last
//     key moves to the front of the next block when that one has room, or
//     into a new block after B.
// So 25 increasing keys make blocks of 10, 10 and 5; with full blocks 1-10
// and 11-20, a key between 5 and 6 gives blocks of 10, 1 (the key 10) and
// 10. Compacta fills every block up to kCapacidad from the blocks after it,
// in order, and drops the blocks it empties: 10, 10 and 1.
//
// Key copies are exactly the level's key length and stay where they are
// until the store is destroyed. On a level with infos each key keeps beside
// it the copy of the CLAVE_INFO given when the key was stored.
//
// Finding the block of a key is a search in an ordered set of the blocks,
// by their last keys, so storing a key costs a logarithm of the number of
// blocks, not a walk of them.
#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "stats/arena.h"
#include "stats/comparacion_claves.h"

// What a caller may keep beside each distinct key of a level with infos.
class CLAVE_INFO {
 public:
  virtual ~CLAVE_INFO() = default;
  // The copy kept beside a new key; the store destroys it with itself.
  // Null when it could not be made.
  virtual CLAVE_INFO* Copia() const = 0;
};

class AlmacenClaves {
 public:
  static constexpr int kCapacidad = 10;

  // Keys of `largo` bytes compared by their kind (comparacion_claves.h).
  AlmacenClaves(std::uint8_t tipo, std::uint8_t largo, bool con_info);
  ~AlmacenClaves();
  AlmacenClaves(const AlmacenClaves&) = delete;
  AlmacenClaves& operator=(const AlmacenClaves&) = delete;

  // The stored copy of the key equal to `clave` (`largo` bytes), storing it
  // first when the level has none; null when memory runs out (nothing is
  // stored then). On a level with infos a new key keeps info->Copia() (none
  // when info is null).
  const char* Interna(const char* clave, const CLAVE_INFO* info);

  // The info kept beside a stored key (null on a level without infos).
  const CLAVE_INFO* Info(const char* almacenada) const;

  // Number of distinct keys.
  std::int32_t Total() const { return total_; }

  // The n-th key (from 0) in ascending order, or null past the last. Reading
  // n, n + 1, ... in turn costs one step each.
  const char* Clave(std::uint32_t n);

  // Packs the blocks (see above).
  void Compacta();

  // The number of keys of each block, in order (to look at the layout).
  std::vector<int> Bloques() const;

  // Bytes held in the arenas of key copies and blocks (for measurements).
  std::size_t Bytes() const { return claves_.Reservados() + espacio_.Reservados(); }

  std::uint8_t Largo() const { return largo_; }
  ComparaClave Comparacion() const { return compara_; }

 private:
  struct Bloque {
    const char* claves[kCapacidad];
    std::uint8_t cuenta;

    const char* Primera() const { return claves[0]; }
    const char* Ultima() const { return claves[cuenta - 1]; }
    bool Lleno() const { return cuenta == kCapacidad; }
  };

  // Orders blocks by their last keys; a key against a block by the same.
  struct PorUltima {
    using is_transparent = void;
    ComparaClave compara;
    std::uint8_t largo;
    bool operator()(const Bloque* a, const Bloque* b) const { return compara(a->Ultima(), b->Ultima(), largo) < 0; }
    bool operator()(const Bloque* a, const char* k) const { return compara(a->Ultima(), k, largo) < 0; }
    bool operator()(const char* k, const Bloque* b) const { return compara(k, b->Ultima(), largo) < 0; }
  };
  using Bloques_ = std::set<Bloque*, PorUltima>;

  const char* Copia(const char* clave, const CLAVE_INFO* info);
  void Descarta(const char* copia);
  Bloque* NuevoBloque(const char* clave);
  static void Inserta(Bloque* b, int i, const char* clave);
  bool Enlaza(Bloques_::iterator pista, Bloque* b);
  void DestruyeInfos();

  std::uint8_t largo_;
  bool con_info_;
  ComparaClave compara_;
  Bloques_ bloques_;
  std::int32_t total_ = 0;
  Arena claves_;   // key copies (with their info in front on info levels)
  Arena espacio_;  // blocks
  // Where Clave(n) last stopped: the block and the number of keys before it.
  Bloques_::iterator cursor_;
  std::uint32_t antes_ = 0;
  bool cursor_valido_ = false;
};
