// The name-search index of an engine company.
#include "base/motor/vel_idx_masc_bde.h"

#include <cstring>

namespace {

const std::vector<int> kPartes = {0, 1};  // MASCARA, P_NUM_REG

// The pair (the first 4 bytes of key, reg) as a row.
motor::Fila Par(const char* key, unsigned reg) {
  motor::Fila f;
  f.valores.resize(2);
  f.valores[0].bytes.assign(key, VelIdxMascBDE::kLonMascara);
  f.valores[1].entero = reg;
  return f;
}

void PonAixx(const std::string& mascara) {
  std::memset(VelFil::X_aixx, 0, sizeof VelFil::X_aixx);
  std::memcpy(VelFil::X_aixx, mascara.data(), mascara.size() < 4 ? mascara.size() : 4);
}

}  // namespace

VelIdxMascBDE::VelIdxMascBDE(const char* ruta, short tipo, short longitud, short idNoUsado)
    : VelDatBDE(ruta, nullptr, tipo, longitud, idNoUsado, 0) {
  longCve = kLonMascara;
  usable_ = base_ && motor::NombreValido(nombreTabla_) && LoadFileDescription(0);
}

bool VelIdxMascBDE::LoadFileDescription(short) {
  campos_ = {motor::CampoBDE{"MASCARA", 2, kLonMascara, 0}, motor::CampoBDE{"P_NUM_REG", 35, 4, kLonMascara}};
  return true;
}

short VelIdxMascBDE::Crea(ModoOpen mode) {
  if (!usable_) return status = 1;
  Cierra(0);
  if (ExisteArchivo()) {
    FallaMotor(motor::kExiste);
    return status = 1;
  }
  motor::DefTabla d = Definicion();
  d.conNumReg = false;
  const motor::DefIndice unico{kPartes, true};
  if (const short r = base_->CreaTabla(d, std::span(&unico, 1)); r != motor::kOk) {
    FallaMotor(r);
    return status = 1;
  }
  modo = static_cast<ModoOpen>(mode & ~0x0300);
  return status = 0;
}

short VelIdxMascBDE::Abre(ModoOpen mode) {
  if (!usable_) return status = 1;
  if ((mode & 0x0100) != 0 && !ExisteArchivo()) {
    if (Crea(mode) != 0) return status;
    mode = static_cast<ModoOpen>(mode & ~0x0300);
  }
  if (tabla_ && mode == modo) return 0;
  Cierra(0);
  if (AbreArchivo(static_cast<ModoOpen>(mode & ~0x0300)) != 0) return status = 1;
  return status = Indice() ? 0 : 1;
}

bool VelIdxMascBDE::Indice() {
  if (!tabla_ && Abre() != 0) return false;
  if (indice_ >= 0 && aperturaIdx_ == apertura_) return true;
  int i;
  if (tabla_->UsaIndice(kPartes, i) != motor::kOk) return false;
  indice_ = i;
  aperturaIdx_ = apertura_;
  return true;
}

short VelIdxMascBDE::Borra() { return 0; }
short VelIdxMascBDE::Renombra(const char*) { return 0; }
short VelIdxMascBDE::Reserva(unsigned, short, unsigned char) { return 1; }

short VelIdxMascBDE::Reindexa() {
  return base_ && base_->Reindexa(nombreTabla_) == motor::kOk ? 1 : 0;
}

void VelIdxMascBDE::Posiciona(const motor::Fila& f) {
  pos_ = f;
  hayPos_ = true;
  const std::string& m = f.valores[0].bytes;
  std::memset(area, 0, kLonMascara + 1);
  std::memcpy(area, m.data(), m.size() < kLonMascara ? m.size() : kLonMascara);
  PonAixx(m);
}

short VelIdxMascBDE::Busca(const char* key, unsigned& reg) {
  reg = 0;
  if (!key || !Indice()) return 0;
  const motor::Fila clave = Par(key, 0);
  motor::Fila f;
  const short r = tabla_->Navega(indice_, motor::Paso::kBusca, &clave, f, Red ? 1 : 64);
  if (r != motor::kOk) {
    hayPos_ = false;
    PonAixx(clave.valores[0].bytes);
    if (r != motor::kFin) {
      FallaMotor(r);
      status = 1;
    }
    return 0;
  }
  Posiciona(f);
  reg = static_cast<unsigned>(f.valores[1].entero);
  return 0;
}

short VelIdxMascBDE::Mueve(unsigned& reg, short dir) {
  if (!Indice()) {
    reg = 0;
    return 0;
  }
  const bool adelante = dir != 0;
  const bool desdeInicio = reg == 0 || !hayPos_;
  const motor::Paso paso = desdeInicio ? (adelante ? motor::Paso::kPrimera : motor::Paso::kUltima)
                                       : (adelante ? motor::Paso::kSiguiente : motor::Paso::kAnterior);
  motor::Fila f;
  const short r = tabla_->Navega(indice_, paso, desdeInicio ? nullptr : &pos_, f, Red ? 1 : 64);
  if (r != motor::kOk) {
    hayPos_ = false;
    reg = 0;
    if (r != motor::kFin && r != motor::kInicio) {
      FallaMotor(r);
      status = 1;
    }
    return 0;
  }
  Posiciona(f);
  reg = static_cast<unsigned>(f.valores[1].entero);
  return 1;
}

short VelIdxMascBDE::Alta(const char* key, unsigned reg) {
  if (!key || !Indice()) return 0;
  const motor::Fila f = Par(key, reg);
  const short r = tabla_->Inserta(f);
  if (r != motor::kOk) {
    FallaMotor(r);
    return 0;
  }
  std::memcpy(area, key, kLonMascara);
  area[kLonMascara] = '\0';
  PonAixx(f.valores[0].bytes);
  return 1;
}

short VelIdxMascBDE::Baja(const char* key, unsigned reg) {
  if (!key || !Indice()) return 0;
  const motor::Fila f = Par(key, reg);
  const short r = tabla_->EliminaFila(f);
  if (r != motor::kOk) {
    if (r != motor::kNoHay) FallaMotor(r);
    return 0;
  }
  if (hayPos_ && pos_.valores[1].entero == reg && pos_.valores[0].bytes == f.valores[0].bytes) hayPos_ = false;
  return 1;
}
