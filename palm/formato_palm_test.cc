/*
 * Checks how a column's values, its separator cell and its totals cell come out as text for the
 * handheld. Columna builds a column description, Valor lays raw bytes into a zero-filled value
 * buffer, and Formatea passes both through FormateaValor and hands back the text. Several tests
 * walk a table of inputs with their expected texts and print the input when a row fails.
 */
#include "palm/formato_palm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "query/var_cns.h"

namespace {

// The masc bytes are copied without their NUL; the zeroed struct supplies the end of a shorter
// mask. masc must fit its field, since the length is not checked here.
ColCns Columna(std::int16_t tipoDato, const char* masc = "", std::int16_t lonCampo = 5,
               bool totDin = false) {
  ColCns c{};
  c.tipoDato = tipoDato;
  std::memcpy(c.masc, masc, std::strlen(masc));
  c.lonCampo = lonCampo;
  c.totDin = totDin ? 1 : 0;
  return c;
}

// Bytes after the copied ones stay zero, which is what ends a text value. The caller keeps n
// within kLonValor.
struct Valor {
  char bytes[kLonValor] = {};
  Valor(const void* p, std::size_t n) { std::memcpy(bytes, p, n); }
  explicit Valor(const char* s) { std::memcpy(bytes, s, std::strlen(s)); }
};

// *numero becomes -1 when the type gives no number for the totals, so a case that checks it must
// not use -1 as its value.
std::string Formatea(const ColCns& c, const Valor& v, double* numero = nullptr) {
  char texto[kLonTextoPalm];
  double n = -1;
  bool hay = FormateaValor(c, v.bytes, texto, &n);
  if (numero) *numero = hay ? n : -1;
  return texto;
}

// Both sides of each class boundary are tried, such as 20 and 21, and the largest int16.
TEST(ClaseAncho, WidthsFallIntoTheirClasses) {
  const struct {
    std::int16_t ancho;
    int clase;
  } casos[] = {{0, 10},  {20, 10}, {21, 30},  {60, 30},  {61, 50},   {90, 50},
               {91, 60}, {140, 60}, {141, 90}, {250, 90}, {251, 100}, {32767, 100}};
  for (const auto& c : casos) EXPECT_EQ(ClaseAncho(c.ancho), c.clase) << c.ancho;
}

// The cut comes before the trimming: "  ABCDEF" at width 4 is first "  AB", then "AB", where
// trimming first would leave "ABCD". Blanks inside the text stay, as in "a  b".
TEST(FormateaValor, TextsAreCutOrPaddedToTheirWidthAndTrimmed) {
  const struct {
    ColCns col;
    const char* valor;
    const char* texto;
  } casos[] = {
      {Columna(1), "SI", "S"},
      {Columna(2, "4"), "  ABCDEF", "AB"},
      {Columna(23, "6"), "XY", "XY"},
      {Columna(3, "dd/mm/aa"), " 01/02/25 ", "01/02/25"},
      {Columna(34), "  Facturada", "Facturada"},
      {Columna(15, "", 3), "ABCDE", "ABC"},
      {Columna(0, "", 10), "   texto   ", "texto"},
      {Columna(2, "60"), "Comercial del Norte                                         ", "Comercial del Norte"},
      {Columna(2, "20"), "                    ", ""},
      {Columna(2, "12"), "  a  b          c", "a  b"},
      {Columna(2, "30"), "   x", "x"},
      {Columna(2, "0"), "abc", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(Formatea(c.col, Valor(c.valor)), c.texto) << c.valor;
}

TEST(FormateaValor, SmallNumbersHaveFixedMasksAndGiveTheirValue) {
  double n;
  // 200 does not fit a signed byte; read as signed it would show as -56.
  unsigned char byte = 200;
  EXPECT_EQ(Formatea(Columna(4), Valor(&byte, 1), &n), "200");
  EXPECT_EQ(n, -1);  // no number for the totals
  signed char neg = -5;
  EXPECT_EQ(Formatea(Columna(6), Valor(&neg, 1), &n), "-5");
  EXPECT_EQ(n, -5);
  std::int16_t v = 1234;
  EXPECT_EQ(Formatea(Columna(7), Valor(&v, 2), &n), "1234");
  EXPECT_EQ(n, 1234);
}

TEST(FormateaValor, SmallNumbersFillTheirMaskThenLoseTheirBlanks) {
  const struct {
    std::int16_t tipoDato;
    int valor;
    const char* texto;
  } casos[] = {
      {4, 0, "0"},     {4, 5, "5"},       {4, 255, "255"},
      // a negative number whose digits fill the mask has no room for its sign
      {6, 0, "0"},     {6, -128, "128"},  {6, 127, "127"},  {6, -12, "-12"},
      {7, -1234, "1234"}, {7, 12345, "****"}, {7, -999, "-999"}, {7, 7, "7"},
  };
  for (const auto& c : casos) {
    unsigned char bytes[2];
    if (c.tipoDato == 7) {
      const auto v = static_cast<std::int16_t>(c.valor);
      std::memcpy(bytes, &v, 2);
    } else {
      // The cast keeps the low byte, so -128 is stored as 0x80 and 255 as 0xFF; the type decides
      // how it is read back.
      bytes[0] = static_cast<unsigned char>(c.valor);
    }
    EXPECT_EQ(Formatea(Columna(c.tipoDato), Valor(bytes, c.tipoDato == 7 ? 2 : 1)), c.texto)
        << c.tipoDato << " " << c.valor;
  }
}

TEST(FormateaValor, AmountsAreLaidIntoTheMaskAndNotTrimmed) {
  double n;
  double d = 1234.5;
  EXPECT_EQ(Formatea(Columna(9, "###,###.##"), Valor(&d, 8), &n), "  1,234.50");
  EXPECT_EQ(n, 1234.5);
  // 2.25 is exact in binary, so the float widened to double compares equal.
  float f = 2.25f;
  EXPECT_EQ(Formatea(Columna(8, "###.##"), Valor(&f, 4), &n), "  2.25");
  EXPECT_EQ(n, 2.25);
  // 1234.5 has no decimals in this mask and rounds up to 1235, with one blank left of the five
  // places.
  for (std::int16_t t : {10, 12, 13, 14, 22, 30, 32})
    EXPECT_EQ(Formatea(Columna(t, "#####"), Valor(&d, 8)), " 1235") << t;
}

// A mask's width is read unsigned and kept within the value buffer: "200"
// is 200 characters, not a negative 8-bit width, and "999" stops at 299.
TEST(FormateaValor, MaskWidthIsUnsignedAndBoundedByTheValueBuffer) {
  std::string largo(280, 'x');
  EXPECT_EQ(Formatea(Columna(2, "200"), Valor(largo.c_str())), std::string(200, 'x'));
  // 299 is still more than the 280 characters of the text, so all of it comes back.
  EXPECT_EQ(Formatea(Columna(24, "999"), Valor(largo.c_str())), largo);
}

// A mask of 250 characters fills its field with no NUL.
TEST(FormateaValor, FullMaskIsReadWithinItsField) {
  ColCns c = Columna(9, "", 8);
  // Overwrites the whole field, so a search for a NUL not bounded by kLongMasc would run past
  // masc.
  std::memset(c.masc, '#', kLongMasc);
  c.lonCampo = 8;
  double d = 7;
  std::string texto = Formatea(c, Valor(&d, 8));
  EXPECT_EQ(texto.size(), static_cast<std::size_t>(kLongMasc));
  EXPECT_EQ(texto.back(), '7');
}

// tipoDato 10 gets dashes here although its totals cell is blank; the two cells follow different
// type lists.
TEST(CeldaSeparador, DashesOnlyUnderTotalledColumnsOtherThanFloats) {
  EXPECT_STREQ(CeldaSeparador(Columna(9, "", 8, true)), "----------------");
  EXPECT_STREQ(CeldaSeparador(Columna(10, "", 8, true)), "----------------");
  EXPECT_STREQ(CeldaSeparador(Columna(8, "", 8, true)), "                ");
  EXPECT_STREQ(CeldaSeparador(Columna(9, "", 8, false)), "                ");
}

// The label replaces the blanks only in column 0 and only when it is not totalled, and it is not
// cut to the column's width: "TOTALES" stands where the width is 3. With the total 123.5,
// "#####.#" gives "  123.5" and "####" rounds to " 124".
TEST(CeldaTotal, TotalsByTypeAndTheTotalesLabel) {
  const struct {
    ColCns col;
    int i;
    const char* texto;
  } casos[] = {
      {Columna(9, "#####.#", 8, true), 1, "  123.5"},
      {Columna(7, "####", 8, true), 1, " 124"},
      {Columna(9, "#####.#", 8, false), 1, ""},
      // tipoDato 8 and 10 show blanks under their total.
      {Columna(8, "#####.#", 8, true), 1, "        "},
      {Columna(10, "#####.#", 8, true), 1, "        "},
      {Columna(1), 1, " "},
      {Columna(2, "3"), 1, "   "},
      {Columna(34), 1, "               "},
      {Columna(3, "dd/mm/aa"), 1, "        "},
      {Columna(15, "", 4), 1, "    "},
      {Columna(2, "3"), 0, "TOTALES"},
      {Columna(9, "####", 8, true), 0, " 124"},
  };
  for (const auto& c : casos) {
    char texto[kLonTextoPalm];
    CeldaTotal(c.col, c.i, 123.5, texto);
    EXPECT_EQ(std::string(texto), c.texto) << c.col.tipoDato << " " << c.i;
  }
}

}  // namespace
