// The filter hook of the exporter over the record its FiltroParam points at.
#include "palm/my_filtros.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "palm/my_var_estad.h"
#include "company/registros_gex.h"
#include "query/var_estad.h"

namespace {

// The run variables of a customer query for keys desde..hasta.
void Rango(MyVarEstad& v, const char* desde, const char* hasta) {
  MyVarEstad crudo(kTablaClientes);
  std::strcpy(crudo.clavD, desde);
  std::strcpy(crudo.clavH, hasta);
  v.InitVars(&crudo, kTablaClientes);
}

TEST(MyFiltros, FollowsTheRunVariablesItsParamPointsAt) {
  MyVarEstad de100(kTablaClientes), de300(kTablaClientes);
  Rango(de100, "100", "200");
  Rango(de300, "300", "400");
  VarEstad otra(kTablaClientes);  // not gexpalm's: every record passes
  std::string cliente(317, ' ');
  cliente.replace(reg::kClPvClave, 5, "  150");
  std::memset(cliente.data() + reg::kClPvFchUlt, 0, 3);

  FiltroParam param;
  param.registro = cliente.data();
  MyFiltros filtro(22, &param, 0);
  const struct {
    VarEstad* vars;
    short pasa;
  } casos[] = {{&de100, 1}, {&de300, 0}, {&otra, 1}, {nullptr, 1}, {&de300, 0}, {&de100, 1}};
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    param.vars = casos[i].vars;
    EXPECT_EQ(filtro.Ejecuta(0), casos[i].pasa) << "case " << i;
  }
  param.registro = nullptr;
  EXPECT_EQ(filtro.Ejecuta(0), 0);  // no record: nothing passes
}

}  // namespace
