/*
 * Loads a small map, then checks listed files and the answer -1, which covers both a file paired
 * with -1 and an unlisted one.
 */
#include "query/posicion.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "base/base_lib.h"

namespace {

TEST(Posicion, GivesTheSlotPairedWithTheFileInTheMap) {
  // (22, 0), (23, 1), (60, -1)
  const std::uint8_t mapa[] = {3, 0, 22, 0, 0, 0, 23, 0, 1, 0, 60, 0, 0xFF, 0xFF};
  ASSERT_TRUE(BaseLib::CargaPosiciones(mapa));
  EXPECT_EQ(Posicion(22), 0);
  EXPECT_EQ(Posicion(23), 1);
  EXPECT_EQ(Posicion(60), -1);
  EXPECT_EQ(Posicion(25), -1);  // not listed
}

}  // namespace
