/*
 * Walks the records of a data file, turning those that pass the filter into keys and values for a
 * tree and an array of grand totals. Run drives it: SigRegistro fills registro_, Filtro decides,
 * and Acumula has ActAcumul move the record into nodo_, whose values are then added. falla_ marks
 * a broken walk and ends the loop, while status_ is the state a caller reads. Inicializa of a
 * derived class must set defAcum_ and, for a walk by position, the files and primero_ and ultimo_.
 */
#include "stats/vel_est.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "base/base_lib.h"
#include "base/vel_dat.h"
#include "base/vel_fil.h"
#include "platform/message.h"
#include "platform/window.h"
#include "stats/gex_lib.h"
#include "stats/recorre_acum.h"

VelEst::VelEst(VelApp* app, std::uint16_t numAcum) : numAcum_(numAcum), app_(app) {
  registro_.reset(new (std::nothrow) char[kLonRegistro]());
  // At least one element is allocated, so a null pointer here means lack of memory even when
  // numAcum_ is 0.
  totales_.reset(new (std::nothrow) double[numAcum_ > 0 ? numAcum_ : 1]());
  if (!registro_ || !totales_ || numAcum_ == 0) status_ = 0;
}

// Virtual dispatch stops at this class in a destructor, so an override of EliminaInecesarias is
// not reached from here.
VelEst::~VelEst() { EliminaInecesarias(); }

short VelEst::Run() {
  if (status_ != 1) return status_;
  // Files that could not be opened answer their status (2); every other
  // failure 0, the status holding the reason.
  if (Inicializa() != 1) return status_ == 2 ? status_ : 0;
  if (defAcum_ == nullptr || !arbol_.Inicia(defAcum_)) return 0;
  nodo_.reset(new (std::nothrow) ObtenNodoFormat(&arbol_, nullptr, nullptr, nullptr));
  if (!nodo_ || !nodo_->Valido()) return 0;
  short r = 0;
  if (CicloEst() != 0) {
    if (!falla_) {
      Ordena();
      r = Salida(kRunCompleto);
    }
    // A broken walk skips Ordena and Salida but still closes the files.
    EliminaInecesarias();
  }
  return falla_ ? 0 : r;
}

short VelEst::Ordena() { return 1; }

short VelEst::Acumula() {
  ActAcumul();
  // Totals and count take the record before a refusal by the tree is handled: if the third record
  // is refused, acumulados_ is 3.
  for (int i = 0; i < numAcum_; ++i) totales_[static_cast<std::size_t>(i)] += nodo_->Valor(i);
  const bool bien = arbol_.Suma_Nodo(nodo_->Valores(), nodo_->Claves());
  ++acumulados_;
  if (!bien) FallaSuma();
  return bien ? 1 : 0;
}

short VelEst::CicloEst() {
  if (porPosicion_ != 0 && porIndice_ == 0) actual_ = primero_ - 1;
  while (!falla_ && SigRegistro() != 0) {
    if (Filtro() == 1) {
      // A 0 from Acumula does not stop the loop by itself; falla_ does, and its status must not be
      // overwritten here.
      const short a = Acumula();
      if (!falla_) status_ = static_cast<std::uint8_t>(a);
    }
  }
  return 1;
}

short VelEst::SigRegistro() { return SigPosicion(); }

short VelEst::SigPosicion() {
  // DaRegistro must answer 0 at some point to end the walk; the base one answers 1 each time.
  if (porPosicion_ == 0) return DaRegistro();
  if (datos_ == nullptr) return 0;
  if (primerReg_ != 0) {
    actual_ = primero_;
    // A first record of 0 means an empty walk, since record 0 holds the record count.
    if (primero_ == 0) return 0;
    const short st = datos_->Lee(actual_, registro_.get());
    primerReg_ = 0;
    if (st != 0) FallaLectura(actual_, datos_);
    return st == 0 ? 1 : 0;
  }
  // Tested before stepping, so ultimo_ itself has been read. Equality is needed because index
  // order need not follow record numbers: six customers stored in reverse key order are walked 6,
  // 5, ... 1, with ultimo_ 1.
  if (actual_ == ultimo_) return 0;
  if (porIndice_ == 0) {
    ++actual_;
  } else {
    unsigned reg = actual_;
    if (indice_ == nullptr) return 0;
    if (indice_->Mueve(reg, 1) == 0 || reg == 0) {
      // Mueve stops the same way at the end of the index and on damage; the index's status tells
      // them apart.
      IndiceFallo();
      return 0;
    }
    actual_ = reg;
  }
  if (datos_->Lee(actual_, registro_.get()) != 0) {
    FallaLectura(actual_, datos_);
    return 0;
  }
  return 1;
}

