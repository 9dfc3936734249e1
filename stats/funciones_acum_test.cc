/*
 * Checks the measure tables in both directions, from formula to code and back, and the
 * movement-type sets that the presets build. The preset tests start from zeroed sets of kLongTmovs
 * bytes, which ColocaTmovs fills and TieneMovimiento reads. Byte 0 of a set holds its count and is
 * checked apart from the bits.
 */
#include "stats/funciones_acum.h"

#include <gtest/gtest.h>

#include <string>

#include "stats/inf_gener_est.h"

namespace {

TEST(FuncionesAcumTest, FormulasGiveTheirCodesByModule) {
  EXPECT_EQ(GetFuncClpv("<Clie-Saldo>", true), 2);
  EXPECT_EQ(GetFuncClpv("<Clie-Saldo>", false), kFuncDefault) << "suppliers compare their own tags";
  EXPECT_EQ(GetFuncClpv("<Prov-D\xED" "as_de_cr\xE9" "dito>", false), 1);
  EXPECT_EQ(GetFuncClpv("<Clie-Sald", true), kFuncDefault) << "the whole formula";

  // Each row names its lookup, so one table serves three modules. Where several tags hold the
  // formula the lowest code is expected: "comparat>" stands in 7, 8, 11 and 13 and gives 7.
  const struct {
    int (*get)(const char*);
    const char* formula;
    int codigo;
  } casos[] = {
      {GetFuncMinvEst, "Existencias", 6},
      {GetFuncMinvEst, "<EstMovin-Dev de Cmp comparat>", 13},
      {GetFuncMinvEst, "comparat>   ", kFuncDefault},  // past the 31 characters
      {GetFuncMinvEst, "comparat>", 7},
      {GetFuncMinvEst, "260", kFuncDefault},
      {GetFuncInvEst, "<EstInve-Venta anual>", 0},
      {GetFuncInvEst, "Ult. cto.>", 4},
      {GetFuncInvEst, "<EstInve-Ult. cto. por existencias>  ", 3},
      {GetFuncFactComp, "<EstFactComp-Ventas/Compras>", 2},
      {GetFuncFactComp, "Dev. entre", 4},
  };
  for (const auto& c : casos) EXPECT_EQ(c.get(c.formula), c.codigo) << c.formula;
}

TEST(FuncionesAcumTest, CodesGiveTheirTagsAndUnknownCodesNothing) {
  char buf[64];
  SetFuncMinvEst(6, buf, sizeof buf);
  EXPECT_STREQ(buf, "<EstMovin-Existencias>");
  SetFuncInvEst(1, buf, sizeof buf);
  EXPECT_STREQ(buf, "<EstInve-Venta anual>");
  SetFuncClpv(0, buf, sizeof buf, false);
  EXPECT_STREQ(buf, "<Prov-Compras_Anuales>");
  // Document codes end at 5, so 6 is the first one without a tag.
  SetFuncFactComp(6, buf, sizeof buf);
  EXPECT_STREQ(buf, "");
  SetFuncMinvEst(-1, buf, sizeof buf);
  EXPECT_STREQ(buf, "");
  // The round trip works because no movement tag is contained in an earlier one; the inventory
  // tags would fail it at code 1.
  for (int k = 0; k < 14; ++k) {
    SetFuncMinvEst(k, buf, sizeof buf);
    EXPECT_EQ(GetFuncMinvEst(buf), k) << buf;
  }
}

TEST(FuncionesAcumTest, TwoPassTagsAreRecognisedExactly) {
  EXPECT_EQ(EsAcumuladoDe2pasosFactComp("<EstFactComp-Dev. entre Vtas/Cmps>"), 4);
  EXPECT_EQ(EsAcumuladoDe2pasosFactComp("<EstFactComp-Acum. Dev. entre Vtas/Cmps>"), 5);
  EXPECT_EQ(EsAcumuladoDe2pasosFactComp("Dev. entre"), -1);
}

TEST(ColocaTmovsTest, PresetsAddTheirTypesAndCount) {
  uint8_t set[kLongTmovs] = {};
  ColocaTmovs(1, set);
  ColocaTmovs(1, set);
  EXPECT_TRUE(TieneMovimiento(set, 2));
  EXPECT_TRUE(TieneMovimiento(set, 4));
  EXPECT_TRUE(TieneMovimiento(set, 51));
  EXPECT_FALSE(TieneMovimiento(set, 1));
  EXPECT_EQ(set[0], 6) << "the count is raised each time";

  uint8_t sin[kLongTmovs] = {};
  ColocaTmovs(7, sin);
  EXPECT_EQ(sin[0], 95);
  for (int t : {1, 52, 57}) EXPECT_FALSE(TieneMovimiento(sin, t)) << t;
  // 95 is just the stored count, not the highest type: 104 is in the set too.
  for (int t : {2, 51, 104}) EXPECT_TRUE(TieneMovimiento(sin, t)) << t;

  uint8_t todos[kLongTmovs] = {};
  ColocaTmovs(100, todos);
  EXPECT_EQ(todos[0], kTmovsTodos);
  // Without its early return ColocaTmovs would leave 4 here, as adding a type resets the mark to
  // 1.
  ColocaTmovs(2, todos);
  EXPECT_EQ(todos[0], kTmovsTodos) << "every type stays every type";
}

TEST(ColocaTmovsTest, MovementCodesChooseTheirPreset) {
  const int presets[] = {1, 1, 2, 1, 2, 1, 100, 1, 2, 0, 3, 5, 4, 6};
  for (int k = 0; k < 14; ++k) EXPECT_EQ(PresetMinv(k), presets[k]) << k;
  EXPECT_EQ(PresetMinv(-1), 0);
}

}  // namespace
