#include "palm/my_c_consulta.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "palm/informe_corrida.h"
#include "testing/data_folder_fixture.h"

namespace {

class MyCConsultaTest : public DataFolderTest {};

// The filter record made for a query belongs to its run: loading a
// definition and its filter leaves nothing behind once the run object is
// gone (the sanitizer build checks for leaks). Outside mode 3 nothing is
// exported.
TEST_F(MyCConsultaTest, FilterRecordIsReleasedWithItsQueryRun) {
  Write("GEX01001.C01",
        "[Consulta]\r\nId=21200\r\nNumCols=1\r\nArchivo=22\r\nIndice=0\r\nTitulo=Clientes\r\n"
        "[Columna1]\r\nTitulo=Clave\r\nFormula=<Clie-Clave>\r\nTipodato=2\r\n[Filtro]\r\nClav_d=1\r\n");
  for (int vez = 0; vez < 2; ++vez) {
    MyCConsulta consulta;
    consulta.Ejecuta(nullptr, "GEX01001.C01", 0);
    consulta.Ejecuta(nullptr, "GEX01001.C01", 0);
  }
  EXPECT_FALSE(std::filesystem::exists("Clientes.pdb"));
}

// Definitions numbered from 1000 on have 13-character names; they are found
// and loaded like the others. A name too long for the run is a failure, never
// cut to another file's name.
TEST_F(MyCConsultaTest, DefinitionNamesOfThirteenCharactersAreFound) {
  const std::string definicion =
      "[Consulta]\r\nId=21200\r\nNumCols=1\r\nArchivo=22\r\nIndice=0\r\nTitulo=Clientes mil\r\n"
      "[Columna1]\r\nTitulo=Clave\r\nFormula=<Clie-Clave>\r\nTipodato=2\r\n";
  Write("GEX011006.C01", definicion);
  Informe.Reinicia();
  Informe.Consulta(1, "GEX011006.C01");
  MyCConsulta consulta;
  consulta.Ejecuta(nullptr, "GEX011006.C01", 0);
  EXPECT_EQ(Informe.Fallos(), 0);
  EXPECT_NE(Informe.QueConsulta().find("Clientes mil"), std::string::npos) << Informe.QueConsulta();

  Informe.Reinicia();
  consulta.Ejecuta(nullptr, "GEX0112345678.C01", 0);
  EXPECT_EQ(Informe.Fallos(), 1);
  Informe.Reinicia();
}

}  // namespace
