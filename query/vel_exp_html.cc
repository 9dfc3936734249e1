// The HTML page exporter (see vel_exp_html.h).
#include "query/vel_exp_html.h"

#include <cstring>

#include "base/html_text.h"
#include "base/texts.h"
#include "query/formato.h"
#include "query/obten_reg.h"
#include "query/totales.h"
#include "query/var_cns.h"

VelExpHtml::VelExpHtml(VelApp* app, VarCns* cns, VarEstad* vars, const char* nombre,
                       DatosExpor* datos)
    : VelExpTxt(app, cns, vars, nombre, datos) {}

void VelExpHtml::PonEscapado(Linea& l, const char* s) {
  for (; *s != '\0'; ++s) {
    // A character without an entity passes as it is: A&B gives A, the entity of the ampersand,
    // then B.
    if (const char* e = EntidadHtml(*s))
      l.Pon(e);
    else
      l.Pon(*s);
  }
}

const char* VelExpHtml::AbreCelda(const ColCns& c) {
  switch (c.just) {
    case 0: return "<TD ALIGN=LEFT>";
    case 2: return "<TD ALIGN=RIGHT>";
    default: return "<TD ALIGN=CENTER>";
  }
}

short VelExpHtml::Inicia() {
  // The empty line that ends the CGI header is the line feed of Salida.
  bool ok = Salida(const_cast<char*>("Content-type: text/html\n"), 0) == 1;
  Linea l = NuevaLinea();
  l.Pon("<HTML><HEAD><TITLE>");
  // The definition's title may fill all kLongTituloCns bytes with no NUL; the extra byte ends the
  // copy, as PonEscapado reads up to the NUL.
  char titulo[kLongTituloCns + 1] = {};
  std::memcpy(titulo, cns_->titulo, kLongTituloCns);
  PonEscapado(l, titulo);
  l.Pon("</TITLE></HEAD><BODY>");
  l.Fin();
  // Salida stands left of ok so that a failed line does not keep the later ones from being
  // written.
  ok = Salida(linea_.get(), 0) == 1 && ok;
  ok = Salida(const_cast<char*>("<TABLE BORDER=1 CELLPADDING=10 CELLSPACING=0>"), 0) == 1 && ok;
  if (encabezados_) {
    l = NuevaLinea();
    l.Pon("<TR>");
    for (int i = 0; i < cns_->numCols; ++i) {
      const ColCns& c = cns_->columnas[i];
      const int w = AnchoTitulo(c);
      char t[kLongTituloCol + 1] = {};
      const int lonTitulo = static_cast<int>(strnlen(c.titulo, kLongTituloCol));
      // Clips the title to the column width; the blanks added below fill it up, counted on the
      // unescaped text: width 10 and the title Importe give 7 characters and 3 blanks.
      std::memcpy(t, c.titulo, static_cast<std::size_t>(lonTitulo < w ? lonTitulo : w));
      l.Pon("<TH> ");
      PonEscapado(l, t);
      l.Blancos(w - lonTitulo);
      l.Pon("</TH>");
    }
    l.Pon("</TR>");
    l.Fin();
    ok = Salida(linea_.get(), 0) == 1 && ok;
  }
  return ok ? 1 : 0;
}

short VelExpHtml::ExpFormatea(void* buf, unsigned pos) {
  char* renglon = static_cast<char*>(buf);
  unsigned p = pos;
  if (obtenReg_ == nullptr || formato_ == nullptr || !obtenReg_->Ejecuta(renglon, p)) return 0;
  Linea l = NuevaLinea();
  l.Pon("<TR>");
  for (int i = 0; i < cns_->numCols; ++i) {
    const ColCns& c = cns_->columnas[i];
    formato_->Ejecuta(renglon, columna_, static_cast<short>(i), c.tipoDato == 34 ? 1 : 0,
                      obtenReg_->GetTipo(static_cast<short>(i)), cns_);
    FormaValor(i);
    if (c.tipoDato == 34) {
      // Padding comes before escaping, so that a character written as an entity still counts as
      // one. The width is the mask length, at most kLonValor - 1.
      const int lonMasc = static_cast<int>(strnlen(c.masc, kLongMasc));
      u_blancos(trabajo_, static_cast<std::int16_t>(lonMasc < kLonValor - 1 ? lonMasc : kLonValor - 1));
    }
    l.Pon(AbreCelda(c));
    PonEscapado(l, trabajo_);
    l.Pon("</TD> ");
  }
  l.Pon("</TR>");
  l.Fin();
  return 1;
}

short VelExpHtml::PostExportacion(char**) {
  bool ok = true;
  if (totales_ && acumulados_ != nullptr) {
    Linea l = NuevaLinea();
    l.Pon("<TR>");
    bool hay = false;
    int k = 0;
    for (int i = 0; i < cns_->numCols; ++i) {
      const ColCns& c = cns_->columnas[i];
      l.Pon(AbreCelda(c));
      // k follows the order in which Totales filled the slots, not the column number. For totalled
      // columns of types 8, 9, 22 and 7, numTot_ is 4 but k reaches only 3, and the type 7 column
      // gets a blank cell.
      if (Totales::Totalizable(c) && k < numTot_) {
        FormaTotal(i, acumulados_[k++]);
        PonEscapado(l, trabajo_);
        hay = true;
      } else {
        l.Blancos(AnchoColumna(c));
      }
      l.Pon("</TD> ");
    }
    l.Pon("</TR>");
    l.Fin();
    // A row in which no column had a total is built but not written.
    if (hay) ok = Salida(linea_.get(), 0) == 1;
  }
  ok = Salida(const_cast<char*>("</TABLE></BODY></HTML>"), 0) == 1 && ok;
  return ok ? 1 : 0;
}
