/*
 * Keeps result objects in a doubly linked list with pointers to both ends and a count. AddNodo
 * appends without walking, Elimina looks for the entry from the front, and the destructor frees
 * the entries but leaves their objects alone.
 */
#include "stats/lista_obj_obten_nodo.h"

#include <new>

ListaObjObtenNodo::~ListaObjObtenNodo() {
  for (Entrada* e = primero_; e != nullptr;) {
    // Read before the entry that holds it is freed.
    Entrada* sig = e->sig;
    delete e;
    e = sig;
  }
}

ListaObjObtenNodo::Entrada* ListaObjObtenNodo::AddNodo(ObtenNodoFormat* objeto) {
  if (objeto == nullptr) return nullptr;
  Entrada* e = new (std::nothrow) Entrada{objeto};
  if (e == nullptr) return nullptr;
  e->ant = ultimo_;
  if (ultimo_ != nullptr)
    ultimo_->sig = e;
  else
    primero_ = e;
  ultimo_ = e;
  ++cuenta_;
  return e;
}

ListaObjObtenNodo::Entrada* ListaObjObtenNodo::Busca(const ObtenNodoFormat* objeto) const {
  for (Entrada* e = primero_; e != nullptr; e = e->sig)
    if (e->objeto == objeto) return e;
  return nullptr;
}

bool ListaObjObtenNodo::Elimina(const ObtenNodoFormat* objeto) {
  Entrada* e = objeto != nullptr ? Busca(objeto) : nullptr;
  if (e == nullptr) return false;
  (e->ant != nullptr ? e->ant->sig : primero_) = e->sig;
  (e->sig != nullptr ? e->sig->ant : ultimo_) = e->ant;
  delete e;
  --cuenta_;
  return true;
}

ListaObjObtenNodo::Entrada* ListaObjObtenNodo::DaNodo(int n) const {
  if (n < 2) return primero_;
  if (n >= cuenta_) return ultimo_;
  // With three entries, DaNodo(2) moves one step from the first; 3 or more has already answered
  // the last.
  Entrada* e = primero_;
  for (int i = 1; i < n && e != nullptr; ++i) e = e->sig;
  return e;
}
