// The section Filtro of a definition file, read for each table.
#include "palm/seccion_filtro.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "palm/my_var_estad.h"

namespace {

// Gives each test a folder of its own. Lee writes the definition file anew on each call, so one
// test can read several sections in turn.
class SeccionFiltro : public testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the six X characters in place.
    char plantilla[] = "/tmp/gexsecXXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    carpeta_ = plantilla;
  }
  void TearDown() override { std::filesystem::remove_all(carpeta_); }

  // The filter read from a section of the given lines.
  void Lee(MyVarEstad& v, const std::string& lineas, short tabla) {
    const std::string ruta = carpeta_ + "/C.CNS";
    FILE* f = std::fopen(ruta.c_str(), "wb");
    // The section placed ahead of Filtro makes the reader find the right one instead of taking the
    // first. Binary mode keeps the line ends exactly as given.
    std::fprintf(f, "[Titulo]\r\nx=1\r\n[Filtro]\r\n%s", lineas.c_str());
    std::fclose(f);
    LeeSeccionFiltro(v, ruta.c_str(), tabla);
  }

  std::string carpeta_;
};

TEST_F(SeccionFiltro, CustomerKeysAreCut) {
  MyVarEstad v(kTablaClientes);
  Lee(v,
      "Clav_d=1234567\r\nClav_h=20\r\nVend_d=3\r\nClasifi=A?\r\nNombre=CASA PLAZA\r\n"
      "Status=suspendido\r\n",
      kTablaClientes);
  // Seven digits are given and the field keeps five.
  EXPECT_STREQ(v.clavD, "12345");
  EXPECT_STREQ(v.clavH, "20");
  EXPECT_STREQ(v.vendD, "3");
  EXPECT_STREQ(v.clasif, "A?");
  EXPECT_STREQ(v.nombreFil, "CASA PLAZA");
  EXPECT_EQ(v.status, 'S');
  MyVarEstad proveedores(kTablaProveedores);
  Lee(proveedores, "Vend_d=3\r\nStatus=x\r\n", kTablaProveedores);
  // The key is in the file, but Vend_d is read for customers only.
  EXPECT_STREQ(proveedores.vendD, "");
  EXPECT_EQ(proveedores.status, 0);
  // No Clasifi line was given, so the five marks are filled in.
  EXPECT_STREQ(proveedores.clasif, "?????");
}

TEST_F(SeccionFiltro, DocumentStatesTypeAndDates) {
  MyVarEstad v(kTablaFacturas);
  Lee(v, "Emitida=2\r\nSinMov=32\r\nFech_elab_ini=310299\r\nFech_elab_fin=290200\r\n", kTablaFacturas);
  EXPECT_EQ(v.emitida, 2);
  EXPECT_EQ(v.sinMov, 32);
  EXPECT_EQ(v.original, 0);
  EXPECT_EQ(v.tipo, 'F');
  // The text 310299 would be 31 February, so Fecha leaves the cleared field alone; 290200 is 29
  // February of a leap year and is taken.
  EXPECT_EQ(v.fechaD.dia, 0);  // not a date: ignored
  EXPECT_EQ(v.fechaH.dia, 29);
  MyVarEstad c(kTablaCompras);
  Lee(c, "Tipo=\r\n", kTablaCompras);
  EXPECT_EQ(c.tipo, 'C');  // empty acts as missing
  // The same object is read again without being cleared by the test, since LeeSeccionFiltro starts
  // with InitVars.
  Lee(c, "Tipo=rem\r\n", kTablaCompras);
  // Unlike Status, the type letter keeps its small case.
  EXPECT_EQ(c.tipo, 'r');
}

TEST_F(SeccionFiltro, MovementCustomerAndSupplierKeys) {
  MyVarEstad v(kTablaMovimientos);
  Lee(v, "Clav_d=10\r\nClav_h=7\r\nAlmacen=12345\r\nConceptos=01,05,\r\nDocu_d=1234567890\r\n",
      kTablaMovimientos);
  EXPECT_STREQ(v.clavD, "10");
  // Clav_h=7 must not reach clavH, which repeats the customer key; the 7 belongs to both supplier
  // fields.
  EXPECT_STREQ(v.clavH, "10");
  EXPECT_STREQ(v.clavProvD, "7");
  EXPECT_STREQ(v.clavProvH, "7");
  // Only the first three digits of 12345 are converted.
  EXPECT_EQ(v.almacen, 123);
  EXPECT_STREQ(v.conceptos, "01,05,");
  EXPECT_STREQ(v.docuD, "123456789");
}

TEST_F(SeccionFiltro, ProductKindsMissingOrEmpty) {
  struct Case {
    const char* lineas;
    char proInven, servicios, kits, numsSerie, existencias;
  };
  // The rows set a missing key against an empty one: without Kits the field is S, with an empty
  // Kits it is 0. An empty Existencias, by contrast, still gives the default T.
  const Case cases[] = {
      {"", 'S', 'S', 'S', 'N', 'T'},
      {"Kits=\r\n", 'S', 'S', 0, 'N', 'T'},
      {"Kits=N\r\nServicios=no\r\nPro_Inven=x\r\n", 'S', 'N', 'N', 'N', 'T'},
      {"Nums_Serie=\r\nExistencias=\r\n", 'S', 'S', 'S', 0, 'T'},
      {"Nums_Serie=si\r\nExistencias=n\r\n", 'S', 'S', 'S', 'S', 'N'},
      {"Existencias=S\r\nPro_Inven=\r\nServicios=\r\n", 0, 0, 'S', 'N', 'S'},
      {"Existencias=cero\r\n", 'S', 'S', 'S', 'N', 'T'},
  };
  for (const Case& c : cases) {
    // A new object for each case, so that no letter can come from the row before.
    MyVarEstad v(kTablaInventario);
    Lee(v, c.lineas, kTablaInventario);
    EXPECT_EQ(v.proInven, c.proInven) << c.lineas;
    EXPECT_EQ(v.servicios, c.servicios) << c.lineas;
    EXPECT_EQ(v.kits, c.kits) << c.lineas;
    EXPECT_EQ(v.numsSerie, c.numsSerie) << c.lineas;
    EXPECT_EQ(v.existencias, c.existencias) << c.lineas;
  }
}

TEST_F(SeccionFiltro, MultiWarehouseStockConditionOnlyWhenGiven) {
  struct Case {
    const char* lineas;
    char existencias;
  };
  // Without the key no condition is set. The T row gives S here, although the inventory table
  // would keep it as T.
  const Case cases[] = {{"", 0}, {"Existencias=n\r\n", 'N'}, {"Existencias=T\r\n", 'S'}};
  for (const Case& c : cases) {
    MyVarEstad v(kTablaMultialmacen);
    Lee(v, c.lineas, kTablaMultialmacen);
    EXPECT_EQ(v.existencias, c.existencias) << c.lineas;
  }
}

TEST_F(SeccionFiltro, ConceptTextKeepsAtMost199Characters) {
  MyVarEstad v(kTablaMovimientos);
  // The 300 characters fit in the reader's buffer of 1016 bytes, so the cut to 199 can only come
  // from the size of the field.
  Lee(v, "Conceptos=" + std::string(300, '1') + "\r\n", kTablaMovimientos);
  EXPECT_EQ(std::string(v.conceptos), std::string(199, '1'));
}

TEST_F(SeccionFiltro, OtherTablesReadNoKey) {
  // Table 21213 has no case in the switch, so Clav_d is ignored although it is present.
  MyVarEstad v(21213);
  Lee(v, "Clav_d=10\r\n", 21213);
  EXPECT_STREQ(v.clavD, "");
}

}  // namespace
