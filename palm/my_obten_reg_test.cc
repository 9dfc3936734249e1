/*
 * Checks that a formula counts as a link marker only when it is the whole marker text of its own
 * data file, with hyphen or underscore.
 */
#include "palm/my_obten_reg.h"

#include <gtest/gtest.h>


namespace {

TEST(MyObtenReg, LinkMarkerInBothSpellingsOfItsOwnTable) {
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
  // A null formula is printed as "(null)", because streaming a null char pointer is undefined.
  for (const auto& c : casos)
    EXPECT_EQ(MyObtenReg::EsMarcaLiga(c.archivo, c.formula), c.marca)
        << c.archivo << " " << (c.formula ? c.formula : "(null)");
}

}  // namespace
