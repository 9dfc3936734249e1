/*
 * Checks the rules of a query run that can be tested without records: the class of a type code,
 * the movement bit set, the column offsets and the row length limit. Consulta builds queries in
 * memory that carry little more than column widths, and the ObtenReg objects here take compila 0,
 * so no formula is compiled. The last test reaches the same length limit through a definition
 * written to a data folder and read by ArchConfigCns.
 */
#include "query/obten_reg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "query/arch_config_cns.h"
#include "testing/data_folder_fixture.h"
#include "query/var_cns.h"

namespace {

TEST(QueTipoTest, ClassOfEveryTypeCode) {
  for (std::int16_t t : {0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 22, 30, 32}) EXPECT_EQ(QueTipo(t), 0) << t;
  for (std::int16_t t : {3, 4}) EXPECT_EQ(QueTipo(t), 2) << t;
  // Text is the fallback class, so the list takes codes in the gaps between the numeric ones and
  // codes beyond them, such as 40 and 255.
  for (std::int16_t t : {1, 2, 15, 16, 17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 31, 33, 34,
                         35, 40, 255}) {
    EXPECT_EQ(QueTipo(t), 1) << t;
  }
}

TEST(GetMovimientoTest, BitsFromByteOneMostSignificantFirst) {
  struct Caso {
    unsigned char b1, b2;
    short n;
    bool dentro;
  } casos[] = {
      {0x80, 0x00, 1, true},  {0x80, 0x00, 2, false}, {0x00, 0x01, 16, true},
      {0x00, 0x01, 15, false}, {0x01, 0x00, 8, true},  {0xFF, 0xFF, 0, false},
      {0xFF, 0xFF, -3, false},
  };
  for (const Caso& c : casos) {
    // With n 16 the bit is the lowest of byte 1 + 15 / 8 = 2, hence 0x01 in b2. The cases 0 and -3
    // get bytes full of ones, so false can only come from the range check.
    const unsigned char bits[3] = {0xFF, c.b1, c.b2};  // byte 0 is not part of the set
    EXPECT_EQ(GetMovimiento(bits, c.n), c.dentro) << int(c.b1) << " " << int(c.b2) << " " << c.n;
  }
}

// A query of columns of the given lonCampo.
std::unique_ptr<VarCns> Consulta(const std::vector<std::int16_t>& lons) {
  auto cns = std::make_unique<VarCns>(static_cast<std::int16_t>(lons.size()));
  cns->numCols = static_cast<std::int16_t>(lons.size());
  // A negative index keeps the constructor from looking in the file list, which these tests pass
  // as null.
  cns->indice = -1;
  for (std::size_t i = 0; i < lons.size(); ++i) cns->columnas[i].lonCampo = lons[i];
  return cns;
}

TEST(DaCampoTest, OffsetIsTheSumOfTheSlotsBefore) {
  auto cns = Consulta({10, 8, 5});
  ObtenReg o(cns.get(), 1, 0, 0, nullptr, nullptr, 0);
  ASSERT_EQ(o.GetSucess(), 1);
  char row[kLonRenglon] = {};
  short off = -1;
  EXPECT_EQ(o.DaCampo(0, row, off), row);
  EXPECT_EQ(off, 0);
  // 10 + 1 for the first column and 8 + 1 for the second.
  EXPECT_EQ(o.DaCampo(2, row, off), row + 20);
  EXPECT_EQ(off, 20);
  // A value no column offset here equals, so a write on a refused index would show.
  off = 7;
  EXPECT_EQ(o.DaCampo(3, row, off), nullptr);
  EXPECT_EQ(o.DaCampo(-1, row, off), nullptr);
  EXPECT_EQ(off, 7);
}

TEST(CabeRenglonTest, RowsMustFitTheRowBuffer) {
  // Each column takes the larger of lonCampo and a numeric slot, and its 0xFF.
  EXPECT_EQ(LonRenglonMax(*Consulta({5, 60})), 9 + 61);
  EXPECT_TRUE(CabeRenglon(*Consulta(std::vector<std::int16_t>(16, 60))));         // 976
  // Sixteen columns of 61 bytes and one of 40 fill the row exactly; one byte more must fail.
  EXPECT_TRUE(CabeRenglon(*Consulta({60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60,
                                    60, 39})));                                  // 1016
  EXPECT_FALSE(CabeRenglon(*Consulta({60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60,
                                     60, 40})));                                 // 1017
  EXPECT_FALSE(CabeRenglon(*Consulta(std::vector<std::int16_t>(20, 60))));        // 1220
  // The -1 that LonRenglonMax answers here must not pass as a short row.
  EXPECT_FALSE(CabeRenglon(*Consulta({5, -1})));
}

TEST(CabeRenglonTest, RetrievalRefusesAQueryWhoseRowCannotFit) {
  auto cns = Consulta(std::vector<std::int16_t>(20, 60));
  ObtenReg o(cns.get(), 1, 0, 0, nullptr, nullptr, 0);
  EXPECT_EQ(o.GetSucess(), 0);
}

class DefinicionTest : public DataFolderTest {};

TEST_F(DefinicionTest, DefinitionWhoseRowsCannotFitIsRefusedWhenLoaded) {
  auto define = [this](int n, int lon) {
    std::string s = "[Consulta]\r\nNumCols=" + std::to_string(n) +
                    "\r\nId=21200\r\nArchivo=0\r\nIndice=0\r\n";
    for (int i = 1; i <= n; ++i) {
      s += "[Columna" + std::to_string(i) + "]\r\nTitulo=C\r\nFormula=<Clie-Nombre>\r\n" +
           "Tipodato=2\r\nloncampo=" + std::to_string(lon) + "\r\n";
    }
    Write("GEX01001.C01", s);
  };
  // The accepted definition differs from the refused one only in its column count, which ties the
  // null below to the row length.
  define(16, 60);
  ArchConfigCns cabe("GEX01001.C01", 0);
  cabe.Inicia("GEX01001.C01", 1);
  EXPECT_NE(cabe.Lee(nullptr), nullptr);

  define(20, 60);
  ArchConfigCns grande("GEX01001.C01", 0);
  grande.Inicia("GEX01001.C01", 1);
  EXPECT_EQ(grande.Lee(nullptr), nullptr);
}

}  // namespace
