// EstadGEXw: the statistics run over the GEX tables. For its source table
// it chooses how records are walked (the next-record strategy), how keys
// and values are taken from each record (the accumulate strategy) and which
// function of the accumulator catalogue computes each accumulator.
//
//   source            module             walk
//   22 CLIE, 23 PROV  InicializaClpv     the main index, whole
//   27 INVE           InicializaInve     the main index, whole
//   28 MINV           InicializaMInv     the main index, whole
//   24 FACT, 29 COMP  InicializaCmpvtas  document headers or their lines
//   41, 42            InicializaCmpvtas  the accumulation records by position
//
// Documents. The walk kind (kept in the definition copy's TipRecorrido) is
// 0 (headers) unless a key lies outside the header, the filter names
// products or a product line, or an accumulator is in units: then 1 (the
// lines of each header, which follow it in the data file). The first
// accumulator decides the family: accumulation functions (codes 0, 1, 5)
// read accumulation records (kind 2, or 3 when the first dimension is
// monthly); the other accumulators must all be of the other family.
// Cancelled documents (status "C") never count; a header without lines
// is passed over by the line walk.
//
// Keys of a record, per dimension: a date becomes the key of its period; a
// text matched by the dimension's key mask becomes the mask; a blank text
// becomes the placeholder (byte 255 and "Indefin", after every real key); a
// key of a linked table is read from the record the link finds
// (placeholder when none). Movements keyed by customer or supplier get a
// sixth byte, the kind letter of the movement's concept.
//
// Results. ConfCnsEst builds the output query of the host's current view
// (the level after the current result's, or level 1): the key column (two
// for a date key: the period's first day and, titled "Al", its last), the
// dimension's descriptions, one column per visible accumulator and a "%"
// column after each accumulator with percentage, at most 10 columns.
// ObtenObjIntercambio makes the result object of the host's next view.
// A definition whose output is "Exporta" writes level 1 through the text
// exporter when the run completes (Salida), to the stream set with
// PonSalidaExporta (standard output by default).
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "query/hooks.h"
#include "stats/concepto_e.h"
#include "stats/est_files.h"
#include "stats/est_filtra_masc.h"
#include "stats/est_filtros.h"
#include "stats/est_var_estad.h"
#include "stats/inf_gener_est.h"
#include "stats/valores_acum.h"
#include "stats/vel_est.h"

class EstadGEXw : public VelEst {
 public:
  // Source tables beyond the GEX files: the accumulation files of sales
  // and of purchases (one record per month).
  static constexpr std::int16_t kAcumVentas = 41;
  static constexpr std::int16_t kAcumCompras = 42;

  // The source table a host runs a statistic over: the accumulation file of
  // sales (purchases) for a sales (purchases) statistic whose first
  // accumulator reads accumulation records, otherwise the definition's
  // table.
  static std::int16_t TablaDeCorrida(const InfGener_Est& inf);

  // vars: the filter (copied); tabla: the source table; inf: the statistic
  // (copied); texto: kept for the host; ultimo: the last position to read
  // (0: to the end).
  EstadGEXw(VelApp* app, const EstVarEstad* vars, std::int16_t tabla, const InfGener_Est* inf,
            const char* texto, std::uint32_t ultimo);
  ~EstadGEXw() override;

  short SigRegistro() override;
  void ActAcumul() override;
  short Filtro() override;
  short Inicializa() override;
  // Completed (6) with the output "Exporta": level 1 exported (see above);
  // a failed export answers 0. Otherwise codigo.
  short Salida(short codigo) override;
  // The output query of the current view (see above), replacing the
  // previous one; false when it cannot be made.
  virtual short ConfCnsEst();

  // The output query made by ConfCnsEst (null before).
  VarCns* GetCnsEst() const { return cnsEst_.get(); }
  std::int16_t GetNumColumnas() const { return numColumnas_; }
  // 1: the next view stays on the current result's level (ObtenObjIntercambio).
  std::uint8_t GetMismoNivel() const { return mismoNivel_; }
  void SetMismoNivel(std::uint8_t m) { mismoNivel_ = m; }
  // Where the export of Salida writes (null: standard output), and whether
  // as an HTML page.
  void PonSalidaExporta(std::FILE* f, bool html) {
    salidaExporta_ = f;
    exportaHtml_ = html;
  }
  // A file list of the tables descriptions are read from (customers,
  // suppliers, inventory, salesmen, with their indexes), opened, closed when
  // it is destroyed; null when one of them cannot be opened. For a host that
  // exports after the run (which closes its own files).
  struct CierraLst {
    void operator()(LstVelFil* lst) const;
  };
  using LstDescripciones = std::unique_ptr<LstVelFil, CierraLst>;
  static LstDescripciones AbreDescripciones();

  const InfGener_Est* Definicion() const { return inf_.get(); }
  const EstVarEstad& Variables() const { return filtro_; }
  const char* Texto() const { return texto_; }
  std::int16_t Tabla() const { return tabla_; }

