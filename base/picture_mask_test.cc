#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "base/numbers.h"
#include "base/picture_mask.h"

namespace {

TEST(PictureMask, LaysNumbersIntoMasks) {
  struct Caso {
    const char* mascara;
    double valor;
    const char* texto;
  } casos[] = {
      {"###,###.##", 1234.5, "  1,234.50"},
      {"###,###.##", -1234.5, " -1,234.50"},
      {"###,###.##", 1234567.8, "***,***.**"},
      {"###,###.##", 0, "      0.00"},
      {"###,###.##", -0.001, "      0.00"},  // rounds to zero: no sign
      {"###,###.##", 999999.999, "***,***.**"},  // rounding makes it too long
      {"###,###", -123, "   -123"},          // the sign takes the place of the comma
      {"#####", 42, "   42"},
      {"*****.##", 3.1, "****3.10"},
      {"000.00", 1.5, "001.50"},
      {"###", -123, "123"},                  // digits fill every place: no sign
      {"####", -123, "-123"},
      {"###", 2.5, "  3"},
      {"#.##", 9.999, "*.**"},
      {"##.#######", 1.5, " 1.5000000"},     // decimals beyond five are zeros
      {"##.##.##", 1.5, "    1.50"},         // only the last point is the decimal point
      {"#,#,#", 123, "1,2,3"},
      {"", 5, ""},
      {"#####", std::numeric_limits<double>::infinity(), "*****"},
  };
  for (const Caso& c : casos) {
    std::string destino(std::string(c.mascara).size() + 1, 'x');
    EXPECT_STREQ(u_picmasc(c.mascara, kNumDouble, &c.valor, destino.data()), c.texto)
        << c.mascara << " " << c.valor;
  }
}

TEST(PictureMask, ReadsTheValueByItsTypeCode) {
  char d[8];
  int8_t byte = -7;
  EXPECT_STREQ(u_picmasc("###", kNumI8, &byte, d), " -7");
  int32_t entero = 123456;
  EXPECT_STREQ(u_picmasc("###,###", kNumI32, &entero, d), "123,456");
  float f = 1.5f;
  EXPECT_STREQ(u_picmasc("##.#", kNumFloat, &f, d), " 1.5");
  EXPECT_EQ(u_picmasc("###", kNumI8, &byte, nullptr), nullptr);
  EXPECT_EQ(u_picmasc(nullptr, kNumI8, &byte, d), nullptr);
}

}  // namespace
