// LDO_CLAVES: the keys of one level of results in a chosen order, each with
// a value (a node's total, or a date as a number), for a result object
// (ObtenNodoFormat) that reads its level sorted.
//
// Order. A list is filled either by key (AddPorClave: keys ascend by byte
// comparison over their length) or by value (AddPorValor: values ascend);
// an entry that compares equal to earlier ones goes after all of them, so
// equal keys or values keep the order in which they were added. Lists are
// always ascending; a reader that wants them descending reads from the end.
//
// Cost. Adding appends; the order is made, stably and in O(n log n), the
// first time an entry is asked for after an addition. Reading position i
// after position i - 1 (or any position) is a direct access.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class LDO_CLAVES {
 public:
  LDO_CLAVES() = default;

  // Appends an own copy of the first lon bytes of clave (and a terminating
  // zero); false when lon is negative or the key is null.
  bool AddPorClave(const char* clave, int lon);
  bool AddPorValor(const char* clave, double valor, int lon);

  // The key at position i (from 0) of the order, and its value into *valor
  // when given; null when i is not below the count.
  const char* DaClave(std::uint32_t i, double* valor = nullptr);

  // Frees every entry.
  void Limpia();

  std::uint32_t Cuenta() const { return static_cast<std::uint32_t>(entradas_.size()); }
  // The length limit of the keys (0: none; every list of this engine has 0).
  std::int16_t limite = 0;

 private:
  struct Entrada {
    std::string clave;  // the key bytes
    double valor;
  };
  void Ordena();

  std::vector<Entrada> entradas_;
  bool porValor_ = false;
  bool ordenada_ = true;
};
