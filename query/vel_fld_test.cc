/*
 * Binds typed values to local variables, feeds them text through SetValue and checks both the
 * answer and the bytes left in the variable, or the text GetValue gives back. The number tests
 * turn on one path: the text becomes a number, the number is held against RetMin and RetMax, and a
 * refusal leaves the storage as it was. Storage is local to its test, so the tests can run in any
 * order; within a test, later checks often rely on the value stored before.
 */
#include "query/vel_fld.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "query/vel_fto.h"

namespace {

TEST(VelFld, TypeWordsAndLimitsOfTheSizedClasses) {
  int8_t i1 = 0;
  int16_t i2 = 0;
  int32_t i4 = 0;
  uint8_t u1 = 0;
  uint16_t u2 = 0;
  uint32_t u4 = 0;
  float d4 = 0;
  double d8 = 0;
  VelInt1 a(&i1, int8_t{0});
  VelInt2 b(&i2, int16_t{0});
  VelInt4 c(&i4, int32_t{0});
  VelUns1 d(&u1, uint8_t{0});
  VelUns2 e(&u2, uint16_t{0});
  VelUns4 f(&u4, uint32_t{0});
  VelDbl4 g(&d4, 0.0f);
  VelDbl8 h(&d8, 0.0);
  struct Caso {
    VelNum* v;
    uint16_t tipo;
    long double inf, sup;
  } casos[] = {
      {&a, 0x4001, -128, 127},
      {&b, 0x4002, -32768, 32767},
      {&c, 0x4004, -2147483647, 2147483647},
      {&d, 0x2001, 0, 255},
      {&e, 0x2002, 0, 65535},
      {&f, 0x2004, 0, 4294967295.0L},
      {&g, 0x8004, -DBL_MAX, DBL_MAX},
      {&h, 0x8008, -DBL_MAX, DBL_MAX},
  };
  // No format is attached here, so RetMin and RetMax have nothing to narrow and must equal LimInf
  // and LimSup.
  for (const Caso& k : casos) {
    EXPECT_EQ(k.v->GetTipo(), k.tipo);
    EXPECT_EQ(k.v->LimInf(), k.inf) << std::hex << k.tipo;
    EXPECT_EQ(k.v->LimSup(), k.sup) << std::hex << k.tipo;
    EXPECT_EQ(k.v->RetMin(), k.inf);
    EXPECT_EQ(k.v->RetMax(), k.sup);
  }
}

TEST(VelFld, IntegerTextsOutsideTheLimitsStoreNothing) {
  // Starting at 5 tells a refused text, which leaves 5, from one stored as zero.
  int8_t v = 5;
  VelInt1 f(&v, int8_t{0});
  EXPECT_EQ(f.SetValue("200"), 0);
  EXPECT_EQ(v, 5);
  EXPECT_EQ(f.SetValue("*"), 1);
  EXPECT_EQ(v, 127);
  EXPECT_EQ(f.SetValue("-128"), 1);
  EXPECT_EQ(v, -128);
  EXPECT_EQ(f.SetValue("-129"), 0);
  EXPECT_EQ(v, -128);

  int32_t w = 0;
  VelInt4 g(&w, int32_t{0});
  // An int32_t could hold this number; it is refused because LimInf is one higher, at -2147483647.
  EXPECT_EQ(g.SetValue("-2147483648"), 0);
  EXPECT_EQ(g.SetValue("-2147483647"), 1);
  EXPECT_EQ(w, -2147483647);

  uint16_t u = 9;
  VelUns2 h(&u, uint16_t{0});
  EXPECT_EQ(h.SetValue("-1"), 0);
  EXPECT_EQ(h.SetValue("65535"), 1);
  EXPECT_EQ(u, 65535);
}

TEST(VelFld, DecimalTextOfIntegers) {
  int16_t v = 0;
  VelInt2 f(&v, int16_t{0});
  char out[kVelNumTexto];
  ASSERT_EQ(f.SetValue("-1234"), 1);
  EXPECT_STREQ(f.GetValue(out), "-1234");
  ASSERT_EQ(f.SetValue("12.9"), 1);  // the fraction is dropped
  EXPECT_STREQ(f.GetValue(out), "12");

  uint32_t u = 4294967295u;
  VelUns4 g(&u, uint32_t{0});
  EXPECT_STREQ(g.GetValue(out), "4294967295");

  // The "B" forms work on the storage given.
  int16_t otro = 77;
  EXPECT_STREQ(f.GetValueB(out, &otro), "77");
  EXPECT_EQ(f.SetValueB("-5", &otro), 1);
  EXPECT_EQ(otro, -5);
  // v still holds the 12 from "12.9", so the "B" calls left the bound storage alone.
  EXPECT_EQ(v, 12);
}

TEST(VelFld, DoubleTextHasFiveDecimals) {
  // The order of the cases matters because they share one value: "0" after "-0" shows that the
  // sign flag does not linger. 999999999999999 has 15 integer digits, the most shown in fixed
  // point; 1e20 has 21 and turns to exponent form.
  struct Caso {
    const char* in;
    const char* out;
  } casos[] = {
      {"0.5", "0.50000"},     {"-3", "-3.00000"},   {".25", "0.25000"},
      {"1234.5", "1234.50000"}, {"-0", "-0.00000"}, {"0", "0.00000"},
      {"999999999999999", "999999999999999.00000"},
      {"1e20", "1.00000e+20"},
  };
  double v = 0;
  VelDbl8 f(&v, 0.0);
  char out[kVelNumTexto];
  for (const Caso& c : casos) {
    ASSERT_EQ(f.SetValue(c.in), 1) << c.in;
    EXPECT_STREQ(f.GetValue(out), c.out) << c.in;
  }
}

TEST(VelFld, NegativeZeroIsReadBackAsZero) {
  double v = -0.0;
  VelDbl8 f(&v, 0.0);
  EXPECT_EQ(f.CopyValue(), 0);
  // -0.0 compares equal to 0, so only the sign bit proves that reading rewrote the storage itself.
  EXPECT_FALSE(std::signbit(v));
}

TEST(VelFld, FloatStorageKeepsTheLimitsOfADouble) {
  float v = 0;
  VelDbl4 f(&v, 0.0f);
  // 1e300 lies within the limits of a double and is accepted, but exceeds what a float can hold,
  // so infinity is stored.
  ASSERT_EQ(f.SetValue("1e300"), 1);
  EXPECT_TRUE(std::isinf(v));
  ASSERT_EQ(f.SetValue("2.5"), 1);
  EXPECT_EQ(v, 2.5f);
  char out[kVelNumTexto];
  EXPECT_STREQ(f.GetValue(out), "2.50000");
}

TEST(VelFld, AttachedFormatNarrowsTheLimits) {
  // Three integer and two decimal positions give a maximum of 10^3 - 10^-2 = 999.99 and a minimum
  // of -999.99 - 1 = -1000.99. The value keeps only a pointer to the format, so the format has to
  // outlive its use.
  VelFtoNum fto("###.##");
  double v = 0;
  VelDbl8 f(&v, 0.0);
  f.SetFto(&fto);
  EXPECT_EQ(f.RetMax(), fto.GetMax());
  EXPECT_EQ(f.RetMin(), fto.GetMin());
  EXPECT_EQ(f.SetValue("1000"), 0);
  EXPECT_EQ(f.SetValue("999.98"), 1);
  EXPECT_EQ(f.SetValue("*"), 1);
  EXPECT_DOUBLE_EQ(v, static_cast<double>(fto.GetMax()));
}

TEST(VelFld, PlainNumberStoresOnlyZero) {
  unsigned char raw[4] = {1, 2, 3, 4};
  // The base class has 0 for both limits, whatever the type word says, so zero is the one number
  // that passes; storing it clears the 4 bytes.
  VelNum n(raw, 0x4004, nullptr);
  EXPECT_EQ(n.SetValue("7"), 0);
  EXPECT_EQ(n.SetValue("0"), 1);
  EXPECT_EQ(raw[0] | raw[1] | raw[2] | raw[3], 0);
}

TEST(VelFld, DefaultsByPointerAndInline) {
  int16_t v = 0;
  const int16_t d = 42;
  VelInt2 por_puntero(&v, &d);
  VelInt2 en_linea(&v, int16_t{17});
  EXPECT_EQ(por_puntero.RetDflt(), &d);
  int16_t leido;
  std::memcpy(&leido, en_linea.RetDflt(), 2);
  EXPECT_EQ(leido, 17);
}

TEST(VelFld, TextValueCopiesItsSize) {
  // The sixth byte lies outside the 5-byte value and must survive the cut of "abcdefg".
  char campo[6] = {'x', 'x', 'x', 'x', 'x', '#'};
  VelChar c(campo, 5, nullptr);
  EXPECT_EQ(c.GetTipo(), 0x1005);
  EXPECT_EQ(c.SetValue("abcdefg"), 1);
  EXPECT_EQ(std::string(campo, 6), "abcde#");
  char out[6] = {};
  c.GetValue(out);
  EXPECT_EQ(std::string(out, 5), "abcde");
}

TEST(VelFld, ShortTextFillsTheRestOfTheValueWithZeros) {
  char campo[5] = {'x', 'x', 'x', 'x', 'x'};
  VelChar c(campo, 5, nullptr);
  EXPECT_EQ(c.SetValue("ab"), 1);
  // The explicit length 5 is needed: built from the literal alone, the string would end at the
  // first NUL.
  EXPECT_EQ(std::string(campo, 5), std::string("ab\0\0\0", 5));
}

TEST(VelFld, NoTextClearsTheValue) {
  char campo[5] = {'x', 'x', 'x', 'x', 'x'};
  VelChar c(campo, 5, nullptr);
  EXPECT_EQ(c.SetValue(nullptr), 1);
  EXPECT_EQ(std::string(campo, 5), std::string(5, '\0'));
}

}  // namespace
