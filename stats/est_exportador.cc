/*
 * Presents the nodes of a result object as the numbered rows of an export, for a text or an HTML
 * base class. InitArchs has to succeed first: it sets the row range and hands the base the record
 * reader and the format. SigRegistro then steps act_ through that range, one node a call.
 */
#include "stats/est_exportador.h"

#include <new>

#include "stats/est_formato.h"
#include "stats/estad_gexw.h"
#include "stats/obten_reg_est.h"

template <class Base>
EstExp<Base>::EstExp(VelApp* app, EstadGEXw* run, ObtenNodoFormat* objeto, LstVelFil* lst, const char* nombre,
                     DatosExpor* datos)
    : Base(app, run != nullptr ? run->GetCnsEst() : nullptr, nullptr, nombre, datos),
      run_(run),
      objeto_(objeto),
      lstDescrip_(lst) {}

template <class Base>
short EstExp<Base>::InitArchs() {
  if (this->cns_ == nullptr || !this->ok_ || objeto_ == nullptr || !objeto_->Valido() || objeto_->NivelAct() == 0)
    return 0;
  const std::uint32_t n = objeto_->NumNodos();
  this->pri_ = 1;
  this->ult_ = n;
  this->act_ = 1;
  this->numLineas_ = 0;
  auto* obten = new (std::nothrow) ObtenRegEst(run_->Definicion(), 1, n, n, lstDescrip_, this->cns_, nullptr, 0);
  this->PonObtenReg(obten);
  if (obten == nullptr || !obten->GetSucess()) return 0;
  obten->PonNodo(objeto_);
  this->PonFormato(new (std::nothrow) EstFormato);
  if (!this->Existe(VelExp::kClaseFormato)) return 0;
  return this->PreparaTotales();
}

template <class Base>
short EstExp<Base>::CreaArchivo() {
  if (this->GetNombreSalida() == nullptr) return this->AsignaMem();
  return Base::CreaArchivo();
}

template <class Base>
short EstExp<Base>::SigRegistro() {
  // primerReg_ makes the first call stay on pri_ instead of advancing: with three nodes act_ goes
  // 1, 2, 3 and the fourth call returns 0.
  if (this->primerReg_ != 0) {
    this->primerReg_ = 0;
    this->act_ = this->pri_;
  } else {
    ++this->act_;
  }
  this->posBuf_ = 0;
  return this->act_ >= 1 && this->act_ <= this->ult_ ? 1 : 0;
}

template class EstExp<VelExpTxt>;
template class EstExp<VelExpHtml>;
