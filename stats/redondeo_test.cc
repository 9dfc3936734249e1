#include "stats/redondeo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// What a float of a record is read as, by definition: rounded to 0.00001,
// written with six decimals, the text read back.
double PorSuTexto(float f) {
  const double x = std::floor(static_cast<double>(f) / 0.00001 + 0.5) * 0.00001;
  char texto[64];
  std::snprintf(texto, sizeof texto, "%.6f", x);
  return std::strtod(texto, nullptr);
}

TEST(RedondeoTest, AFloatIsTheDoubleItsSixDecimalTextGivesOverTheWholeRange) {
  // Every 4099th float of either sign, from the smallest to the largest
  // (discounts, taxes and rates, and far beyond), and the edges.
  std::vector<float> floats = {0.0f, -0.0f, 0.000005f, -0.000005f, 0.0000049f, 1e9f, -1e9f, 1e15f, 3e38f, -3e38f};
  for (std::uint32_t bits = 0; bits < 0x7F800000u; bits += 4099) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    floats.push_back(f);
    floats.push_back(-f);
  }
  for (float f : floats) {
    const double a = g_ftod(f), b = PorSuTexto(f);
    ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << std::hexfloat << f << ": " << a << " against " << b;
  }
}

}  // namespace
