// Arena: memory handed out in pieces from large chunks, all freed together.
//
// The accumulation tree only grows until it is freed as a whole, so its
// nodes, key copies and key blocks come from arenas: one allocation per
// chunk instead of one per piece, no header per piece. Chunks start small
// and double up to kTramoMaximo (a larger piece makes its chunk as large as
// it needs). Pieces stay where they are until Libera.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

class Arena {
 public:
  static constexpr std::size_t kTramoInicial = 4 * 1024;
  static constexpr std::size_t kTramoMaximo = 1024 * 1024;

  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // `bytes` bytes aligned to `alineacion` (a power of two, at most
  // alignof(std::max_align_t)); null when memory runs out. The bytes are
  // not initialised.
  void* Reserva(std::size_t bytes, std::size_t alineacion);

  // Frees every chunk; the arena may be used again.
  void Libera();

  // Bytes held in chunks (for measurements).
  std::size_t Reservados() const { return reservados_; }

 private:
  bool NuevoTramo(std::size_t minimo);

  std::vector<std::unique_ptr<std::byte[]>> tramos_;
  std::byte* libre_ = nullptr;
  std::byte* fin_ = nullptr;
  std::size_t siguiente_ = kTramoInicial;
  std::size_t reservados_ = 0;
};
