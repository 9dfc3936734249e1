// VelExpHtml: the export as a CGI response on standard output: a content-type
// header and an HTML page holding one table. Each line below is one Salida
// (written with its line feed):
//   Content-type: text/html                         (followed by an empty line)
//   <HTML><HEAD><TITLE>title</TITLE></HEAD><BODY>
//   <TABLE BORDER=1 CELLPADDING=10 CELLSPACING=0>
//   <TR><TH> title...</TH>...</TR>                  (with headers on)
//   <TR><TD ALIGN=LEFT>value</TD> ...</TR>          (one per row)
//   <TR><TD ALIGN=RIGHT>total</TD> ...</TR>         (with totals on and a total)
//   </TABLE></BODY></HTML>
// Cells hold the values shaped as in the delimited text (VelExpTxt; no
// quotes, tipoDato 34 padded to its mask length) and open with ALIGN=LEFT,
// CENTER or RIGHT for just 0, 1 and 2 (any other: CENTER). In titles, values
// and totals the characters &, <, > and " are written as &amp; &lt; &gt;
// &quot;. Titles of the header row are printed as in the text header.
#pragma once
#include "query/vel_exp_txt.h"

class VelExpHtml : public VelExpTxt {
 public:
  VelExpHtml(VelApp* app, VarCns* cns, VarEstad* vars, const char* nombre, DatosExpor* datos);

  // 0: the header, page start, table start and header row; 0 when a write
  // fails.
  short Inicia() override;
  // 7: the table row of a record; 0 when the ObtenReg gives no row.
  short ExpFormatea(void* buf, unsigned pos) override;
  // 10: the totals row and the end of the page; 0 when a write fails.
  short PostExportacion(char** msg) override;

 protected:
  // Appends text with &, <, >, " escaped.
  static void PonEscapado(Linea& l, const char* s);
  static const char* AbreCelda(const ColCns& c);
};
