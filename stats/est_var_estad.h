// EstVarEstad: the filter of a statistic, held in the run variables of the
// query engine. The definition file's section "Filtro" fills it
// (stats/seccion_filtro_est.h); the record test (stats/est_filtros.h) reads it.
//
// Fields in record order, with their defaults (InitVars without a source):
//   field        size  default        meaning
//   clavD clavH  6     6 blanks       customer / supplier key range (documents:
//                                     the document's party; movements: the
//                                     customer of customer movements)
//   provD provH  6     6 blanks       supplier range of supplier movements
//   prodD prodH  17    zero           product range (16 characters)
//   clasif       6     zero           mask of the customer / supplier class
//   clasifProv   6     zero           mask of the supplier class (movements)
//   linea        6     zero           mask of the product line
//   texto30      30    zero           the host's; not copied
//   docuD docuH  8     zero           document number range (7 characters)
//   fechD fechH  3     zero           date range (a date counts when day,
//                                     month and year are all set)
//   tipo         1     "C" for table 29, else "F"   document type
//   status       1     0              0 all, 1 active, 2 suspended
//   almacen      1     0              warehouse, 0 any
//   byteHost1    1     left as it is  the host's; copied
//   byteHost2    1     0              the host's
//   existencias  1     0              1: only with stock
//   cantidad     8     0              amount range (double)
//   canthast     8     999999999999
//   vendD vendH  6     zero           salesman range
//   zona         6     zero           mask of the salesman's zone
//   texto14 texto3 texto40  14, 3, 40  zero   the host's; copied
//   tmovs        20    count byte 100, rest zero   movement-type set: byte 0
//                                     the count (100 every type), then the
//                                     bit map of stats/inf_gener_est.h
#pragma once
#include <cstdint>

#include "base/fech.h"
#include "query/var_estad.h"
#include "stats/tablas_fuente.h"

inline constexpr double kCantHastaDef = 999999999999.0;
inline constexpr int kLonTmovsFiltro = 20;

// The fields, in record order (a plain value, so that a filter can be taken
// over from itself).
struct CamposFiltroEst {
  char clavD[6] = {};
  char clavH[6] = {};
  char provD[6] = {};
  char provH[6] = {};
  char prodD[17] = {};
  char prodH[17] = {};
  char clasif[6] = {};
  char clasifProv[6] = {};
  char linea[6] = {};
  char texto30[30] = {};
  char docuD[8] = {};
  char docuH[8] = {};
  fech fechD = {};
  fech fechH = {};
  char tipo = 0;
  std::uint8_t status = 0;
  std::uint8_t almacen = 0;
  std::uint8_t byteHost1 = 0;
  std::uint8_t byteHost2 = 0;
  std::uint8_t existencias = 0;
  double cantidad = 0;
  double canthast = 0;
  char vendD[6] = {};
  char vendH[6] = {};
  char zona[6] = {};
  char texto14[14] = {};
  char texto3[3] = {};
  char texto40[40] = {};
  std::uint8_t tmovs[kLonTmovsFiltro] = {};
};

class EstVarEstad : public VarEstad, public CamposFiltroEst {
 public:
  // Both call InitVars, with none or with the given variables.
  explicit EstVarEstad(short tabla);
  EstVarEstad(const VarEstad* otra, short tabla);

  // Slot 1. Sets the defaults above for tabla; with a source (an
  // EstVarEstad; any other kind counts as none) then copies every field but
  // texto30: texts up to their lengths (key bounds, masks and salesmen 5,
  // products 16, documents 7, host texts 14, 3 and 40; a text ends at its
  // NUL, and the rest up to its length is zero), dates, bytes, amounts and
  // the 20-byte set. The source may be this object.
  void InitVars(const VarEstad* otra, short tabla) override;
  // Slot 2: 1 when any field differs from its reference: clavD clavH provD
  // provH vendD vendH (5) and docuD docuH (7) from blanks; texto30, prodD
  // prodH (17), clasif clasifProv linea zona (6), texto40 and the dates from
  // zero; tipo from "C" (table 29) or "F"; status, almacen, byteHost2 and
  // existencias from 0; cantidad from 0 and canthast from 999999999999; the
  // set when its count is not 100 or any of its next 19 bytes is set.
  // texto14 and texto3 are not compared.
  short HayFiltro(short tabla) override;
};