void VelEst::FallaLectura(std::uint32_t pos, const VelFil* archivo) {
  if (falla_) return;
  falla_ = true;
  status_ = 0;
  char msg[kLongRuta + 80];
  std::snprintf(msg, sizeof msg, "No se pudo leer el registro %u de %s", pos,
                archivo != nullptr && archivo->GetNombre() != nullptr ? archivo->GetNombre() : "");
  plat::Diag(msg);
}

void VelEst::FallaIndice() {
  if (falla_) return;
  falla_ = true;
  status_ = 0;
  char msg[kLongRuta + 80];
  // The literal is split after \xF1 because the following "ad" are hex digits and would be read as
  // part of the escape.
  std::snprintf(msg, sizeof msg, "No se pudo recorrer el \xEDndice %s: est\xE1 da\xF1" "ado o no se puede leer",
                indice_ != nullptr && indice_->GetNombre() != nullptr ? indice_->GetNombre() : "");
  plat::Diag(msg);
}

bool VelEst::IndiceFallo() {
  if (indice_ == nullptr || indice_->GetStatus() == 0) return false;
  FallaIndice();
  return true;
}

void VelEst::FallaSuma() {
  if (falla_) return;
  falla_ = true;
  status_ = 0;
  char msg[kLongRuta + 80];
  std::snprintf(msg, sizeof msg, "No se pudo acumular el registro %u de %s", actual_,
                datos_ != nullptr && datos_->GetNombre() != nullptr ? datos_->GetNombre() : "");
  plat::Diag(msg);
}

short VelEst::InitArchivos(short* numeros) {
  lstArch_.reset(numeros != nullptr ? new (std::nothrow) LstVelFil(numeros) : nullptr);
  datos_ = indice_ = nullptr;
  const bool listo =
      lstArch_ && lstArch_->ReadyArchs(BaseLib::GexArch, 1, VelFil::ModoCompartido, 0);
  if (listo) {
    datos_ = lstArch_->SacaLst(static_cast<unsigned short>(numeros[0]));
    // numeros[0] is tested first: in a list holding just 255 there is no numeros[1] to read.
    if (porIndice_ != 0 && numeros[0] != 255 && numeros[1] != 255)
      indice_ = lstArch_->SacaLst(static_cast<unsigned short>(numeros[1]));
  }
  // Record 0 is read into the record buffer: a data file whose records do
  // not fit it is not walked.
  if (!listo || datos_ == nullptr || (porIndice_ != 0 && indice_ == nullptr) ||
      datos_->LongReg() <= 0 || datos_->LongReg() > kLonRegistro ||
      datos_->Lee(0, registro_.get()) != 0) {
    EliminaInecesarias();
    status_ = 2;
    return status_;
  }
  numRegistros_ = GetU32le(reinterpret_cast<const unsigned char*>(registro_.get()));
  return status_;
}

void VelEst::ActAcumul() {}
void VelEst::ActualizaAcum() {}
short VelEst::DaRegistro() { return 1; }
short VelEst::Filtro() { return 1; }
short VelEst::Inicializa() { return 1; }
short VelEst::Salida(short codigo) { return codigo; }

short VelEst::EliminaEst(ObtenNodoFormat* objeto) {
  resultados_.Elimina(objeto);
  // The host may destroy the object after this call, so the pointer to it must not stay behind.
  if (resultadoAct_ == objeto) resultadoAct_ = nullptr;
  return resultados_.Cuenta() == 0 ? 1 : 0;
}

