// The record test of a gexpalm query as the exporter calls it.
#include "palm/my_filtros.h"

#include "palm/my_var_estad.h"

MyFiltros::MyFiltros(short archivo, FiltroParam* param, std::uint8_t conMascara)
    : Filtros(archivo, param, conMascara), prueba_(archivo) {}

short MyFiltros::Ejecuta(unsigned) {
  if (param_ == nullptr || param_->registro == nullptr) return 0;
  if (param_->vars != visto_) {
    visto_ = param_->vars;
    filtro_ = dynamic_cast<const MyVarEstad*>(visto_);
  }
  if (filtro_ == nullptr) return 1;
  prueba_.PonContexto(filtro_, param_->lstArch);
  return prueba_.Ejecuta(param_->registro) ? 1 : 0;
}
