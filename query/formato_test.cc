/*
 * Builds rows by hand and checks the bytes or text that Formato takes out of them. Most tests use
 * a one-column query whose slot starts at offset 0 and vary the data type, mask, result class and
 * apply flag; the last one uses three columns to exercise the running offset.
 */
#include "query/formato.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/fech.h"
#include "query/obten_reg.h"
#include "query/var_cns.h"

namespace {

// A one-column query of tipoDato, lonCampo and mask, with its row: the
// slot holds `valor`, then 0xFF.
struct Caso1 {
  std::unique_ptr<VarCns> cns = std::make_unique<VarCns>(1);
  char row[kLonRenglon] = {};

  // Copies n bytes of valor to the start of the slot and leaves the rest zero. n must not exceed
  // lon, or the end mark would overwrite part of the value.
  Caso1(std::int16_t tipoDato, std::int16_t lon, const char* masc, const void* valor, int n) {
    cns->numCols = 1;
    ColCns& c = cns->columnas[0];
    c.tipoDato = tipoDato;
    c.lonCampo = lon;
    std::memcpy(c.masc, masc, std::strlen(masc));
    std::memcpy(row, valor, static_cast<std::size_t>(n));
    row[lon] = static_cast<char>(kFinCampo);
  }
  // Without n the output is read as a NUL-terminated text; with n exactly that many bytes are
  // taken, as binary values may contain zeros. The buffer is filled with 'x' first, so a missing
  // terminator or an unwritten byte shows.
  std::string Sale(std::int16_t clase, std::uint8_t aplica, int n = -1) {
    char out[kLonValor];
    std::memset(out, 'x', sizeof out);
    Formato f;
    EXPECT_EQ(f.Ejecuta(row, out, 0, aplica, clase, cns.get()), 1);
    return n < 0 ? std::string(out) : std::string(out, static_cast<std::size_t>(n));
  }
};

TEST(FormatoTest, CodedValueSelectsTheTextOfTheRowsByte) {
  struct Caso {
    const char* masc;
    char byte;
    const char* texto;
  } casos[] = {
      {"AS\xED, BNo", 'A', "S\xED"}, {"AS\xED, BNo", 'B', "No"}, {"AS\xED, BNo", 'C', "C"},
      {"", 'A', "A"},                {"AS\xED,BNo,", 'B', "No"},
  };
  // For 'B' the search passes the first entry, its comma and the blank, then returns "No". 'C' and
  // the empty mask find no entry and give the byte back.
  for (const Caso& c : casos) {
    Caso1 k(34, 1, c.masc, &c.byte, 1);
    EXPECT_EQ(k.Sale(1, 0), c.texto) << c.masc << " " << c.byte;
  }
  // With the apply flag the list is not resolved: the byte itself.
  const char b = 'B';
  Caso1 k(34, 1, "AS\xED, BNo", &b, 1);
  EXPECT_EQ(k.Sale(1, 1), "B");
}

TEST(FormatoTest, NumbersOfTipoDato7And8ComeOutWithTheirRealWidths) {
  // The row holds int16 for tipoDato 7, float for 8 and double for the rest,
  // each in an 8-byte slot.
  const std::int16_t s = -300;
  Caso1 siete(7, 8, "", &s, 2);
  std::int16_t s2 = 0;
  // The temporary string lives until the end of this statement, so its data can be copied here.
  std::memcpy(&s2, siete.Sale(0, 0, 2).data(), 2);
  EXPECT_EQ(s2, -300);

  const float f = 2.25f;
  Caso1 ocho(8, 8, "##.##", &f, 4);
  float f2 = 0;
  std::memcpy(&f2, ocho.Sale(0, 0, 4).data(), 4);
  EXPECT_EQ(f2, 2.25f);
  EXPECT_EQ(ocho.Sale(0, 1), "2.25");

  const double d = 1234.5;
  Caso1 nueve(9, 8, "#,###.##", &d, 8);
  double d2 = 0;
  std::memcpy(&d2, nueve.Sale(0, 0, 8).data(), 8);
  EXPECT_EQ(d2, 1234.5);
  EXPECT_EQ(nueve.Sale(0, 1), "1,234.50");
}

// Out-of-range values saturate: 300 gives 255, -5 gives 0 unsigned, and -200 gives -128, the byte
// 0x80. Copying the slot's first byte would fail, as the double 200 starts with a zero byte on a
// little-endian machine.
TEST(FormatoTest, OneByteNumbersAreTheValueOfTheirSlotNotItsFirstByte) {
  // tipoDato 4 and 6 of a numeric result: the slot holds the double.
  struct Byte {
    std::int16_t tipoDato;
    double valor;
    unsigned char byte;
  } bytes[] = {{4, 200, 200}, {4, 300, 255}, {4, -5, 0}, {6, -2, 0xFE}, {6, -200, 0x80}};
  for (const Byte& b : bytes) {
    Caso1 k(b.tipoDato, 8, "", &b.valor, 8);
    EXPECT_EQ(static_cast<unsigned char>(k.Sale(0, 0, 1)[0]), b.byte) << b.tipoDato << " " << b.valor;
  }
}

TEST(FormatoTest, DatesLineFeedsAndTexts) {
  const fech f = {5, 3, 101};
  Caso1 fecha(3, 3, "dd/mm/aa", &f, 3);
  EXPECT_EQ(fecha.Sale(2, 0), "05/03/01");
  EXPECT_EQ(fecha.Sale(1, 0), "05/03/01");

  // The slot's own bytes are ignored for this type.
  Caso1 once(11, 3, "", "abc", 3);
  EXPECT_EQ(once.Sale(1, 0), "\n\n\n");

  Caso1 texto(2, 5, "", "ab\0\0\0", 5);
  // Six bytes are compared to cover the zeros inside the field and the terminator after its five
  // bytes.
  EXPECT_EQ(texto.Sale(1, 0, 6), std::string("ab\0\0\0\0", 6));
}

TEST(FormatoTest, ColumnsAreFoundInOrderAndOutOfOrder) {
  // Three columns: text of 3, a number of 8, text of 2.
  VarCns cns(3);
  cns.numCols = 3;
  const std::int16_t lons[] = {3, 8, 2};
  for (int i = 0; i < 3; ++i) {
    cns.columnas[i].lonCampo = lons[i];
    cns.columnas[i].tipoDato = 2;
  }
  char row[kLonRenglon] = {};
  std::memcpy(row, "abc\xFF", 4);
  std::memcpy(row + 4, "12345678\xFF", 9);
  std::memcpy(row + 13, "xy\xFF", 3);
  Formato f;
  char out[kLonValor];
  const char* esperado[] = {"abc", "12345678", "xy"};
  // The slots start at 0, 3+1 = 4 and 4+8+1 = 13. The first three calls use the running offset;
  // the repeated 2, the jump from 0 to 2 and the step back to 1 are summed anew.
  for (short i : {0, 1, 2, 2, 0, 2, 1}) {
    ASSERT_EQ(f.Ejecuta(row, out, i, 0, 1, &cns), 1);
    EXPECT_STREQ(out, esperado[i]) << i;
  }
  EXPECT_EQ(f.Ejecuta(row, out, 3, 0, 1, &cns), 0);
}

}  // namespace
