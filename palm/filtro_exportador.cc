// The record test of a gexpalm query as the exporter calls it.
#include "palm/filtro_exportador.h"

#include "palm/my_var_estad.h"

MyFiltros::MyFiltros(short archivo, FiltroParam* param, std::uint8_t conMascara)
    : Filtros(archivo, param, conMascara), prueba_(archivo) {}

short MyFiltros::Ejecuta(unsigned) {
  if (param_ == nullptr || param_->registro == nullptr) return 0;
  const auto* vars = dynamic_cast<const MyVarEstad*>(param_->vars);
  if (vars == nullptr) return 1;
  prueba_.PonContexto(vars, param_->lstArch);
  return prueba_.Ejecuta(param_->registro) ? 1 : 0;
}
