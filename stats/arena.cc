// Arena: chunked allocation of pieces freed all at once.
#include "stats/arena.h"

#include <algorithm>
#include <cstdint>
#include <new>

void* Arena::Reserva(std::size_t bytes, std::size_t alineacion) {
  auto alinea = [alineacion](std::byte* p) {
    auto v = reinterpret_cast<std::uintptr_t>(p);
    return reinterpret_cast<std::byte*>((v + alineacion - 1) & ~(std::uintptr_t{alineacion} - 1));
  };
  std::byte* p = libre_ ? alinea(libre_) : nullptr;
  // Aligning can carry p past fin_. That is tested first, because the negative difference would
  // turn into a huge size and pass as enough room.
  if (!p || p > fin_ || static_cast<std::size_t>(fin_ - p) < bytes) {
    // The extra alineacion bytes leave room for moving the start of the new chunk up. What
    // remained of the old chunk is not used again.
    if (!NuevoTramo(bytes + alineacion)) return nullptr;
    p = alinea(libre_);
  }
  libre_ = p + bytes;
  return p;
}

bool Arena::NuevoTramo(std::size_t minimo) {
  std::size_t largo = std::max(siguiente_, minimo);
  try {
    // Growing the vector first means push_back cannot throw once the chunk exists.
    tramos_.reserve(tramos_.size() + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::unique_ptr<std::byte[]> tramo(new (std::nothrow) std::byte[largo]);
  if (!tramo) return false;
  libre_ = tramo.get();
  fin_ = libre_ + largo;
  tramos_.push_back(std::move(tramo));
  reservados_ += largo;
  siguiente_ = std::min(siguiente_ * 2, kTramoMaximo);
  return true;
}

void Arena::Libera() {
  tramos_.clear();
  tramos_.shrink_to_fit();
  libre_ = fin_ = nullptr;
  siguiente_ = kTramoInicial;
  reservados_ = 0;
}
