/*
 * Runs the padding over shorter, empty, exact and longer texts and a negative width, checking the
 * constant answer and the resulting text each time.
 */
#include "stats/u_cmpl_bla.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(UCmplBlaTest, PadsShortTextsAndLeavesLongerOnes) {
  const struct {
    const char* texto;
    int16_t n;
    const char* resultado;
  } casos[] = {{"AB", 5, "AB   "}, {"", 3, "   "}, {"ABCDEF", 3, "ABCDEF"}, {"ABC", 3, "ABC"},
               {"AB", -1, "AB"}};
  for (const auto& c : casos) {
    char buf[16] = {};
    std::snprintf(buf, sizeof buf, "%s", c.texto);
    EXPECT_EQ(u_cmpl_bla(buf, c.n), 1);
    EXPECT_STREQ(buf, c.resultado) << c.texto << " " << c.n;
  }
}

}  // namespace
