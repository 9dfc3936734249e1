// VelExp: the driver of one query export. It opens the company's files,
// positions the walk, asks the retrieval object (ObtenReg) for each row,
// filters, formats, totals and hands each finished line to Salida. Each step
// is a virtual operation so that exporters replace the ones they need:
// VelExpTxt (delimited text, vel_exp_txt.h), VelExpHtml (an HTML page,
// vel_exp_html.h) and gexpalm's Palm exporter, which derives from VelExpHtml.
//
// Use: construct, InitArchs() (0: do not run), ExpExportacion(msg), read
// GetNumLineas() and GetAcumulados(), destroy.
//
// The companion objects are made by kind through InitClass; CheckInitClass
// calls InitClass and then makes the base object of a kind still missing. A
// derived exporter overrides InitClass to make its own:
//   KIND  COMPANION   MADE WITH
//   1     Files       nothing
//   2     ObtenReg    the query, first and last position, end 0, the file
//                     list, the run variables, compile flag 1
//   5     Filtros     the query type (VarCns.id), the FiltroParam, 0
//   9     Formato     nothing
//   10    Recorrido   the index
// InitClass stores the new object where the base keeps it (PonFiles,
// PonObtenReg, PonFiltros, PonFormato, PonRecorrido), replacing and destroying
// an earlier one. The exporter destroys them all.
//
// The walk (SigRegistro): the first call reads the record at the first
// position; later ones step to the next record (next number without index,
// next index entry with one) and read it, until the record at the last
// position was given. A first position of 0 is an empty walk. Without a data
// file the rows come from the ObtenReg up to its end position. Records longer
// than the record buffer make InitArchs fail.
// A walk that cannot go on is cut, never ended as if complete (GetCorte): a
// record that cannot be read (kRegistroIlegible; in a walk without index a
// read past the end of the data file is the walk's end), or an index step
// that fails with the index's status set (kIndiceIlegible: a node that
// cannot be read, a damaged tree, an engine index whose server went away),
// also when InitArchs looks for the first and last entry.
//
// The export (ExpExportacion): CreaArchivo, record 0 of the data file read
// (not used), AsignaMemoria and Inicia (each must answer 1), then for every
// record of the walk ExpExporta(record buffer, its position), and
// PostExportacion, whose answer it gives; a walk that was cut answers 0
// after PostExportacion. One record (ExpExporta): with a filter ExpFiltro must pass
// it; then ExpFormatea; on 1, Acumula when totals are asked for, and Salida
// of the line (a 1 counts the line).
#pragma once
#include <cstdint>
#include <memory>

#include "query/hooks.h"
#include "query/lee_campo.h"

class Formato;
class ObtenReg;
class Totales;
class VarCns;
class VarEstad;
class VelApp;
class VelFil;
class VelIdx;
struct DatosExpor;

class VelExp {
 public:
  // Companion kinds of InitClass.
  static constexpr short kClaseFiles = 1;
  static constexpr short kClaseObtenReg = 2;
  static constexpr short kClaseFiltros = 5;
  static constexpr short kClaseFormato = 9;
  static constexpr short kClaseRecorrido = 10;

  // The options are read here (totals and headers flags); datos may be null
  // (both flags on).
  VelExp(VelApp* app, VarCns* cns, VarEstad* vars, DatosExpor* datos);
  VelExp(const VelExp&) = delete;
  VelExp& operator=(const VelExp&) = delete;

  // Virtual operations in slot order.
  // 0: the start of the output; the base answers 1.
  virtual short Inicia();
  // 1: prepares the run (files through the registered builder, positions,
  // companions, totals); 1 ready, 0 do not run.
  virtual short InitArchs();
  // 2: creates the output file; the base answers 0.
  virtual short CreaArchivo();
  // 3: one running total per totalled column, zeroed; 0 when memory runs out.
  virtual short AsignaMemoria();
  // 4: the next record of the walk into the record buffer; 1 or 0 (end).
  virtual short SigRegistro();
  // 5: one record (see above); the answer of ExpFormatea or Salida, 0 when
  // the filter refuses the record.
  virtual short ExpExporta(void* buf, unsigned pos);
  // 6: reads record pos into the record buffer (unless it holds it already),
  // points the FiltroParam at it and answers Filtros::Ejecuta(0); 0 when it
  // cannot be read or there is no data file.
  virtual short ExpFiltro(unsigned pos);
  // 7: the output line of a record; the base answers 0.
  virtual short ExpFormatea(void* buf, unsigned pos);
  // 8: writes a line; the base answers 0.
  virtual short Salida(void* linea, unsigned n);
  // 9: adds the row's totalled values (Totales) to the running totals while
  // the ObtenReg reports a status. Answers 1.
  virtual short Acumula(void* renglon);
  // 10: the end of the output; the base answers 1.
  virtual short PostExportacion(char** msg);
  // 11: the whole run (see above).
  virtual short ExpExportacion(char** msg);
  // 12: with a filter, lets the Recorrido narrow the first, last and current
  // position (Recorrido::Ejecuta with the query type and the run variables).
  virtual void ExpDomRecorrido();
  // 13: makes the companion of a kind (table above).
  virtual void InitClass(short clase);
  // 14: InitClass, then the base companion of the kind when still missing.
  virtual void CheckInitClass(short clase);
  virtual ~VelExp();

