// MyFiles: the files each query type of gexpalm opens, in the order the
// company file list opens them (dictionary numbers: 0-21 indexes, 22 and up
// data files).
//   query type (VarCns.id)   files
//   21200 customers          22 CLIE, 0 CLIE idx, 14 CLIM, 30 VEND, 8 VEND idx, 43 OCLI
//   21201 suppliers          23 PROV, 1 PROV idx, 15 PROM, 44 OPRV
//   21203 sales documents    24 FACT, 2 FACT idx, 16 FCLI, 20 FACF, 22 CLIE, 0 CLIE idx,
//                            27 INVE, 5 INVE idx, 30 VEND, 8 VEND idx
//   21205 movements          28 MINV, 6 MINV idx, 27 INVE, 5 INVE idx, 31 MULT,
//                            9 MULT idx, 19 INVM, 49 OMIN, 36 CONM, 22 CLIE,
//                            0 CLIE idx, 23 PROV, 1 PROV idx
//   21207 purchase documents 29 COMP, 7 COMP idx, 17 CPRO, 21 CMPF, 23 PROV,
//                            1 PROV idx, 27 INVE, 5 INVE idx
//   21209 inventory          27 INVE, 5 INVE idx, 19 INVM, 31 MULT, 9 MULT idx,
//                            37 CLIN, 23 PROV, 1 PROV idx, 48 OINV
//   21215 multi-warehouse    31 MULT, 9 MULT idx, 10 MULI, 27 INVE, 5 INVE idx
// Any other query type has no files: gexpalm does not export it.
#pragma once
#include <cstdint>

#include "query/hooks.h"

// The files of a query type, closed by the end mark 255; only the end mark
// for a type gexpalm does not export.
const short* ArchivosConsulta(std::int16_t id);

// Whether gexpalm exports queries of this type (it has files).
bool ConsultaExportable(std::int16_t id);

class MyFiles : public Files {
 public:
  // Fills the number list of Files with the files of the query's type;
  // false only when the list cannot be allocated.
  short Inicializa(VarCns* cns) override;
};
