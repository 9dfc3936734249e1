/*
 * Checks how ArmaAcum2pasos finds or appends the operands of a two-pass accumulator and numbers
 * them. Each test fills a small definition through AddNodoAcu and Set_Ecuacion, runs the function
 * once and checks its answer. Nodes are then read by position in the whole list, which counts
 * derived accumulators too, unlike the places kept in depend and off.
 */
#include "stats/acum_2pasos.h"

#include <gtest/gtest.h>

#include "stats/funciones_acum.h"
#include "stats/gex_lib.h"
#include "stats/inf_gener_est.h"
#include "stats/tablas_fuente.h"

namespace {

TEST(Acum2pasosTest, ALoneTwoPassAccumulatorGetsItsTwoOperandsHidden) {
  g_arma_mascaras();
  InfGener_Est inf(kTablaFact, 1, 1);
  NodoAcumulado* d = inf.AddNodoAcu();
  d->Set_Ecuacion("<EstFactComp-Dev. entre Vtas/Cmps>");
  d->conPorcent = 1;
  ASSERT_TRUE(ArmaAcum2pasos(inf));
  // The count starts at 1, from the constructor's third argument, and grows by one for each of the
  // two operands appended.
  EXPECT_EQ(inf.Tot_Acum, 3);
  EXPECT_EQ(inf.num2Pasos, 1);
  EXPECT_EQ(d->derivado, 1);
  EXPECT_EQ(d->conPorcent, 0);
  ASSERT_EQ(d->lonDepend, 2);
  EXPECT_EQ(d->depend[0], 0);
  EXPECT_EQ(d->depend[1], 1);
  // Amount at 0 and returns at 1 give 10 x 0 + 1 = 1; the derived accumulator heading the list
  // takes no place.
  EXPECT_EQ(d->col.off, 1);
  EXPECT_EQ(d->col.tipoDato, 12);
  const NodoAcumulado* monto = inf.Acumulado(1);
  const NodoAcumulado* devol = inf.Acumulado(2);
  ASSERT_NE(devol, nullptr);
  EXPECT_STREQ(monto->col.formula, "<EstFactComp-Ventas/Compras>");
  EXPECT_STREQ(devol->col.formula, "<EstFactComp-Devolucion Vtas/Cmps>");
  EXPECT_EQ(monto->col.posIdx, 0);
  EXPECT_EQ(devol->col.posIdx, 0);
  EXPECT_STREQ(monto->titulo, "Monto");
  EXPECT_STREQ(devol->titulo, "Devoluci\xF3n");
  EXPECT_STREQ(monto->col.masc, GexLib::m_pes_c);
}

TEST(Acum2pasosTest, ExistingOperandsWithTheSameMoneyFlagAreUsed) {
  InfGener_Est inf(kTablaFact, 1, 4);
  // The in-money amount comes first as a decoy: matching by code alone would pick place 0 and give
  // off 2 instead of 12.
  const struct {
    const char* formula;
    uint8_t enPesos;
  } acums[] = {{"<EstFactComp-Ventas/Compras>", 1},
               {"<EstFactComp-Ventas/Compras>", 0},
               {"<EstFactComp-Dev. entre Vtas/Cmps>", 0},
               {"<EstFactComp-Devolucion Vtas/Cmps>", 0}};
  for (const auto& a : acums) {
    NodoAcumulado* n = inf.AddNodoAcu();
    n->Set_Ecuacion(a.formula);
    n->enPesos = n->enPesos2 = a.enPesos;
  }
  ASSERT_TRUE(ArmaAcum2pasos(inf));
  EXPECT_EQ(inf.Tot_Acum, 4) << "nothing appended";
  const NodoAcumulado* d = inf.Acumulado(2);
  EXPECT_EQ(d->col.off, 12) << "units amount at 1, units returns at 2 among the non-derived";
}

TEST(Acum2pasosTest, AccumulationFamilyTakesTheAccumulatedOperands) {
  InfGener_Est inf(kTablaFact, 1, 1);
  // Code 5 as the first accumulator selects the accumulation family, so the operands asked for are
  // codes 0 and 1.
  inf.AddNodoAcu()->Set_Ecuacion("<EstFactComp-Acum. Dev. entre Vtas/Cmps>");
  ASSERT_TRUE(ArmaAcum2pasos(inf));
  EXPECT_STREQ(inf.Acumulado(1)->col.formula, "<EstFactComp-Acumulados Vtas/Cmps>");
  EXPECT_STREQ(inf.Acumulado(2)->col.formula, "<EstFactComp-Dev. Acum. Vtas/Cmps>");
}

TEST(Acum2pasosTest, AnOperandPastTheTenthValueIsRefusedNotMisnumbered) {
  InfGener_Est inf(kTablaFact, 1, 11);
  // These ten keep the in-money flag a new node starts with and fill places 0 to 9, so the units
  // accumulator below matches none of them.
  for (int i = 0; i < 10; ++i) inf.AddNodoAcu()->Set_Ecuacion("<EstFactComp-Ventas/Compras>");
  NodoAcumulado* d = inf.AddNodoAcu();
  d->Set_Ecuacion("<EstFactComp-Dev. entre Vtas/Cmps>");
  d->enPesos2 = 0;  // its operands are missing and would be the 11th and 12th values
  EXPECT_FALSE(ArmaAcum2pasos(inf));
}

}  // namespace
