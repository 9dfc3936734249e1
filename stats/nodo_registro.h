// NodoRegistro: the keys and values of the record a statistics run is
// adding into its accumulation tree: one key per level (of the level's key
// length, with room for the 6-byte form of a date key and a NUL) and one
// value per sum of a leaf. Made once per run; setting a key or a value
// allocates nothing.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "stats/inf_gener_est.h"

class NodoRegistro {
 public:
  // The date key's own form is the date twice.
  static constexpr int kLonClaveFecha = 6;

  // Empty (Valido false) when the definition is null or memory runs out.
  explicit NodoRegistro(const DefAcumEst* def) {
    if (def == nullptr) return;
    niveles_ = def->numNiveles;
    numAcum_ = def->numAcum;
    for (int i = 0; i < niveles_; ++i) {
      const int lon = i < static_cast<int>(def->lonClave.size()) ? def->lonClave[static_cast<std::size_t>(i)] : 0;
      ancho_ = std::max(ancho_, std::max(lon, kLonClaveFecha) + 1);
    }
    claves_.reset(new (std::nothrow) char[static_cast<std::size_t>(niveles_ * ancho_ + 1)]());
    valores_.reset(new (std::nothrow) double[static_cast<std::size_t>(numAcum_ + 1)]());
    punteros_.resize(static_cast<std::size_t>(niveles_) + 1, nullptr);
    if (!claves_ || !valores_) return;
    for (int i = 0; i < niveles_; ++i) punteros_[static_cast<std::size_t>(i)] = claves_.get() + i * ancho_;
    valido_ = true;
  }

  bool Valido() const { return valido_; }
  int Niveles() const { return niveles_; }
  int NumAcum() const { return numAcum_; }
  // The key buffer of a level (from 0): Ancho() bytes.
  char* Clave(int nivel) { return punteros_[static_cast<std::size_t>(nivel)]; }
  int Ancho() const { return ancho_; }
  // n bytes of texto as the key of a level (cut at the buffer).
  void SetClave(int nivel, const char* texto, int n) {
    if (nivel < 0 || nivel >= niveles_) return;
    std::memcpy(Clave(nivel), texto, static_cast<std::size_t>(std::clamp(n, 0, ancho_ - 1)));
  }
  void SetAcum(int i, double valor) {
    if (i >= 0 && i < numAcum_) valores_[static_cast<std::size_t>(i)] = valor;
  }
  double Acum(int i) const { return i >= 0 && i < numAcum_ ? valores_[static_cast<std::size_t>(i)] : 0.0; }
  const double* Valores() const { return valores_.get(); }
  // One pointer per level, then a null.
  const char* const* Claves() const { return punteros_.data(); }

 private:
  bool valido_ = false;
  int niveles_ = 0;
  int numAcum_ = 0;
  int ancho_ = kLonClaveFecha + 1;
  std::unique_ptr<char[]> claves_;
  std::unique_ptr<double[]> valores_;
  std::vector<char*> punteros_;
};
