// Indexes of engine tables.
#include "base/motor/vel_idx_bde.h"

#include <cstring>

#include "base/base_lib.h"
#include "base/motor/codec.h"
#include "base/motor/sql_comun.h"
#include "base/motor/vel_dat_bde.h"

namespace {

// Rows fetched at once by a walk that nobody else may disturb (Red clear).
constexpr int kLote = 64;
int Lote() { return VelFil::Red ? 1 : kLote; }

void PonAixx(const unsigned char* clave, int lon, std::uint32_t reg) {
  std::memset(VelFil::X_aixx, 0, sizeof VelFil::X_aixx);
  if (lon > VelFil::kMaxCve) lon = VelFil::kMaxCve;
  if (lon > 0) std::memcpy(VelFil::X_aixx, clave, static_cast<std::size_t>(lon));
  unsigned char* p = reinterpret_cast<unsigned char*>(VelFil::X_aixx) + lon;
  p[0] = static_cast<unsigned char>(reg);
  p[1] = static_cast<unsigned char>(reg >> 8);
  p[2] = static_cast<unsigned char>(reg >> 16);
  p[3] = static_cast<unsigned char>(reg >> 24);
}

}  // namespace

VelIdxBDE::VelIdxBDE(VelDatBDE* tabla, const char* nombre, const char* expresion, short longCve)
    : VelIdx(nombre, longCve), tabla_(tabla), expresion_(expresion ? expresion : "") {
  tipoDrv = tabla ? tabla->Tipo() : 0;
  for (char& c : expresion_)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  ArmaPartes();
}

VelIdxBDE::~VelIdxBDE() = default;

short VelIdxBDE::TipoFile() { return kTipoIdxBDE; }

void VelIdxBDE::ArmaPartes() {
  partes_.clear();
  if (tabla_) partes_ = motor::PartesDeExpresion(expresion_, tabla_->Campos());
}

bool VelIdxBDE::Unico() {
  // The library keeps the keys of the folder kinds unique itself.
  return TipoFile() == kTipoIdxBDE && tabla_ && tabla_->Tipo() != kTipoParadox && tabla_->Tipo() != kTipoDbase;
}

bool VelIdxBDE::BuscaNomIdx() {
  if (!tabla_ || partes_.empty() || !tabla_->Restaura()) return false;
  if (indice_ >= 0 && apertura_ == tabla_->Apertura()) return true;
  indice_ = -1;
  int i;
  const short r = tabla_->GetTabla()->UsaIndice(partes_, i);
  if (r != motor::kOk) return false;
  indice_ = i;
  apertura_ = tabla_->Apertura();
  return true;
}

short VelIdxBDE::ExisteArchivo() {
  if (!tabla_ || !tabla_->GetBase() || partes_.empty()) return 0;
  motor::DefTabla d;
  std::vector<motor::DefIndice> indices;
  if (tabla_->GetBase()->Describe(tabla_->GetTableName(), d, indices) != motor::kOk) return 0;
  for (const motor::DefIndice& i : indices)
    if (i.partes == partes_) return 1;
  return 0;
}

short VelIdxBDE::Crea(ModoOpen) {
  if (!tabla_ || !tabla_->GetBase() || partes_.empty()) return status = 1;
  const short r = tabla_->GetBase()->CreaIndice(tabla_->GetTableName(), motor::DefIndice{partes_, Unico()});
  if (r != motor::kOk && r != motor::kIndiceExiste) {
    Falla(r, 0x30);
    return status = 1;
  }
  // The table's open does not know the new index yet.
  tabla_->Cierra(0);
  indice_ = -1;
  return status = 0;
}

short VelIdxBDE::Abre() { return Abre(ModoCompartido); }

short VelIdxBDE::Abre(ModoOpen mode) {
  if ((mode & 0x0100) != 0) return Crea(mode);
  modo = static_cast<ModoOpen>(mode & ~0x0300);
  return status = BuscaNomIdx() ? 0 : 1;
}

bool VelIdxBDE::Restaura() { return BuscaNomIdx(); }

short VelIdxBDE::Cierra(short st) {
  indice_ = -1;
  SinPosicion();
  if (status != 3) status = st;
  return status;
}

short VelIdxBDE::Borra() { return 0; }
short VelIdxBDE::Renombra(const char*) { return 0; }
short VelIdxBDE::Reserva(unsigned, short, unsigned char) { return 0; }

short VelIdxBDE::Reindexa() {
  if (!tabla_ || !tabla_->GetBase()) return 0;
  return tabla_->GetBase()->Reindexa(tabla_->GetTableName()) == motor::kOk ? 1 : 0;
}

short VelIdxBDE::RestructuraIdx(char* expresion) {
  expresion_ = expresion ? expresion : "";
  for (char& c : expresion_)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  ArmaPartes();
  indice_ = -1;
  return Crea(ModoCompartido) == 0 && BuscaNomIdx() ? 1 : 0;
}

void VelIdxBDE::SinPosicion() {
  hayPos_ = false;
  pasadoFin_ = false;
}

void VelIdxBDE::Posiciona(motor::Fila& fila) {
  // A position is the key parts and the record number (steps and searches
  // read nothing else of it).
  motor::CopiaPosicion(fila, partes_, pos_);
  hayPos_ = true;
  pasadoFin_ = false;
  unsigned char clave[VelFil::kMaxCve + 1] = {};
  const int lon = longCve > 0 && longCve <= VelFil::kMaxCve ? longCve : 0;
  if (motor::LongitudClave(partes_, tabla_->Campos()) <= VelFil::kMaxCve)
    motor::FilaAClave(partes_, tabla_->Campos(), fila, clave);
  std::memcpy(area, clave, static_cast<std::size_t>(lon));
  area[lon] = '\0';
  PonAixx(clave, lon, fila.numReg);
  tabla_->TomaFilaActual(fila);
}

