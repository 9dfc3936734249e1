// EstFiltros: the record test of a statistics run. The run fills its
// FiltroParam (query/hooks.h): compras 1 for purchases, cabecera the document
// header (documents), linea the current line when the run walks document
// lines (else null), registro the current record, vars the filter
// (EstVarEstad, stats/est_var_estad.h), lstArch the run's company files.
//
// A criterion is applied only when its filter field is set: a text bound when
// its first character is not zero and it is not all blanks; a mask when its
// first character is not zero and it is not "?????"; a date when day, month
// and year are all set; the warehouse when not 0. The amount range is always
// applied. Tests run in the order below and the first that fails decides.
// Bounds compare bytes over their length (from: field >= bound, to: field <=
// bound); masks match with g_mascarilla. Amounts are cut to hundredths
// (floor of x 100, times 0.01) and, where marked (u), to units when byte 21
// of GexLib::parm is "S". With masks, a field that holds mask characters is
// tested through its EstFiltraMasc instead (Aplica with mode 2 for a from
// bound, 1 for a to bound, 0 for a mask).
//
//   22, 23 FilCliProv  key (5) in clavD..clavH; Clasific matches clasif;
//       status 1 needs "A", 2 "S", any other non-zero fails; Fch_ultcom in
//       fechD..fechH; Vtas (u) in cantidad..canthast; Vend equals vendD.
//   30 FilVend  key in vendD..vendH; the zone matches zona; Comi is replaced
//       in the record by its value cut to hundredths and must lie in the
//       amount range.
//   24, 29 FilFacCom  on the header: cve_doc in docuD..docuH; fecha_doc in
//       the dates; the total (u) in the amount range (sales can_tot - des_tot
//       - des_fin + imp_tot1 + imp_tot2, purchases ... + imp_tot1 + tot_ind);
//       cve_clpv in clavD..clavH; with clasif, the customer (index 0, file
//       22) or supplier (1, 23) of cve_clpv must exist and match; sales:
//       cve_vend in vendD..vendH and, with zona, the salesman (8, 30) must
//       exist and match; tip_doc equals tipo; num_alma equals almacen. Then
//       the lines. Walking headers: the document's lines (the num_part
//       records after its header in the data file, read until the count, a
//       failed read or the end of the file) are read, and the document passes
//       when one of them passes the line test and, for sales, is of a product
//       kind other than "P" and "N" (a document without lines passes); the
//       document index (2, 7) is positioned again on the key it held.
//       Walking lines: with prodD, prodH or a linea mask the line must pass
//       the line test; a sales line of kind "P" or "N" fails; a purchase
//       line is converted in place whatever the test gave: cant times
//       FactConv, and cost divided by it when FactConv exceeds 1e-8.
//       Line test: cve_art in prodD..prodH; with linea, the product (5, 27)
//       must exist and its Lin_prod match.
//   27 FilInve  Status "A"; Clv_art in prodD..prodH; Lin_prod matches linea;
//       existencias 1 needs Exist above 0 (and |Exist| above 1e-5); Exist
//       cut to hundredths in the amount range; clavD equals Proveedor1 or
//       Proveedor2.
//   28 FilMovin  a blank Fecha_docu fails; the concept Tipo_mov must be in
//       the catalogue (ConceptE); a customer concept (C): Clave_clpv in
//       clavD..clavH and, with clasif, a customer found must match (one not
//       found is not tested); a supplier concept (P): likewise with
//       provD..provH and clasifProv; then Tipo_mov in the type set (unless
//       its count is 100); Fecha_docu in the dates; Vend in vendD..vendH;
//       Clv_art in prodD..prodH; with linea the product must exist and
//       match; Almacen equals almacen.
//   31 FilMult  Clv_art in prodD..prodH; linea as for movements; Almacen
//       equals almacen; existencias 1 needs |Exist| above 1e-5.
//   any other table: every record passes.
// A file the test needs that the run's list lacks counts as a record not
// found.
#pragma once
#include <cstdint>
#include <memory>

#include "base/fech.h"
#include "query/hooks.h"
#include "stats/concepto_e.h"
#include "stats/est_filtra_masc.h"

class EstVarEstad;

class EstFiltros : public Filtros {
 public:
  static constexpr int kLonRegistro = 1016;

  // Stores the values; for table 28 loads the movement concepts (ConceptE
  // without a file). With masks, reads the filter of param now and prepares
  // an EstFiltraMasc for each of these that holds mask characters: clavD,
  // clavH (consistent), clasif (unless "?????"), provD, provH (consistent),
  // clasifProv (unless "?????"), prodD, prodH (16 characters), linea, vendD,
  // vendH, zona.
  EstFiltros(short tabla, FiltroParam* param, std::uint8_t conMascara);
  ~EstFiltros() override;

  // The inherited form answers 1.
  using Filtros::Ejecuta;
  // Virtual operations after those of Filtros, in slot order.
  // The test of the table (above); true without a filter or a record.
  virtual bool Ejecuta();
  virtual bool FilCliProv();
  virtual bool FilVend();
  virtual bool FilInve();
  virtual bool FilMovin();
  virtual bool FilMult();
  virtual bool FilFacCom();

  const ConceptE* GetConceptos() const { return conceptos_.get(); }

 private:
  enum Campo {
    kClavD, kClavH, kClasif, kProvD, kProvH, kClasifProv,
    kVendD, kVendH, kZona, kProdD, kProdH, kLinea, kCampos
  };

  // Whether the field lies between the bounds d and h (n characters); cd
  // and ch name their matchers (kCampos: none).
  bool EnRango(const char* campo, const char* d, Campo cd, const char* h, Campo ch, int n) const;
  // Whether the 5-character field matches mask m.
  bool Coincide(const char* campo, const char* m, Campo c) const;
  bool EnFechas(const fech& f) const;
  bool EnImporte(double x) const;
  // Reads the record of key in index idx of data file dat into ligado_;
  // false when a file is missing or the key is not found or cannot be read.
  bool LeeLigado(short idx, short dat, const char* key);
  // The line test of a document line.
  bool PruebaPartida(const char* partida);
  // With a linea mask, whether the product (16 bytes) is in the inventory
  // (index 5, file 27) with a line that matches; true without one.
  bool LineaDelProducto(const char* producto);
  bool PartidasPasan(const char* cabecera, bool compras);

  std::unique_ptr<ConceptE> conceptos_;
  std::unique_ptr<EstFiltraMasc> masc_[kCampos];
  const VarEstad* visto_ = nullptr;    // the run variables vars_ was taken from
  const EstVarEstad* vars_ = nullptr;  // the filter of the record being tested
  std::uint32_t ultimoDoc_ = 0;        // last record of the document file, 0 until read
  char ligado_[kLonRegistro] = {};
  char partida_[kLonRegistro] = {};
};
