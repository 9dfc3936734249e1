// The record test, with filters read from a section Filtro and normalised as
// a query run does, over records and small companies.
#include "palm/prueba_filtro.h"

#include <cstring>
#include <functional>
#include <memory>

#include "testing/compania_prueba.h"
#include "palm/my_var_estad.h"
#include "company/registros_gex.h"
#include "palm/seccion_filtro.h"

namespace {

// Fixture for the record test over records held in memory. A test writes its filter as section
// text, Filtro turns it into normalised run variables, and Pasan feeds the records to one
// PruebaFiltro and returns the indexes that passed, so an expected {0, 2} means the first and
// third record of the test's own list.
class Filtros : public CompaniaPrueba {
 protected:
  // The run variables of a query of tabla whose section Filtro holds lineas;
  // extra sets the fields that the section does not give for the table.
  std::unique_ptr<MyVarEstad> Filtro(short tabla, const std::string& lineas,
                                     const std::function<void(MyVarEstad&)>& extra = {}) {
    MyVarEstad crudo(tabla);
    LeeSeccionFiltro(crudo, Definicion(lineas).c_str(), tabla);
    // extra runs before InitVars, so a value set there is normalised like one read from the
    // section. A test that needs a field exactly as given sets it on the returned variables
    // instead.
    if (extra) extra(crudo);
    auto v = std::make_unique<MyVarEstad>(tabla);
    v->InitVars(&crudo, tabla);
    return v;
  }
  // The records (by index in registros) that pass.
  std::vector<int> Pasan(short archivo, const MyVarEstad& v, const std::vector<std::string>& registros) {
    // One object tests the whole list, so buffers and values kept from one record are still there
    // for the next; several tests below depend on this to catch stale data. It only borrows v,
    // which is valid here because a temporary passed by the caller lives until the call has ended.
    PruebaFiltro p(archivo);
    p.PonContexto(&v, lista_);
    std::vector<int> pasan;
    for (std::size_t i = 0; i < registros.size(); ++i)
      if (p.Ejecuta(registros[i].data())) pasan.push_back(static_cast<int>(i));
    return pasan;
  }
  using Lista = std::vector<int>;

