// Test support for the engine backends: a table created with an index on its
// first column and opened, and the walk of that index.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/motor/motor.h"

namespace motor {

// Creates def on b with an index (not unique) on its first column, and opens
// it into t. A caller outside SetUp wraps it in ASSERT_NO_FATAL_FAILURE.
inline void CreaYAbre(Base& b, const DefTabla& def, std::unique_ptr<Tabla>& t) {
  const DefIndice porClave{{0}, false};
  ASSERT_EQ(b.CreaTabla(def, std::span(&porClave, 1)), kOk);
  ASSERT_EQ(b.AbreTabla(def.nombre, {}, t), kOk);
}

// The walk of t's index on its first column in one direction, lote rows
// fetched at a time: the record numbers.
inline std::vector<std::uint32_t> Recorre(Tabla& t, bool forward, int lote = 1) {
  int idx;
  EXPECT_EQ(t.UsaIndice({0}, idx), kOk);
  std::vector<std::uint32_t> out;
  Fila f;
  short r = t.Navega(idx, forward ? Paso::kPrimera : Paso::kUltima, nullptr, f, lote);
  while (r == kOk) {
    out.push_back(f.numReg);
    const Fila at = f;
    r = t.Navega(idx, forward ? Paso::kSiguiente : Paso::kAnterior, &at, f, lote);
  }
  EXPECT_EQ(r, forward ? kFin : kInicio);
  return out;
}

}  // namespace motor
