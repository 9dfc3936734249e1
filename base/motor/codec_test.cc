// The field codec: native bytes to column values and back, keys to row parts.
#include "base/motor/codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace motor {
namespace {

// Holds the field codec to exact bytes. Native field bytes are decoded into a Valor and encoded
// again, values too large for their field are encoded to see where they stop, and a record and a
// key are taken through a Fila and back. The expected side is mostly written out as literal bytes,
// so the integer cases fix a little-endian layout.
std::string Bytes(const void* p, std::size_t n) { return std::string(static_cast<const char*>(p), n); }

TEST(Codec, EveryFieldTypeComesBackWithItsExactBytes) {
  const float inf = std::numeric_limits<float>::infinity();
  // -0.0 compares equal to 0.0, so only the byte comparison below can show a lost sign; 4.9e-324
  // is the smallest positive double and would become zero on a way through a float.
  const double menosCero = -0.0, diminuto = 4.9e-324;
  struct Case {
    short tipo;
    std::string nativo;
  };
  const Case cases[] = {
      {2, std::string("AB\0\xFF ", 5)},               // text: NUL and 0xFF kept
      {34, "\x80"},                                    // one character
      {37, std::string("memo\0", 5)},                  // memo
      {3, "\x1F\x0C\x7D"},                             // 31/12/2025
      {3, "   "},                                      // blank date
      {3, std::string("\0\0\0", 3)},                   // zero date
      {3, "\x20\x0D\xFF"},                             // an invalid date
      {4, "\xFF"}, {6, "\x80"},                        // 8-bit
      {5, "\xFF\xFF"}, {7, "\x00\x80"},                // 16-bit
      {35, "\xFF\xFF\xFF\xFF"}, {36, "\x00\x00\x00\x80"},  // 32-bit
      {8, Bytes(&inf, 4)},                             // float infinity
      {9, Bytes(&menosCero, 8)}, {22, Bytes(&diminuto, 8)},  // doubles
  };
  for (const Case& c : cases) {
    const CampoBDE campo{"F", c.tipo, static_cast<short>(c.nativo.size()), 0};
    Valor v;
    ASSERT_EQ(CampoAValor(campo, reinterpret_cast<const unsigned char*>(c.nativo.data()), v), kOk) << c.tipo;
    // The buffer starts as '?' so that a byte ValorACampo leaves unwritten shows up in the
    // comparison.
    std::string vuelta(c.nativo.size(), '?');
    ValorACampo(campo, v, reinterpret_cast<unsigned char*>(vuelta.data()));
    EXPECT_EQ(vuelta, c.nativo) << c.tipo;
  }
}

TEST(Codec, ANaNCannotBeStoredAndTypesWithoutColumnAreRefused) {
  const double nan = std::nan("");
  const float nanf = std::nanf("");
  Valor v;
  EXPECT_EQ(CampoAValor({"F", 9, 8, 0}, reinterpret_cast<const unsigned char*>(&nan), v), kValorInvalido);
  EXPECT_EQ(CampoAValor({"F", 8, 4, 0}, reinterpret_cast<const unsigned char*>(&nanf), v), kValorInvalido);
  TipoColumna t;
  for (short tipo : {0, 25, 26, 29, 38, 40}) EXPECT_FALSE(ColumnaDeCampo(tipo, t)) << tipo;
}

TEST(Codec, ValuesFromOtherToolsSaturateToTheField) {
  struct Case {
    short tipo, lon;
    std::int64_t valor;
    std::string nativo;
  };
  // Values out of range stop at the nearest limit of the field instead of wrapping: 300 in one
  // unsigned byte gives 255, where wrapping would give 44, -300 in a signed one gives -128, and
  // 40000 in two signed bytes gives 32767 (FF 7F).
  const Case cases[] = {
      {4, 1, 300, "\xFF"}, {6, 1, -300, "\x80"}, {7, 2, 40000, "\xFF\x7F"},
      {5, 2, -1, std::string("\0\0", 2)}, {36, 4, 1LL << 40, "\xFF\xFF\xFF\x7F"},
  };
  for (const Case& c : cases) {
    Valor v;
    v.entero = c.valor;
    std::string out(static_cast<std::size_t>(c.lon), '?');
    ValorACampo({"F", c.tipo, c.lon, 0}, v, reinterpret_cast<unsigned char*>(out.data()));
    EXPECT_EQ(out, c.nativo) << c.tipo;
  }
  Valor largo;
  largo.bytes = "ABCDEFG";
  std::string corto(3, '?');
  ValorACampo({"F", 2, 3, 0}, largo, reinterpret_cast<unsigned char*>(corto.data()));
  EXPECT_EQ(corto, "ABC");
  // corto still holds "ABC" here, so the two NULs expected after the A prove that the tail is
  // written and not left over.
  largo.bytes = "A";
  ValorACampo({"F", 2, 3, 0}, largo, reinterpret_cast<unsigned char*>(corto.data()));
  EXPECT_EQ(corto, std::string("A\0\0", 3));
}

TEST(Codec, ARecordCutByItsLengthKeepsTheTextsInsideIt) {
  // A remark table: one text of 255 bytes in a record of 30.
  const std::vector<CampoBDE> campos = {{"TEXTO", 2, 255, 0}};
  std::string reg(30, 'x');
  Fila f;
  ASSERT_EQ(RegistroAFila(campos, reinterpret_cast<const unsigned char*>(reg.data()), 30, f), kOk);
  // The 30 bytes present fill the front of the value and the 225 that the record lacks read as
  // NUL: 30 + 225 = 255.
  EXPECT_EQ(f.valores[0].bytes, std::string(30, 'x') + std::string(225, '\0'));
  std::string vuelta(30, '?');
  FilaARegistro(campos, f, reinterpret_cast<unsigned char*>(vuelta.data()), 30);
  EXPECT_EQ(vuelta, reg);
}

TEST(Codec, KeysGiveDatesYearFirstAndTheRecordNumberMostSignificantFirst) {
  const std::vector<CampoBDE> campos = {{"TIP", 1, 1, 0}, {"FECHA", 3, 3, 1}, {"CVE", 2, 3, 4}};
  // Names match without case, and what follows the tab adds no part.
  const std::vector<int> partes = PartesDeExpresion("tip+fecha+NUM_REG+cve\ttip+dtoc(fecha)", campos);
  ASSERT_EQ(partes, (std::vector<int>{0, 1, kParteNumReg, 2}));
  ASSERT_EQ(LongitudClave(partes, campos), 11);
  Fila f;
  f.numReg = 0x01020304;
  f.valores.resize(3);
  f.valores[0].bytes = "F";
  // The year offset 125 is 0x7D, the month 0x0C and the day 0x1F; with the year in the highest
  // byte, integers and key bytes both sort by date.
  f.valores[1].entero = 0x7D0C1F;  // fech 31/12/125
  f.valores[2].bytes = "A1 ";
  unsigned char clave[11];
  FilaAClave(partes, campos, f, clave);
  // The literal is split after \x04 because the hex escape would otherwise take the A and the 1 as
  // further digits.
  EXPECT_EQ(Bytes(clave, 11), std::string("F\x7D\x0C\x1F\x01\x02\x03\x04" "A1 ", 11));
  Fila g;
  ASSERT_EQ(ClaveAFila(partes, campos, clave, 11, g), kOk);
  EXPECT_EQ(g.numReg, f.numReg);
  EXPECT_EQ(g.valores[1].entero, f.valores[1].entero);
  EXPECT_EQ(g.valores[2].bytes, "A1 ");
  EXPECT_EQ(PartesDeExpresion("NADA+cve", campos), std::vector<int>{2});
}

}  // namespace
}  // namespace motor
