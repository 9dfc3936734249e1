// The movement concepts (see concepto_e.h).
#include "stats/concepto_e.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/base_lib.h"
#include "base/vel_dat.h"
#include "base/vel_fil.h"
#include "company/lst_vel_fil.h"

namespace {

constexpr short kArchConceptos = 36;

}  // namespace

ConceptE::ConceptE(VelFil* archivo) : archivo_(archivo) {
  std::fill(std::begin(primera_), std::end(primera_), kNinguna);
  VelLstVelFil* propia = nullptr;
  if (archivo_ == nullptr) {
    // The list is ended by kFinLista. propia stays null when a file was passed in, so a caller's
    // file is not closed or destroyed further down.
    short numeros[] = {kArchConceptos, VelLstVelFil::kFinLista};
    if (CreaLstArch(&propia, numeros, BaseLib::arch_sys, 0)) archivo_ = propia->SacaLst(kArchConceptos);
  }
  if (archivo_ != nullptr) Load();
  if (propia != nullptr) {
    propia->CierraTodo(BaseLib::GexArch);
    delete propia;
    // The file belonged to the list just deleted. With the pointer null, a later Load answers
    // false instead of reading through it.
    archivo_ = nullptr;
  }
}

void ConceptE::FreeMem() {
  lista_.clear();
  lista_.shrink_to_fit();
  cursor_ = 0;
  std::fill(std::begin(primera_), std::end(primera_), kNinguna);
}

bool ConceptE::Load() {
  FreeMem();
  // Set before the checks that can fail, so the next SigCpto starts from the first entry even
  // after a failed load.
  reinicia_ = 1;
  // registro_ holds kLonRegistro bytes, so a longer record must be refused before the first read.
  if (archivo_ == nullptr || archivo_->LongReg() > kLonRegistro || archivo_->LongReg() < 1) return false;
  if (archivo_->Lee(0, registro_) != 0) return false;
  const std::uint32_t cuenta = GetU32le(reinterpret_cast<const unsigned char*>(registro_));
  try {
    for (std::uint32_t n = 1; n <= cuenta; ++n) {
      // Clears what the previous record left, in case this one is shorter than kLonRegistro.
      std::memset(registro_, 0, sizeof registro_);
      if (archivo_->Lee(n, registro_) != 0) {
        FreeMem();
        return false;
      }
      // Empty records take no place in the list, so positions are not record numbers: numbers 1,
      // 0, 51, 7 are stored at positions 0, 1 and 2 as 1, 51, 7.
      if (registro_[0] == 0) continue;
      Entrada e;
      e.numero = static_cast<std::uint8_t>(registro_[0]);
      std::memcpy(e.nombre, registro_ + 1, sizeof e.nombre);
      e.tipo = registro_[19];
      std::memcpy(e.cuenta, registro_ + 20, sizeof e.cuenta);
      lista_.push_back(e);
    }
  } catch (const std::bad_alloc&) {
    FreeMem();
    return false;
  }
  Indexa();
  return true;
}

void ConceptE::Indexa() {
  // Runs from the last entry to the first, so that among duplicates the lowest position is written
  // last and stays.
  for (std::size_t i = lista_.size(); i-- > 0;) primera_[lista_[i].numero] = static_cast<std::int16_t>(
      std::min<std::size_t>(i, INT16_MAX));
}

bool ConceptE::Scan(int numero) {
  const std::int16_t i = numero >= 0 && numero < 256 ? primera_[numero] : kNinguna;
  cursor_ = i == kNinguna ? 0 : static_cast<std::size_t>(i);
  return i != kNinguna;
}

bool ConceptE::SigCpto(char* nombre, std::uint8_t* numero) {
  if (reinicia_ != 0) {
    cursor_ = 0;
    reinicia_ = 0;
  }
  if (cursor_ >= lista_.size()) {
    cursor_ = 0;
    return false;
  }
  const Entrada& e = lista_[cursor_++];
  if (nombre != nullptr) {
    std::memcpy(nombre, e.nombre, kLonNombre);
    // The stored name has no terminator and keeps its padding, so nombre needs kLonNombre + 1
    // bytes.
    nombre[kLonNombre] = '\0';
  }
  if (numero != nullptr) *numero = e.numero;
  return true;
}

void ConceptE::NumsToIndexes(short* numeros, int n) {
  for (int k = 0; k < n; ++k) {
    const short v = numeros[k];
    const std::int16_t i = v >= 0 && v < 256 ? primera_[v] : kNinguna;
    // An absent number becomes one past the last position: with three entries, 99 gives 3.
    numeros[k] = i == kNinguna ? static_cast<short>(lista_.size()) : i;
  }
}

const ConceptE::Entrada* ConceptE::Actual() const {
  return cursor_ < lista_.size() ? &lista_[cursor_] : nullptr;
}