 private:
  using SigRegistroFn = short (EstadGEXw::*)();
  using ActAcumulFn = void (EstadGEXw::*)();
  using ValorFn = double (EstadGEXw::*)(const NodoAcumulado& nodo, int codigo);

  // One accumulator that is not derived: its function and code.
  struct FuncAcum {
    ValorFn funcion;
    const NodoAcumulado* nodo;
    int codigo;
  };
  // What a dimension needs per record, prepared once.
  struct DimRun {
    NodoDimension* nodo = nullptr;
    int lon = 0;                  // key bytes in the tree
    bool fecha = false;           // a date key
    bool clpv = false;            // MINV: customer or supplier with its kind byte
    std::unique_ptr<EstFiltraMasc> masc;
    // A key of a linked table: the link's index and data file and the
    // length of the link's key.
    VelFil* idx = nullptr;
    VelFil* dat = nullptr;
    int lonLiga = 0;
    bool ligada = false;
  };

  bool InicializaClpv();
  bool InicializaInve();
  bool InicializaMInv();
  bool InicializaCmpvtas();
  // The common part of the customer, inventory and movement modules.
  bool InicializaModulo(ActAcumulFn acumula);
  bool InicializaAcumulados(std::int16_t tabla);
  // Every accumulator of the default function (a formula no measure of the
  // module answers to) names a double inside the record read: its offset as
  // a number. Otherwise said, and false.
  bool AcumuladosEnRegistro() const;
  bool PreparaDimensiones();
  // The accumulation files: the months of the filter's dates within the
  // file's; status 3 or 4 when they cannot be walked.
  bool RangoAcumulados();
  // The line walk's first and last positions from the filter, through the
  // index by date, by customer or supplier, or by document.
  void LimitesPartidas();
  void PreparaParametros();

  short SigRegistroVtasCabecera();
  short SigRegistroVtasPartida();

  void ActAcumulClpv();
  void ActAcumulInve();
  void ActAcumulMInv();
  void ActAcumulCmpvtas();
  void PonValores();
  void PonClaves();

  double ValClpv(const NodoAcumulado& nodo, int codigo);
  double ValInve(const NodoAcumulado& nodo, int codigo);
  double ValMinv(const NodoAcumulado& nodo, int codigo);
  double ValDoctoCabecera(const NodoAcumulado& nodo, int codigo);
  double ValDoctoPartida(const NodoAcumulado& nodo, int codigo);
  double ValDoctoDefault(const NodoAcumulado& nodo, int codigo);
  double ValAcumulado(const NodoAcumulado& nodo, int codigo);

  // The key of dimension d of the current record into out.
  void Clave(const DimRun& d, char* out);
  // The period key of the date at off of registro (the dimension's period
  // kind); the range start follows the date's year back.
  void ClaveFecha(const NodoDimension& d, const char* registro, int off, char* out);
  // The linked record of d into ligado_; false when it is not found.
  bool LeeLigado(const DimRun& d, const char* registro);
  static void Indefinido(char* out, int lon);
  // The kind letter of the current movement's concept; blank when unknown.
  char TipoConcepto() const;
  Registro RegistroActual() const;
  bool Compras() const { return compras_ != 0; }
  bool EsDocumento() const;

  std::int16_t restantes_ = 0;     // lines of the current document still to read
  std::int16_t linea_ = 0;
  std::int16_t compras_ = 0;
  std::uint32_t ultimoDado_;       // last position to read, 0 to the end
  SigRegistroFn sigRegistro_ = nullptr;
  ActAcumulFn actAcumul_ = nullptr;
  std::vector<FuncAcum> funciones_;
  FiltroParam param_;
  std::unique_ptr<Recorrido> recorrido_;
  std::unique_ptr<EstFiltros> filtros_;
  std::unique_ptr<EstFiles> files_;
  std::uint8_t devoluciones_ = 0;
  std::uint8_t archAcum_ = 0;
  std::int16_t tabla_;
  std::unique_ptr<char[]> padre_;  // the document header of the current line
  std::uint8_t funcAcum_ = 0;      // the accumulators are accumulation functions
  std::unique_ptr<ConceptE> conceptos_;
  std::unique_ptr<InfGener_Est> inf_;
  std::vector<DimRun> dims_;
  const char* texto_;
  std::uint8_t mismoNivel_ = 1;
  std::int16_t numColumnas_ = 4;
  std::unique_ptr<VarCns> cnsEst_;
  std::FILE* salidaExporta_ = nullptr;
  bool exportaHtml_ = false;
  EstVarEstad filtro_;
  char ligado_[EstFiltros::kLonRegistro] = {};
  // The key of one dimension while it is made: a level's key length, or the
  // six bytes of a date key.
  char claveTrabajo_[256 + 8] = {};
};

// The result object of the host's next view: on level 1 without a current
// result; otherwise on the current result's level (same-level flag set) or
// the one below it, under the current result's path keys; sorted by the
// Orden of that dimension (2, the first accumulator ascending, past the
// definition's dimensions), or with the same-level flag in the current
// result's order. The object is appended to the run's result list; null
// when it cannot be made.
ObtenNodoFormat* ObtenObjIntercambio(EstadGEXw* run);
