// ListaObjObtenNodo: the result objects a statistics run has handed out, in
// the order they were made. The list owns its entries, not the objects: the
// host destroys each object after taking it out of the list (EliminaEst).
#pragma once
#include <cstdint>

class ObtenNodoFormat;

class ListaObjObtenNodo {
 public:
  struct Entrada {
    ObtenNodoFormat* objeto;      // first field: the object
    Entrada* sig = nullptr;
    Entrada* ant = nullptr;
    std::uint32_t palabra = 0;    // kept for the host
    std::uint8_t marca = 255;     // kept for the host
  };

  ListaObjObtenNodo() = default;
  ListaObjObtenNodo(const ListaObjObtenNodo&) = delete;
  ListaObjObtenNodo& operator=(const ListaObjObtenNodo&) = delete;
  ~ListaObjObtenNodo();

  // The new entry appended at the end; null for a null object or when memory
  // runs out.
  Entrada* AddNodo(ObtenNodoFormat* objeto);
  // The entry of the object, or null.
  Entrada* Busca(const ObtenNodoFormat* objeto) const;
  // Unlinks and frees the object's entry; false when it is not in the list.
  bool Elimina(const ObtenNodoFormat* objeto);
  // n below 2: the first entry; n at or above the count: the last;
  // otherwise the n-th (from 1). Null when the list is empty.
  Entrada* DaNodo(int n) const;

  Entrada* Primero() const { return primero_; }
  Entrada* Ultimo() const { return ultimo_; }
  std::int16_t Cuenta() const { return cuenta_; }

 private:
  Entrada* primero_ = nullptr;
  Entrada* ultimo_ = nullptr;
  std::int16_t cuenta_ = 0;
};