  // Why the walk stopped before its end (see above); kSinCorte when it did
  // not, or has not stopped yet.
  enum Corte : std::uint8_t { kSinCorte = 0, kRegistroIlegible, kIndiceIlegible };
  Corte GetCorte() const { return corte_; }
  // The record that could not be read (kRegistroIlegible), else 0.
  std::uint32_t GetPosCorte() const { return posCorte_; }

  bool GetOk() const { return ok_ != 0; }
  std::uint8_t GetTieneFiltro() const { return tieneFiltro_; }
  void SetTieneFiltro(std::uint8_t f) { tieneFiltro_ = f; }
  // Lines written (Salida answered 1), from the ObtenReg's end position
  // when the query has no data file.
  std::uint32_t GetNumLineas() const { return numLineas_; }
  // Totalled columns (totDin and tipoDato 7, 8, 9, 10, 12, 13, 14, 22, 30,
  // 32), counted by InitArchs.
  std::int16_t GetNumTot() const { return numTot_; }
  // The running totals (GetNumTot of them; null before AsignaMemoria).
  const double* GetAcumulados() const { return acumulados_.get(); }
  std::uint32_t GetPri() const { return pri_; }
  std::uint32_t GetUlt() const { return ult_; }
  std::uint32_t GetPosAct() const { return act_; }
  VelLstVelFil* GetLstArch() const { return lstArch_; }
  VelFil* GetDatos() const { return datos_; }
  VelIdx* GetIdx() const { return idx_; }
  VarCns* GetVarCns() const { return cns_; }
  ObtenReg* GetObtenReg() const { return obtenReg_.get(); }
  FiltroParam* GetFiltroParam() { return &filtroParam_; }
  char* GetRegistro() const { return regBuf_.get(); }

 protected:
  void PonFiles(Files* f);
  void PonObtenReg(ObtenReg* o);
  void PonFiltros(Filtros* f);
  void PonFormato(Formato* f);
  void PonRecorrido(Recorrido* r);
  // Whether the object of a kind exists.
  bool Existe(short clase) const;
  // The last step of InitArchs, for exporters that prepare their rows
  // themselves: counts the totalled columns of the query and makes the
  // per-row values and the Totales; 0 when memory runs out.
  short PreparaTotales();

  std::int16_t numTot_ = 0;
  std::unique_ptr<double[]> valTot_;      // the row's values (Totales)
  std::uint8_t ok_ = 0;
  std::uint8_t tieneFiltro_ = 0;
  std::uint8_t primerReg_ = 1;
  std::uint8_t totales_ = 1;              // options "S": 1
  std::uint8_t encabezados_ = 1;
  std::unique_ptr<char[]> regBuf_;        // kLonRegistro bytes
  std::unique_ptr<char[]> linea_;         // output line (AsignaMem of the exporters)
  std::unique_ptr<double[]> acumulados_;  // running totals
  VelFil* datos_ = nullptr;
  VelIdx* idx_ = nullptr;
  std::uint32_t act_ = 0;
  std::uint32_t pri_ = 0;
  std::uint32_t ult_ = 0;
  std::uint32_t numLineas_ = 0;
  std::uint32_t posBuf_ = 0;              // position of the record in regBuf_, 0 none
  Corte corte_ = kSinCorte;               // why the walk was cut (GetCorte)
  std::uint32_t posCorte_ = 0;            // the record that could not be read
  VarCns* cns_;
  VelApp* app_;
  VarEstad* vars_;
  VelLstVelFil* lstArch_ = nullptr;       // made by InitArchs, destroyed here
  std::unique_ptr<Files> files_;
  std::unique_ptr<Filtros> filtros_;
  std::unique_ptr<Totales> totalesObj_;
  std::unique_ptr<Formato> formato_;
  std::unique_ptr<ObtenReg> obtenReg_;
  std::unique_ptr<Recorrido> recorrido_;
  FiltroParam filtroParam_;

 private:
  // Reads record pos of the data file into the record buffer.
  bool LeeRegistro(unsigned pos);
  // The walk's record pos could not be read: the walk ends, cut unless it
  // has no index and pos lies past the end of the data file. Answers 0.
  short NoSeLee(unsigned pos);
  // An index step answered no entry: cut when the index's status says the
  // step failed. Answers 0.
  short FinIndice();
};
