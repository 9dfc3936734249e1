#include "palm/my_obten_reg.h"

#include <gtest/gtest.h>

#include <cstring>

#include "query/var_cns.h"

namespace {

TEST(LigasDocumento, LinkMarkerInBothSpellingsOfItsOwnTable) {
  const struct {
    std::int16_t archivo;
    const char* formula;
    bool marca;
  } casos[] = {
      {24, "<Fac-Liga_Inv>", true},   {24, "<Fac_Liga_Inv>", true},  {29, "<Comp-Liga_Inv>", true},
      {29, "<Comp_Liga_Inv>", true},  {24, "<Comp-Liga_Inv>", false}, {29, "<Fac-Liga_Inv>", false},
      {22, "<Fac-Liga_Inv>", false},  {24, " <Fac-Liga_Inv>", false}, {24, "<Fac-Liga_Inv>+1", false},
      {24, "<Fac-Documento>", false}, {24, nullptr, false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(LigasDocumento::EsMarcaLiga(c.archivo, c.formula), c.marca)
        << c.archivo << " " << (c.formula ? c.formula : "(null)");
}

// The marker formulas are hidden while the formulas are compiled and given
// back afterwards; the others are never touched.
TEST(LigasDocumento, HidesOnlyTheMarkerFormulasAndGivesThemBack) {
  VarCns cns(3);
  cns.numCols = 3;
  cns.archivo = 24;
  char doc[] = "<Fac-Documento>", liga[] = "<Fac-Liga_Inv>", liga2[] = "<Fac_Liga_Inv>";
  cns.columnas[0].formula = doc;
  cns.columnas[1].formula = liga;
  cns.columnas[2].formula = liga2;
  LigasDocumento ligas(&cns);
  EXPECT_EQ(cns.columnas[0].formula, doc);
  EXPECT_STREQ(cns.columnas[1].formula, "");
  EXPECT_STREQ(cns.columnas[2].formula, "");
  EXPECT_FALSE(ligas.EsLiga(0));
  EXPECT_TRUE(ligas.EsLiga(1));
  EXPECT_TRUE(ligas.EsLiga(2));
  ligas.Restaura();
  EXPECT_EQ(cns.columnas[1].formula, liga);
  EXPECT_EQ(cns.columnas[2].formula, liga2);
}

}  // namespace
