// The sorted store of a level's distinct keys, in blocks.
//
// On a level with infos a key copy is laid out as
//   OFFSET  SIZE               MEANING
//   0       sizeof(pointer)    the CLAVE_INFO kept beside the key, or null
//   8       key length         the key bytes (the pointer handed out)
// so the info moves with its key whenever a block moves the key.
#include "stats/almacen_claves.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

AlmacenClaves::AlmacenClaves(std::uint8_t tipo, std::uint8_t largo, bool con_info)
    : largo_(largo),
      con_info_(con_info),
      compara_(ComparacionDe(tipo)),
      bloques_(PorUltima{compara_, largo_}) {}

AlmacenClaves::~AlmacenClaves() { DestruyeInfos(); }

void AlmacenClaves::DestruyeInfos() {
  if (!con_info_) return;
  for (const Bloque* b : bloques_) {
    for (int i = 0; i < b->cuenta; ++i) delete Info(b->claves[i]);
  }
}

const CLAVE_INFO* AlmacenClaves::Info(const char* almacenada) const {
  if (!con_info_ || !almacenada) return nullptr;
  CLAVE_INFO* info;
  std::memcpy(&info, almacenada - sizeof info, sizeof info);
  return info;
}

const char* AlmacenClaves::Copia(const char* clave, const CLAVE_INFO* info) {
  const std::size_t delante = con_info_ ? sizeof(CLAVE_INFO*) : 0;
  auto* p = static_cast<char*>(claves_.Reserva(delante + largo_, con_info_ ? alignof(CLAVE_INFO*) : 1));
  if (!p) return nullptr;
  if (con_info_) {
    CLAVE_INFO* copia = info ? info->Copia() : nullptr;
    std::memcpy(p, &copia, sizeof copia);
  }
  std::memcpy(p + delante, clave, largo_);
  return p + delante;
}

AlmacenClaves::Bloque* AlmacenClaves::NuevoBloque(const char* clave) {
  auto* b = static_cast<Bloque*>(espacio_.Reserva(sizeof(Bloque), alignof(Bloque)));
  if (!b) return nullptr;
  b = new (b) Bloque{};
  b->claves[0] = clave;
  b->cuenta = 1;
  return b;
}

void AlmacenClaves::Inserta(Bloque* b, int i, const char* clave) {
  std::memmove(&b->claves[i + 1], &b->claves[i], sizeof(const char*) * static_cast<std::size_t>(b->cuenta - i));
  b->claves[i] = clave;
  ++b->cuenta;
}

