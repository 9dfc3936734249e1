#include "stats/centra_window.h"

#include <gtest/gtest.h>

namespace {

TEST(CentraRectTest, CentresKeepsTheSizeAndShifts) {
  const struct {
    RectVentana v, p;
    int dx, dy;
    RectVentana r;
  } casos[] = {
      {{0, 0, 100, 50}, {0, 0, 301, 201}, 0, 0, {100, 75, 200, 125}},   // halves toward zero
      {{10, 10, 110, 60}, {100, 100, 300, 200}, 5, -5, {155, 120, 255, 170}},
      {{0, 0, 400, 300}, {0, 0, 200, 100}, 0, 0, {100, 100, 500, 400}},  // negative made positive
  };
  for (const auto& c : casos) {
    const RectVentana r = CentraRect(c.v, c.p, c.dx, c.dy);
    EXPECT_EQ(r.left, c.r.left);
    EXPECT_EQ(r.top, c.r.top);
    EXPECT_EQ(r.right, c.r.right);
    EXPECT_EQ(r.bottom, c.r.bottom);
  }
}

}  // namespace
