// MyArchConfigCns: gexpalm's reader of query definition files. It is the
// query engine's reader with three differences: the section "Filtro" is read
// into the run variables (a MyVarEstad) after the definition, a definition
// may name any file of the company's file table, and its catalogue is a
// MyArchGralIni.
#pragma once

#include "query/arch_config_cns.h"

class MyArchConfigCns : public ArchConfigCns {
 public:
  using ArchConfigCns::ArchConfigCns;

  // With modo 1 reads the section "Filtro" of this definition for the query
  // type clave into a new MyVarEstad and hands it to vars (InitVars); with
  // any other mode hands vars an empty filter. tieneFiltro is left as it is.
  void ActFiltroIni(VarEstad* vars, unsigned char modo, char& tieneFiltro, short clave) override;
  // File and index numbers may be those of the file table, 0 to 59.
  void SetVarsLim() override;
  // Kind 6: the catalogue, a MyArchGralIni.
  void InitClass(short clase) override;
};
