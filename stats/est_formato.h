// EstFormato: takes one column's value out of a row of ObtenRegEst into an
// output buffer (kLonValor bytes) for the export framework. The running
// offset restarts at column 0 and advances by lonCampo + 1 after each
// column; the output is cleared first over the larger of 60 bytes and the
// column's lonCampo.
//
//   CLASS  tipoDato         OUTPUT
//   0      4, 6, 7          one byte (apply flag: laid into "##")
//   0      8                the slot's float (apply flag: with the mask)
//   0      other            the slot's double (apply flag: with the mask)
//   1, 2   3                the date with the column's mask (eval_fech)
//   1, 2   other            the slot's lonCampo bytes
// The form without class goes by tipoDato alone: 3 the date; 4, 6, 7 one
// byte; 8 the float; 9, 10, 12, 13, 14, 22, 30, 32 the double (with the
// column's mask when the apply flag is 1); 33 nothing; any other the bytes.
#pragma once
#include <cstdint>

#include "query/formato.h"
#include "query/var_cns.h"

class EstFormato : public Formato {
 public:
  short Ejecuta(const char* renglon, char* out, short i, std::uint8_t aplica, std::int16_t clase,
                VarCns* cns) override;
  virtual short Ejecuta(const char* renglon, char* out, short i, std::uint8_t aplica, VarCns* cns);

 private:
  struct Columna {
    const ColCns* c = nullptr;
    const char* slot = nullptr;
    int lon = 0;
    bool numero = false;  // the slot holds a number
  };
  // Clears the output (60 bytes or the column's lonCampo and one) and finds
  // column i's slot; false when i is not a column or the slot lies outside
  // the row.
  bool Slot(const char* renglon, char* out, short i, VarCns* cns, Columna& col);
};
