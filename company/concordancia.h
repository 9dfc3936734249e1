// Whether a native data file and one of its indexes agree: every live record
// has exactly its entries, under the keys its fields make, and every entry
// points at a live record of the file that makes the entry's key. A walk that
// does not end (an index with a cycle) stops when it has met more entries
// than the file can have, and says so.
//
// The check builds the keys as the programs write and search them
// (company/llaves.h), so it knows these indexes:
//   0 CLIE, 1 PROV    the code (5)
//   5 INVE            the product (16)
//   6 MINV            product and warehouse (17); the rest of the key numbers
//                     the movements of the pair and is not in the record
//   8 VEND            the salesman (5)
//   9 MULT            product and warehouse (17)
//   2 FACT, 7 COMP    the document (8), on the header records; the num_part
//                     records after a header are its lines, which must exist
//                     and belong to it, and have no entry
//   16 FCLI, 17 CPRO  customer or supplier and document (13), on the headers
//   20 FACF, 21 CMPF  type, date and number (11), on the headers
//   14 CLIM, 15 PROM  one entry per distinct phonetic code of the name (60)
//   19 INVM           ... of the description (40), each with the record
//                     number (11); a record whose text has no code has none
#pragma once
#include <string>
#include <vector>

class VelDat;
class VelFil;

struct Concordancia {
  static constexpr int kMaxProblemas = 20;  // said; the rest are counted

  unsigned registros = 0;  // the last record number of the control record
  long vivos = 0;          // live records with keys (the headers of documents)
  long partidas = 0;       // lines of the documents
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
