// VelIdxBDE and VelIdxBDEDup: indexes of an engine table (VelDatBDE) with the
// interface of the native index (base/vel_idx.h). They keep no entries of
// their own: the engine's index over the key columns (then NUM_REG
// descending) orders the table's rows, and the key of a row is built from
// its key columns (base/motor/codec.h: native bytes of each part, a date as
// year, month, day, NUM_REG as 4 bytes most significant first).
//
// The key expression (from the dictionary: parts joined by "+", an
// expression for DBASE after a tab) names the key columns; a part that names
// no field of the table takes no place; "NUM_REG" is the record number.
// Keys compare as bytes on every kind.
//
// Contracts, as the native index:
//   Busca(key, reg)  true when a row has exactly key; reg is the first row
//                    whose key is not below key (0 past the last). The
//                    position is left there.
//   Mueve(reg, dir)  the next (dir 1) or previous (dir 0) row; with reg 0 or
//                    without position, the first or the last. False at
//                    either end (reg 0; the next call starts over), and on a
//                    failure of the engine (status 1).
//   Alta(key, reg)   VelIdxBDE: true unless a row with that key exists
//                    (the library keeps the key unique); VelIdxBDEDup: true.
//                    The row itself is written by the table's Esc.
//   Baja(key, reg)   deletes the table's row of reg: removing an index entry
//                    removes the record (callers do not write it again).
// After every operation VelFil::X_aixx holds the key at the position, the
// record number (4 bytes, little-endian) and 4 zero bytes; RetCve() the key.
// With Red clear a walk fetches rows ahead; with Red set every step asks the
// engine again. RestPos searches the saved position again.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/motor/motor.h"
#include "base/vel_idx.h"

class VelDatBDE;

class VelIdxBDE : public VelIdx {
 public:
  VelIdxBDE(VelDatBDE* tabla, const char* nombre, const char* expresion, short longCve);
  ~VelIdxBDE() override;

  short TipoFile() override;  // 7
  short Abre() override;
  short Abre(ModoOpen mode) override;
  short Crea(ModoOpen mode) override;  // adds the engine index unless one over the same columns exists
  short Borra() override;              // 0, nothing
  short Renombra(const char* name) override;
  short Reserva(unsigned reg, short take, unsigned char unused = 0) override;  // 0
  short Alta(const char* key, unsigned reg) override;
  short Baja(const char* key, unsigned reg) override;
  short Mueve(unsigned& reg, short dir) override;
  short Busca(const char* key, unsigned& reg) override;
  bool Restaura() override;
  short Cierra(short status) override;
  short ExisteArchivo() override;  // 1 when the engine index exists
  short Reindexa() override;       // 1 when the engine rebuilt it
  short RestructuraIdx(char* expresion) override;
  void GrabaStatus() override;
  short RestPos() override;

  // The key parts: positions among the table's fields, kParteNumReg.
  const std::vector<int>& Partes() const { return partes_; }
  VelDatBDE* Tabla() const { return tabla_; }

 protected:
  bool Unico();
  void ArmaPartes();
  // Makes the engine index usable for the table's present open.
  bool BuscaNomIdx();
  // The position reached: current key, X_aixx, the table's current row
  // (which takes fila's values: fila is left with other buffers).
  void Posiciona(motor::Fila& fila);
  void SinPosicion();

  VelDatBDE* tabla_;
  std::string expresion_;
  std::vector<int> partes_;
  int indice_ = -1;             // for the table's open number apertura_
  std::uint64_t apertura_ = 0;
  bool hayPos_ = false;         // on a row
  bool pasadoFin_ = false;      // past the last row (after a Busca that found none)
  motor::Fila pos_;             // the row at the position
  motor::Fila llegada_;         // the row a step reached (its buffers serve every step)
  motor::Fila clave_;           // the key searched, as a row
  motor::Fila grabada_;         // saved by GrabaStatus
  bool hayGrabada_ = false;
};

class VelIdxBDEDup : public VelIdxBDE {
 public:
  using VelIdxBDE::VelIdxBDE;
  short TipoFile() override;  // 8
  short Alta(const char* key, unsigned reg) override;  // true
};
