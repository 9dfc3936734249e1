/*
 * Spot checks of the titles, masks, formulas and flags that the four predefined-accumulator
 * functions write, with one or two codes for each.
 */
#include "stats/acum_default.h"

#include <gtest/gtest.h>

#include "base/base_lib.h"
#include "stats/gex_lib.h"
#include "stats/inf_gener_est.h"

namespace {

TEST(AcumDefaultTest, PredefinedAccumulatorsByModule) {
  g_arma_mascaras();
  NodoAcumulado n;
  ASSERT_TRUE(DefaultClpvAcumul(n, 1, true));
  EXPECT_STREQ(n.titulo, "D\xED" "as de cr\xE9" "dito");
  EXPECT_STREQ(n.col.masc, "###,###");
  EXPECT_STREQ(n.col.formula, "<Clie-D\xED" "as de cr\xE9" "dito>");
  ASSERT_TRUE(DefaultClpvAcumul(n, 9, false));
  EXPECT_STREQ(n.titulo, "Indefinido");
  EXPECT_STREQ(n.col.formula, "<Prov-Compras_Anuales>");
  // The node filled above is used again, so this also shows a money flag left at 1 being turned to
  // 0.
  ASSERT_TRUE(DefaultInvAcumul(n, 1));
  EXPECT_EQ(n.enPesos2, 0);
  EXPECT_STREQ(n.col.masc, BaseLib::m_can_c);
  NodoAcumulado m;
  m.enPesos2 = 0;
  ASSERT_TRUE(DefaultMinvAcumul(m, 10));
  EXPECT_STREQ(m.titulo, "Unid. Ventas");
  EXPECT_EQ(m.enPesos, 0);
  NodoAcumulado f;
  // Nothing was set on f, so the 1 expected in enPesos comes from the value enPesos2 has in a new
  // node.
  ASSERT_TRUE(DefaultFactAcumul(f, 4));
  EXPECT_STREQ(f.titulo, "Dev./Vta.");
  EXPECT_STREQ(f.col.masc, "##.####");
  EXPECT_EQ(f.conPorcent, 0);
  EXPECT_EQ(f.col.totDin, 0);
  EXPECT_EQ(f.enPesos, 1);
}

}  // namespace
