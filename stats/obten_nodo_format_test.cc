/*
 * Checks the result-object reader and its row walker against small in-memory trees whose totals
 * can be added up by hand. A test fills a tree from rows, opens a reader on it, picks a level with
 * CambRuta and then moves by position with SacaInfo, reading keys and totals of the current node.
 * Sorting, parent totals, extremes, date periods and copies are checked on that same path. The
 * last two tests put a RecorreAcum over a reader, once combining two levels into rows and once
 * reading a single level.
 */
#include "stats/obten_nodo_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/fech.h"
#include "stats/comparacion_claves.h"
#include "stats/recorre_acum.h"

namespace {

// A tree of two text levels (customer of 3 bytes, product of 2) and two
// sums, filled from rows.
struct Fila {
  const char* cliente;
  const char* producto;
  double importe;
  double unidades;
};

class Arbol {
 public:
  // Rows that share a key path add up in one node, so the tree can hold fewer nodes than there are
  // rows. def_ is declared before arbol_ and is therefore destroyed after it, which matters
  // because the tree was given its address.
  explicit Arbol(const std::vector<Fila>& filas) {
    def_.numNiveles = 2;
    def_.numAcum = 2;
    def_.lonClave = {3, 2};
    def_.tipoClave = {kClaveTexto, kClaveTexto};
    EXPECT_TRUE(arbol_.Inicia(&def_));
    for (const Fila& f : filas) {
      const double v[] = {f.importe, f.unidades};
      const char* claves[] = {f.cliente, f.producto};
      EXPECT_TRUE(arbol_.Suma_Nodo(v, claves));
    }
  }
  Acum_Est* operator->() { return &arbol_; }
  Acum_Est* get() { return &arbol_; }