  // Also used for the supplier tests, which read the same fields at the same offsets. The defaults
  // leave the salesman empty and the status at A, so a test names just the fields its criterion
  // looks at.
  static std::string Cliente(const char* clave, const char* clasif, const char* vend = "",
                             char status = 'A') {
    std::string r = Registro(317);
    Pon(r, reg::kClPvClave, clave);
    Pon(r, reg::kClPvClasific, clasif);
    Pon(r, reg::kClieVend, vend);
    PonByte(r, reg::kClPvStatus, status);
    // With the last sale or purchase date unset, a date range cannot refuse the record until a
    // test writes a date into it.
    PonFecha(r, reg::kClPvFchUlt, fech{});
    return r;
  }
};

// ---- Customers and suppliers ----------------------------------------------

TEST_F(Filtros, ClassificationMaskIsCompleted) {
  const std::vector<std::string> clie = {Cliente("    1", "A1"), Cliente("    2", "AB"),
                                         Cliente("    3", "B1"), Cliente("    4", "")};
  // The ? stands for one character of any value: A? takes A1 and AB and refuses B1. The blank
  // classification of customer 4 fails either mask and passes only when none is given.
  EXPECT_EQ(Pasan(22, *Filtro(kTablaClientes, "Clasifi=A?\r\n"), clie), (Lista{0, 1}));
  EXPECT_EQ(Pasan(22, *Filtro(kTablaClientes, ""), clie), (Lista{0, 1, 2, 3}));
  EXPECT_EQ(Pasan(23, *Filtro(kTablaProveedores, "Clasifi=?1\r\n"), clie), (Lista{0, 2}));
}

TEST_F(Filtros, KeyBoundsJustifiedAndOnlyTheLowerOne) {
  const std::vector<std::string> clie = {Cliente("    5", ""), Cliente("   10", ""),
                                         Cliente("   20", ""), Cliente("   21", ""),
                                         Cliente("A1   ", "")};
  // The bound 10 is compared as "   10". "    5" lies below it because a space sorts before the
  // digit 1, and "   21" lies above "   20".
  EXPECT_EQ(Pasan(22, *Filtro(kTablaClientes, "Clav_d=10\r\nClav_h=20\r\n"), clie), (Lista{1, 2}));
  // With no upper bound, "A1   " passes too: its first byte, a letter, sorts after the leading
  // space of every right-justified number.
  EXPECT_EQ(Pasan(22, *Filtro(kTablaClientes, "Clav_d=10\r\n"), clie), (Lista{1, 2, 3, 4}));
}

TEST_F(Filtros, MaskBoundComparedAsTheWalkRangeUsesIt) {
  // "   99" starts with a space and falls below the lower bound, while "C1   " starts above B and
  // so exceeds the upper bound whatever bytes follow.
  const std::vector<std::string> clie = {Cliente("A1   ", ""), Cliente("B1   ", ""),
                                         Cliente("BZ   ", ""), Cliente("C1   ", ""),
                                         Cliente("   99", "")};
  // "A    " .. "B\xFF\xFF\xFF\xFF": BZ is inside the range the walk reaches
  EXPECT_EQ(Pasan(22, *Filtro(kTablaClientes, "Clav_d=A*\r\nClav_h=B*\r\n"), clie),
            (Lista{0, 1, 2}));
}

TEST_F(Filtros, SalesmanStatusAndLastSale) {
  std::vector<std::string> clie = {Cliente("    1", "", "    7", 'A'),
                                   Cliente("    2", "", "    8", 'S'),
                                   Cliente("    3", "", "    7", 'S')};
  EXPECT_EQ(Pasan(22, *Filtro(kTablaClientes, "Vend_d=7\r\n"), clie), (Lista{0, 2}));
  // The letter is accepted in lower case and compared as S. An x names no status, so the next
  // check expects the criterion to be left out instead of refusing everyone.
  EXPECT_EQ(Pasan(22, *Filtro(kTablaClientes, "Status=s\r\n"), clie), (Lista{1, 2}));
  EXPECT_EQ(Pasan(22, *Filtro(kTablaClientes, "Status=x\r\n"), clie), (Lista{0, 1, 2}));
  // suppliers have no salesman condition
  EXPECT_EQ(Pasan(23, *Filtro(kTablaProveedores, "Vend_d=7\r\n"), clie), (Lista{0, 1, 2}));
  // the date range is not configurable, but a set one applies to set dates
  auto v = Filtro(kTablaClientes, "");
  // Set after normalisation, as day, month and year, where 125 is the year that section text
  // writes as 25. Customer 1 (1 May) falls before 1 June and fails, customer 2 (1 July) passes,
  // and customer 3 passes because its date is unset.
  v->fechaD = fech{1, 6, 125};
  PonFecha(clie[0], reg::kClPvFchUlt, fech{1, 5, 125});
  PonFecha(clie[1], reg::kClPvFchUlt, fech{1, 7, 125});
  EXPECT_EQ(Pasan(22, *v, clie), (Lista{1, 2}));
}

// ---- Sales and purchase documents -------------------------------------------

std::string Factura(char tipo, const char* doc, const char* cliente, char status, int bloq,
                    unsigned numPart = 0, fech fecha = {}) {
  // Builds a sales header. Byte 0 is F for a header and P for a document line, both being records
  // of the same file. A header counts no lines and has no dates unless the test says so, which
  // keeps line and date criteria out of tests about something else.
  std::string r = CompaniaPrueba::Registro(189);
  CompaniaPrueba::PonByte(r, 0, 'F');
  CompaniaPrueba::PonByte(r, reg::kFactTipDoc, tipo);
  CompaniaPrueba::Pon(r, reg::kFactCveDoc, doc);
  CompaniaPrueba::Pon(r, reg::kFactCveClpv, cliente);
  CompaniaPrueba::PonByte(r, reg::kFactStatus, status);
  CompaniaPrueba::PonByte(r, reg::kFactBloq, bloq);
  CompaniaPrueba::PonU16(r, reg::kFactNumPart, numPart);
  CompaniaPrueba::PonFecha(r, reg::kFactFechaDoc, fecha);
  CompaniaPrueba::PonFecha(r, reg::kFactFechaVen, fech{});
  return r;
}

// Builds one line of a document, with the same record length as a header. The lines of a document
// must directly follow its header in the file, because the record test finds them by record number
// and not through an index.
std::string Partida(char tipo, const char* doc, const char* producto) {
  std::string r = CompaniaPrueba::Registro(189);
  CompaniaPrueba::PonByte(r, 0, 'P');
  CompaniaPrueba::PonByte(r, 1, tipo);
  CompaniaPrueba::Pon(r, 2, doc);
  CompaniaPrueba::Pon(r, reg::kPartCveArt, producto);
  return r;
}

TEST_F(Filtros, DocumentStatesAndTheirBits) {
  // Each record pairs a status letter with a bloq value. The four E documents differ only in bloq
  // (-1, 1, 0 and 2), so a result shows which return state let them in.
  const std::vector<std::string> docs = {
      Factura('F', "      1", "    1", 'A', -1), Factura('F', "      2", "    1", 'E', -1),
      Factura('F', "      3", "    1", 'E', 1),  Factura('F', "      4", "    1", 'E', 0),
      Factura('F', "      5", "    1", 'C', -1), Factura('F', "      6", "    1", 'E', 2),
  };
  struct Case {
    const char* lineas;
    Lista pasan;
  };
  // Status and return state must both be selected. With Emitida=2, SinMov=32 and Devuelta=8,
  // documents 1 (E, -1) and 2 (E, 1) pass; document 3 (E, 0) would need DevParc, and documents 0
  // and 4 have a selected return state but the letters A and C.
  const Case cases[] = {
      {"Emitida=2\r\nSinMov=32\r\n", {1}},
      {"Emitida=2\r\nSinMov=32\r\nDevuelta=8\r\n", {1, 2}},
      {"Emitida=2\r\nDevParc=16\r\n", {3}},
      {"Emitida=1\r\nSinMov=32\r\n", {}},  // bit 2 is not set
      {"Emitida=2\r\n", {}},               // no return state selected
      {"SinMov=32\r\nDevuelta=8\r\nDevParc=16\r\n", {}},  // no status selected
      {"", {}},
      {"Original=1\r\nEmitida=2\r\nCancelada=4\r\nDevuelta=8\r\nDevParc=16\r\nSinMov=32\r\n",
       {0, 1, 2, 3, 4}},  // a bloq of 2 is no return state
      {"Cancelada=4\r\nSinMov=32\r\n", {4}},
      {"Original=255\r\nSinMov=255\r\n", {0}},  // each field selects by its own bit
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pasan(24, *Filtro(kTablaFacturas, c.lineas), docs), c.pasan) << c.lineas;
}

TEST_F(Filtros, DocumentTypeRangeCustomerAndDates) {
  // All documents below have status A and bloq -1. These two selections let them through the state
  // test, without which no document would pass and the other criteria could not be seen.
  const std::string todos = "Original=1\r\nSinMov=32\r\n";
  const std::vector<std::string> docs = {
      Factura('F', "      1", "   12", 'A', -1, 0, fech{10, 1, 125}),
      Factura('F', "      2", "   13", 'A', -1, 0, fech{20, 1, 125}),
      Factura('R', "      3", "   12", 'A', -1, 0, fech{20, 1, 125}),
      Factura('F', "     10", "   12", 'A', -1, 0, fech{1, 2, 125}),
  };
  struct Case {
    std::string lineas;
    Lista pasan;
  };
  // The range 2 to 9 is compared right-justified in seven characters: "     10" has a 1 where "
  // 9" still has a space, so it is above the range. Document 3 lies inside the range but is of
  // type R, and the type is tested in every query.
  const Case cases[] = {
      {"", {0, 1, 3}},  // type F when the key is missing
      {"Tipo=R\r\n", {2}},
      {"Cliente=12\r\n", {0, 3}},  // compared as "   12"
      {"Documento_d=2\r\nDocumento_h=9\r\n", {1}},
      {"Fech_elab_ini=150125\r\n", {1, 3}},
      {"Fech_elab_ini=150125\r\nFech_elab_fin=310125\r\n", {1}},
      {"Fech_elab_ini=310299\r\n", {0, 1, 3}},  // not a date: ignored
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pasan(24, *Filtro(kTablaFacturas, todos + c.lineas), docs), c.pasan) << c.lineas;
}

TEST_F(Filtros, PurchaseDocumentsReadTheirOwnLayout) {
  // Only the kComp offsets are filled, so the checks below hold only if the test reads a purchase
  // through its own layout and not through that of a sale.
  std::string comp = Registro(145);
  PonByte(comp, reg::kCompTipDoc, 'C');
  Pon(comp, reg::kCompCveDoc, "      7");
  Pon(comp, reg::kCompCveClpv, "    3");
  PonByte(comp, reg::kCompStatus, 'E');
  PonByte(comp, reg::kCompBloq, 0);
  PonFecha(comp, reg::kCompFechaDoc, fech{1, 3, 125});
  PonFecha(comp, reg::kCompFechaRec, fech{9, 3, 125});
  const std::string estados = "Emitida=2\r\nDevParc=16\r\n";
  // No Tipo is given and the document of type C passes, so a purchase query defaults to C where a
  // sales query defaults to F. The last check confirms it: asking for F refuses this same record.
  EXPECT_EQ(Pasan(29, *Filtro(kTablaCompras, estados + "Cliente=3\r\n"), {comp}), (Lista{0}));
  // The second date of a purchase is its reception, 9 March. A lower limit of 10 March refuses it
  // and an upper limit of 9 March accepts it, so the limits are inclusive.
  EXPECT_EQ(Pasan(29, *Filtro(kTablaCompras, estados + "Fech_venc_ini=100325\r\n"), {comp}),
            (Lista{}));
  EXPECT_EQ(Pasan(29, *Filtro(kTablaCompras, estados + "Fech_venc_fin=090325\r\n"), {comp}),
            (Lista{0}));
  EXPECT_EQ(Pasan(29, *Filtro(kTablaCompras, estados + "Tipo=F\r\n"), {comp}), (Lista{}));
}

// Adds a small company on disk, for the criteria that leave the header and read linked records:
// customers (22), inventory (27) and sales documents with their lines (24).
class FiltrosDocumentos : public Filtros {
 protected:
  void SetUp() override {
    Filtros::SetUp();
    // Customer 99, named by the third document, is deliberately not written, so that one document
    // has a customer that cannot be found.
    Escribe(22, {Cliente("   12", "A1"), Cliente("   13", "B1")},
            {{0, [](const std::string& r, unsigned) { return r.substr(0, 5); }}});
    std::string a = Registro(263), b = Registro(263);
    Pon(a, reg::kInvClvArt, "PROD-A");
    Pon(a, reg::kInvLinProd, "L1");
    Pon(b, reg::kInvClvArt, "PROD-B");
    Pon(b, reg::kInvLinProd, "L2");
    Escribe(27, {a, b}, {{5, [](const std::string& r, unsigned) { return r.substr(0, 16); }}});
    // headers and their lines; the last document counts three lines but the
    // file ends after one (its control record names two records more)
    fact_ = {Factura('F', "      1", "   12", 'A', -1, 2),  // 1
             Partida('F', "      1", "PROD-A"),              // 2
             Partida('F', "      1", "PROD-B"),              // 3
             Factura('F', "      2", "   13", 'A', -1, 1),  // 4
             Partida('F', "      2", "PROD-A"),              // 5
             Factura('F', "      3", "   99", 'A', -1, 3),  // 6
             Partida('F', "      3", "PROD-A")};             // 7
    // The index key is the type and number of a header, such as "F      2". Lines give an empty
    // key, and moving on from document 2 must reach the next header at record 6, not the line at
    // record 5.
    Escribe(24, fact_,
            {{2, [](const std::string& r, unsigned) { return r[0] == 'F' ? r.substr(1, 8) : ""; }}},
            2);
    // Each data file is opened together with the index used to reach it: 24 with 2, 22 with 0 and
    // 27 with 5.
    Abre({24, 2, 22, 0, 27, 5});
    // Only headers are handed to the test, as the walk follows the document index. Results 0, 1
    // and 2 therefore stand for documents 1, 2 and 3, at records 1, 4 and 6.
    cabeceras_ = {fact_[0], fact_[3], fact_[5]};
  }
  std::vector<std::string> fact_, cabeceras_;
  const std::string todos_ = "Original=1\r\nSinMov=32\r\n";
};

TEST_F(FiltrosDocumentos, CustomerClassificationLooksTheCustomerUp) {
  // the section gives documents no classification; the record test still
  // applies one that is set. Document 3's customer is not in the file.
  auto clasif = [](const char* m) {
    return [m](MyVarEstad& v) { std::strcpy(v.clasif, m); };
  };
  EXPECT_EQ(Pasan(24, *Filtro(kTablaFacturas, todos_, clasif("A")), cabeceras_), (Lista{0}));
  // Customers 12 (A1) and 13 (B1) both match ?1. Document 3 still fails: under a classification
  // mask, a customer that is not found counts as not matching.
  EXPECT_EQ(Pasan(24, *Filtro(kTablaFacturas, todos_, clasif("?1")), cabeceras_), (Lista{0, 1}));
}

// Products and line of the lines (set directly: the section gives them no key).
std::function<void(MyVarEstad&)> Lineas(const char* d, const char* h, const char* linea) {
  // The lambda keeps the pointers and not the text, so the strings must outlive it; the tests pass
  // literals. An empty product is copied too and means no bound on that side.
  return [=](MyVarEstad& v) {
    std::strcpy(v.prodD, d);
    std::strcpy(v.prodH, h);
    if (*linea) std::strcpy(v.linea, linea);
  };
}

TEST_F(FiltrosDocumentos, AnyLineOfTheDocumentMayPass) {
  struct Case {
    const char *d, *h, *linea;
    Lista pasan;
  };
  // Range and mask must hold for the same line of the document. In the last case document 1 has
  // PROD-A with L1 and PROD-B with L2: one line meets the range, the other the mask, neither meets
  // both, and the document fails.
  const Case cases[] = {
      {"PROD-B", "PROD-B", "", {0}},
      {"PROD-A", "PROD-A", "", {0, 1, 2}},
      {"PROD-B", "", "", {0}},
      {"", "PROD-A", "", {0, 1, 2}},
      {"", "", "L2", {0}},
      {"", "", "L?", {0, 1, 2}},
      {"", "", "L3", {}},
      {"PROD-A", "PROD-A", "L2", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pasan(24, *Filtro(kTablaFacturas, todos_, Lineas(c.d, c.h, c.linea)), cabeceras_),
              c.pasan)
        << c.d << ".." << c.h << " " << c.linea;
}

TEST_F(FiltrosDocumentos, LinesAreReadUntilTheCountAFailedReadOrTheEndOfFile) {
  // document 1 leaves PROD-B in the line buffer; document 3 counts three
  // lines, has one (PROD-A) and the file ends: no stale line lets it pass
  const auto soloB = Lineas("PROD-B", "PROD-B", "");
  // The order of the headers matters: document 1 must be tested before document 3 by the same
  // object, or there would be no PROD-B left in the buffer to be mistaken for a missing line.
  EXPECT_EQ(Pasan(24, *Filtro(kTablaFacturas, todos_, soloB), cabeceras_), (Lista{0}));
  // a header that counts no line reads none of the lines after it
  EXPECT_EQ(Pasan(24, *Filtro(kTablaFacturas, todos_, Lineas("PROD-A", "PROD-A", "")),
                  {Factura('F', "      1", "   12", 'A', -1, 0)}),
            (Lista{}));
}

TEST_F(FiltrosDocumentos, DocumentIndexIsLeftOnTheDocument) {
  VelFil* idx = lista_->SacaLst(2);
  unsigned reg = 0;
  // Places the index on document 2 (record 4), as a walk would before testing it. The position
  // belongs to the shared index object, so whatever the record test does with that index is seen
  // by the walk.
  ASSERT_TRUE(idx->Busca("F      2", reg));
  PruebaFiltro p(24);
  auto v = Filtro(kTablaFacturas, todos_, Lineas("", "", "L?"));
  p.PonContexto(v.get(), lista_);
  // The mask forces the test to read the document's line and look its product up, which is the
  // path that has to put the index back on the document afterwards.
  EXPECT_TRUE(p.Ejecuta(fact_[3].data()));
  ASSERT_TRUE(idx->Mueve(reg, 1));
  EXPECT_EQ(reg, 6u);  // the walk goes on after document 2
}

// ---- Inventory ----------------------------------------------------------------

std::string Producto(const char* clave, char tipo, double exist, char serie = 'N',
                     char status = 'A', fech compra = {}) {
  // The defaults give an active product without serial numbers and without dates. The line is left
  // unwritten, so a linea mask naming a letter refuses these products.
  std::string r = CompaniaPrueba::Registro(263);
  CompaniaPrueba::Pon(r, reg::kInvClvArt, clave);
  CompaniaPrueba::PonByte(r, reg::kInvStatus, status);
  CompaniaPrueba::PonByte(r, reg::kInvNumSerie, serie);
  CompaniaPrueba::PonByte(r, reg::kInvTipoEle, tipo);
  CompaniaPrueba::PonDoble(r, reg::kInvExist, exist);
  CompaniaPrueba::PonFecha(r, reg::kInvFchUltcom, compra);
  CompaniaPrueba::PonFecha(r, reg::kInvFchUltvta, fech{});
  return r;
}

TEST_F(Filtros, StockConditionsAndProductKinds) {
  const std::vector<std::string> inve = {
      Producto("I0", 'I', 0),        Producto("I5", 'I', 5, 'S'), Producto("K0", 'K', 0),
      Producto("S-1", 'S', -1),      Producto("X5", 'X', 5),      Producto("IB", 'I', 5, 'N', 'B'),
  };
  struct Case {
    const char* lineas;
    Lista pasan;
  };
  // Existencias=N wants a stock of exactly 0, so S-1 with stock -1 matches neither N nor S and
  // passes only when no stock condition applies; T is such a case. An empty value is not the same
  // for every key: an empty Kits or Pro_Inven excludes that kind, while an empty Nums_Serie sets
  // no condition.
  const Case cases[] = {
      {"", {0, 1, 2, 3}},  // kind X and status B never pass
      {"Existencias=N\r\n", {0, 2}},
      {"Existencias=s\r\n", {1}},
      {"Existencias=T\r\n", {0, 1, 2, 3}},
      {"Kits=N\r\n", {0, 1, 3}},
      {"Kits=\r\n", {0, 1, 3}},  // present and empty: no kit passes
      {"Servicios=n\r\nPro_Inven=N\r\n", {2}},
      {"Pro_Inven=\r\n", {2, 3}},
      {"Nums_Serie=S\r\n", {1}},
      {"Nums_Serie=\r\n", {0, 1, 2, 3}},
      {"Prod_d=I\r\nProd_h=J\r\n", {0, 1}},
      {"Prod_d=I*\r\nProd_h=I*\r\n", {0, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pasan(27, *Filtro(kTablaInventario, c.lineas), inve), c.pasan) << c.lineas;
}

TEST_F(Filtros, InventoryDateFailsAProductWithoutDate) {
  const std::vector<std::string> inve = {Producto("A", 'I', 1, 'N', 'A', fech{1, 3, 125}),
                                         Producto("B", 'I', 1), Producto("C", 'I', 1, 'N', 'A', fech{1, 1, 125})};
  // Both limits are 1 February. A (1 March) meets the lower one and C (1 January) the upper one. B
  // has no purchase date and fails both, unlike a customer without a date, who passes a date
  // range.
  EXPECT_EQ(Pasan(27, *Filtro(kTablaInventario, "Fech_ucd=010225\r\n"), inve), (Lista{0}));
  EXPECT_EQ(Pasan(27, *Filtro(kTablaInventario, "Fech_uch=010225\r\n"), inve), (Lista{2}));
  EXPECT_EQ(Pasan(27, *Filtro(kTablaInventario, "Linea=X\r\n"), inve), (Lista{}));
}

// ---- Movements and multi-warehouse stock ---------------------------------------

std::string Movimiento(int concepto, const char* clpv, int almacen = 1, const char* prod = "PROD-A") {
  // The concept is stored in one byte, so values up to 255 such as 200 fit. The date is unset,
  // which keeps the date range from refusing any movement.
  std::string r = CompaniaPrueba::Registro(96);
  CompaniaPrueba::Pon(r, reg::kMinvClvArt, prod);
  CompaniaPrueba::PonByte(r, reg::kMinvTipoMov, concepto);
  CompaniaPrueba::PonFecha(r, reg::kMinvFecha, fech{});
  CompaniaPrueba::Pon(r, reg::kMinvRefer, "      100");
  CompaniaPrueba::Pon(r, reg::kMinvClaveClpv, clpv);
  CompaniaPrueba::PonByte(r, reg::kMinvAlmacen, almacen);
  return r;
}

class FiltrosMovimientos : public Filtros {
 protected:
  void SetUp() override {
    Filtros::SetUp();
    // concepts 1 (customer), 2 (neither), ..., 5 (supplier), 51 (customer)
    std::vector<std::string> conm;
    // A concept is read by record number and not by key, so concept n must be written as record n.
    // Sixty records cover concept 51 and leave concept 200 without a record.
    for (int n = 1; n <= 60; ++n) {
      std::string r = Registro(48);
      PonByte(r, 0, n);
      PonByte(r, reg::kConmCpn, n == 1 || n == 51 ? 'C' : (n == 5 ? 'P' : ' '));
      conm.push_back(r);
    }
    Escribe(36, conm, {});
    // PROD-A is the only product in the inventory; movements of PROD-Z show what happens when the
    // product is not found.
    std::string a = Registro(263);
    Pon(a, reg::kInvClvArt, "PROD-A");
    Pon(a, reg::kInvLinProd, "L1");
    Escribe(27, {a}, {{5, [](const std::string& r, unsigned) { return r.substr(0, 16); }}});
    Abre({36, 27, 5});
  }
};

TEST_F(FiltrosMovimientos, ConceptsNeedTheirCommasAndNoConceptsLetsEveryMovementThrough) {
  const std::vector<std::string> minv = {Movimiento(1, "    3"), Movimiento(5, "    3"),
                                         Movimiento(2, "    3")};
  // A concept counts only with its closing comma. In "01,05," both are listed; in "01,05" the text
  // "05," never occurs and the movement of concept 5 fails. Concept 2 is in neither list.
  EXPECT_EQ(Pasan(28, *Filtro(kTablaMovimientos, "Conceptos=01,05,\r\n"), minv), (Lista{0, 1}));
  EXPECT_EQ(Pasan(28, *Filtro(kTablaMovimientos, "Conceptos=01,05\r\n"), minv), (Lista{0}));
  EXPECT_EQ(Pasan(28, *Filtro(kTablaMovimientos, "Conceptos=todos\r\n"), minv), (Lista{0, 1, 2}));
  EXPECT_EQ(Pasan(28, *Filtro(kTablaMovimientos, ""), minv), (Lista{0, 1, 2}));
  EXPECT_EQ(Pasan(28, *Filtro(kTablaMovimientos, "Conceptos=\r\n"), minv), (Lista{0, 1, 2}));
  EXPECT_EQ(Pasan(28, *Filtro(kTablaMovimientos, "Conceptos=   \r\n"), minv), (Lista{0, 1, 2}));
  // Without a Filtro section at all.
  MyVarEstad sinFiltro(kTablaMovimientos);
  auto v = std::make_unique<MyVarEstad>(kTablaMovimientos);
  v->InitVars(&sinFiltro, kTablaMovimientos);
  EXPECT_EQ(Pasan(28, *v, minv), (Lista{0, 1, 2}));
}

TEST_F(FiltrosMovimientos, CustomerAndSupplierKeys) {
  const std::vector<std::string> minv = {
      Movimiento(1, "    3"),  // customer 3
      Movimiento(1, "    4"),  // customer 4
      Movimiento(5, "    3"),  // supplier 3
      Movimiento(5, "    4"),  // supplier 4
      Movimiento(2, "    9"),  // neither
  };
  const std::string todos = "Conceptos=Todos\r\n";
  struct Case {
    std::string lineas;
    Lista pasan;
  };
  // Here Clav_d names a customer and Clav_h a supplier; they are not the ends of a range. Giving 3
  // and 4 passes customer 3 (index 0) and supplier 4 (index 3). The movement of concept 2 belongs
  // to neither side and passes in every case, even with key 9.
  const Case cases[] = {
      {"Clav_h=3\r\n", {2, 4}},            // only a supplier: no customer movement
      {"Clav_d=3\r\n", {0, 4}},            // only a customer: no supplier movement
      {"Clav_d=3\r\nClav_h=4\r\n", {0, 3, 4}},
      {"", {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pasan(28, *Filtro(kTablaMovimientos, todos + c.lineas), minv), c.pasan) << c.lineas;
}

TEST_F(FiltrosMovimientos, ConceptFrom128OnMakesNoFurtherTest) {
  // the customer concept read for the first movement must not decide the
  // second, whose concept has no record
  const std::vector<std::string> minv = {Movimiento(1, "    4"), Movimiento(200, "    4"),
                                         Movimiento(51, "    4")};
  // Given only a supplier key, the customer movements of concepts 1 and 51 fail. The one of
  // concept 200 between them passes, and 51 shows that the concept record is consulted again after
  // it.
  EXPECT_EQ(Pasan(28, *Filtro(kTablaMovimientos, "Conceptos=todos\r\nClav_h=3\r\n"), minv),
            (Lista{1}));
}

TEST_F(FiltrosMovimientos, WarehouseDocumentLineAndProducts) {
  const std::vector<std::string> minv = {Movimiento(2, "", 1), Movimiento(2, "", 2),
                                         Movimiento(2, "", 1, "PROD-Z")};
  const std::string todos = "Conceptos=Todos\r\n";
  struct Case {
    std::string lineas;
    Lista pasan;
  };
  // A warehouse of 0 means all warehouses. Under Linea=L2 PROD-A fails, as its line is L1, but
  // PROD-Z passes because a movement is not refused for a product the inventory lacks; a document
  // line in that situation would not count.
  const Case cases[] = {
      {"Almacen=2\r\n", {1}},
      {"Almacen=0\r\n", {0, 1, 2}},
      {"Docu_d=100\r\n", {0, 1, 2}},
      {"Docu_d=101\r\n", {}},
      {"Linea=L1\r\n", {0, 1, 2}},  // PROD-Z is not in the inventory: it passes
      {"Linea=L2\r\n", {2}},
      {"Prod_d=PROD-B\r\n", {2}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pasan(28, *Filtro(kTablaMovimientos, todos + c.lineas), minv), c.pasan) << c.lineas;
}

TEST_F(FiltrosMovimientos, MultiWarehouseStock) {
  auto mult = [](const char* prod, int almacen, double exist) {
    std::string r = Registro(85);
    Pon(r, reg::kMultClvArt, prod);
    PonByte(r, reg::kMultAlmacen, almacen);
    PonDoble(r, reg::kMultExist, exist);
    return r;
  };
  const std::vector<std::string> recs = {mult("PROD-A", 1, 0), mult("PROD-A", 2, 5),
                                         mult("PROD-A", 3, -1), mult("PROD-Z", 1, 2)};
  struct Case {
    std::string lineas;
    Lista pasan;
  };
  // N takes any stock that is not negative, so the stocks 0, 5 and 2 pass and -1 fails, whereas
  // for the inventory file N means exactly 0. Linea=L2 passes only PROD-Z, again because it is not
  // found.
  const Case cases[] = {
      {"", {0, 1, 2, 3}},
      {"Existencias=N\r\n", {0, 1, 3}},  // stock not negative
      {"Existencias=S\r\n", {1, 3}},
      {"Almacen=3\r\n", {2}},
      {"Linea=L2\r\n", {3}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pasan(31, *Filtro(kTablaMultialmacen, c.lineas), recs), c.pasan) << c.lineas;
}

TEST_F(Filtros, OtherFilesAndNoFilterPassEverything) {
  const std::vector<std::string> recs = {Registro(80)};
  EXPECT_EQ(Pasan(25, *Filtro(21213, ""), recs), (Lista{0}));
  // PonContexto is never called on this object: without a filter the test must answer true and not
  // touch the files it lacks.
  PruebaFiltro sin(22);
  EXPECT_TRUE(sin.Ejecuta(recs[0].data()));
  // a query type names its data file
  PruebaFiltro porTipo(kTablaInventario);
  EXPECT_EQ(porTipo.Archivo(), 27);
}

}  // namespace
