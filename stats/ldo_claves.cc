/*
 * Collects copied keys, each with a value, and sorts them only when one is read. Both ways of
 * adding append, mark the order as stale and choose what the next sort compares; DaClave sorts if
 * needed and then reads by position.
 */
#include "stats/ldo_claves.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

bool MenorClave(const std::string& a, const std::string& b) {
  // Byte comparison, unsigned, over the key length.
  const std::size_t n = std::min(a.size(), b.size());
  const int c = std::memcmp(a.data(), b.data(), n);
  // When the shorter key is a prefix of the longer one, it goes first: "AB" before "ABC".
  return c != 0 ? c < 0 : a.size() < b.size();
}

}  // namespace

bool LDO_CLAVES::AddPorClave(const char* clave, int lon) {
  if (clave == nullptr || lon < 0) return false;
  try {
    entradas_.push_back(Entrada{std::string(clave, static_cast<std::size_t>(lon)), 0.0});
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The last successful addition decides the comparison for the whole list, not just for its own
  // entry.
  porValor_ = false;
  ordenada_ = false;
  return true;
}

bool LDO_CLAVES::AddPorValor(const char* clave, double valor, int lon) {
  if (clave == nullptr || lon < 0) return false;
  try {
    entradas_.push_back(Entrada{std::string(clave, static_cast<std::size_t>(lon)), valor});
  } catch (const std::bad_alloc&) {
    return false;
  }
  porValor_ = true;
  ordenada_ = false;
  return true;
}

void LDO_CLAVES::Ordena() {
  if (porValor_) {
    std::stable_sort(entradas_.begin(), entradas_.end(),
                     [](const Entrada& a, const Entrada& b) { return a.valor < b.valor; });
  } else {
    std::stable_sort(entradas_.begin(), entradas_.end(),
                     [](const Entrada& a, const Entrada& b) { return MenorClave(a.clave, b.clave); });
  }
  ordenada_ = true;
}

const char* LDO_CLAVES::DaClave(std::uint32_t i, double* valor) {
  if (i >= entradas_.size()) return nullptr;
  if (!ordenada_) Ordena();
  const Entrada& e = entradas_[i];
  if (valor != nullptr) *valor = e.valor;
  // The pointer leads into the entry itself, so it holds only until the next addition, sort or
  // Limpia.
  return e.clave.c_str();
}

void LDO_CLAVES::Limpia() {
  entradas_.clear();
  entradas_.shrink_to_fit();
  ordenada_ = true;
}
