/*
 * Checks the nodes that the four creation functions fill, without any data file. One test runs a
 * table of text keys and compares the title, formula, offsets, link and table of each. The other
 * makes three dimensions one after another in a single node, to see that a description and a date
 * key replace what was there before.
 */
#include "stats/dim_default.h"

#include <gtest/gtest.h>

#include "stats/inf_gener_est.h"
#include "stats/tablas_fuente.h"

namespace {

TEST(DimDefaultTest, KeysByModuleAndChoice) {
  const struct {
    // The lambdas capture nothing, so they convert to this plain function pointer. That lets
    // functions with different parameters share one table.
    bool (*crea)(NodoDimension&);
    const char* titulo;
    const char* formula;
    int lon, off, liga, posDat, descrip;
  } casos[] = {
      {[](NodoDimension& n) { return DefaultClpvDimens(n, 0, true); }, "Clave", "<Clie-Clave>", 5, 0, 0,
       kTablaClie, 1},
      {[](NodoDimension& n) { return DefaultClpvDimens(n, 1, false); }, "Clasificaci\xF3n",
       "<Prov-Clasificacion>", 5, 225, 0, kTablaProv, 0},
      {[](NodoDimension& n) { return DefaultInvDimens(n, 0); }, "Clave", "<Inv-Producto>", 16, 0, 0,
       kTablaInve, 1},
      {[](NodoDimension& n) { return DefaultFactDimens(n, 'C', false); }, "Clas.Proveedor",
       "<Prov-Clasificacion>", 5, 225, 17, kTablaProv, 0},
      {[](NodoDimension& n) { return DefaultFactDimens(n, 'L', true); }, "Producto",
       "<FacPar-Producto>", 16, 9, 0, kTablaFact, 1},
      {[](NodoDimension& n) { return DefaultFactDimens(n, 'N', true); }, "Zona vendedor", "<Vend-Zona>",
       5, 40, 16, kTablaVend, 0},
      {[](NodoDimension& n) { return DefaultMinvDimens(n, 'C'); }, "Clasific.", "<Clie-Clasificacion>",
       5, 225, 29, kTablaClie, 0},
      {[](NodoDimension& n) { return DefaultMinvDimens(n, 'M'); }, "Vendedor", "<Movin-Vendedor>", 5,
       34, 0, kTablaMinv, 1},
  };
  for (const auto& c : casos) {
    NodoDimension n;
    ASSERT_TRUE(c.crea(n)) << c.titulo;
    EXPECT_STREQ(n.titulo, c.titulo);
    // The title must reach both the node and its key column, though Pon passes it just once to
    // SetTitulo.
    EXPECT_STREQ(n.clave.titulo, c.titulo);
    EXPECT_STREQ(n.clave.formula, c.formula);
    EXPECT_EQ(n.clave.tipoDato, 2) << c.formula;
    EXPECT_EQ(n.clave.lonCampo, c.lon) << c.formula;
    EXPECT_EQ(n.clave.off, c.off) << c.formula;
    // The width is worked out from the length and not listed: 45 for the keys of 5 bytes and 133
    // for the products of 16.
    EXPECT_EQ(n.clave.ancho, 8 * c.lon + 5) << c.formula;
    EXPECT_EQ(n.Liga(), c.liga) << c.formula;
    EXPECT_EQ(n.clave.posDat, c.posDat) << c.formula;
    // Holds for the whole table because it has no date key. A case with a date would need its own
    // expected type and period.
    EXPECT_EQ(n.tipoPeriodo, 0);
    EXPECT_EQ(n.numDescrip, c.descrip) << c.formula;
  }
}

TEST(DimDefaultTest, DescriptionsAndDates) {
  // The node is kept through the three calls on purpose, since leftovers of an earlier dimension
  // would not show in a new one.
  NodoDimension n;
  ASSERT_TRUE(DefaultFactDimens(n, 'A', true));
  ASSERT_EQ(n.numDescrip, 1);
  EXPECT_EQ(n.esClpv, 1);
  EXPECT_STREQ(n.descrip[0].titulo, "Nombre");
  EXPECT_STREQ(n.descrip[0].formula, "<Clie-Nombre>");
  EXPECT_EQ(n.descrip[0].lonCampo, 60);
  EXPECT_EQ(n.descrip[0].off, 6);
  EXPECT_EQ(n.descrip[0].ancho, 285);
  EXPECT_STREQ(n.descrip[0].masc, "35");

  // 'X' is none of the known letters, so it falls to the document date. The customer's description
  // made above must be gone afterwards.
  ASSERT_TRUE(DefaultFactDimens(n, 'X', false)) << "the same node made again";
  EXPECT_STREQ(n.clave.formula, "<Comp-Fecha_docto>");
  EXPECT_EQ(n.clave.tipoDato, 3);
  EXPECT_EQ(n.clave.lonCampo, 3);
  EXPECT_EQ(n.tipoPeriodo, 3);
  EXPECT_STREQ(n.clave.masc, "dd/mm/aa");
  EXPECT_EQ(n.numDescrip, 0);

  ASSERT_TRUE(DefaultMinvDimens(n, '?'));
  EXPECT_STREQ(n.clave.formula, "<Movin-Fecha>");
  EXPECT_EQ(n.clave.off, 17);
}

}  // namespace
