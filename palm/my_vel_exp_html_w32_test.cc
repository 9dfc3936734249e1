/*
 * Compares the whole caption chosen for a data file and document type with the expected text, over
 * a table that includes types without a caption.
 */
#include "palm/my_vel_exp_html_w32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TituloConsulta, CaptionByDataFileAndDocumentType) {
  const struct {
    std::int16_t archivo;
    // Case counts: with data file 29, 'd' has a caption and 'D' gives an empty one.
    char tipo;
    const char* titulo;
  } casos[] = {
      {22, 0, "Consulta de Clientes</B></CAPTION>\n"},
      {24, 'F', "Facturas    </B></CAPTION>\n"},
      {24, 'D', "Devoluciones de Venta</B></CAPTION>\n"},
      {24, 'X', ""},
      {29, 'O', "&Oacute;rdenes de Compra</B></CAPTION>\n"},
      {29, 'd', "Devoluciones de Compra</B></CAPTION>\n"},
      {29, 'D', ""},
      {31, 0, "Consulta de Multialmac&eacute;n</B></CAPTION>\n"},
      {36, 0, "Consulta de Datos</B></CAPTION>\n"},
  };
  for (const auto& c : casos) EXPECT_EQ(std::string(TituloConsulta(c.archivo, c.tipo)), c.titulo) << c.archivo << c.tipo;
}

}  // namespace
