/*
 * Pins how amounts are rounded and cut to a unit, below zero and with units too small to apply
 * too, and how floats turn into decimal doubles.
 */
#include "stats/redondeo.h"

#include <gtest/gtest.h>

namespace {

TEST(RedondeoTest, RoundingAndCuttingToAUnit) {
  const struct {
    double x, u, redo, trun;
  } casos[] = {
      {25.6499999, 0.01, 25.65, 25.64}, {2.5, 1, 3, 2},     {-2.5, 1, -2, -3},
      {25.645, 0.01, 25.65, 25.64},     {7.123, 0, 7.123, 7.123}, {7.123, 0.000001, 7.123, 7.123},
  };
  for (const auto& c : casos) {
    // Halves go upward: -2.5 with unit 1 gives floor(-1.99999999) = -2.
    EXPECT_NEAR(g_redo(c.x, c.u), c.redo, 1e-9) << c.x << " " << c.u;
    EXPECT_NEAR(g_trun(c.x, c.u), c.trun, 1e-9) << c.x << " " << c.u;
  }
}

TEST(RedondeoTest, AFloatDiscountBecomesItsDecimalValue) {
  EXPECT_DOUBLE_EQ(g_ftod(10.0f), 10.0);
  EXPECT_NEAR(g_ftod(0.1f), 0.1, 1e-12) << "the float's tail is rounded away";
  EXPECT_NEAR(g_ftod(12.345f), 12.345, 1e-12);
}

}  // namespace
