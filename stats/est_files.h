// EstFiles: the company files a statistic opens, by its source table: its
// data file first, then its index and the files its filters and keys reach.
//
//   table                      files
//   22 customers               22, 0, 30, 8
//   23 suppliers               23, 1
//   24 sales documents         24, 2, 16, 22, 0, 30, 8, 27, 5, 45, 20
//   27 inventory               27, 5, 48, 31, 9, 23, 1
//   28 inventory movements     28, 6, 27, 5, 22, 0, 23, 1, 30, 8, 36
//   29 purchases               29, 7, 17, 51, 23, 1, 30, 8, 27, 5, 21
//   30 salesmen                30, 8
//   31 multi-warehouse         31, 9, 27, 5
//   41, 42 (accumulations)     the file alone
//   any other                  ArchsExt (the base's: none)
// The list is closed by 255.
#pragma once
#include <cstdint>

#include "query/hooks.h"

class EstFiles : public Files {
 public:
  static constexpr int kNumArchsEst = 40;  // slots of the number list

  explicit EstFiles(short tabla) : tabla_(tabla) {}

  // With a query whose archivo is positive, that becomes the table; then
  // builds the list above. False, and the flag 0, when the list cannot be
  // allocated.
  short Inicializa(VarCns* cns) override;

  short GetTabla() const { return tabla_; }
  std::uint8_t GetBandera() const { return bandera_; }

 private:
  short tabla_;
};