short VelIdxBDE::Busca(const char* key, unsigned& reg) {
  reg = 0;
  if (!key || !Restaura()) return 0;
  const int lon = longCve > 0 && longCve <= VelFil::kMaxCve ? longCve : 0;
  clave_.numReg = 0;
  if (motor::ClaveAFila(partes_, tabla_->Campos(), reinterpret_cast<const unsigned char*>(key), lon, clave_) !=
      motor::kOk) {
    status = 1;
    return 0;
  }
  motor::Fila& f = llegada_;
  const short r = tabla_->GetTabla()->Navega(indice_, motor::Paso::kBusca, &clave_, f, Lote());
  if (r == motor::kFin) {
    // Past the last row: the key searched is the current key.
    SinPosicion();
    pasadoFin_ = true;
    status = 0;
    std::memcpy(area, key, static_cast<std::size_t>(lon));
    area[lon] = '\0';
    PonAixx(reinterpret_cast<const unsigned char*>(key), lon, 0);
    return 0;
  }
  if (r != motor::kOk) {
    SinPosicion();
    Falla(r, 0x30);
    status = 1;
    return 0;
  }
  Posiciona(f);
  status = 0;
  reg = pos_.numReg;
  return std::memcmp(area, key, static_cast<std::size_t>(lon)) == 0 ? 1 : 0;
}

short VelIdxBDE::Mueve(unsigned& reg, short dir) {
  if (!Restaura()) {
    reg = 0;
    return 0;
  }
  const bool adelante = dir != 0;
  motor::Paso paso;
  const motor::Fila* desde = nullptr;
  if (reg == 0 || (!hayPos_ && !pasadoFin_)) {
    paso = adelante ? motor::Paso::kPrimera : motor::Paso::kUltima;
  } else if (pasadoFin_) {
    // After a search that found none: forward there is none, back the last.
    if (adelante) {
      SinPosicion();
      reg = 0;
      return 0;
    }
    paso = motor::Paso::kUltima;
  } else {
    paso = adelante ? motor::Paso::kSiguiente : motor::Paso::kAnterior;
    desde = &pos_;
  }
  motor::Fila& f = llegada_;
  const short r = tabla_->GetTabla()->Navega(indice_, paso, desde, f, Lote());
  // As the native index: after a step, status 0 at an end of the walk, 1
  // when the step failed (the walk did not end, it broke).
  if (r != motor::kOk) {
    SinPosicion();
    reg = 0;
    status = 0;
    if (r != motor::kFin && r != motor::kInicio) {
      Falla(r, 0x30);
      status = 1;
    }
    return 0;
  }
  Posiciona(f);
  status = 0;
  reg = pos_.numReg;
  return 1;
}

short VelIdxBDE::Alta(const char* key, unsigned) {
  unsigned reg = 0;
  // The key must not be there yet; the search leaves the position as it was found.
  const motor::Fila pos = pos_;
  const bool hay = hayPos_, fin = pasadoFin_;
  const short encontrada = Busca(key, reg);
  pos_ = pos;
  hayPos_ = hay;
  pasadoFin_ = fin;
  if (status != 0) return 0;
  return encontrada ? 0 : 1;
}

short VelIdxBDE::Baja(const char*, unsigned reg) {
  if (!Restaura()) return 0;
  if (hayPos_ && pos_.numReg == reg) SinPosicion();
  return tabla_->Baja(nullptr, reg);
}

void VelIdxBDE::GrabaStatus() {
  hayGrabada_ = hayPos_;
  if (hayPos_) grabada_ = pos_;
}

short VelIdxBDE::RestPos() {
  if (!hayGrabada_ || !Restaura()) return status;
  // The saved row, or the one that follows it in the index.
  motor::Fila f;
  short r = tabla_->GetTabla()->Navega(indice_, motor::Paso::kBusca, &grabada_, f, 1);
  if (r == motor::kOk && f.numReg > grabada_.numReg) {
    // Rows of the same key come newest first: the saved one, or the next after it.
    unsigned char a[VelFil::kMaxCve + 1] = {}, b[VelFil::kMaxCve + 1] = {};
    if (motor::LongitudClave(partes_, tabla_->Campos()) <= VelFil::kMaxCve) {
      motor::FilaAClave(partes_, tabla_->Campos(), f, a);
      motor::FilaAClave(partes_, tabla_->Campos(), grabada_, b);
    }
    if (std::memcmp(a, b, sizeof a) == 0) {
      motor::Fila despues = grabada_;
      ++despues.numReg;
      r = tabla_->GetTabla()->Navega(indice_, motor::Paso::kSiguiente, &despues, f, 1);
    }
  }
  if (r == motor::kOk) {
    Posiciona(f);
  } else if (r == motor::kFin) {
    SinPosicion();
    pasadoFin_ = true;
  } else {
    Falla(r, 0x30);
    return status = 1;
  }
  return status = 0;
}

short VelIdxBDEDup::TipoFile() { return kTipoIdxBDEDup; }

short VelIdxBDEDup::Alta(const char*, unsigned) { return 1; }
