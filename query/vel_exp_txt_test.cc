#include "query/vel_exp_txt.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "query/datos_expor.h"
#include "query/var_cns.h"

namespace {

struct Col {
  const char* titulo;
  std::int16_t tipoDato;
  std::int16_t lonCampo;
  const char* masc;
};

// The line length AsignaMem gives a query of these columns.
std::int16_t LonLinea(const std::vector<Col>& cols, char encabezados) {
  VarCns cns(static_cast<std::int16_t>(cols.size()));
  cns.numCols = static_cast<std::int16_t>(cols.size());
  for (std::size_t i = 0; i < cols.size(); ++i) {
    ColCns& c = cns.columnas[i];
    std::snprintf(c.titulo, sizeof c.titulo, "%s", cols[i].titulo);
    std::memcpy(c.masc, cols[i].masc, std::strlen(cols[i].masc));
    c.tipoDato = cols[i].tipoDato;
    c.lonCampo = cols[i].lonCampo;
  }
  DatosExpor datos;
  datos.encabezados = encabezados;
  VelExpTxt exp(nullptr, &cns, nullptr, "SALIDA.TXT", &datos);
  EXPECT_EQ(exp.AsignaMem(), 1);
  return exp.GetLonLinea();
}

TEST(VelExpTxtTest, LineLengthHoldsTheColumnsAndTheHeader) {
  // Data widths: lonCampo 10, the mask 6, 4 for tipoDato 7, 3 for 4.
  const std::vector<Col> cuatro = {{"A", 2, 10, ""}, {"BB", 9, 8, "###.##"}, {"CCC", 7, 5, ""},
                                   {"DDDD", 4, 1, ""}};
  EXPECT_EQ(LonLinea(cuatro, 'N'), 3 * 4 + 23 + 1);
  EXPECT_EQ(LonLinea(cuatro, 'S'), 3 * 4 + 23 + 1);  // the header (35) is shorter
  // A header wider than the data: " %-20.20s" for a mask starting with 20.
  const std::vector<Col> una = {{"TITULO LARGO", 2, 3, "20"}};
  EXPECT_EQ(LonLinea(una, 'N'), 3 + 3 + 1);
  EXPECT_EQ(LonLinea(una, 'S'), 1 + 20 + 1);
}

}  // namespace
