// VelMasc: the list of records found by name. The words of a search text
// become phonetic codes (company/fonetico.h); each code is searched in a mask
// index (CLIM 14, PROM 15, INVM 19), whose keys are the 4-character code
// followed by the record number as 7 digits, and only the records that carry
// every code of the text stay in the list, ordered by a sort text that the
// subclass reads from the record (LeeOrden).
//
// Positions in the list count from 1. The list is doubly linked; a table of
// the entries in list order makes IrA constant-time, so a walk of the list
// costs one step per row.
//
// ClPvMasc, the list gexpalm uses, sorts by the record's first 5 characters
// (the customer, supplier or product key).
#pragma once
#include <cstdint>
#include <vector>

#include "company/fonetico.h"

class VelFil;

class VelMasc {
 public:
  static constexpr int kLonOrden = 16;   // bytes of a sort text
  static constexpr int kLonTexto = 40;   // largest text length compared

  struct Entrada {
    int16_t hits = 0;          // codes of the text found for the record
    uint32_t reg = 0;          // record number of the data file
    uint32_t ordinal = 0;      // position in the final list, from 1
    char orden[kLonOrden] = {};
    Entrada* sig = nullptr;
    Entrada* ant = nullptr;
  };

  // indice: the mask index searched (not owned). lonTexto: characters of a
  // search text compared with the last one (at most kLonTexto); lonOrden:
  // bytes of the sort text compared (at most kLonOrden).
  VelMasc(VelFil* indice, short lonTexto, short lonOrden);
  VelMasc(const VelMasc&) = delete;
  VelMasc& operator=(const VelMasc&) = delete;
  // Frees the entries.
  virtual ~VelMasc();

  // The sort text of record reg of the data file dat into orden (kLonOrden
  // bytes).
  virtual void LeeOrden(VelFil* dat, uint32_t reg, char* orden) = 0;

  // Builds the list for texto, reading sort texts from dat. An empty text
  // answers false and changes nothing. When its first lonTexto characters
  // equal the last search text, the list is kept and the answer is true.
  // Otherwise the list is rebuilt: the codes of the text; for the first code
  // every record of its index entries becomes an entry (in record order);
  // every further code counts one more hit on the entries of its records;
  // only the entries with a hit for every code stay, ordered by their sort
  // text (lonOrden bytes, unsigned), and are numbered from 1. When memory
  // runs out the list holds what was built. A text without codes (such as
  // the single byte 255) empties the list. Answers whether the list is not
  // empty. The cursor is left on the first entry.
  bool Buscar(const char* texto, VelFil* dat);
  // Makes entry n (from 1) the cursor; false when there is none, and the
  // cursor goes back to the first entry.
  bool IrA(uint32_t n);
  // Moves the cursor to the next (dir 1) or previous (any other dir) entry;
  // at either end it wraps to the first or the last entry and answers false.
  bool Siguiente(short dir);

  uint32_t Cuenta() const { return cuenta_; }
  // The cursor's entry, null when the list is empty.
  const Entrada* Cursor() const { return cursor_; }
  // The record number of the cursor's entry, 0 when the list is empty.
  uint32_t RegActual() const { return cursor_ ? cursor_->reg : 0; }
  const Entrada* Primero() const { return primero_; }
  int16_t NumCodigos() const { return numCodigos_; }
  const char* Codigo(int i) const { return codigos_[i]; }

 private:
  void Libera();
  // Adds the hits of one code; for the first code creates the entries.
  // False when memory ran out.
  bool CuentaCodigo(int k, VelFil* dat);
  void Ordena();

  Entrada* primero_ = nullptr;
  Entrada* ultimo_ = nullptr;
  Entrada* cursor_ = nullptr;
  uint32_t cuenta_ = 0;
  char codigos_[kMaxCodigos][kLonCodigo + 1] = {};
  int16_t numCodigos_ = 0;
  int16_t lonTexto_;
  int16_t lonOrden_;
  char ultimoTexto_[kLonTexto + 1] = {};
  bool hayUltimo_ = false;
  VelFil* indice_;
  std::vector<Entrada*> tabla_;  // the entries in list order, for IrA
};

class ClPvMasc : public VelMasc {
 public:
  using VelMasc::VelMasc;
  // The record's first 5 characters, blank-padded to kLonOrden; "ERROR de
  // lectura" when the record cannot be read.
  void LeeOrden(VelFil* dat, uint32_t reg, char* orden) override;

 private:
  char registro_[1016] = {};
};
