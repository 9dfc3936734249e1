/*
 * Checks the display masks and the folder that GexLib derives from its parameter block. The tests
 * write to static members shared by the whole program, so each one sets the bytes of parm it
 * changed back to zero before it ends. The masks follow the decimals byte only when
 * g_arma_mascaras is called again.
 */
#include "stats/gex_lib.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/base_lib.h"

namespace {

struct CasoMascaras {
  unsigned char decimales;
  const char* can_c;
  const char* can_r;
  const char* stock;
};

TEST(GexLibTest, QuantityMasksTakeTheDecimalsOfTheParameterByte) {
  const CasoMascaras casos[] = {
      {0, "##,###,###,###", "#,###,###,###,###", "#,###,###,###"},
      {7, "##,###,###,###", "#,###,###,###,###", "#,###,###,###"},
      {2, "###,###,###.##", "##,###,###,###.##", "##,###,###.##"},
      {1, "####,###,###.#", "###,###,###,###.#", "###,###,###.#"},
      {6, "###,###.######", "##,###,###.######", "##,###.######"},
  };
  // The cases run on the same static masks, so each result also shows that nothing is left over
  // from the case before.
  for (const CasoMascaras& c : casos) {
    GexLib::parm[GexLib::kParmDecimales] = c.decimales;
    g_arma_mascaras();
    EXPECT_STREQ(BaseLib::m_can_c, c.can_c) << int{c.decimales};
    EXPECT_STREQ(GexLib::m_can_r, c.can_r) << int{c.decimales};
    EXPECT_STREQ(GexLib::m_stock, c.stock) << int{c.decimales};
    EXPECT_EQ(std::strlen(BaseLib::m_can_c), 14u);
  }
  GexLib::parm[GexLib::kParmDecimales] = 0;
}

TEST(GexLibTest, MoneyAndPercentageMasksNeverChange) {
  // A valid number of decimals, so the quantity masks do change in this call while those checked
  // below do not.
  GexLib::parm[GexLib::kParmDecimales] = 3;
  g_arma_mascaras();
  EXPECT_STREQ(GexLib::m_pes_c, "###,###,###,###.##");
  EXPECT_STREQ(GexLib::m_pes_r, "##,###,###,###,###.##");
  EXPECT_STREQ(GexLib::m_pes_t, "#,###,###,###,###,###.##");
  EXPECT_STREQ(GexLib::m_porc, "##.###");
  EXPECT_STREQ(GexLib::m_porc2, "###.##");
  GexLib::parm[GexLib::kParmDecimales] = 0;
}

TEST(GexLibTest, FolderIsTheTextAtByte257AndStaysInsideTheBlock) {
  std::memset(GexLib::parm, 0, sizeof GexLib::parm);
  std::memcpy(GexLib::parm + GexLib::kParmDirectorio, "/datos/", 7);
  EXPECT_EQ(GexLib::Directorio(), "/datos/");
  // No NUL is left up to the end of the block, so the size must be 1024 - 257 = 767.
  std::memset(GexLib::parm + GexLib::kParmDirectorio, 'x',
              GexLib::kLongParm - GexLib::kParmDirectorio);
  EXPECT_EQ(GexLib::Directorio().size(), GexLib::kLongParm - GexLib::kParmDirectorio);
  std::memset(GexLib::parm, 0, sizeof GexLib::parm);
}

}  // namespace
