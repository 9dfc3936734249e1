// Every data file of a generated company agrees with each of its indexes the
// agreement check knows (gexdump -d): the catalogues, the movements, the
// documents with their lines by number, customer or supplier and date, and
// the mask indexes of names and descriptions.
#include <gtest/gtest.h>

#include <string>

#include "testing/compania_generada.h"
#include "testing/test_dir.h"

namespace {

using cifras_prueba::Corre;
using cifras_prueba::Programa;
using cifras_prueba::Resultado;

TEST(ConcordanciaCompania, EveryFileAgreesWithEachOfItsIndexes) {
  TestDir dir;
  const Resultado g = Corre(Programa("gexgen"), dir.path(), {"--out", dir.path(), "--scale", "1", "--seed", "3"});
  ASSERT_EQ(g.codigo, 0) << g.errores;
  const struct {
    const char* datos;
    const char* indice;
    bool documentos;
  } pares[] = {
      {"CLIE", "CLIE", false}, {"PROV", "PROV", false}, {"INVE", "INVE", false}, {"MINV", "MINV", false},
      {"VEND", "VEND", false}, {"MULT", "MULT", false}, {"FACT", "FACT", true},  {"FACT", "FCLI", true},
      {"FACT", "FACF", true},  {"COMP", "COMP", true},  {"COMP", "CPRO", true},  {"COMP", "CMPF", true},
      {"CLIE", "CLIM", false}, {"PROV", "PROM", false}, {"INVE", "INVM", false},
  };
  for (const auto& p : pares) {
    SCOPED_TRACE(std::string(p.datos) + " " + p.indice);
    const std::string datos = dir.path() + "/datos/";
    const Resultado r = Corre(Programa("gexdump"), datos,
                              {"-d", datos + p.datos + ".D01", datos + p.indice + ".X01"});
    EXPECT_EQ(r.codigo, 0) << r.salida << r.errores;
    EXPECT_NE(r.salida.find("datos e \xC3\xADndice concuerdan"), std::string::npos) << r.salida;
    // The lines of the documents are there, and none is taken for a header.
    if (p.documentos) {
      EXPECT_NE(r.salida.find(" partidas; "), std::string::npos) << r.salida;
    }
  }
}

}  // namespace
