/*
 * Lays out fixed-length records by hand, runs the key builders over them and compares the keys
 * byte for byte. The first test drives a table of builders through one function pointer type; the
 * other two pin down a zero warehouse byte and a text that ends early.
 */
#include "stats/llaves_est.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A record of n bytes: blanks, with texts laid at their offsets.
std::string Registro(std::size_t n, std::initializer_list<std::pair<std::size_t, std::string>> campos) {
  std::string r(n, ' ');
  for (const auto& [off, texto] : campos) r.replace(off, texto.size(), texto);
  return r;
}

using Builder = void (*)(char*, long, const char*);

TEST(LlavesEstTest, EveryBuilderLaysItsFieldsInTheirOrderAndEndsWithANul) {
  std::string mult = Registro(40, {{0, "PRODUCTO-16-BYTE"}, {16, "A"}});
  // Byte 16 holds an "A" that no expected key contains: the product ends at byte 15 and the
  // warehouse is byte 17.
  mult[17] = '\x03';
  const std::string serie = Registro(50, {{0, "SERIE-0001"}, {25, "PROD-SERIE-00016"}, {41, "\x07"}});
  const std::string fact = Registro(40, {{1, "F"}, {2, "0000123"}, {9, "C0001"}});
  const std::string comp = Registro(40, {{1, "C"}, {3, "0000456"}, {17, "P0002"}});
  const std::string kit = Registro(40, {{0, "KIT-000000000001"}, {16, "ART-000000000002"}});
  std::string ltpd = Registro(90, {{0, "PROD-LOTE-000016"}});
  // The explicit length 4 keeps the zero byte; built from the bare literal, the text would stop
  // after \x02.
  ltpd.replace(77, 4, std::string("\x01\x02\x00\x04", 4));
  const struct {
    Builder b;
    const std::string* reg;
    std::string llave;
  } casos[] = {
      {llave_malmacen, &mult, std::string("PRODUCTO-16-BYTE\x03")},
      {llave_malmacen_i, &mult, std::string("\x03PRODUCTO-16-BYTE")},
      {llave_5, &fact, std::string(" F000")},
      {llave_vend, &comp, std::string(" C 00")},
      {llave_serie, &serie, "PROD-SERIE-00016\x07" + Registro(25, {{0, "SERIE-0001"}})},
      {llave_fcli, &fact, std::string("C0001F0000123")},
      {llave_cpro, &comp, std::string("P0002C0000456")},
      {llave_kit, &kit, std::string("KIT-000000000001ART-000000000002")},
      {LlaveLtPd, &ltpd, std::string("PROD-LOTE-000016\x01\x02\x00\x04", 20)},
  };
  for (const auto& c : casos) {
    char out[64];
    std::memset(out, '#', sizeof out);
    // The 99 shows up in no expected key, so these builders must ignore their number argument.
    c.b(out, 99, c.reg->data());
    EXPECT_EQ(std::string(out, c.llave.size()), c.llave);
    EXPECT_EQ(out[c.llave.size()], '\0');
  }
}

TEST(LlavesEstTest, AWarehouseZeroIsAZeroByteInsideTheKey) {
  std::string mult = Registro(20, {{0, "P1"}});
  mult[17] = '\0';
  char out[kLonLlaveMalmacen + 1];
  llave_malmacen_i(out, 0, mult.data());
  EXPECT_EQ(std::string(out, kLonLlaveMalmacen), std::string("\0P1              ", 17));
}

TEST(LlavesEstTest, ATextEndingEarlyIsRightAlignedAsItsPrintFormatDoes) {
  // The text ends at byte 2, so "AB" gets three blanks before it and none of the x's may reach the
  // key.
  const std::string reg("AB\0xxxxxxxxxxxxxxxxxxxx", 24);
  char out[kLonLlaveKit + 1];
  llave_5(out, 0, reg.data());
  EXPECT_STREQ(out, "   AB");
}

}  // namespace
