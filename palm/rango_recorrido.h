// The walk range of a gexpalm query: before the exporter walks the query's
// index, DomRecorrido narrows the first and last record of the walk to the
// part of the index that can hold records passing the filter (palm/my_var_estad.h);
// the record test (palm/prueba_filtro.h) then decides record by record.
//
// Positions are record numbers of the data file as the index gives them; 0
// is no position. A result of 0 for both ends makes the walk empty.
//
// Key ranges (customers 21200, suppliers 21201: 5 characters of clavD/clavH,
// index keys LlaveClPv; inventory 21209, movements 21205, multi-warehouse
// 21215: 16 characters of prodD/prodH, keys LlaveInve, LlaveMovin with
// almacen, 0 and tipoMov, LlaveMult with almacen):
//   - the bounds lo and hi are taken as CotaRango gives them (mask
//     characters become blanks in lo and bytes 255 in hi: A* .. B* is
//     "A    " .. "B\xFF\xFF\xFF\xFF");
//   - both blank: the whole index;
//   - hi blank, or not below lo: when hi >= the index's first key and lo <=
//     its last key (over their own lengths), last is the last entry not above
//     hi and first the first entry not below lo; when they do not overlap,
//     the whole index;
//   - hi below lo: first and last stay as they came in.
//   In the movement and multi-warehouse indexes the upper key is the bound
//   followed by the warehouse (bytes 255 when almacen is 0) and bytes 255,
//   so the last entry is the last of the bound's product over all its
//   warehouses.
//   An upper bound that is blank (a lower bound without an upper one) sorts
//   below every key, so the walk covers the whole index and the record test
//   applies the lower bound.
//
// Document ranges (sales 21203, purchases 21207): the walk index is the
// documents-by-customer index (16 sales, 17 purchases) when a customer bound
// is given, else the document index (2, 7) when a document bound is given,
// else the documents-by-date index (20, 21) when a date bound is given, else
// the document index. Both ends are searched in that index (RangoDoc), so a
// walk by dates that has only a lower date runs to the last document of the
// type in date order; the dates themselves are applied by the record test.
#pragma once
#include <cstdint>

#include "base/fech.h"

class VarEstad;
class VelFil;
class VelLstVelFil;

// The walk-range record of the walk object (documents).
struct RangoRecorrido {
  fech fechaD = {};
  fech fechaH = {};
  char docD[8] = {};
  char docH[8] = {};
  char clavD[6] = {};
  char clavH[6] = {};
  char tipo = 0;         // document type
  uint8_t compras = 0;   // 0 sales, 1 purchases
};

// The context of one document range computation.
struct ContextoRango {
  char llave[14] = {};   // the key searched, afterwards the key found
  char docto[8] = {};    // docD or docH, by direction
  char clave[6] = {};    // clavD or clavH, by direction
  uint32_t pos[2] = {};  // the result of direction 0 (first) and 1 (last)
  bool hayCliente = false;
  bool hayFecha = false;
  bool hayDocto = false;
  short offDocto = 1;    // where the document part lies in the key: 1, or 6 by customer
  short indice = 0;      // the index searched: the index of the walk
  short idxDocto = 2;    // 2 sales, 7 purchases
  short idxCliente = 16; // 16 sales, 17 purchases
  short idxFecha = 20;   // 20 sales, 21 purchases
  short lonDocto = 7;
  RangoRecorrido* rango = nullptr;
};

// The bound of a key range of n characters from a filter value: its first n
// characters, and when they hold a mask character ("?" or "*") the mask
// characters become blanks (superior false) or bytes 255 (superior true) as
// SustMasc replaces them. out holds n + 1 bytes; answers the length of the
// bound (n, or less when the value is shorter).
int CotaRango(char* out, const char* valor, int n, bool superior);

// Narrows the walk for the query type tabla (see the top of this file).
// primero, ultimo: the whole index when called (the first and last record
// number); actual becomes primero. indice: the walk's index; for documents
// it becomes the chosen index of the file list, and numIndice its number
// (untouched for other tables). rango receives the document range. Other
// tables, or a missing index, change nothing. Answers true.
bool DomRecorrido(short tabla, VarEstad* vars, uint32_t& primero, uint32_t& ultimo,
                  uint32_t& actual, VelLstVelFil* archivos, VelFil*& indice, short& numIndice,
                  RangoRecorrido& rango);

// One end of a document range, d 0 the first and 1 the last, searched in the
// index c.indice of the list (c.idxCliente, c.idxDocto or c.idxFecha), with
// the range of c.rango:
//   by customer  clave (5), type, document (7); without a customer part the
//                5 customer bytes are 0 (d 0) or 255 (d 1)
//   by date      type, year, month and day bytes, document ("%7.7s")
//   by document  type, document (7)
// Without a document part the 7 bytes after the customer (by customer) or
// after the type become 0 or 255. For d 1 without a document part (or by
// customer without a customer part) the search steps back to the last entry
// of the type. When the search did not find its key exactly, the entry
// reached must have the type (and the customer, and the first 5 characters
// of the document part, when they are given); otherwise the answer is 0.
// Answers the record number, also stored in c.pos[d].
uint32_t RangoDoc(ContextoRango& c, short d, VelLstVelFil* archivos);
