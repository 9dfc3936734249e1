/*
 * Checks the definition reader on small definition files written into a test data folder. A test
 * builds the text with Definicion, writes it as GEX01001.C01, calls Inicia and then Lee, and looks
 * at the filter values in the run variables or at GetValido. The reader and its MyVarEstad are
 * made anew for every definition.
 */
#include "palm/my_arch_config_cns.h"

#include <gtest/gtest.h>

#include <string>

#include "palm/my_var_estad.h"
#include "testing/data_folder_fixture.h"
#include "query/var_cns.h"

namespace {

class MyArchConfigCnsTest : public DataFolderTest {
 protected:
  // filtro goes after the only column section; an empty text gives a definition without a filter.
  static std::string Definicion(int archivo, int indice, const std::string& filtro) {
    return "[Consulta]\r\nId=21200\r\nNumCols=1\r\nArchivo=" + std::to_string(archivo) +
           "\r\nIndice=" + std::to_string(indice) +
           "\r\nTitulo=Clientes\r\n[Columna1]\r\nTitulo=Clave\r\nFormula=<Clie-Clave>\r\nTipodato=2\r\n" + filtro;
  }
};

// The filter of the definition reaches the run variables, normalised.
TEST_F(MyArchConfigCnsTest, FilterSectionIsReadIntoTheRunVariables) {
  Write("GEX01001.C01", Definicion(22, 0, "[Filtro]\r\nClav_d=10\r\nClasifi=A\r\nStatus=a\r\n"));
  MyVarEstad vars(0);
  MyArchConfigCns cfg("GEX01001.C01", 0);
  cfg.Inicia("GEX01001.C01", 0);
  ASSERT_NE(cfg.Lee(&vars), nullptr);
  EXPECT_STREQ(vars.clavD, "   10");
  EXPECT_STREQ(vars.clasif, "A????");
  EXPECT_EQ(vars.status, 'A');
  EXPECT_EQ(vars.tablaDesc, 21200);
}

// A definition may name any file of the company's file table, 0 to 59; 60
// is the number of files and names none.
TEST_F(MyArchConfigCnsTest, FileNumbersStayBelowTheSizeOfTheFileTable) {
  // 59 equals the limit SetVarsLim sets (60 - 1) and passes; 60 fails as a file and as an index,
  // while -1 in both is accepted.
  const struct {
    int archivo, indice;
    bool valida;
  } casos[] = {{59, 59, true}, {22, 0, true}, {-1, -1, true}, {60, 0, false}, {22, 60, false}};
  for (const auto& c : casos) {
    Write("GEX01001.C01", Definicion(c.archivo, c.indice, ""));
    MyVarEstad vars(0);
    MyArchConfigCns cfg("GEX01001.C01", 0);
    cfg.Inicia("GEX01001.C01", 0);
    cfg.Lee(&vars);
    EXPECT_EQ(cfg.GetValido(), c.valida) << c.archivo << " " << c.indice;
  }
}

}  // namespace
