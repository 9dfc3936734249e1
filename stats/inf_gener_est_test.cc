/*
 * Checks the in-memory definition of a statistic and its movement-type sets through their public
 * calls. The list, column, tree and copy tests build a definition on the stack and append nodes
 * that it owns and frees, then read back what the call under test left. The set tests work on a
 * local buffer of kLongTmovs bytes, filled from text or bit by bit. No state passes from one test
 * to another.
 */
#include "stats/inf_gener_est.h"

#include <gtest/gtest.h>

#include <cstring>

#include "stats/tablas_fuente.h"

namespace {

TEST(InfGenerEstTest, ConstructorsSetTheDocumentedDefaults) {
  const InfGener_Est inf(kTablaFact, 2, 3);
  EXPECT_EQ(inf.numTabla, kTablaFact);
  EXPECT_EQ(inf.indice, -1);
  EXPECT_EQ(inf.bloqueAcum, -1);
  EXPECT_EQ(inf.unidadAcum, 'M');
  EXPECT_EQ(inf.copiaColumnas, 1);
  const NodoAcumulado a;
  EXPECT_EQ(a.enPesos, 1);
  EXPECT_EQ(a.enPesos2, 1);
  EXPECT_EQ(a.col.tipoDato, 9);
  EXPECT_EQ(a.col.posIdx, 255);
  const NodoDimension d;
  EXPECT_EQ(d.orden, 0);
  EXPECT_EQ(d.enRegFuente, 1);
}

TEST(InfGenerEstTest, ListsGrowAtTheEndAndAreCutFromANode) {
  InfGener_Est inf(kTablaClie, 3, 3);
  NodoAcumulado* n[3];
  for (auto*& a : n) a = inf.AddNodoAcu();
  EXPECT_EQ(inf.Acumulado(0), n[0]);
  EXPECT_EQ(inf.Acumulado(2), n[2]);
  EXPECT_EQ(inf.Acumulado(3), nullptr);
  // Frees n[1] and n[2], so only n[0] may be read afterwards; its sig must be null or the list
  // would run into freed nodes.
  inf.DelListAcu(n[1]);
  EXPECT_EQ(inf.NumNodosAcu(), 1);
  EXPECT_EQ(n[0]->sig, nullptr);
  inf.DelListAcu(inf.acums);
  EXPECT_EQ(inf.acums, nullptr);
}

TEST(InfGenerEstTest, ColumnsCountThePercentageColumns) {
  InfGener_Est inf(kTablaClie, 1, 3);
  // Nodes 0 and 2 get a percentage column, so the total is 3 + 2 = 5.
  for (int i = 0; i < 3; ++i) inf.AddNodoAcu()->conPorcent = i != 1;
  EXPECT_EQ(inf.Tot_Columnas(), 5);
  EXPECT_EQ(inf.numColumnas, 5);
}

TEST(InfGenerEstTest, TreeDefinitionTakesKeyLengthsAndKinds) {
  InfGener_Est inf(kTablaMinv, 3, 4);
  const struct {
    int16_t tipoDato, lon;
    uint8_t clpv;
  } dims[] = {{2, 5, 1}, {3, 3, 0}, {40, 8, 0}};
  // Tot_Acum is 4 from the constructor and no accumulator node is added, so the sums expected
  // below come from that count and not from the list.
  for (const auto& d : dims) {
    NodoDimension* n = inf.AddNodoDim();
    n->clave.tipoDato = d.tipoDato;
    n->clave.lonCampo = d.lon;
    n->esClpv = d.clpv;
  }
  // Must be set before ArmaAcumEst, which builds the definition only once: 4 - 1 leaves 3 sums.
  inf.num2Pasos = 1;
  inf.ArmaAcumEst();
  ASSERT_NE(inf.defAcum, nullptr);
  const DefAcumEst& def = *inf.defAcum;
  EXPECT_EQ(def.numNiveles, 3);
  EXPECT_EQ(def.numAcum, 3) << "the two-pass ones are not summed";
  EXPECT_EQ(def.lonClave, (std::vector<uint8_t>{6, 3, 8})) << "a movement's party key has its kind byte";
  EXPECT_EQ(def.tipoClave, (std::vector<uint8_t>{5, 6, kSinTipoClave}));
  EXPECT_TRUE(def.conInfo.empty());
  EXPECT_EQ(def.conCeros, 1);

  InfGener_Est solo(kTablaFact, 1, 1);
  solo.AddNodoDim();
  solo.num2Pasos = 1;
  // Here 1 - 1 would leave no sum, and the count is held at 1.
  solo.ArmaAcumEst();
  EXPECT_EQ(solo.defAcum->numAcum, 1) << "at least one sum";
}

TEST(InfGenerEstTest, DataTypesMapToKeyKinds) {
  const struct {
    int16_t tipo;
    uint8_t clase;
  } casos[] = {{1, 1}, {4, 1}, {6, 1}, {15, 1}, {21, 1}, {2, 5},  {23, 5},  {24, 5},
               {3, 6}, {5, 0}, {7, 0}, {8, 4},  {9, 3},  {10, 3}, {12, 3}, {13, 3},
               {14, 3}, {18, 3}, {30, 3}, {11, kSinTipoClave}, {0, kSinTipoClave}};
  for (const auto& c : casos) EXPECT_EQ(TipoClaveDeDato(c.tipo), c.clase) << c.tipo;
}

TEST(InfGenerEstTest, CopyIsDeepAndBuildsItsTreeDefinition) {
  InfGener_Est inf(kTablaFact, 1, 1);
  inf.SetTitulo("Ventas");
  inf.IdTabla = 21203;
  inf.cns = std::make_unique<VarCns>(1);
  std::strcpy(inf.cns->nombre, "GEX01009.E01");
  inf.cns->id = 21203;
  NodoAcumulado* a = inf.AddNodoAcu();
  a->SetTitulo("Monto");
  a->Set_Ecuacion("<EstFactComp-Ventas/Compras>");
  a->SetMascar("###.##");
  a->funcion = 2;
  a->lonDepend = 2;
  a->depend.reset(new uint8_t[2]{0, 1});
  ASSERT_TRUE(a->CreaTmovs());
  SetMovimiento(a->tmovs.get(), 51, true);
  NodoDimension* d = inf.AddNodoDim();
  d->SetTitulo("Cliente");
  // The node frees this formula, so it needs an allocated copy and not a literal.
  d->clave.formula = SetTexto("<Fac-Cliente>");
  d->clave.tipoDato = 2;
  d->clave.lonCampo = 5;
  ASSERT_TRUE(d->CreaDescripciones(1));
  d->descrip[0].formula = SetTexto("<Clie-Nombre>");

  // The source never had ArmaAcumEst called, so the tree definition checked at the end can only
  // come from the copy constructor. Texts must differ in address, since both objects free their
  // own.
  const InfGener_Est copia(inf);
  EXPECT_TRUE(copia.CopiaCompleta());
  EXPECT_NE(copia.Titulo, inf.Titulo);
  EXPECT_STREQ(copia.Titulo, "Ventas");
  EXPECT_STREQ(copia.cns->nombre, "GEX01009.E01");
  EXPECT_EQ(copia.cns->id, 21203);
  const NodoAcumulado* ca = copia.Acumulado(0);
  ASSERT_NE(ca, nullptr);
  EXPECT_NE(ca->col.formula, a->col.formula);
  EXPECT_STREQ(ca->col.formula, a->col.formula);
  EXPECT_STREQ(ca->col.masc, "###.##");
  EXPECT_EQ(ca->funcion, 2u);
  ASSERT_EQ(ca->lonDepend, 2);
  EXPECT_EQ(ca->depend[1], 1);
  ASSERT_NE(ca->tmovs, nullptr);
  EXPECT_TRUE(TieneMovimiento(ca->tmovs.get(), 51));
  const NodoDimension* cd = copia.Dimension(0);
  ASSERT_NE(cd, nullptr);
  EXPECT_STREQ(cd->titulo, "Cliente");
  EXPECT_STREQ(cd->clave.titulo, "Cliente");
  EXPECT_STREQ(cd->clave.formula, "<Fac-Cliente>");
  ASSERT_EQ(cd->numDescrip, 1);
  EXPECT_NE(cd->descrip[0].formula, d->descrip[0].formula);
  EXPECT_STREQ(cd->descrip[0].formula, "<Clie-Nombre>");
  ASSERT_NE(copia.defAcum, nullptr);
  // The key keeps its 5 bytes because esClpv was left 0.
  EXPECT_EQ(copia.defAcum->lonClave, std::vector<uint8_t>{5});
}

TEST(TmovsTest, TextsGiveTheirCountAndBits) {
  uint8_t set[kLongTmovs] = {};
  EXPECT_EQ(GetTmovBuffer("Todos", set), kTmovsTodos);
  // Every type is selected but no bit is set, so the count has to be looked at before
  // TieneMovimiento is relied on.
  EXPECT_EQ(set[1], 0);
  EXPECT_EQ(GetTmovBuffer("02,51", set), 2);
  EXPECT_TRUE(TieneMovimiento(set, 2));
  EXPECT_TRUE(TieneMovimiento(set, 51));
  // Type 2 is bit 7 - 1 = 6 of byte 1, 0x40; type 51 has 50 div 8 = 6 and 50 mod 8 = 2, so bit 5
  // of byte 7, 0x20.
  EXPECT_EQ(set[1], 0x40);
  EXPECT_EQ(set[7], 0x20);
  EXPECT_EQ(GetTmovBuffer("1,104,105,0,x", set), 2) << "only the types 1-104 count";
  // Exactly 0x80 also shows that the bit of type 2 from the previous text was cleared.
  EXPECT_EQ(set[1], 0x80);
  EXPECT_EQ(set[13], 0x01);
}

TEST(TmovsTest, SwitchingOnInAnEveryTypeSetMakesItCountOne) {
  uint8_t set[kLongTmovs] = {kTmovsTodos};
  SetMovimiento(set, 4, true);
  EXPECT_EQ(set[0], 1);
  EXPECT_TRUE(TieneMovimiento(set, 4));
  // Off is a toggle: it clears the bit only because the bit is set, and a second call would set it
  // again.
  SetMovimiento(set, 4, false);
  EXPECT_FALSE(TieneMovimiento(set, 4));
  EXPECT_EQ(set[0], 1) << "the count is the caller's";
}

}  // namespace
