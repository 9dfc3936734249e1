// The tables in which a formula of a statistic may name fields: the source
// table itself, then every table one of its fields links to (in field
// order), at most kMaxTablasEst in all. When the table's last field links to
// the sales documents (21203) their lines (21204) follow, and likewise the
// purchase lines (21208) after the purchases (21207).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "query/lee_campos.h"
#include "query/tabla.h"

inline constexpr int kMaxTablasEst = 6;

// The tables found, each with its own copy of its fields.
class TablasEst {
 public:
  std::int16_t Num() const { return static_cast<std::int16_t>(tablas_.size()); }
  const tabla* Datos() const { return tablas_.data(); }
  const tabla& operator[](int i) const { return tablas_[static_cast<std::size_t>(i)]; }
  // Empties the list and then adds the table the reader holds now.
  void Limpia();
  bool Agrega(const LeeCampos& lector);

 private:
  std::vector<tabla> tablas_;
  std::vector<std::unique_ptr<CampoDesc[]>> campos_;
};

// The resource identifier of a table as a statistic names it: the source
// tables by file number (22 ... 31), 60 receivables, 61 payables; a value
// from 21200 to 21224 is one already. 0 for anything else.
std::int16_t IdTablaEst(std::int16_t tabla);

// Fills lista for the table. Without a reader one is created for the
// application object (and kept in lector); when it cannot start, lector is
// left empty. False when the table or one of its linked tables cannot be
// found or read.
bool LeeTablas(std::int16_t tabla, TablasEst& lista, std::unique_ptr<LeeCampos>& lector);
