// MyFiltros: the record test of a gexpalm query as the exporter calls it
// (the Filtros hook of the query engine). The exporter points the FiltroParam
// at the record it read and at the query's filter and open files; the test
// itself is PruebaFiltro (palm/prueba_filtro.h).
#pragma once
#include <cstdint>

#include "palm/prueba_filtro.h"
#include "query/hooks.h"

class MyVarEstad;
class VarEstad;

class MyFiltros : public Filtros {
 public:
  // archivo: the data file of the query; conMascara is always 0 in gexpalm.
  MyFiltros(short archivo, FiltroParam* param, std::uint8_t conMascara);

  // Whether the record the FiltroParam points at passes the filter of its
  // run variables (a MyVarEstad; any other kind lets every record pass).
  short Ejecuta(unsigned n) override;

 private:
  PruebaFiltro prueba_;
  // The run variables last seen in the FiltroParam and, when they are a
  // MyVarEstad, that filter (the cast is made once per run variables).
  const VarEstad* visto_ = nullptr;
  const MyVarEstad* filtro_ = nullptr;
};
