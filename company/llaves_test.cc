// Index keys built from filter values and records.
#include "company/llaves.h"

#include <gtest/gtest.h>

#include <string>

#include "company/registros_gex.h"

namespace {

TEST(Llaves, TextKeysAreBlankPaddedAndCut) {
  char k[kLonLlaveInve + 1];
  LlaveClPv(k, "12");
  // Comparing six bytes by length also checks the closing NUL at offset 5, after the three blanks
  // that pad "12".
  EXPECT_EQ(std::string(k, kLonLlaveClPv + 1), std::string("12   \0", 6));
  LlaveClPv(k, "ABCDEFG");
  EXPECT_STREQ(k, "ABCDE");
  LlaveInve(k, "TORNILLO");
  EXPECT_STREQ(k, "TORNILLO        ");
}

TEST(Llaves, WarehouseZeroIsAByteInsideTheKey) {
  char k[kLonLlaveMovin + 1];
  LlaveMult(k, "TORNILLO", 0);
  // The warehouse sits at offset 16 as a raw byte, so warehouse 0 would end a C string there; the
  // explicit lengths carry the comparison past it.
  EXPECT_EQ(std::string(k, kLonLlaveMult), std::string("TORNILLO        \0", 17));
  LlaveMovin(k, "TORNILLO", 0, 0, 0);
  // The literal is split after the warehouse byte because an octal or hex escape would swallow the
  // digits that follow. The 25 bytes are 16 of product, 1 of warehouse, 7 digits and 1 of type.
  EXPECT_EQ(std::string(k, kLonLlaveMovin), std::string("TORNILLO        \0" "0000000\0", 25));
  LlaveMovin(k, "TORNILLO", 3, 42, 51);
  EXPECT_EQ(std::string(k, kLonLlaveMovin), std::string("TORNILLO        \x03" "0000042\x33", 25));
}

// An engine index over Clv_art+Almacen+num_reg+Tipo_mov keeps the record
// number as 4 bytes, most significant first, so that a walk's bound finds
// its rows.
TEST(Llaves, MovementKeysOfAnEngineIndexHoldTheRecordNumberAsFourBytes) {
  char k[kLonLlaveMovin + 1];
  LlaveMovin(k, "TORNILLO", 3, 0x01020304, 51, true);
  EXPECT_EQ(std::string(k, kLonLlaveMovin),
            std::string("TORNILLO        \x03\x01\x02\x03\x04\x33\0\0\0", 25));
  std::string minv(96, ' ');
  minv.replace(0, 16, "PROD-1          ");
  minv[reg::kMinvAlmacen] = 2;
  minv[reg::kMinvTipoMov] = 7;
  // 258 is 0x00000102, hence the bytes 0 0 1 2. The key puts the warehouse, byte 71 of the record,
  // before the type, byte 16.
  llave_minv(k, minv.data(), 258, true);
  EXPECT_EQ(std::string(k, 22), std::string("PROD-1          \x02\0\0\x01\x02\x07", 22));
}

TEST(Llaves, KeysFromRecords) {
  std::string fact(189, ' '), comp(145, ' '), minv(96, ' ');
  fact.replace(reg::kFactTipDoc, 8, "F    123");
  comp.replace(reg::kCompTipDoc, 1, "C");
  comp.replace(reg::kCompCveDoc, 7, "   4567");
  minv.replace(0, 16, "PROD-1          ");
  minv[reg::kMinvAlmacen] = 2;
  minv[reg::kMinvTipoMov] = 7;
  char k[kLonLlaveMovin + 1];
  llave_fact(k, fact.data());
  EXPECT_STREQ(k, "F    123");
  llave_comp(k, comp.data());
  EXPECT_STREQ(k, "C   4567");
  llave_16(k, minv.data());
  EXPECT_STREQ(k, "PROD-1          ");
  // The number has eight digits and the key holds seven, so the final 8 is dropped and the type
  // byte keeps its place.
  llave_minv(k, minv.data(), 12345678);
  EXPECT_EQ(std::string(k, kLonLlaveMovin), std::string("PROD-1          \x02" "1234567\x07", 25));
}

}  // namespace
