// MyVarEstad: the filter of one gexpalm query, held in the run variables of
// the query engine. It is filled from the section "Filtro" of the query's
// definition file (LeeSeccionFiltro, palm/seccion_filtro.h) into a temporary
// record, and InitVars then takes it over normalised, so that every value
// compares byte by byte with the blank-padded, right-justified fields of the
// GEX records. The record test (palm/prueba_filtro.h) and the walk range
// (palm/rango_recorrido.h) read it.
//
// Which fields a table uses (table description numbers, VarCns.id):
//   21200 customers, 21201 suppliers  clavD clavH (vendD: customers) clasif
//                                     nombreFil status fechaD fechaH
//   21203 sales, 21207 purchases      clavD (the customer or supplier) docD
//                                     docH clasif linea prodD prodH tipo,
//                                     both date ranges and the six states
//   21209 inventory                   prodD prodH linea nombreFil (40)
//                                     existencias numsSerie proInven
//                                     servicios kits, both date ranges
//   21205 movements                   prodD prodH almacen linea existencias
//                                     tipoMov conceptos listaConceptos docuD
//                                     clavD clavH (customer) clasif clavProvD
//                                     clavProvH (supplier) clasifProv fechaD
//                                     fechaH
//   21215 multi-warehouse             prodD prodH almacen linea existencias
//                                     fechaD fechaH
// A field that is not given is empty (all zero bytes), a mask "?????", a
// date all zero; after InitVars the key-like fields of the table are
// blank-padded to their length (movements: clavD, clavH, clavProvD and
// clavProvH only when given).
#pragma once
#include <cstdint>

#include "base/fech.h"
#include "company/numeros_gex.h"
#include "query/var_estad.h"

// Table description numbers of the query types that have a filter.
inline constexpr short kTablaClientes = gex::tabla::kClie;
inline constexpr short kTablaProveedores = gex::tabla::kProv;
inline constexpr short kTablaFacturas = gex::tabla::kFact;
inline constexpr short kTablaMovimientos = gex::tabla::kMinv;
inline constexpr short kTablaCompras = gex::tabla::kComp;
inline constexpr short kTablaInventario = gex::tabla::kInve;
inline constexpr short kTablaMultialmacen = gex::tabla::kMult;

// Limits of the concept selection: the text keeps 199 characters, the list
// 99 numbers and its end mark 0.
inline constexpr int kLonConceptos = 200;
inline constexpr int kMaxListaConceptos = 100;

class MyVarEstad : public VarEstad {
 public:
  // VarEstad's constructor, then InitVars(nullptr, tabla).
  explicit MyVarEstad(short tabla);
  ~MyVarEstad() override;

  // Clears every field, sets clasif, linea and clasifProv to "?????" and
  // tablaDesc to tabla; with a source (a MyVarEstad; any other kind counts as
  // none) takes over its fields for that table, normalised (see the top of
  // this file). The source may be this object.
  void InitVars(const VarEstad* otra, short tabla) override;
  // Whether a filter is set, by the record's own tablaDesc (the argument is
  // not used): customers and suppliers: clavD or clavH not 5 blanks, or
  // clasif, nombreFil or the first date range not all zero bytes; documents:
  // docD or docH not 7 blanks, clavD or clavH not 5 blanks, or clasif or the
  // first date range not all zero; movements: prodD or prodH not 16 blanks,
  // clavD, clavH, clavProvD or clavProvH not 5 blanks, or clasif, clasifProv
  // or the first date range not all zero; inventory: prodD or prodH not 16
  // blanks, linea not 5 blanks or nombreFil not 40 blanks; other tables: 0.
  short HayFiltro(short tabla) override;

  int16_t tablaDesc = 0;
  char clavD[6] = {};
  char clavH[6] = {};
  char vendD[6] = {};
  char clasif[6] = {};
  char linea[6] = {};
  char nombreFil[61] = {};
  char docD[8] = {};
  char docH[8] = {};
  char prodD[17] = {};
  char prodH[17] = {};
  char status = 0;          // 'A', 'S' or 0 (no condition)
  uint8_t almacen = 0;      // 0 = any warehouse
  char tipo = 0;            // document type
  char existencias = 0;     // 'N', 'S', 'T' (inventory); 'N', 'S' or 0 (multi-warehouse)
  char tipoMov = 0;         // movement kind of the movement key; 0
  char numsSerie = 0;       // 'S' only serial-numbered products; 'N' or 0 no condition
  char proInven = 0;        // 'S' inventory products pass
  char servicios = 0;       // 'S' services pass
  char kits = 0;            // 'S' kits pass
  char clavProvD[6] = {};
  char clavProvH[6] = {};
  char clasifProv[6] = {};
  char docuD[10] = {};
  char conceptos[kLonConceptos] = {};
  uint8_t listaConceptos[kMaxListaConceptos] = {};  // ended by 0
  fech fechaD = {};
  fech fechaH = {};
  fech fecha2D = {};
  fech fecha2H = {};
  int16_t original = 0;     // bit 1: status A
  int16_t emitida = 0;      // bit 2: status E
  int16_t cancelada = 0;    // bit 3: status C
  int16_t sinMov = 0;       // bit 6: bloq -1 (no return)
  int16_t devuelta = 0;     // bit 4: bloq 1 (fully returned)
  int16_t devParc = 0;      // bit 5: bloq 0 (partly returned)

 private:
  void Limpia(short tabla);
  void CopiaCampos(const MyVarEstad& f);
};

// Whether a date is set (not all zero): an unset filter date applies no
// criterion.
inline bool FechaPuesta(const fech& f) { return f.dia != 0 || f.mes != 0 || f.anio != 0; }

// A filter date: exactly six characters ddmmyy (the year read by
// AnioDosCifras), month 1-13 or 99, day within the month. True and f
// set when valid; f untouched otherwise.
bool EsFechaFiltro(const char* texto, fech& f);

// Whether the movement concept passes: conceptos is "Todos" (in any case),
// or the number is in lista (ended by 0, at most kMaxListaConceptos
// entries).
bool EnConceptos(uint8_t concepto, const char* conceptos, const uint8_t* lista);

// Fills lista from conceptos: while the text holds a comma, its first two
// characters are read as a number into the next entry and the text goes on
// after the comma ("01,05," gives 1 and 5; "01,05" only 1). At most
// kMaxListaConceptos - 1 numbers; the list ends with 0.
void ListaDeConceptos(const char* conceptos, uint8_t* lista);
