// VelDatTxtVel: a text file of fixed-length lines addressed by line number.
//
// Record n (from 1) lies at byte (n - 1) * LongReg(); line ends, if the file
// has them, are part of the record. The first five characters of record 1
// are the number of the last record as decimal text.
#pragma once
#include "base/vel_fil.h"

class VelDatTxtVel : public VelFil {
 public:
  // Does not open the file.
  VelDatTxtVel(const char* name, short longReg);
  ~VelDatTxtVel() override;

  short LongReg() override;
  short TipoFile() override;
  using VelFil::Abre;
  // Opens as VelFil does, then reads record 1 and the record N its first
  // five characters name (none when N is below 1); a failing read closes the
  // object again with its status. A record N past the end of the file is
  // accepted as VelDat accepts it.
  short Abre(ModoOpen mode) override;

 private:
  short longReg_;
};
