// Totales: the values a row gives to the totals of a query. It takes, for
// each column with totDin set and a tipoDato of kTotalizable below, the
// column's value into the next slot of the caller's array (the values are
// stored, not added: the exporter sums them over the rows).
//   tipoDato              binary row (ObtenReg)        text row (tab-separated)
//   8                     the float of the slot        the piece's first 4 bytes
//                                                      as a float
//   9, 10, 12, 13, 14, 32 the double of the slot       the piece unformatted with
//                                                      "###,###,###,###,###.#####"
//                                                      and read as a double
//   22, 30                the double of the slot       the piece's first 8 bytes
//                                                      as a double
// A piece shorter than the bytes it is read as reads the missing bytes as 0.
// Never more values are written than the count given at construction.
#pragma once
#include <cstdint>
#include <string_view>

class VarCns;
struct ColCns;

class Totales {
 public:
  explicit Totales(short num) : num_(num > 0 ? num : 0) {}

  // Whether the column gives a value to the totals (totDin and tipoDato 8,
  // 9, 10, 12, 13, 14, 22, 30 or 32).
  static bool Totalizable(const ColCns& c);

  // With reset set zeroes the num values; otherwise takes the values of a
  // row built by ObtenReg::ArmaRegistro (kLonRenglon bytes). Answers 1.
  short Ejecuta(VarCns* cns, std::uint8_t reset, double* totales, const char* renglon,
                std::uint8_t);
  // The same from a text row, its pieces separated by tabs.
  short Ejecuta(VarCns* cns, std::uint8_t reset, double* totales, std::string_view linea,
                std::uint8_t);

  short GetNum() const { return num_; }

 private:
  short num_;
};
