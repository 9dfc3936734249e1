// Query runs over small companies: what a database holds for cancelled
// documents, link markers, status texts, missing linked records, width
// classes, totals, row limits, and the queries that export nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "palm/pdb_writer.h"
#include "tests/queryrun_fixture.h"

namespace {

using Filas = std::vector<std::string>;

std::string Col(const std::string& titulo, const std::string& formula, int tipoDato, const std::string& masc,
                int lonCampo, int ancho = 20, bool totDin = false) {
  return "Titulo=" + titulo + "\r\nFormula=" + formula + "\r\nTipodato=" + std::to_string(tipoDato) +
         "\r\nMasc=" + masc + "\r\nloncampo=" + std::to_string(lonCampo) + "\r\nAncho=" + std::to_string(ancho) +
         "\r\nTotDin=" + (totDin ? "Si" : "No") + "\r\n";
}

const char* kTodosLosEstados = "Original=1\r\nEmitida=2\r\nCancelada=4\r\nDevuelta=8\r\nDevParc=16\r\nSinMov=32\r\n";

class QueryRunCases : public CompaniaPrueba {
 protected:
  // Customers "    1" ... with the given salesman key, status and balance.
  void Cliente(const std::string& clave, const std::string& vendedor, const std::string& status, double saldo,
               float descuento = 0) {
    static const Tabla t(21200);
    Registro r(t, Longitud(22));
    r.Texto("CClie", clave).Texto("Nombre", "Cliente " + clave).Texto("Vend", vendedor).Texto("Status", status);
    r.Numero("Saldo", saldo).Numero("Descuento", descuento);
    Alta(22, r, 0, clave);
  }
  void Vendedor(const std::string& clave, const std::string& nombre) {
    static const Tabla t(21210);
    Registro r(t, Longitud(30));
    r.Texto("Clv_Vend", clave).Texto("Nombre", nombre);
    Alta(30, r, 8, clave);
  }
  // A sales document header of type tipo.
  void Venta(char tipo, const std::string& doc, char status, signed char bloq, const std::string& conv,
             double importe) {
    static const Tabla t(21203);
    Registro r(t, Longitud(24));
    r.Texto("tip_reg", "E").Texto("tip_doc", std::string(1, tipo)).Texto("cve_doc", doc);
    r.Texto("status", std::string(1, status)).Texto("DocAntSig", conv).Texto("cve_clpv", "    1");
    r.Numero("bloq", bloq).Numero("can_tot", importe).Numero<std::uint16_t>("num_part", 0);
    Alta(24, r, 2, std::string(1, tipo) + doc);
  }
  void Compra(char tipo, const std::string& doc, char status, signed char bloq, const std::string& conv) {
    static const Tabla t(21207);
    Registro r(t, Longitud(29));
    r.Texto("tip_reg", "E").Texto("tip_doc", std::string(1, tipo)).Texto("cve_doc", doc);
    r.Texto("status", std::string(1, status)).Texto("DocAntSig", conv);
    r.Numero("bloq", bloq).Numero<std::uint16_t>("num_part", 0);
    Alta(29, r, 7, std::string(1, tipo) + doc);
  }
};

// Three invoices, one cancelled: all three are rows, the total holds two;
// the status column shows the document status text.
TEST_F(QueryRunCases, CancelledInvoiceIsExportedButStaysOutOfTheTotals) {
  Venta('F', "      1", 'E', -1, "", 100);
  Venta('F', "      2", 'C', -1, "", 1000);
  Venta('F', "      3", 'A', 0, "", 10);
  Escribe("datos/GEX01001.C01",
          Definicion("Id=21203\r\nArchivo=24\r\nIndice=2\r\nTitulo=Facturas\r\n",
                     {Col("Doc", "<Fac-Documento>", 2, "7", 7), Col("Estado", "<Fac-Status>", 34, "", 9),
                      Col("Importe", "<Fac-Subtotal>", 9, "#####.##", 8, 20, true)},
                     std::string("Tipo=F\r\n") + kTodosLosEstados));
  EXPECT_EQ(Exporta({"GEX01001.C01"}), 1);
  PdbImage img;
  ASSERT_TRUE(Lee("Facturas", &img));
  ASSERT_EQ(img.dataRows(), 5u);
  EXPECT_EQ(Fila(img, 0), (Filas{"1", "Emitida", "  100.00"}));
  EXPECT_EQ(Fila(img, 1), (Filas{"2", "Cancelada", " 1000.00"}));
  EXPECT_EQ(Fila(img, 2), (Filas{"3", "dev.Parc.", "   10.00"}));
  EXPECT_EQ(Fila(img, 3), (Filas{"                ", "                ", "----------------"}));
  EXPECT_EQ(Fila(img, 4), (Filas{"TOTALES", "               ", "  110.00"}));
}

// The link marker of a document query names no field in its hyphen
// spelling: it is not compiled (the run goes on) and reads as a blank, in
// both spellings, for sales and for purchases.
TEST_F(QueryRunCases, LinkMarkerInEitherSpellingReadsAsABlankAndTheRunGoesOn) {
  Venta('F', "      1", 'E', -1, "", 100);
  Compra('C', "      1", 'E', -1, "");
  Escribe("datos/GEX01001.C01",
          Definicion("Id=21203\r\nArchivo=24\r\nIndice=2\r\nTitulo=Ventas\r\n",
                     {Col("Doc", "<Fac-Documento>", 2, "7", 7), Col("Liga", "<Fac-Liga_Inv>", 2, "5", 5),
                      Col("Liga2", "<Fac_Liga_Inv>", 2, "5", 5)},
                     std::string("Tipo=F\r\n") + kTodosLosEstados));
  Escribe("datos/GEX01002.C01",
          Definicion("Id=21207\r\nArchivo=29\r\nIndice=7\r\nTitulo=Compras\r\n",
                     {Col("Doc", "<Comp-Cve_doc>", 2, "7", 7), Col("Liga", "<Comp-Liga_Inv>", 2, "5", 5),
                      Col("Liga2", "<Comp_Liga_Inv>", 2, "5", 5)},
                     std::string("Tipo=C\r\n") + kTodosLosEstados));
  Exporta({"GEX01001.C01", "GEX01002.C01"});
  EXPECT_EQ(Continua, 1);
  for (const char* nombre : {"Ventas", "Compras"}) {
    PdbImage img;
    ASSERT_TRUE(Lee(nombre, &img)) << nombre;
    ASSERT_EQ(img.dataRows(), 1u);
    EXPECT_EQ(Fila(img, 0), (Filas{"1", "", ""})) << nombre;
  }
}

// The status column of a document query shows the status text the row
// assembly built (an order turned into a purchase: received), not only its
// first letter.
TEST_F(QueryRunCases, StatusColumnShowsTheWholeStatusText) {
  Compra('O', "      1", 'E', 1, "C0000009");
  Compra('O', "      2", 'E', 0, "C0000010");
  Compra('O', "      3", 'A', -1, "");
  Escribe("datos/GEX01001.C01",
          Definicion("Id=21207\r\nArchivo=29\r\nIndice=7\r\nTitulo=Ordenes\r\n",
                     {Col("Doc", "<Comp-Cve_doc>", 2, "7", 7), Col("Estado", "<Comp-Status>", 34, "", 9)},
                     std::string("Tipo=O\r\n") + kTodosLosEstados));
  Exporta({"GEX01001.C01"});
  PdbImage img;
  ASSERT_TRUE(Lee("Ordenes", &img));
  ASSERT_EQ(img.dataRows(), 3u);
  EXPECT_EQ(Fila(img, 0), (Filas{"1", "Recibida"}));
  EXPECT_EQ(Fila(img, 1), (Filas{"2", "rec.Parc."}));
  EXPECT_EQ(Fila(img, 2), (Filas{"3", "Original"}));
}

// A customer whose salesman is not in the salesman file shows empty salesman
// fields; the field lengths follow the width classes; the database name is
// the title cut to 31 characters.
TEST_F(QueryRunCases, CustomerWithoutSalesmanRecordShowsEmptySalesmanFields) {
  Vendedor("    7", "Ana Salas");
  Cliente("    1", "    7", "A", 0);
  Cliente("    2", "    8", "A", 0);
  Escribe("datos/GEX01001.C01",
          Definicion("Id=21200\r\nArchivo=22\r\nIndice=0\r\nTitulo=Clientes y sus vendedores de la zona norte\r\n",
                     {Col("Clave", "<Clie-Clave>", 2, "5", 5, 20), Col("Vendedor", "<Vend-Nombre>", 2, "30", 30, 21),
                      Col("Vend", "<Vend-Clave>", 2, "5", 5, 250), Col("Nombre", "<Clie-Nombre>", 2, "60", 60, 251)}));
  Exporta({"GEX01001.C01"});
  PdbImage img;
  ASSERT_TRUE(Lee("Clientes y sus vendedores de la", &img));
  ASSERT_EQ(img.dataRows(), 2u);
  EXPECT_EQ(Fila(img, 0), (Filas{"1", "Ana Salas", "7", "Cliente     1"}));
  EXPECT_EQ(Fila(img, 1), (Filas{"2", "", "", "Cliente     2"}));
  std::vector<std::string> longitudes;
  for (int i = 0; i < 4; ++i) longitudes.push_back(img.lengths().items[static_cast<std::size_t>(i)].second);
  EXPECT_EQ(longitudes, (Filas{"10", "30", "90", "100"}));
}

// A totalled float column (tipoDato 8) shows blanks under its total; a
// totalled tipoDato 10 column shows dashes in the separator and blanks in
// the totals line.
TEST_F(QueryRunCases, TotalsOfFloatAndType10ColumnsAreBlank) {
  Cliente("    1", "", "A", 5, 1.5f);
  Cliente("    2", "", "A", 7, 2.5f);
  Escribe("datos/GEX01001.C01",
          Definicion("Id=21200\r\nArchivo=22\r\nIndice=0\r\nTitulo=Totales\r\n",
                     {Col("Clave", "<Clie-Clave>", 2, "5", 5), Col("Desc", "<Clie-Descuento>", 8, "##.##", 8, 20, true),
                      Col("Saldo", "<Clie-Saldo>", 10, "###.##", 8, 20, true),
                      Col("Saldo2", "<Clie-Saldo>", 9, "###.##", 8, 20, true)}));
  Exporta({"GEX01001.C01"});
  PdbImage img;
  ASSERT_TRUE(Lee("Totales", &img));
  ASSERT_EQ(img.dataRows(), 4u);
  EXPECT_EQ(Fila(img, 0), (Filas{"1", " 1.50", "  5.00", "  5.00"}));
  EXPECT_EQ(Fila(img, 2), (Filas{"                ", "                ", "----------------", "----------------"}));
  EXPECT_EQ(Fila(img, 3), (Filas{"TOTALES", "        ", "        ", " 12.00"}));
}

class RowLimit : public QueryRunCases {
 protected:
  void SetUp() override {
    QueryRunCases::SetUp();
    for (const char* c : {"    1", "    2", "    3", "    4", "    5"}) Cliente(c, "", c[4] == '2' ? "S" : "A", 1);
    Escribe("datos/GEX01001.C01",
            Definicion("Id=21200\r\nArchivo=22\r\nIndice=0\r\nTitulo=Limite\r\n",
                       {Col("Clave", "<Clie-Clave>", 2, "5", 5), Col("Saldo", "<Clie-Saldo>", 9, "#.##", 8, 20, true)},
                       "Status=A\r\n"));
  }
};

TEST_F(RowLimit, ZeroRowsLeaveTheDescriptionsAndTheTotals) {
  Exporta({"GEX01001.C01,0"});
  PdbImage img;
  ASSERT_TRUE(Lee("Limite", &img));
  ASSERT_EQ(img.dataRows(), 2u);
  EXPECT_EQ(Fila(img, 1), (Filas{"TOTALES", "0.00"}));
}

TEST_F(RowLimit, LimitCountsExportedRowsNotRefusedRecords) {
  Exporta({"GEX01001.C01,3"});
  PdbImage img;
  ASSERT_TRUE(Lee("Limite", &img));
  ASSERT_EQ(img.dataRows(), 5u);
  EXPECT_EQ(Fila(img, 0)[0], "1");
  EXPECT_EQ(Fila(img, 1)[0], "3");
  EXPECT_EQ(Fila(img, 2)[0], "4");
}

TEST_F(RowLimit, NegativeLimitAllowsEveryRow) {
  Exporta({"GEX01001.C01,-1"});
  PdbImage img;
  ASSERT_TRUE(Lee("Limite", &img));
  EXPECT_EQ(img.dataRows(), 4u + 2u);
}

// "&Salir" reaches the tray window during the peek after a record of the
// walk: the run stops after that record, and the rows so far are still
// written, with their totals. The peeks come after every record, exported
// or refused: after the third (customers 1 and 3 exported, 2 refused).
struct SalirTrasTresRegistros : plat::OutsideSource {
  plat::Hwnd tray = nullptr;
  int entregas = 0;
  bool Pending() const override { return true; }
  void Deliver() override {
    if (++entregas == 3) plat::SendMessage(tray, kTrayMessage, 0, 0);
  }
  void Wait() override {}
};
SalirTrasTresRegistros* g_salir = nullptr;

long TraySalir(plat::Hwnd hwnd, unsigned msg, std::uintptr_t, std::intptr_t) {
  if (msg == plat::WM_CREATE && g_salir) g_salir->tray = hwnd;
  if (msg == kTrayMessage) Continua = 0;
  return 1;
}

TEST_F(RowLimit, SalirDuringTheRowsStopsAfterTheCurrentRowAndTheDatabaseIsKept) {
  SalirTrasTresRegistros fuente;
  g_salir = &fuente;
  plat::SetOutsideSource(&fuente);
  Exporta({"GEX01001.C01"}, 100, &TraySalir);
  plat::SetOutsideSource(nullptr);
  g_salir = nullptr;
  PdbImage img;
  ASSERT_TRUE(Lee("Limite", &img));
  ASSERT_EQ(img.dataRows(), 2u + 2u);
  EXPECT_EQ(Fila(img, 1)[0], "3");
  EXPECT_EQ(Fila(img, 3), (Filas{"TOTALES", "2.00"}));
}

// A definition that does not load (NumCols 0) exports nothing, without a
// message; the next query runs.
TEST_F(QueryRunCases, DefinitionThatDoesNotLoadExportsNothing) {
  Cliente("    1", "", "A", 1);
  Escribe("datos/GEX01001.C01", "[Consulta]\r\nId=21200\r\nNumCols=0\r\nArchivo=22\r\nIndice=0\r\nTitulo=Vacia\r\n");
  Escribe("datos/GEX01002.C01", Definicion("Id=21200\r\nArchivo=22\r\nIndice=0\r\nTitulo=Siguiente\r\n",
                                           {Col("Clave", "<Clie-Clave>", 2, "5", 5)}));
  EXPECT_EQ(Exporta({"GEX01001.C01", "GEX01002.C01"}), 1);
  EXPECT_FALSE(std::filesystem::exists("Vacia.pdb"));
  PdbImage img;
  ASSERT_TRUE(Lee("Siguiente", &img));
  EXPECT_EQ(img.dataRows(), 1u);
}

// A query type gexpalm has no files for (receivables) is skipped without a
// database and without stopping the run.
TEST_F(QueryRunCases, QueryTypeWithoutFilesIsSkippedAndTheRunGoesOn) {
  Cliente("    1", "", "A", 1);
  Escribe("datos/GEX01001.C01", Definicion("Id=21213\r\nArchivo=25\r\nIndice=3\r\nTitulo=Cobranza\r\n",
                                           {Col("Clave", "<Clie-Clave>", 2, "5", 5)}));
  Escribe("datos/GEX01002.C01", Definicion("Id=21200\r\nArchivo=22\r\nIndice=0\r\nTitulo=Siguiente\r\n",
                                           {Col("Clave", "<Clie-Clave>", 2, "5", 5)}));
  EXPECT_EQ(Exporta({"GEX01001.C01", "GEX01002.C01"}), 1);
  EXPECT_EQ(Continua, 1);
  EXPECT_FALSE(std::filesystem::exists("Cobranza.pdb"));
  PdbImage img;
  ASSERT_TRUE(Lee("Siguiente", &img));
  EXPECT_EQ(img.dataRows(), 1u);
}

// A database holds at most 65535 records: the data rows stop at 65529, so
// that the four descriptions, the separator and the totals still fit.
TEST_F(QueryRunCases, DataRowsStopWhereTheRecordCountStillHoldsTheTotals) {
  static const Tabla t(21200);
  Registro r(t, Longitud(22));
  r.Texto("CClie", "    1").Numero("Saldo", 1.0);
  constexpr unsigned kClientes = PdbWriter::kMaxDataRows + 5;
  for (unsigned i = 0; i < kClientes; ++i) Alta(22, r, -1, "");
  Escribe("datos/GEX01001.C01",
          Definicion("Id=21200\r\nArchivo=22\r\nIndice=-1\r\nTitulo=Muchos\r\n",
                     {Col("Clave", "<Clie-Clave>", 2, "5", 5), Col("Saldo", "<Clie-Saldo>", 9, "######", 8, 20, true)}));
  Exporta({"GEX01001.C01"}, -1);
  PdbImage img;
  ASSERT_TRUE(Lee("Muchos", &img));
  ASSERT_EQ(img.records.size(), 65535u);
  EXPECT_EQ(img.dataRows(), PdbWriter::kMaxDataRows + 2);
  EXPECT_EQ(Fila(img, PdbWriter::kMaxDataRows + 1), (Filas{"TOTALES", " 65529"}));
}

// A database that cannot be created (a folder holds its name) skips its
// query: nothing is queued and the run goes on.
TEST_F(QueryRunCases, DatabaseThatCannotBeCreatedSkipsItsQueryAndTheRunGoesOn) {
  Cliente("    1", "", "A", 1);
  Escribe("datos/GEX01001.C01", Definicion("Id=21200\r\nArchivo=22\r\nIndice=0\r\nTitulo=Bloqueada\r\n",
                                           {Col("Clave", "<Clie-Clave>", 2, "5", 5)}));
  Escribe("datos/GEX01002.C01", Definicion("Id=21200\r\nArchivo=22\r\nIndice=0\r\nTitulo=Siguiente\r\n",
                                           {Col("Clave", "<Clie-Clave>", 2, "5", 5)}));
  std::filesystem::create_directory("Bloqueada.pdb");
  EXPECT_EQ(Exporta({"GEX01001.C01", "GEX01002.C01"}), 1);
  EXPECT_EQ(Continua, 1);
  EXPECT_TRUE(std::filesystem::is_directory("Bloqueada.pdb"));
  PdbImage img;
  ASSERT_TRUE(Lee("Siguiente", &img));
  EXPECT_EQ(img.dataRows(), 1u);
}

// A walk whose range holds nothing writes no database.
TEST_F(QueryRunCases, EmptyWalkWritesNoDatabase) {
  Venta('F', "      1", 'E', -1, "", 100);
  Escribe("datos/GEX01001.C01", Definicion("Id=21203\r\nArchivo=24\r\nIndice=2\r\nTitulo=Remisiones\r\n",
                                           {Col("Doc", "<Fac-Documento>", 2, "7", 7)},
                                           std::string("Tipo=R\r\n") + kTodosLosEstados));
  Exporta({"GEX01001.C01"});
  EXPECT_FALSE(std::filesystem::exists("Remisiones.pdb"));
}

// A line file that cannot be made (a folder holds its name): the query is not
// walked, no database is written or queued, and the run goes on.
TEST_F(QueryRunCases, LineFileThatCannotBeMadeWritesNoDatabase) {
  Cliente("    1", "", "A", 1);
  Escribe("datos/GEX01001.C01", Definicion("Id=21200\r\nArchivo=22\r\nIndice=0\r\nTitulo=SinLineas\r\n",
                                           {Col("Clave", "<Clie-Clave>", 2, "5", 5)}));
  std::filesystem::create_directory("TempC.tmp");
  EXPECT_EQ(Exporta({"GEX01001.C01"}), 1);
  EXPECT_EQ(Continua, 1);
  EXPECT_FALSE(std::filesystem::exists("SinLineas.pdb"));
  EXPECT_TRUE(std::filesystem::is_directory("TempC.tmp"));
  std::filesystem::remove("TempC.tmp");
}

}  // namespace