bool AlmacenClaves::Enlaza(Bloques_::iterator pista, Bloque* b) {
  try {
    bloques_.insert(pista, b);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void AlmacenClaves::Descarta(const char* copia) { delete Info(copia); }

const char* AlmacenClaves::Interna(const char* clave, const CLAVE_INFO* info) {
  if (bloques_.empty()) {
    const char* copia = Copia(clave, info);
    if (!copia) return nullptr;
    Bloque* b = NuevoBloque(copia);
    if (!b || !Enlaza(bloques_.end(), b)) {
      Descarta(copia);
      return nullptr;
    }
    ++total_;
    cursor_valido_ = false;
    return copia;
  }

  // B: the first block whose last key is not smaller than the key, or the
  // last block; P the one before it, N the one after it.
  auto it = bloques_.lower_bound(clave);
  if (it == bloques_.end()) --it;
  Bloque* b = *it;
  Bloque* p = it == bloques_.begin() ? nullptr : *std::prev(it);
  auto sig = std::next(it);
  Bloque* n = sig == bloques_.end() ? nullptr : *sig;

  int c = compara_(clave, b->Ultima(), largo_);
  if (c == 0) return b->Ultima();
  int cf = c < 0 ? compara_(clave, b->Primera(), largo_) : 1;
  if (cf == 0) return b->Primera();
  int i = 0;
  if (c < 0 && cf > 0) {
    // Inside B: the first position from 1 whose key is not smaller.
    i = 1;
    while (compara_(b->claves[i], clave, largo_) < 0) ++i;
    if (compara_(b->claves[i], clave, largo_) == 0) return b->claves[i];
  }

  // A new key: its copy and any new block first, so that running out of
  // memory leaves the blocks as they were.
  const char* copia = Copia(clave, info);
  if (!copia) return nullptr;
  bool hecho = true;
  if (c > 0) {
    // After the last key (B is the last block).
    if (!b->Lleno()) {
      b->claves[b->cuenta++] = copia;
    } else {
      Bloque* nuevo = NuevoBloque(copia);
      hecho = nuevo && Enlaza(bloques_.end(), nuevo);
    }
  } else if (cf < 0) {
    // Before the first key of B.
    if (p && !p->Lleno()) {
      p->claves[p->cuenta++] = copia;
    } else if (!b->Lleno()) {
      Inserta(b, 0, copia);
    } else {
      Bloque* nuevo = NuevoBloque(copia);
      hecho = nuevo && Enlaza(it, nuevo);
    }
  } else if (!b->Lleno()) {
    Inserta(b, i, copia);
  } else if (n && !n->Lleno()) {
    // B's last key moves to the front of N.
    Inserta(n, 0, b->Ultima());
    --b->cuenta;
    Inserta(b, i, copia);
  } else {
    // B's last key moves to a new block after B.
    Bloque* nuevo = NuevoBloque(b->Ultima());
    if (nuevo) {
      const Bloque antes = *b;
      --b->cuenta;
      Inserta(b, i, copia);
      hecho = Enlaza(sig, nuevo);
      if (!hecho) *b = antes;
    } else {
      hecho = false;
    }
  }
  if (!hecho) {
    Descarta(copia);
    return nullptr;
  }
  ++total_;
  cursor_valido_ = false;
  return copia;
}

const char* AlmacenClaves::Clave(std::uint32_t n) {
  if (n >= static_cast<std::uint32_t>(total_)) return nullptr;
  if (!cursor_valido_ || n < antes_) {
    cursor_ = bloques_.begin();
    antes_ = 0;
    cursor_valido_ = true;
  }
  while (n >= antes_ + (*cursor_)->cuenta) {
    antes_ += (*cursor_)->cuenta;
    ++cursor_;
  }
  return (*cursor_)->claves[n - antes_];
}

void AlmacenClaves::Compacta() {
  std::vector<Bloques_::iterator> orden;
  try {
    orden.reserve(bloques_.size());
  } catch (const std::bad_alloc&) {
    return;  // the blocks stay as they are
  }
  for (auto it = bloques_.begin(); it != bloques_.end(); ++it) orden.push_back(it);
  // Each block in turn is filled from the front of the blocks after it.
  std::size_t siguiente = 0;
  for (std::size_t i = 0; i < orden.size(); ++i) {
    Bloque* b = *orden[i];
    if (b->cuenta == 0) continue;
    if (siguiente <= i) siguiente = i + 1;
    while (!b->Lleno() && siguiente < orden.size()) {
      Bloque* d = *orden[siguiente];
      int mover = std::min<int>(kCapacidad - b->cuenta, d->cuenta);
      std::memcpy(&b->claves[b->cuenta], &d->claves[0], sizeof(const char*) * static_cast<std::size_t>(mover));
      b->cuenta = static_cast<std::uint8_t>(b->cuenta + mover);
      std::memmove(&d->claves[0], &d->claves[mover], sizeof(const char*) * static_cast<std::size_t>(d->cuenta - mover));
      d->cuenta = static_cast<std::uint8_t>(d->cuenta - mover);
      if (d->cuenta == 0) ++siguiente;
    }
  }
  // The emptied blocks are unlinked (by place: their keys are gone); the
  // others keep their order.
  for (auto it : orden) {
    if ((*it)->cuenta == 0) bloques_.erase(it);
  }
  cursor_valido_ = false;
}

std::vector<int> AlmacenClaves::Bloques() const {
  std::vector<int> cuentas;
  cuentas.reserve(bloques_.size());
  for (const Bloque* b : bloques_) cuentas.push_back(b->cuenta);
  return cuentas;
}
