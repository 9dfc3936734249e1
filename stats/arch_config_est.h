// ArchConfigEst: a statistic definition file, read into an InfGener_Est and
// written back. It is an INI file of the same kind as a query definition and
// is read through the same classes (every key read with LeeSeccion: at most
// 1015 characters; no default given means the key's own name). Yes/no keys
// mean yes when their first letter, upper-cased, is S.
//
// Section ArchFuente:
//   key            default       read                            written
//   Archivo        "0"           upper-cased, found inside       the four letters
//                                "CLIE PROV FACT COMP VEND INVE  of the table
//                                MINV MULT ": the entry where
//                                the match begins; else fails
//   IdTabla        "0"           21200-21219, else fails         of the table
//   No_Dim         "0"           0 fails                         decimal
//   Tot_Acum       "0"           0 fails                         decimal
//   Titulo         "Sin titulo"  the title                       the title
//   EjecutaDlgFil  "N"           yes/no                          "Si" / "No"
//   TipRecorrido   "0"           walk kind                       decimal
//   Salida         "Consulta"    upper-cased, third letter "_",  Consulta Grafica Reporta
//                                against CO_SULTA GR_FICA        Exporta CopiadoEspecial
//                                RE_ORTA EX_ORTA CO_IADOESPECIAL (unknown: Consulta)
//                                (0-4); else 0
// Sections "Acumulado%d", 1 ... Tot_Acum:
//   Titulo "Sin titulo"; ConPorcent "No"; ConTotalDin "Si" (totDin); Masc;
//   Ecuacion (formula); EnPesos "Si" (both copies; the second is written);
//   Tmovs "" (movement types, "Todos" or numbers between commas; written as
//   two-digit numbers of the types 1-99 present, "02,04,51", or "Todos").
// Sections "Dimension%d", 1 ... No_Dim:
//   Titulo "Sin titulo" (also 29 characters into the key column); Orden "2";
//   MascDeClave "" (19 characters, written when not empty); ClaveFormula
//   "No" (first letter N: the key is given by the field keys ClaveTipodato
//   "2", ClaveOff "0", Claveloncampo "5", Claveposdat "16", Claveposidx "0",
//   read and written only without formula); ClaveMasc (249 characters read,
//   250 written); ClaveAncho "0" (0: 8 x title length + 5); TipoPeriodo "0"
//   (a first "0" gives 3, a non-zero number itself, else the lower-cased
//   names semanal 1 ... anual 7, unknown 3); TieneDescripcion "N"; then up
//   to 5 descriptions: DescripFormula, DescripTitulo (default a tab: the
//   first 29 characters of the formula), DescripMasc (required), DescripAncho
//   "0", numbered from 1 ("DescripFormula1") unless DescripFormula1 reads
//   "No", in which case the first uses the plain names and the rest the
//   numbered ones from 2. A dimension with exactly one description is
//   written with the plain names, any other with numbered ones.
//
// A key given by a formula must be a field of the tables the formula may
// name (LeeTablas): the source table's, except that on FACT a formula
// beginning "<FacPar-" or "<Inv-" looks in the sales lines (and COMP with
// "<CmpPar-" or "<Inv-" in the purchase lines), and that on FACT and COMP a
// field found nowhere is looked for once more among the receivables or
// payables. The field gives the key column's type, offset, length, file and
// index; the pair (table searched, file of the field) the link offset.
// A key mask survives on formula keys only on customer and supplier keys.
//
// The statistic's filter section (Filtro) is read and written by the
// statistics filters (stats/seccion_filtro_est.h) through ActFiltroIni.
#pragma once
#include <cstdint>
#include <memory>

#include "query/arch_config_cns.h"
#include "query/lee_campos.h"
#include "stats/inf_gener_est.h"

class EstVarEstad;
class TablasEst;

class ArchConfigEst : public ArchConfigCns {
 public:
  // The definition file nombre of the data folder. The status is 1 only
  // when the dictionary reader starts and the file exists.
  explicit ArchConfigEst(const char* nombre);
  ~ArchConfigEst() override;

  // The query forms stay those of ArchConfigCns.
  using ArchConfigCns::ActFiltroIni;
  using ArchConfigCns::Esc;
  using ArchConfigCns::Lee;

  // Virtual operations after those of ArchConfigCns, in slot order.
  // The filter section of a statistic (mode 1 read, 0 write); see above.
  virtual void ActFiltroIni(EstVarEstad* vars, unsigned char modo, char& tieneFiltro,
                            short tabla);
  virtual bool LeeAcumulados();
  virtual bool LeeDimensiones();
  virtual bool EscAcumulados();
  virtual bool EscDimensiones();
  // Writes the definition (borrowed for the call); answers 1 on success.
  virtual short Esc(InfGener_Est* inf, EstVarEstad* vars);
  // Reads the definition, owned by this object; null on failure (a partly
  // read definition stays with the object).
  virtual InfGener_Est* Lee(EstVarEstad* vars);

  // Overridden: the section ArchFuente.
  bool LeeInfGeneral() override;
  short EscInfGeneral() override;

  InfGener_Est* GetInfGener() const { return inf_; }
  const char* GetNomArch() const { return nomArch_; }

 private:
  // Reads the descriptions of dimension d of section sec, from the tables
  // the key was found in.
  bool LeeDescripciones(const char* sec, NodoDimension& d, const TablasEst& tablas,
                        const CampoDesc* campoClave);
  void PonInf(InfGener_Est* inf);

  std::unique_ptr<LeeCampos> lector_;
  InfGener_Est* inf_ = nullptr;
  bool infPropio_ = false;
  NodoAcumulado* acuActual_ = nullptr;
  NodoDimension* dimActual_ = nullptr;
  char nomArch_[kLongRutaIni] = {};
  EstVarEstad* vars_ = nullptr;  // the filter variables given to Lee
};
