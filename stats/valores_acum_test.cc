/*
 * Builds small zeroed records, sets the few fields a measure reads and compares the value
 * functions with numbers worked out by hand. Most calls only read the record, so one record serves
 * several checks. Two things carry over between calls: the rounding parameter in GexLib, which is
 * global, and the date bytes that ValorAcumulado writes into its record, which make the order of
 * those checks matter.
 */
#include "stats/valores_acum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "stats/gex_lib.h"
#include "stats/inf_gener_est.h"

namespace {

// A zero-filled record whose setters return the object, so fields can be chained. The setters do
// not check bounds: an offset and its field must lie within the size given. r() and w() are views
// of the same bytes, valid while the object lives, and later setters show through them.
class Reg {
 public:
  explicit Reg(std::size_t n) : b_(n, 0) {}
  Reg& D(std::size_t off, double v) { return Pon(off, v); }
  Reg& F(std::size_t off, float v) { return Pon(off, v); }
  Reg& I(std::size_t off, int16_t v) { return Pon(off, v); }
  Reg& B(std::size_t off, uint8_t v) {
    b_[off] = v;
    return *this;
  }
  Registro r() const { return b_; }
  std::span<uint8_t> w() { return b_; }

 private:
  template <class T>
  Reg& Pon(std::size_t off, T v) {
    std::memcpy(b_.data() + off, &v, sizeof v);
    return *this;
  }
  std::vector<uint8_t> b_;
};

TEST(ValoresAcumTest, CustomersAndSuppliersReadTheirFields) {
  Reg r(300);
  // The double at 100 belongs to no code; it is there for the formula "100" to find.
  r.I(230, 45).D(244, 1000).D(252, 250.5).D(260, 9000).D(100, 7);
  EXPECT_EQ(ValorClpv(0, nullptr, r.r()), 9000);
  EXPECT_EQ(ValorClpv(1, nullptr, r.r()), 45);
  EXPECT_EQ(ValorClpv(2, nullptr, r.r()), 250.5);
  EXPECT_EQ(ValorClpv(3, nullptr, r.r()), 1000);
  EXPECT_EQ(ValorClpv(-1, "100", r.r()), 7) << "the formula's offset";
}

TEST(ValoresAcumTest, AFieldOutsideTheRecordReadsZero) {
  Reg r(300);
  r.D(292, 5);
  // In 300 bytes the last whole double starts at 292. 293 overruns by one byte, 300 starts at the
  // end, and -8 would pass if its sign were ignored.
  const char* fuera[] = {"293", "-8", "99999", "300"};
  for (const char* f : fuera) {
    EXPECT_EQ(ValorClpv(-1, f, r.r()), 0) << f;
    EXPECT_EQ(ValorInve(-1, f, true, r.r()), 0) << f;
    EXPECT_EQ(ValorMinv(-1, f, true, nullptr, r.r()), 0) << f;
  }
  EXPECT_EQ(ValorClpv(-1, "292", r.r()), 5);
  EXPECT_EQ(ValorInve(1, nullptr, false, Registro()), 0) << "an empty record";
}

TEST(ValoresAcumTest, InventoryProducts) {
  Reg r(220);
  // Code 4 is 4 * 3 and code 5 is (10 - 6) * 3, so both come to 12 from different fields.
  r.D(211, 500).D(203, 50).D(187, 2).D(179, 10).D(195, 3).D(160, 4).D(171, 6);
  EXPECT_EQ(ValorInve(0, nullptr, true, r.r()), 500);
  EXPECT_EQ(ValorInve(1, nullptr, false, r.r()), 50);
  EXPECT_EQ(ValorInve(2, nullptr, true, r.r()), 20);
  EXPECT_EQ(ValorInve(3, nullptr, true, r.r()), 30);
  EXPECT_EQ(ValorInve(4, nullptr, true, r.r()), 12);
  EXPECT_EQ(ValorInve(5, nullptr, true, r.r()), 12);
}

TEST(ValoresAcumTest, MovementsOfASaleAndOfAPurchase) {
  const struct {
    uint8_t tipo;
    int codigo;
    bool enPesos;
    double valor;
  } casos[] = {
      {51, 0, true, 10},  {51, 1, true, 6},  {51, 5, true, 4},   {51, 5, false, 4.0 / 3},
      {1, 0, true, -10},  {1, 1, true, -6},  {1, 5, true, 0},    {51, 2, true, -6},
      {51, 3, true, 2},   {1, 4, true, 2},   {1, 6, true, 6},    {51, 6, false, -2},
      {51, 7, true, 10},  {2, 7, false, -2}, {57, 8, false, -2}, {51, 10, true, 10},
      {4, 10, false, -2}, {2, 11, true, 10}, {57, 12, true, -6}, {52, 13, false, 2},
      {52, 11, true, 0},
  };
  for (const auto& c : casos) {
    Reg r(80);
    // Quantity 2, price 5 and cost 3 give 10 at price, 6 at cost and a margin of 4, or 4/3 when
    // divided by the cost.
    r.B(16, c.tipo).D(39, 2).D(55, 5).D(63, 3);
    EXPECT_NEAR(ValorMinv(c.codigo, nullptr, c.enPesos, nullptr, r.r()), c.valor, 1e-9)
        << "type " << int{c.tipo} << " code " << c.codigo << " money " << c.enPesos;
  }
}

TEST(ValoresAcumTest, MovementUnitsHaveTheSignOfTheirSideWhateverTheNumberOfAccumulators) {
  // A sale (51) counts as sold units and as purchased units taken out;
  // there is no other form for a statistic of one accumulator.
  Reg r(80);
  r.B(16, 51).D(39, 2);
  EXPECT_EQ(ValorMinv(3, nullptr, false, nullptr, r.r()), 2);
  EXPECT_EQ(ValorMinv(4, nullptr, false, nullptr, r.r()), -2);
  r.B(16, 1);
  EXPECT_EQ(ValorMinv(3, nullptr, false, nullptr, r.r()), -2);
  EXPECT_EQ(ValorMinv(4, nullptr, false, nullptr, r.r()), 2);
}

TEST(ValoresAcumTest, ChosenMovementTypesCountOnlyTheirTypes) {
  // The first byte is not the value that accepts every type, so only the type marked next counts,
  // until set[0] is changed below.
  uint8_t set[kLongTmovs] = {1};
  SetMovimiento(set, 51, true);
  Reg r(80);
  r.B(16, 51).D(39, 2).D(63, 3);
  EXPECT_EQ(ValorMinv(9, nullptr, true, set, r.r()), -6);
  r.B(16, 52);
  EXPECT_EQ(ValorMinv(9, nullptr, true, set, r.r()), 0);
  set[0] = kTmovsTodos;
  EXPECT_EQ(ValorMinv(9, nullptr, false, set, r.r()), -2);
}

TEST(ValoresAcumTest, AMovementWithoutCostHasNoMarginInUnits) {
  Reg r(80);
  // The cost at 63 stays 0, which would be the divisor of the margin in units.
  r.B(16, 51).D(39, 2).D(55, 5);
  EXPECT_EQ(ValorMinv(5, nullptr, false, nullptr, r.r()), 0);
}

TEST(ValoresAcumTest, ASaleLineIsRoundedBeforeAndAfterItsDiscounts) {
  Reg r(80);
  // 3 * 10 = 30, less 10 % is 27, less 5 % is 25.65; the third discount is 0.
  r.B(1, 'F').D(25, 3).D(41, 10).F(65, 10).F(69, 5).F(73, 0);
  const DoctoEst ventas;
  EXPECT_NEAR(ValorDocto(2, FormaDocto::kPartida, nullptr, true, ventas, r.r()), 25.65, 1e-9);
  GexLib::parm[GexLib::kParmRedondeo] = 'S';
  EXPECT_NEAR(ValorDocto(2, FormaDocto::kPartida, nullptr, true, ventas, r.r()), 26, 1e-9);
  // Put back to 0 because the parameter is shared with every other test in the program.
  GexLib::parm[GexLib::kParmRedondeo] = 0;
  EXPECT_EQ(ValorDocto(2, FormaDocto::kPartida, nullptr, false, ventas, r.r()), 3);
  // The line is of type 'F', no return, so code 3 gives nothing.
  EXPECT_EQ(ValorDocto(3, FormaDocto::kPartida, nullptr, false, ventas, r.r()), 0);
}

TEST(ValoresAcumTest, DocumentHeadersAndReturns) {
  Reg venta(100);
  venta.B(1, 'F').D(37, 120).D(61, 20);
  Reg devol(100);
  devol.B(1, 'D').D(37, 50).D(61, 0);
  DoctoEst ventas;
  EXPECT_EQ(ValorDocto(2, FormaDocto::kEncabezado, nullptr, true, ventas, venta.r()), 100);
  EXPECT_EQ(ValorDocto(2, FormaDocto::kEncabezado, nullptr, true, ventas, devol.r()), 0);
  EXPECT_EQ(ValorDocto(3, FormaDocto::kEncabezado, nullptr, true, ventas, devol.r()), 50);
  EXPECT_EQ(ValorDocto(2, FormaDocto::kEncabezado, nullptr, false, ventas, venta.r()), 0);
  ventas.pendientes = true;
  EXPECT_EQ(ValorDocto(2, FormaDocto::kEncabezado, nullptr, true, ventas, venta.r()), 0);
  ventas.pendientes = false;
  // Only under filter 'F' does a 'D' document count as a return, so here the same record moves
  // from code 3 to code 2.
  ventas.tipoFiltro = 'D';
  EXPECT_EQ(ValorDocto(2, FormaDocto::kEncabezado, nullptr, true, ventas, devol.r()), 50)
      << "a filter on returns counts them as documents";

  Reg compra(100);
  // 200 - 10 + 5 = 195 as a purchase; as a return the value at 81 is left out, which gives 190.
  compra.B(1, 'C').D(41, 200).D(65, 10).D(81, 5);
  DoctoEst compras{true, 'C', false};
  EXPECT_EQ(ValorDocto(2, FormaDocto::kEncabezado, nullptr, true, compras, compra.r()), 195);
  compra.B(1, 'd');
  EXPECT_EQ(ValorDocto(3, FormaDocto::kEncabezado, nullptr, true, compras, compra.r()), 190);
  Reg linea(80);
  // 2 * 10 less 50 % is 10, plus the 1 at offset 41.
  linea.B(1, 'C').D(25, 2).D(49, 10).F(65, 50).D(41, 1);
  EXPECT_EQ(ValorDocto(2, FormaDocto::kPartida, nullptr, true, compras, linea.r()), 11);
}

TEST(ValoresAcumTest, AccumulationRecordsSetTheirDateAndReadTheirBlock) {
  Reg r(210);
  r.D(0, 100).D(8, 10).D(32, 1).D(40, 200).D(48, 20).D(72, 2).D(120, 300).D(128, 30)
      .D(160, 400).D(168, 40).D(192, 4).D(80, 9).D(88, 4).B(200, 15).B(201, 6);
  // The day goes from 15 to 1 while the month stays 6, since anual is false; the next call sets
  // the month too.
  EXPECT_EQ(ValorAcumulado(0, 0, false, 41, r.w()), 90);
  EXPECT_EQ(r.r()[200], 1);
  EXPECT_EQ(r.r()[201], 6);
  EXPECT_EQ(ValorAcumulado(0, 3, true, 41, r.w()), 360);
  EXPECT_EQ(r.r()[201], 1);
  // 200 - 20 + 2: the third value counts because of the source number; source 41 would give 180.
  EXPECT_EQ(ValorAcumulado(0, 1, false, kFuenteAcumCompras, r.w()), 182);
  // Block 2 is passed but not used: the returns are 9 - 4 whatever the block.
  EXPECT_EQ(ValorAcumulado(1, 2, false, 41, r.w()), 5);
  EXPECT_EQ(ValorAcumulado(0, -1, false, 41, r.w()), 0) << "no block chosen";
}

}  // namespace