short VelEst::ReOrdena(std::int8_t orden, std::uint8_t dimension, RecorreAcum* recorre) {
  // Compared as unsigned because it is kept that way: -1 is stored as 255 and would never equal
  // itself as a signed value.
  if (static_cast<std::uint8_t>(orden) != ordenActual_) {
    ordenActual_ = static_cast<std::uint8_t>(orden);
    if (recorre != nullptr) {
      recorre->SetOrden(dimension, orden);
      recorre->Ordena();
    }
  }
  return 1;
}

ListaObjObtenNodo::Entrada* VelEst::NvoObjetoCns() {
  auto objeto = std::unique_ptr<ObtenNodoFormat>(
      new (std::nothrow) ObtenNodoFormat(&arbol_, bloque_, infPeriod_.get(), periodos_.get()));
  if (!objeto) return nullptr;
  ListaObjObtenNodo::Entrada* e = resultados_.AddNodo(objeto.get());
  // Ownership is given up only once the list has an entry; otherwise the object is freed on
  // return.
  if (e != nullptr) objeto.release();
  return e;
}

void VelEst::SetInfPeriod(const InfPeriod* inf) {
  // The old copy is freed first, so inf must not be the pointer GetInfPeriod answers.
  infPeriod_.reset();
  tiposPeriodo_.clear();
  if (inf == nullptr) return;
  infPeriod_.reset(new (std::nothrow) InfPeriod(*inf));
  if (!infPeriod_) return;
  // The kinds are copied for as many levels as the tree will have.
  if (inf->tipos != nullptr && defAcum_ != nullptr) {
    // The level count comes from defAcum_, which must be set before this call, and inf->tipos must
    // hold that many entries.
    tiposPeriodo_.assign(inf->tipos, inf->tipos + defAcum_->numNiveles);
    infPeriod_->tipos = tiposPeriodo_.data();
  }
}

short VelEst::InitPeriodos(const fech* desde, const fech* hasta, const fech* hoy) {
  const fech ref = hoy != nullptr ? *hoy : BaseLib::fchoy;
  periodos_.reset(new (std::nothrow) PERIODOS(&ref, 1));
  if (!periodos_) return 0;
  // The year byte alone decides whether a date was given. With today 15/6/124 and both dates zero,
  // the range is 1/1/123 to 31/12/124.
  if (desde != nullptr && desde->anio != 0)
    periodos_->inicio = *desde;
  else
    periodos_->inicio = fech{1, 1, static_cast<std::uint8_t>(ref.anio - 1)};
  if (hasta != nullptr && hasta->anio != 0)
    periodos_->fin = *hasta;
  else
    periodos_->fin = fech{31, 12, ref.anio};
  return 1;
}

short VelEst::ClaveFech(fech f, char* clave) {
  // Needs InitPeriodos first. Asg_Cvefec works on the by-value f, so the caller's date does not
  // change.
  if (periodos_ == nullptr || periodos_->Asg_Cvefec(&f, tipoPeriodo_) == 0) return 0;
  std::memcpy(clave, &f, sizeof f);
  std::memcpy(clave + sizeof f, &f, sizeof f);
  return 1;
}

double VelEst::GetTotales(int i) {
  return i >= 0 && i < numAcum_ ? totales_[static_cast<std::size_t>(i)] : 0.0;
}

short VelEst::EliminaInecesarias() {
  if (lstArch_) lstArch_->CierraTodo(BaseLib::GexArch);
  lstArch_.reset();
  // Both pointers came from the list just freed. A second call, such as the destructor's after
  // Run, finds no list and does nothing more.
  datos_ = indice_ = nullptr;
  return 1;
}

short VelEst::AcumulaPorcentaje() { return 1; }

void VelEst::QuitaMensajes() {
  // Message number 0 would ask the queue for every message of the thread.
  if (GexLib::wmIdent == 0) return;
  plat::Msg msg;
  // The body is empty because PM_REMOVE takes each message off the queue; equal lower and upper
  // limits restrict it to that one number.
  while (plat::PeekMessage(&msg, GexLib::hwnd, GexLib::wmIdent, GexLib::wmIdent, plat::PM_REMOVE)) {
  }
}
