// gexdict as a person runs it: what each kind of argument shows, and what a
// wrong one says.
#include <gtest/gtest.h>

#include <string>

#include "testing/programa.h"

namespace {

Corrida Gexdict(const std::string& args) { return CorrePrograma("gexdict", args); }

TEST(Gexdict, FileNumberTableNameAndDescriptionIdEachShowTheirTable) {
  struct Case {
    const char* args;
    int code;
    const char* says;
  } cases[] = {
      {"22", 0, " 22 CLIE "},
      {"0", 0, "21200 CLIE \"Clientes\": archivo de datos 22"},
      {"clie", 0, "  0 CLIE "},
      {"CLIE", 0, "bytes guardados\n"},
      {"21200", 0, "21200 CLIE \"Clientes\": archivo de datos 22, \xC3\xADndice principal 0"},
      {"", 0, "mapa 32234:"},
      {"NADA", 1, "gexdict: NADA: no es el nombre de una tabla del diccionario\n"},
      {"99999", 1, "gexdict: 99999: no es un archivo del diccionario ni una descripci\xC3\xB3n\n"},
      {"-x", 2, "gexdict: opci\xC3\xB3n desconocida: -x\nuso: gexdict"},
      {"--help", 0, "uso: gexdict [QU\xC3\x89...]\n"},
  };
  for (const Case& c : cases) {
    const Corrida r = Gexdict(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
  // The table name shows the data file and its indexes.
  const Corrida r = Gexdict("CLIE");
  EXPECT_NE(r.out.find(" 22 CLIE "), std::string::npos) << r.out;
}

}  // namespace