 private:
  DefAcumEst def_;
  Acum_Est arbol_;
};

// The string is built from the reported length, so the comparison does not depend on a closing
// zero.
std::string Display(const ObtenNodoFormat& o) { return std::string(o.ClaveDisplay(), static_cast<std::size_t>(o.LonClaveAct())); }

// The display keys of positions 1 ... count in the object's order.
std::vector<std::string> Lee(ObtenNodoFormat& o) {
  // Positions begin at 1 and the loop ends at the first one refused. The reader is left on its
  // last node, so a test that needs another position must call SacaInfo again.
  std::vector<std::string> v;
  for (std::uint32_t n = 1; o.SacaInfo(n); ++n) v.push_back(Display(o));
  return v;
}

// Five rows but four customers, because AAA comes twice: its totals are 30 + 5 = 35 and 2 + 4 = 6.
// The first sum over all rows is 76.
const std::vector<Fila> kFilas = {
    {"BBB", "p1", 10, 1}, {"AAA", "p2", 30, 2}, {"CCC", "p1", 30, 3}, {"AAA", "p1", 5, 4}, {"DDD", "p3", 1, 5},
};

TEST(ObtenNodoFormat, AStepOutsideTheLevelAnswersFalseAndChangesNothing) {
  Arbol t(kFilas);
  ObtenNodoFormat o(t.get(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(o.Valido());
  EXPECT_FALSE(o.SacaInfo(1)) << "no level is current yet";
  ASSERT_TRUE(o.CambRuta(1));
  EXPECT_EQ(o.NumNodos(), 4u);
  EXPECT_FALSE(o.SacaInfo(0));
  ASSERT_TRUE(o.SacaInfo(2));
  // Position 5 is past the four nodes. The refusal must leave node 2 current, which the next three
  // expectations read back: index, key and total.
  EXPECT_FALSE(o.SacaInfo(5));
  EXPECT_EQ(o.IndiceAct(), 2u);
  EXPECT_EQ(Display(o), "BBB");
  EXPECT_DOUBLE_EQ(o.Valor(0), 10);
  EXPECT_FALSE(o.CambRuta(0));
  EXPECT_FALSE(o.CambRuta(3));
}

// The size of the order number picks what is sorted (1 the key, 2 the first sum, 3 the second) and
// its sign the direction. With -3 the second sums run 6, 5, 3, 1, hence AAA, DDD, CCC, BBB.
TEST(ObtenNodoFormat, TreeOrderAndBothDirectionsOfEveryOrder) {
  Arbol t(kFilas);
  ObtenNodoFormat o(t.get(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(o.CambRuta(1));
  EXPECT_EQ(Lee(o), (std::vector<std::string>{"AAA", "BBB", "CCC", "DDD"}));
  struct Caso {
    std::int8_t orden;
    std::vector<std::string> claves;
  };
  // Totals of the first sum: AAA 35, BBB 10, CCC 30, DDD 1; of the second:
  // AAA 6, BBB 1, CCC 3, DDD 5.
  const Caso casos[] = {
      {1, {"AAA", "BBB", "CCC", "DDD"}},  {-1, {"DDD", "CCC", "BBB", "AAA"}},
      {2, {"DDD", "BBB", "CCC", "AAA"}},  {-2, {"AAA", "CCC", "BBB", "DDD"}},
      {3, {"BBB", "CCC", "DDD", "AAA"}},  {-3, {"AAA", "DDD", "CCC", "BBB"}},
  };
  for (const Caso& c : casos) {
    o.Ordena(c.orden);
    EXPECT_EQ(o.OrdenAct(), c.orden);
    // Read before Lee, which moves the current position to the end of the level.
    EXPECT_EQ(Display(o), c.claves.front()) << "position 1 is current after sorting, order " << int{c.orden};
    EXPECT_EQ(Lee(o), c.claves) << "order " << int{c.orden};
  }
  // Out of range: ignored, the previous order stays.
  o.Ordena(4);
  EXPECT_EQ(o.OrdenAct(), -3);
  // A new route forgets the order.
  ASSERT_TRUE(o.CambRuta(1));
  EXPECT_EQ(o.OrdenAct(), 0);
  EXPECT_EQ(o.Lista(), nullptr);
}

// Ascending, the three customers with 7 follow their keys after DDD with 1. Descending is the
// exact mirror of that list, so the tied ones come as CCC, BBB, AAA.
TEST(ObtenNodoFormat, EqualTotalsKeepKeyOrderInBothDirections) {
  Arbol t({{"CCC", "p1", 7, 0}, {"AAA", "p1", 7, 0}, {"BBB", "p1", 7, 0}, {"DDD", "p1", 1, 0}});
  ObtenNodoFormat o(t.get(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(o.CambRuta(1));
  o.Ordena(2);
  EXPECT_EQ(Lee(o), (std::vector<std::string>{"DDD", "AAA", "BBB", "CCC"}));
  o.Ordena(-2);
  EXPECT_EQ(Lee(o), (std::vector<std::string>{"CCC", "BBB", "AAA", "DDD"}));
}

TEST(ObtenNodoFormat, DrillDownShowsTheChildrenOfOneNodeWithItsTotalsAsParent) {
  Arbol t(kFilas);
  ObtenNodoFormat o(t.get(), nullptr, nullptr, nullptr);
  // One entry per level: the first picks the customer whose products are shown, the second stays
  // null because level 2 is the one being listed.
  const char* claves[] = {"AAA", nullptr};
  ASSERT_TRUE(o.CambRuta(2, claves));
  EXPECT_EQ(o.NivelAct(), 2);
  EXPECT_EQ(o.NumNodos(), 2u);
  // The parent totals are AAA's own, 5 + 30 and 4 + 2, and not the grand totals.
  EXPECT_DOUBLE_EQ(o.TotalPadre(0), 35);
  EXPECT_DOUBLE_EQ(o.TotalPadre(1), 6);
  EXPECT_EQ(Lee(o), (std::vector<std::string>{"p1", "p2"}));
  ASSERT_TRUE(o.SacaInfo(2));
  EXPECT_DOUBLE_EQ(o.Valor(0), 30);
  // Without keys a level more than one below the current one is refused.
  ObtenNodoFormat p(t.get(), nullptr, nullptr, nullptr);
  // This reader has no current level yet, so level 2 is two steps down and needs the keys of the
  // path.
  EXPECT_FALSE(p.CambRuta(2));
  // Level 1: the grand totals are the parent's.
  ASSERT_TRUE(p.CambRuta(1));
  EXPECT_DOUBLE_EQ(p.TotalPadre(0), 76);
}

TEST(ObtenNodoFormat, CountsNodesOfADimensionAndFindsLargestAndSmallest) {
  Arbol t(kFilas);
  ObtenNodoFormat o(t.get(), nullptr, nullptr, nullptr);
  std::uint32_t cuenta = 0;
  o.CuentaHastaDimX(cuenta, 2, 1);
  EXPECT_EQ(cuenta, 5u) << "AAA p1 p2, BBB p1, CCC p1, DDD p3";
  // Set back to zero so the second count is judged apart from the first.
  cuenta = 0;
  o.CuentaHastaDimX(cuenta, 1, 1);
  EXPECT_EQ(cuenta, 4u);
  ASSERT_TRUE(o.CambRuta(1));
  EXPECT_EQ(o.GetMaxim(1), 0) << "nothing computed yet";
  // The calls with 0 answer 0 themselves, but after them the extremes are available. Sums are
  // numbered from 1 here, while Valor and TotalPadre number them from 0. The largest values are
  // both AAA's; the smallest are DDD's for the first sum and BBB's for the second.
  EXPECT_EQ(o.GetMaxim(0), 0);
  EXPECT_EQ(o.GetMinim(0), 0);
  EXPECT_DOUBLE_EQ(o.GetMaxim(1), 35);
  EXPECT_DOUBLE_EQ(o.GetMaxim(2), 6);
  EXPECT_DOUBLE_EQ(o.GetMinim(1), 1);
  EXPECT_DOUBLE_EQ(o.GetMinim(2), 1);
}

// A date level: keys are period ends (the last day of each month).
TEST(ObtenNodoFormat, DateKeysSortByDateAndShowTheirPeriod) {
  DefAcumEst def;
  def.numNiveles = 1;
  def.numAcum = 1;
  def.lonClave = {3};
  def.tipoClave = {kClaveFecha};
  Acum_Est arbol;
  ASSERT_TRUE(arbol.Inicia(&def));
  // Day, month and a year byte counted from 1900, so 124 is shown as 24. The dates are given out
  // of order, and the three bytes of each struct serve directly as the key.
  const fech fechas[] = {{31, 1, 124}, {28, 2, 123}, {30, 11, 123}};
  for (const fech& f : fechas) {
    const double v[] = {1};
    const char* claves[] = {reinterpret_cast<const char*>(&f)};
    ASSERT_TRUE(arbol.Suma_Nodo(v, claves));
  }
  ObtenNodoFormat sin(&arbol, nullptr, nullptr, nullptr);
  ASSERT_TRUE(sin.CambRuta(1));
  sin.Ordena(1);
  EXPECT_EQ(Lee(sin), (std::vector<std::string>{"28/02/23", "30/11/23", "31/01/24"}));
  sin.Ordena(-1);
  EXPECT_EQ(Lee(sin), (std::vector<std::string>{"31/01/24", "30/11/23", "28/02/23"}));

  const fech inicio{1, 1, 123};
  // The constructor sets the range to the whole of 2023. The end is then moved to the close of
  // 2024 so that the key 31/01/24 lies inside it.
  PERIODOS periodos(&inicio, 1);
  periodos.fin = fech{31, 12, 124};
  // Kind 3 steps one month at a time, so the key 28/02/23 starts on the day after 31/01/23, which
  // is 01/02/23.
  const std::int16_t tipos[] = {3};
  InfPeriod inf;
  std::memcpy(inf.mascara, "dd/mm/aa", 8);
  inf.tipos = tipos;
  ObtenNodoFormat con(&arbol, nullptr, &inf, &periodos);
  ASSERT_TRUE(con.Valido());
  ASSERT_TRUE(con.CambRuta(1));
  ASSERT_TRUE(con.SacaInfo(1));
  EXPECT_STREQ(con.ClaveDisplay(), "01/02/23 28/02/23");
  // A copy keeps the run's periods.
  ObtenNodoFormat copia(con);
  ASSERT_TRUE(copia.Valido());
  ASSERT_TRUE(copia.CambRuta(1));
  ASSERT_TRUE(copia.SacaInfo(3));
  EXPECT_STREQ(copia.ClaveDisplay(), "01/01/24 31/01/24");
}

TEST(ObtenNodoFormat, ASecondOrderCanFollowTheListOfAnother) {
  Arbol t(kFilas);
  ObtenNodoFormat a(t.get(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(a.CambRuta(1));
  a.Ordena(-2);
  ObtenNodoFormat b(t.get(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(b.CambRuta(1));
  // The list is a's ascending one; b reads it in its own direction.
  b.Ordena(a.Lista(), 2);
  EXPECT_EQ(Lee(b), (std::vector<std::string>{"DDD", "BBB", "CCC", "AAA"}));
  b.Ordena(a.Lista(), -2);
  // Both read AAA, CCC, BBB, DDD: the shared list read backwards equals a's own descending order.
  EXPECT_EQ(Lee(b), Lee(a));
}

TEST(ObtenNodoFormat, AHostBlockIsCopiedByItsLength) {
  Arbol t(kFilas);
  // The first byte is the length and counts itself: the four bytes compared are 4, x, y and z, and
  // w lies beyond them.
  const unsigned char bloque[] = {4, 'x', 'y', 'z', 'w'};
  ObtenNodoFormat o(t.get(), bloque, nullptr, nullptr);
  ASSERT_NE(o.Bloque(), nullptr);
  EXPECT_EQ(std::memcmp(o.Bloque(), bloque, 4), 0);
  EXPECT_NE(o.Bloque(), bloque);
}

TEST(RecorreAcum, RowsAreEveryCombinationWithTheLastLevelFastest) {
  Arbol t(kFilas);
  ObtenNodoFormat o(t.get(), nullptr, nullptr, nullptr);
  RecorreAcum r(&o, 2);
  ASSERT_TRUE(r.Valido());
  std::vector<std::string> filas;
  std::vector<int> cambios;
  // SacaInfo answers 0 past the last row, here at n = 6, and that is the loop's only way out.
  // Otherwise it answers the outermost level whose key changed: 2 from AAA/p1 to AAA/p2, 1 from
  // AAA/p2 to BBB/p1.
  for (std::uint32_t n = 1;; ++n) {
    const std::uint8_t c = r.SacaInfo(n);
    if (c == 0) break;
    cambios.push_back(c);
    filas.push_back(Display(*r.Cursor(1)) + "/" + Display(*r.Cursor(2)));
  }
  EXPECT_EQ(filas, (std::vector<std::string>{"AAA/p1", "AAA/p2", "BBB/p1", "CCC/p1", "DDD/p3"}));
  EXPECT_EQ(cambios, (std::vector<int>{1, 2, 1, 1, 1}));
  EXPECT_EQ(r.SacaInfo(5), 1) << "the current row again";
  // Backwards starts again.
  EXPECT_EQ(r.SacaInfo(2), 2);
  EXPECT_EQ(Display(*r.Cursor(2)), "p2");
  // Single-mode accessors answer nothing in this mode.
  EXPECT_EQ(r.NumCols(), 0);
  EXPECT_EQ(r.RetOI(), nullptr);
}

TEST(RecorreAcum, SingleModeReadsAndSortsItsCursor) {
  Arbol t(kFilas);
  ObtenNodoFormat o(t.get(), nullptr, nullptr, nullptr);
  // The single mode works on the reader's current level, so the level is chosen before the walker
  // is built.
  ASSERT_TRUE(o.CambRuta(1));
  RecorreAcum r(&o, 0);
  ASSERT_TRUE(r.Valido());
  EXPECT_EQ(r.NumRengl(), 4u);
  EXPECT_EQ(r.NumCols(), 2);
  // SetOrden names the order and Ordena sorts by it; descending by the first sum puts AAA with 35
  // at row 1.
  r.SetOrden(1, -2);
  r.Ordena();
  ASSERT_EQ(r.SacaInfo(1), 1);
  std::int16_t lon = 0;
  EXPECT_EQ(std::string(r.Renglon(1, lon, false), 3), "AAA");
  EXPECT_EQ(lon, 3);
  EXPECT_DOUBLE_EQ(r.ValXcol(0), 35);
  EXPECT_DOUBLE_EQ(r.ArrTotal()[0], 76);
  EXPECT_FALSE(r.EsPeriodo());
  // The walker hands back the very reader it was given and not a copy, so sorting through it moves
  // that reader too.
  EXPECT_EQ(r.RetOI(), &o);
}

}  // namespace
