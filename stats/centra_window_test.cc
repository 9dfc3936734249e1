/*
 * Checks the centring arithmetic on plain rectangles, then the same arithmetic through real window
 * handles. The window test repeats the second case of the table, so a failure there alone points
 * to reading or moving the windows.
 */
#include "stats/centra_window.h"

#include <gtest/gtest.h>

namespace {

TEST(CentraRectTest, CentresKeepsTheSizeAndShifts) {
  // Second case: x = 100 + (200 - 100) / 2 + 5 = 155 and y = 100 + (100 - 50) / 2 - 5 = 120.
  const struct {
    plat::Rect v, p;
    int dx, dy;
    plat::Rect r;
  } casos[] = {
      {{0, 0, 100, 50}, {0, 0, 301, 201}, 0, 0, {100, 75, 200, 125}},   // halves toward zero
      {{10, 10, 110, 60}, {100, 100, 300, 200}, 5, -5, {155, 120, 255, 170}},
      {{0, 0, 400, 300}, {0, 0, 200, 100}, 0, 0, {100, 100, 500, 400}},  // negative made positive
  };
  for (const auto& c : casos) {
    const plat::Rect r = CentraRect(c.v, c.p, c.dx, c.dy);
    EXPECT_EQ(r.left, c.r.left);
    EXPECT_EQ(r.top, c.r.top);
    EXPECT_EQ(r.right, c.r.right);
    EXPECT_EQ(r.bottom, c.r.bottom);
  }
}

TEST(CentraWindowTest, MovesTheWindowToTheCentreOfItsParent) {
  const plat::Hwnd padre = plat::CreateWindow(nullptr);
  const plat::Hwnd ventana = plat::CreateWindow(nullptr);
  // MoveWindow takes a size, not a corner: this is the rectangle 100, 100, 300, 200.
  ASSERT_TRUE(plat::MoveWindow(padre, 100, 100, 200, 100, true));
  ASSERT_TRUE(plat::MoveWindow(ventana, 10, 10, 100, 50, true));
  CentraWindow(ventana, padre, 5, -5);
  plat::Rect r;
  ASSERT_TRUE(plat::GetWindowRect(ventana, &r));
  EXPECT_EQ(r.left, 155);
  EXPECT_EQ(r.top, 120);
  EXPECT_EQ(r.right, 255);
  EXPECT_EQ(r.bottom, 170);
  CentraWindow(ventana, nullptr, 0, 0);  // nothing happens
  CentraWindow(nullptr, padre, 0, 0);
  ASSERT_TRUE(plat::GetWindowRect(ventana, &r));
  EXPECT_EQ(r.left, 155);
  plat::DestroyWindow(ventana);
  plat::DestroyWindow(padre);
  EXPECT_FALSE(plat::GetWindowRect(ventana, &r));
}

}  // namespace
