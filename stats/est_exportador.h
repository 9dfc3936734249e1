// The export of one level of a statistic's results through the query
// export framework: the rows of a result object (ObtenRegEst over the run's
// output query, EstFormato) written as delimited text (EstExpTxt, the lines
// of VelExpTxt) or as an HTML table (EstExpHtml, the page of VelExpHtml).
//
// Use: after Run, route a result object (ObtenObjIntercambio), build the
// output query of the view (EstadGEXw::ConfCnsEst), then
//   EstExpTxt exp(app, run, objeto, lst, nullptr, &datos);
//   exp.PonSalida(stream);               // standard output by default
//   if (exp.InitArchs()) exp.ExpExportacion(&msg);
// Row n is node n of the object in its current order; the header line
// carries the column titles and, with totals on, the totals line the sums of
// the totalled columns. The exporter makes no file list: descriptions are
// read through `lst` (borrowed; the run's own list while it runs, or one the
// host opened, EstadGEXw::AbreDescripciones; null: "No registrado").
#pragma once
#include <cstdint>

#include "query/vel_exp_html.h"
#include "query/vel_exp_txt.h"
#include "stats/obten_nodo_format.h"

class EstadGEXw;
class LstVelFil;

template <class Base>
class EstExp : public Base {
 public:
  // nombre: the output file the text exporter creates (null: none, and
  // CreaArchivo still lets the export run to the stream).
  EstExp(VelApp* app, EstadGEXw* run, ObtenNodoFormat* objeto, LstVelFil* lst, const char* nombre,
         DatosExpor* datos);

  // Rows 1 ... node count of the object; the ObtenRegEst, the EstFormato and
  // the totals. 0 without an output query or a routed object.
  short InitArchs() override;
  // Without an output name the lines only go to the stream: 1 once the line
  // buffers are made.
  short CreaArchivo() override;
  // The next node of the object.
  short SigRegistro() override;

 private:
  EstadGEXw* run_;
  ObtenNodoFormat* objeto_;
  LstVelFil* lstDescrip_;
};

using EstExpTxt = EstExp<VelExpTxt>;
using EstExpHtml = EstExp<VelExpHtml>;

extern template class EstExp<VelExpTxt>;
extern template class EstExp<VelExpHtml>;
