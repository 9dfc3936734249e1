// VelDat: the native file of fixed-length records.
//
// Record n lies at byte n * LongReg(). Record 0 is the control record:
//
//   OFFSET SIZE MEANING
//   0      4    N, the number of the last record in use (little-endian)
//   4      4    the last number given to an automatically numbered key
//   8      ...  not used by the library (zero when it creates the file)
//
// Records 1..N are data; a deleted record keeps its place, filled with blanks.
// Reserva of record 0 is the file-wide update lock.
#pragma once
#include <cstdint>

#include "base/vel_fil.h"
#include "platform/byte_order.h"

class VelDat : public VelFil {
 public:
  // Does not open the file.
  VelDat(const char* name, short longReg);
  ~VelDat() override;

  short LongReg() override;
  short TipoFile() override;
  using VelFil::Abre;
  // Opens in mode with ModoCrear added (creating or emptying the file) and
  // writes a control record of zeros. On failure the object is closed with
  // the failing status. Answers the status.
  short Crea(ModoOpen mode) override;
  // Opens as VelFil does, then checks the file under the lock of record 0:
  // reads the control record and, when that succeeds, record N. A failing
  // check closes the object again with its status. A control record naming
  // a record past the end of the file is accepted when Error gives up at once
  // (the base Error), and fails with an Error that asks for further attempts.
  // A write-only open (ModoSoloEsc) cannot read and checks nothing.
  short Abre(ModoOpen mode) override;

 private:
  short longReg_;
};

