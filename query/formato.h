// Formato: takes one column's value out of a row built by
// ObtenReg::ArmaRegistro (obten_reg.h) into an output buffer of kLonValor
// bytes, the first 60 of which it clears first. Called for the columns of a
// row in order: the running offset restarts at column 0 and advances by
// lonCampo + 1 after each column (a column asked out of order is found by
// summing the slots before it).
//
//   CLASS  tipoDato  OUTPUT (apply flag 0)               WITH THE APPLY FLAG 1
//   0      4, 6      one byte: the slot's number cut to  laid into "##"
//                    8 bits (4 unsigned, 6 signed)
//   0      7         two bytes: the slot's int16         laid into "##"
//   0      8         four bytes: the slot's float        laid into the mask
//   0      other     eight bytes: the slot's double      laid into the mask
//   1, 2   3         the slot's date (fech) as eval_fech writes it with the
//                    column's mask as format
//   1      11        three line feeds
//   1      34        apply 0: the coded value: the mask is a comma-separated
//                    list (blanks after a comma skipped) of a code character
//                    and its text; the slot's first byte selects the text;
//                    without a match, or with an empty mask, the byte itself
//   any    other     the slot's lonCampo bytes
#pragma once
#include <cstdint>

class VarCns;

// Bytes of the output buffer of Formato::Ejecuta.
constexpr int kLonValor = 300;

class Formato {
 public:
  Formato() = default;
  Formato(const Formato&) = delete;
  Formato& operator=(const Formato&) = delete;

  // Slot 0: formats column i of the row (kLonRenglon bytes) into out;
  // clase is the column's result class (ObtenReg::GetTipo). Answers 1, or 0
  // when i is not a column of the query or its slot lies outside the row
  // (out then holds 60 zero bytes).
  virtual short Ejecuta(const char* renglon, char* out, short i, std::uint8_t aplica,
                        std::int16_t clase, VarCns* cns);
  // Slot 1.
  virtual ~Formato() = default;

 protected:
  // Offset of column i in the row: the running offset when i follows the
  // column formatted last, else the sum of the slots before it.
  short Offset(short i, const VarCns& cns);

  std::int16_t off_ = 0;
  short sig_ = 0;  // the column the running offset belongs to
};
