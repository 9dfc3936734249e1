/*
 * Checks the names built for definition files and catalogues from the prefix, user and company in
 * BaseLib; the tests change those shared values before the call, and the fixture provides the
 * rest.
 */
#include "query/definition_names.h"

#include <gtest/gtest.h>

#include <cstring>

#include "testing/data_folder_fixture.h"

namespace {

using DefinitionNames = DataFolderTest;

TEST_F(DefinitionNames, DefinitionFileOfAKey) {
  BaseLib::num_emp = 2;
  struct Caso {
    short clave;
    unsigned char consulta;
    const char* nombre;
  } casos[] = {
      {7, 1, "GEX01007.C02"},   {1234, 1, "GEX011234.C02"}, {7, 0, "GEX01007.E02"},
      {29999, 1, "GEX0129999.C02"}, {1, 1, "GEX01001.C02"},
  };
  for (const Caso& c : casos) {
    char out[kLongNombreDef];
    ArmaNombreArch(c.clave, c.consulta, out, nullptr);
    EXPECT_STREQ(out, c.nombre);
  }
}

TEST_F(DefinitionNames, TemplateTakesTheUserAndCompany) {
  BaseLib::num_usr = 3;
  BaseLib::num_emp = 12;
  char plantilla[] = "GEX01005.C01";
  char out[kLongNombreDef];
  // The key 0 is not used when there is a template: its number 005 stays, and only user 03 and
  // company 12 are written over it, in the template as well.
  ArmaNombreArch(0, 1, out, plantilla);
  EXPECT_STREQ(out, "GEX03005.C12");
  EXPECT_STREQ(plantilla, "GEX03005.C12");

  char corta[] = "GEX01";
  ArmaNombreArch(0, 1, out, corta);
  EXPECT_STREQ(out, "GEX01");
  // A null destination returns before the template is touched.
  ArmaNombreArch(0, 1, nullptr, plantilla);
}

TEST_F(DefinitionNames, CatalogueNames) {
  BaseLib::num_emp = 2;
  char out[kLongNombreDef];
  ArmaNomArchCfg(1, out);
  EXPECT_STREQ(out, "CONSUL01.C02");
  ArmaNomArchCfg(0, out);
  EXPECT_STREQ(out, "ESTADI01.C02");
  ArmaNomArchCfg(1, nullptr);
}

}  // namespace
