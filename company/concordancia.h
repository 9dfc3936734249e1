// Whether a native data file and one of its indexes agree: every live record
// (one not filled with blanks) has exactly one entry, under the key its
// fields make, and every entry points at a live record of the file whose key
// is the entry's. A walk that does not end (an index with a cycle) stops when
// it has met more entries than the file has records, and says so.
//
// The check builds the keys as gexpalm searches them (company/llaves.h), so
// it knows the indexes whose key is whole in one record:
//   0 CLIE, 1 PROV    the code (5)
//   5 INVE            the product (16)
//   6 MINV            product and warehouse (17); the rest of the key numbers
//                     the movements of the pair and is not in the record
//   8 VEND            the salesman (5)
//   9 MULT            product and warehouse (17)
#pragma once
#include <string>
#include <vector>

class VelDat;
class VelFil;

struct Concordancia {
  static constexpr int kMaxProblemas = 20;  // said; the rest are counted

  unsigned registros = 0;  // the last record number of the control record
  long vivos = 0;          // live records
  long entradas = 0;       // entries walked
  long fallas = 0;         // every disagreement found
  std::vector<std::string> problemas;  // the first kMaxProblemas, in Spanish
  bool ok() const { return fallas == 0; }
};

// Whether the check knows the keys of index indice of the dictionary.
bool ConoceClaves(short indice);

// The check of dat (open) against idx (open; a native or an engine index),
// the index indice of the dictionary. An index it does not know, or a
// control record it cannot read, is a failure with its reason.
Concordancia RevisaConcordancia(VelDat& dat, VelFil& idx, short indice);
