/*
 * Checks that a counter's changes keep it inside its range: assigning numbers, stepping at the
 * ends, taking another counter's range and moving a bound. Each test builds its own counters and
 * shares no state.
 */
#include "base/vel_idx_lim.h"

#include <gtest/gtest.h>

namespace {

TEST(VelIdxLim, AssignmentIsLimitedToTheRange) {
  struct Case { int n; short want; } cases[] = {
      {15, 10}, {-3, 1}, {10, 10}, {1, 1}, {5, 5}, {100000, 10}, {-100000, 1}};
  for (auto c : cases) {
    VelIdxLim x(1, 10);
    x = c.n;
    EXPECT_EQ(x.Valor(), c.want) << c.n;
  }
}

TEST(VelIdxLim, StepsStopAtTheEnds) {
  VelIdxLim x(1, 10);
  // No change has been made yet, so the 0 still lies below the minimum of 1.
  EXPECT_TRUE(x == 0) << "starts at 0";
  x = 10;
  ++x;
  EXPECT_TRUE(x == 10);
  EXPECT_TRUE(x.IsMax());
  VelIdxLim old = x--;
  EXPECT_TRUE(old == 10);
  EXPECT_TRUE(x == 9);
  x = 1;
  --x;
  x--;
  EXPECT_TRUE(x.IsMin());
  EXPECT_TRUE(x == 1);
  VelIdxLim top(0, 32767);
  top = 32767;
  ++top;
  EXPECT_TRUE(top == 32767) << "no wrap at the 16-bit end";
}

TEST(VelIdxLim, CounterAssignmentTakesTheRangeAndKeepsTheValue) {
  VelIdxLim x(0, 100);
  x = 50;
  VelIdxLim narrow(1, 20);
  narrow = 3;
  x = narrow;
  EXPECT_EQ(x.Minimo(), 1);
  EXPECT_EQ(x.Maximo(), 20);
  // The 50 is cut to the new maximum; narrow's own 3 is not taken over.
  EXPECT_TRUE(x == 20);
}

TEST(VelIdxLim, NewBoundsAreRefusedAcrossTheOtherBound) {
  VelIdxLim x(1, 10);
  x = 8;
  EXPECT_FALSE(x.ModSup(0));
  EXPECT_EQ(x.Maximo(), 10);
  EXPECT_TRUE(x.ModSup(5));
  EXPECT_TRUE(x == 5);
  EXPECT_FALSE(x.ModInf(6));
  EXPECT_TRUE(x.ModInf(5));
  EXPECT_TRUE(x.IsMin() && x.IsMax());
  EXPECT_TRUE(x.ModSup(9));
  x = 2;
  // The bounds are now 5 ... 9, so 2 is raised to 5.
  EXPECT_TRUE(x == 5);
}

}  // namespace
