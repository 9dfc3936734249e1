// MyVelExpHtmlW32: gexpalm's exporter. It walks a query as the HTML exporter
// of the query engine does (the walk of palm/exportador_gex.h), but its rows
// go to a Palm database (PdbWriter) instead of a web page: one line of values
// separated by "|" per row (palm/formato_palm.h), the column totals, a
// separator and a totals line, and the finished database queued for the
// HotSync of the Palm user.
//
// The export (ExpExportacion), in order:
//   1. AsignaMem; a failure writes "Exportaci\xF3n de archivos %s " with
//      " Error al crear el archivo destino" to standard output: no database.
//   2. The row total: the last record number of the data file's control
//      record (1 when it holds 0 or cannot be read), or the name list's count.
//   3. AsignaMemoria. A walk that starts past the total or has neither first
//      nor last position writes "<CENTER><TABLE>\n": no database.
//   4. The writer gets the column titles, their width classes, the first 31
//      characters of the query's title and the Palm user; the line file
//      (TempC.tmp) is opened and the HTML heading written. When either
//      fails the walk is not made: no database, a failure of the query.
//   5. Rows while fewer were exported than the total and than MaxReg (0 none,
//      negative no limit), while the run goes on (Continua) and while the
//      database has room: the next record, its filter, its line; after every
//      record a peek at the tray window's message (so that "&Salir" stops the
//      run after the current row).
//   6. The separator and totals lines (when a column is totalled), the
//      database, its HotSync entry; a walk that met damage (GetDano) writes
//      its database and does not queue it ("incompleta").
// Every outcome is said on standard error (palm/informe_corrida.h): no row,
// the row limit reached, a database not queued and why.
// A cancelled sales or purchase document is exported, but stays out of the
// totals.
#pragma once
#include <cstdint>
#include <memory>

#include "palm/exportador_gex.h"
#include "palm/plan_columna.h"
#include "query/vel_exp_html.h"

class PdbWriter;

class MyVelExpHtmlW32 : public ExportadorGex<VelExpHtml> {
 public:
  MyVelExpHtmlW32(VelApp* app, VarCns* cns, VarEstad* vars, const char* nombre, DatosExpor* datos);
  ~MyVelExpHtmlW32() override;

  // The HTML heading: a table caption by the query's data file (and, for
  // documents, the filter's document type) and, with headers on, the row of
  // column titles; written to standard output. 1 when the writes succeeded.
  short Inicia() override;
  // Filter, then line: a row that passes becomes one line of the database.
  short ExpExporta(void* buf, unsigned pos) override;
  // The line of one row (see palm/formato_palm.h); the row's numbers enter
  // the totals unless it is a cancelled document. A row whose assembly fails
  // gives an empty line. Answers 1.
  short ExpFormatea(void* buf, unsigned pos) override;
  // The whole export of the query (see above); the parameter texts are not
  // used.
  short ExpExportacion(char** parametros) override;

  // The separator and totals lines, when the query has a totalled column.
  void EscTotales();
  // The status text of a sales or purchase document record of this query.
  char* TextoStatus(const char* registro, char* texto) const;

  const char* GetEncabezado() const { return encabezado_; }

 private:
  // The field descriptions of the database.
  void DescribeCampos();
  // The written database: queued for the HotSync, unless the walk met damage
  // (then it is written and not queued); each outcome is said and counted.
  void Entrega();
  // The plan of every column for the classes of the row just built
  // (palm/plan_columna.h).
  void PlaneaColumnas();

  char celda_[512] = {};
  char encabezado_[1024] = {};
  PdbWriter* pdb_ = nullptr;               // during ExpExportacion
  std::unique_ptr<double[]> totales_;      // one per column, during ExpExportacion
  std::unique_ptr<PlanColumna[]> planes_;  // one per column, during ExpExportacion
  bool planeado_ = false;                  // planes_ made for a row of this export
};

// The caption of the HTML heading of a query on data file archivo. For sales
// (24) and purchases (29) it is the part after "Consulta de ", by the
// filter's document type tipo, and empty for a type without one.
const char* TituloConsulta(std::int16_t archivo, char tipo);
