#include "palm/informe_corrida.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// When several things happened, the code tells the one that matters most:
// a refused run, then one that could not start, then a stop, then a failure.
TEST(InformeCorrida, ExitCodeTakesTheWeightiestOutcome) {
  struct Case {
    bool ocupada, noInicia, detenida, fallo;
    int code;
  } cases[] = {
      {false, false, false, false, 0}, {false, false, false, true, 1}, {false, false, true, true, 4},
      {false, true, true, true, 2},    {true, true, true, true, 3},    {true, false, false, false, 3},
      {false, true, false, false, 2},  {false, false, true, false, 4},
  };
  for (const Case& c : cases) {
    InformeCorrida r;
    testing::internal::CaptureStderr();
    if (c.fallo) r.Fallo("causa");
    if (c.detenida) r.Detenida();
    if (c.noInicia) r.NoInicia("causa");
    if (c.ocupada) r.Ocupada("texto");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.Codigo(), c.code) << c.ocupada << c.noInicia << c.detenida << c.fallo;
  }
}

// Every line names the query; the last line sums the run up, in Spanish
// counted words, and says where the databases went.
TEST(InformeCorrida, LinesNameTheQueryAndTheSummaryCountsTheRun) {
  InformeCorrida r;
  testing::internal::CaptureStderr();
  r.Consulta(2, "GEX01002.C01");
  r.Fallo("datos/CLIE.D01: no existe", "Error al abrir la base de datos...");
  r.Consulta(3, "GEX01003.C01");
  r.Corre();
  r.Titulo("Facturas 2025   ");
  r.Aviso("llega al l\xEDmite de 25 filas");
  r.Escrita(25);
  r.Encolada("Ventas", "Palm/Ventas/install");
  r.Detenida();
  r.Detenida();  // said once
  r.Resumen();
  const std::string dicho = testing::internal::GetCapturedStderr();
  EXPECT_EQ(dicho,
            "gexpalm: Error al abrir la base de datos... Consulta2 (GEX01002.C01): datos/CLIE.D01: no existe\n"
            "gexpalm: Consulta3 (GEX01003.C01 \"Facturas 2025\"): llega al l\xC3\xADmite de 25 filas\n"
            "gexpalm: exportaci\xC3\xB3n detenida por una se\xC3\xB1" "al (&Salir); no se inician m\xC3\xA1s consultas\n"
            "gexpalm: resumen: 1 consulta corrida, 1 base de datos escrita, 25 filas, 1 fallo; encoladas para "
            "\"Ventas\" en Palm/Ventas/install\n");
  InformeCorrida vacio;
  testing::internal::CaptureStderr();
  vacio.Resumen();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "gexpalm: resumen: 0 consultas corridas, 0 bases de datos escritas, 0 filas, 0 fallos; ninguna encolada\n");
}

}  // namespace
