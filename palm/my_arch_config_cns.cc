// gexpalm's reader of query definition files.
#include "palm/my_arch_config_cns.h"

#include <new>

#include "palm/my_arch_gral_ini.h"
#include "palm/my_var_estad.h"
#include "palm/seccion_filtro.h"

namespace {
// Entries of the company's file table; a number must lie below it.
constexpr short kNumArchivos = 60;
}  // namespace

void MyArchConfigCns::ActFiltroIni(VarEstad* vars, unsigned char modo, char&, short clave) {
  MyVarEstad filtro(clave);
  if (modo == 1) LeeSeccionFiltro(filtro, GetPath(), clave);
  if (vars != nullptr) vars->InitVars(&filtro, clave);
}

void MyArchConfigCns::SetVarsLim() {
  limArch_ = kNumArchivos - 1;
  limIdx_ = kNumArchivos - 1;
}

void MyArchConfigCns::InitClass(short clase) {
  if (clase == kClaseCatalogo) PonGralIni(new (std::nothrow) MyArchGralIni(GetNomCfg(), 0));
}
