// RecorreAcum: the walker a host drives its tables and charts with. In
// single mode (made for 0 levels) it works on one result object, the one it
// was made with; with D levels it walks D result objects together, object k
// standing on level k + 1 under the key that object k - 1 has on level k, so
// that its rows are every combination of one node per level, the last level
// changing fastest.
//
// Multi-level rows: row 1 is the first node of every level; each next row
// advances the last level, and when a level runs out of nodes the level
// above advances (a carry) and every level below it starts again from its
// first node under the new keys. SacaInfo(n) answers the number of the
// outermost level whose key changed on the way to row n (D when only the
// last level changed; 1 for row 1 and for the current row asked again), or
// 0 when there is no row n (the walker then stays on the last row). Rows are
// reached forward; asking for a row before the current one starts again
// from row 1.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "stats/obten_nodo_format.h"

class RecorreAcum {
 public:
  // objeto: cursor 0 (borrowed); niveles: D (0 single mode). Cursors 1 ...
  // D - 1 are copies of the object (owned). Not valid when a copy cannot be
  // made or the object is null.
  RecorreAcum(ObtenNodoFormat* objeto, std::uint8_t niveles);
  RecorreAcum(const RecorreAcum&) = delete;
  RecorreAcum& operator=(const RecorreAcum&) = delete;
  ~RecorreAcum();

  // Single mode: the order; otherwise the order of that level (from 1).
  void SetOrden(std::uint8_t nivel, std::int8_t orden);
  // Routes every cursor to its first row (multi-level mode).
  void InitRutas();
  // Single mode: the cursor's SacaInfo(n), answering the cursor's current
  // level, 0 on failure. Multi-level: see above (InitRutas on the first
  // call).
  std::uint8_t SacaInfo(std::uint32_t n);

  // Single mode only (0, null or false otherwise).
  // With `display` the display key, else the path key of the cursor's
  // current level and its length in lon; nivel must lie in 1 ... level count.
  const char* Renglon(std::uint8_t nivel, std::int16_t& lon, bool display);
  double ValXcol(int i) const;
  std::uint32_t NumRengl();
  std::uint8_t NumCols() const;
  const double* ArrTotal() const;
  double GetMaxim(int i);
  double GetMinim(int i);
  void Ordena();
  void Ordena(LDO_CLAVES* lista);
  ObtenNodoFormat* RetOI() const;
  bool EsPeriodo() const;

  // Multi-level: the cursor of a level (from 1), or null.
  ObtenNodoFormat* Cursor(std::uint8_t nivel) const;
  std::uint32_t RenglonAct() const { return renglon_; }
  bool Valido() const { return valido_; }
  bool Sencillo() const { return sencillo_; }
  std::uint8_t Niveles() const { return niveles_; }

 private:
  // Routes cursor k (from 0) to level k + 1 under the key cursor k - 1
  // stands on, sorted with its order, at its first node; false when it has
  // none.
  bool Ruta(std::size_t k);
  // Advances to the next row; answers the outermost level (from 1) that
  // kept its key, or -1 at the end.
  int Avanza();

  std::uint8_t porIniciar_ = 1;
  bool sencillo_ = false;
  std::uint8_t niveles_ = 0;
  std::uint32_t renglon_ = 0;
  std::vector<std::uint32_t> cuentas_;
  std::vector<std::uint32_t> indices_;
  std::vector<std::int8_t> ordenes_;
  ObtenNodoFormat* objeto_ = nullptr;
  std::vector<std::unique_ptr<ObtenNodoFormat>> copias_;  // cursors 1 ... D - 1
  bool fin_ = false;
  bool valido_ = false;
};
