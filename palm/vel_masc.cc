// The name list of the mask indexes (see vel_masc.h).
#include "palm/vel_masc.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/vel_fil.h"

namespace {

constexpr char kErrorLectura[] = "ERROR de lectura";
// LeeOrden copies exactly kLonOrden bytes of this text without a NUL; a shorter text would make it
// read past the end.
static_assert(sizeof kErrorLectura - 1 == VelMasc::kLonOrden);

}  // namespace

// The lengths are clamped because they bound copies and compares on fixed arrays: a lonTexto of 50
// becomes 40, which leaves room for the NUL in ultimoTexto_.
VelMasc::VelMasc(VelFil* indice, short lonTexto, short lonOrden)
    : lonTexto_(std::clamp<short>(lonTexto, 0, kLonTexto)),
      lonOrden_(std::clamp<short>(lonOrden, 0, kLonOrden)),
      indice_(indice) {
  for (auto& c : codigos_) std::memcpy(c, "    ", kLonCodigo + 1);
}

VelMasc::~VelMasc() { Libera(); }

// Entries are owned through the sig chain alone. The cursor and the table only point at them, so
// they are reset together with the list.
void VelMasc::Libera() {
  for (Entrada* e = primero_; e != nullptr;) {
    Entrada* sig = e->sig;
    delete e;
    e = sig;
  }
  primero_ = ultimo_ = cursor_ = nullptr;
  cuenta_ = 0;
  tabla_.clear();
}

bool VelMasc::Buscar(const char* texto, VelFil* dat) {
  if (texto == nullptr || texto[0] == '\0') return false;
  const std::size_t lon = strnlen(texto, static_cast<std::size_t>(lonTexto_));
  // ultimoTexto_ was cut to lonTexto_ characters when stored, so texts that differ only beyond
  // that length count as the same.
  if (hayUltimo_ && std::strncmp(texto, ultimoTexto_, static_cast<std::size_t>(lonTexto_)) == 0)
    return true;
  std::memcpy(ultimoTexto_, texto, lon);
  ultimoTexto_[lon] = '\0';
  hayUltimo_ = true;
  Libera();
  numCodigos_ = static_cast<int16_t>(CodigosTexto(std::string_view(texto, lon), codigos_));
  for (int k = 0; k < numCodigos_; ++k)
    if (!CuentaCodigo(k, dat)) break;
  // Only the records that carry every code stay.
  for (Entrada* e = primero_; e != nullptr;) {
    Entrada* sig = e->sig;
    // A record found for one code of two has 1 hit against 2 and is unlinked; its neighbours, or
    // the list ends, are joined before it is deleted.
    if (e->hits != numCodigos_) {
      (e->ant ? e->ant->sig : primero_) = e->sig;
      (e->sig ? e->sig->ant : ultimo_) = e->ant;
      delete e;
    }
    e = sig;
  }
  Ordena();
  return cuenta_ > 0;
}

// The first code creates entries and later codes only raise hits, so code 0 must be counted first.
// Without an index no entry is made.
bool VelMasc::CuentaCodigo(int k, VelFil* dat) {
  if (indice_ == nullptr) return true;
  char llave[VelFil::kMaxCve] = {};
  std::memcpy(llave, codigos_[k], kLonCodigo);  // followed by zero bytes: below every number
  unsigned reg = 0;
  indice_->Busca(llave, reg);
  Entrada* donde = primero_;  // where the record of the last hit was found
  // Ends at the first key with another code: after the last "C200" key, a "P420" key stops the
  // walk.
  while (reg != 0 && std::memcmp(VelFil::X_aixx, codigos_[k], kLonCodigo) == 0) {
    if (k == 0) {
      // Kept in increasing record numbers; the index gives them in that
      // order, so the new entry normally goes last.
      Entrada* e = new (std::nothrow) Entrada;
      if (e == nullptr) return false;
      e->hits = 1;
      e->reg = reg;
      LeeOrden(dat, reg, e->orden);
      Entrada* antes = ultimo_;
      while (antes != nullptr && antes->reg > reg) antes = antes->ant;
      e->ant = antes;
      e->sig = antes ? antes->sig : primero_;
      (e->sig ? e->sig->ant : ultimo_) = e;
      (antes ? antes->sig : primero_) = e;
    } else {
      // Record numbers normally rise within a code, so the search resumes from the last place
      // instead of the start. It restarts when the number falls or the previous search ran off the
      // end.
      if (donde == nullptr || donde->reg > reg) donde = primero_;
      while (donde != nullptr && donde->reg < reg) donde = donde->sig;
      for (Entrada* e = donde; e != nullptr && e->reg == reg; e = e->sig) ++e->hits;
    }
    if (!indice_->Mueve(reg, 1)) break;
  }
  return true;
}

// Puts the entries in sort text order, relinks them and numbers them. Records 1 ("   30") and 3 ("
// 20") enter as 1, 3 and leave as 3, 1 with ordinals 1 and 2.
void VelMasc::Ordena() {
  tabla_.clear();
  try {
    for (Entrada* e = primero_; e != nullptr; e = e->sig) tabla_.push_back(e);
  } catch (const std::bad_alloc&) {
    // Without the table the list stays in record order and IrA walks it.
    tabla_.clear();
  }
  cuenta_ = 0;
  if (!tabla_.empty()) {
    const std::size_t n = static_cast<std::size_t>(lonOrden_);
    // The sort is stable, so entries with equal sort texts keep their record order.
    std::stable_sort(tabla_.begin(), tabla_.end(), [n](const Entrada* a, const Entrada* b) {
      return std::memcmp(a->orden, b->orden, n) < 0;
    });
    Entrada* ant = nullptr;
    // Every link is rewritten from the sorted table, which leaves ant null on the first entry and
    // sig null on the last.
    for (Entrada* e : tabla_) {
      e->ant = ant;
      e->sig = nullptr;
      if (ant) ant->sig = e;
      ant = e;
    }
    primero_ = tabla_.front();
    ultimo_ = tabla_.back();
  }
  for (Entrada* e = primero_; e != nullptr; e = e->sig) e->ordinal = ++cuenta_;
  cursor_ = primero_;
}

bool VelMasc::IrA(uint32_t n) {
  if (n >= 1 && n <= cuenta_) {
    if (!tabla_.empty()) {
      // Ordinals start at 1 and the table at 0, so entry 1 is tabla_[0].
      cursor_ = tabla_[n - 1];
      return true;
    }
    Entrada* e = primero_;
    while (e != nullptr && e->ordinal != n) e = e->sig;
    if (e != nullptr) {
      cursor_ = e;
      return true;
    }
  }
  cursor_ = primero_;
  return false;
}

bool VelMasc::Siguiente(short dir) {
  if (cursor_ == nullptr) return false;
  Entrada* e = dir == 1 ? cursor_->sig : cursor_->ant;
  if (e == nullptr) {
    cursor_ = dir == 1 ? primero_ : ultimo_;
    return false;
  }
  cursor_ = e;
  return true;
}

void ClPvMasc::LeeOrden(VelFil* dat, uint32_t reg, char* orden) {
  // The record length is checked before Lee, which fills registro_; a longer record is treated
  // like one that cannot be read.
  if (dat == nullptr || dat->LongReg() > static_cast<short>(sizeof registro_) ||
      dat->Lee(reg, registro_) != 0) {
    std::memcpy(orden, kErrorLectura, kLonOrden);
    return;
  }
  std::memset(orden, ' ', kLonOrden);
  std::memcpy(orden, registro_, 5);
}
