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
#pragma once
#include <cstdint>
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
  EstVarEstad filtro_;
  char ligado_[EstFiltros::kLonRegistro] = {};
};
