// The record test of a statistics run, with filters read from a section
// Filtro, over records and small companies.
#include "stats/est_filtros.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "testing/compania_prueba.h"
#include "query/arch_config_ini.h"
#include "stats/est_var_estad.h"
#include "stats/gex_lib.h"
#include "company/registros_gex.h"
#include "stats/seccion_filtro_est.h"
#include "stats/tablas_fuente.h"

namespace {

using Lista = std::vector<int>;

// Fixture for record tests without a full run. Filtro turns the text of a section into a filter
// through the same reader a statistic uses, and Pasan feeds records to one EstFiltros and returns
// the indexes that passed. The record builders below set fields at the offsets of reg, so a case
// reads as a filter text and the positions expected to survive it.
class FiltrosEst : public CompaniaPrueba {
 protected:
  // GexLib::parm is static and outlives the test. Left at 'S', the rounding switch would cut
  // amounts to units in whichever test ran next, so 100.999 would pass an upper bound of 100 there
  // too.
  void TearDown() override {
    GexLib::parm[GexLib::kParmRedondeo] = 0;
    CompaniaPrueba::TearDown();
  }

  // The filter of a statistic of tabla whose section Filtro holds lineas;
  // extra sets the fields no key fills.
  std::unique_ptr<EstVarEstad> Filtro(short tabla, const std::string& lineas,
                                      const std::function<void(EstVarEstad&)>& extra = {}) {
    // The section must be written before ArchConfigIni opens the definition. Going through the
    // reader matters for the keys: Clav_d=10 has to reach the filter as "   10", since bounds are
    // compared byte by byte with right-justified keys.
    Definicion(lineas);
    ArchConfigIni arch("PRUEBA.CNS");
    auto v = std::make_unique<EstVarEstad>(tabla);
    char tiene = 0;
    ActFiltroEst(arch, *v, 1, tiene, tabla);
    // Runs after the reader, so what a test sets by hand is not overwritten by the section. Values
    // written here skip the reader's formatting and must already have the form of the field, for
    // example "   41" for a key.
    if (extra) extra(*v);
    return v;
  }

  // The records (by index) that pass, each the current record (and header)
  // of the run.
  Lista Pasan(short tabla, EstVarEstad& v, std::vector<std::string> registros,
              std::uint8_t conMascara = 0) {
    // EstFiltros keeps the pointer to p, so the loop only changes the fields of p between records.
    // vars and lstArch must be set before the constructor runs, because with masks it reads the
    // filter at that point. The records are taken by value since a test may rewrite them, as
    // FilVend does with the commission; the caller's vector stays as it was.
    FiltroParam p;
    p.compras = tabla == kTablaComp ? 1 : 0;
    p.vars = &v;
    p.lstArch = lista_;
    EstFiltros f(tabla, &p, conMascara);
    Lista pasan;
    for (std::size_t i = 0; i < registros.size(); ++i) {
      // One buffer serves as record and header, which lets the same loop test plain tables and
      // documents. With linea null, a document table is tested as a walk over headers, and its
      // lines are then read from the data file.
      p.registro = p.cabecera = registros[i].data();
      p.linea = nullptr;
      if (f.Ejecuta()) pasan.push_back(static_cast<int>(i));
    }
    return pasan;
  }

  static std::string De(short dat) {
    return Registro(static_cast<std::size_t>(BaseLib::Entrada(dat)->longitud));
  }
  static std::string Cliente(const char* clave, const char* clasif, char status, fech f,
                             double vtas, const char* vend) {
    // The supplier tests use this layout too: the key, class, status, date and amount offsets are
    // the shared kClPv ones, and only the salesman has a customer offset.
    std::string r = De(kTablaClie);
    Pon(r, reg::kClPvClave, clave);
    Pon(r, reg::kClPvClasific, clasif);
    PonByte(r, reg::kClPvStatus, status);
    PonFecha(r, reg::kClPvFchUlt, f);
    PonDoble(r, reg::kClPvVtas, vtas);
    Pon(r, reg::kClieVend, vend);
    return r;
  }
  // The defaults, status 'A' and a stock of 1, get a product past the active and stock tests, so a
  // case fails only on the field it sets otherwise.
  static std::string Producto(const char* clave, const char* linea, double exist = 1,
                              char status = 'A', const char* prov1 = "", const char* prov2 = "") {
    std::string r = De(kTablaInve);
    Pon(r, reg::kInvClvArt, clave);
    PonByte(r, reg::kInvStatus, status);
    Pon(r, reg::kInvLinProd, linea);
    PonDoble(r, reg::kInvExist, exist);
    Pon(r, reg::kInvProveedor1, prov1);
    Pon(r, reg::kInvProveedor2, prov2);
    return r;
  }
  static std::string Llave(const std::string& r, int off, int n) {
    return r.substr(static_cast<std::size_t>(off), static_cast<std::size_t>(n));
  }
};

// ---- Customers and suppliers ------------------------------------------------

TEST_F(FiltrosEst, CustomersEachCriterionAloneAndTogether) {
  const std::vector<std::string> clie = {
      Cliente("    5", "A1", 'A', fech{1, 3, 105}, 100.0, "    7"),
      Cliente("   10", "B1", 'S', fech{15, 6, 105}, 200.0, "    8"),
      Cliente("   20", "A2", 'A', fech{31, 12, 105}, 50.0, "    7"),
      Cliente("   21", "C1", 'S', fech{1, 1, 106}, -5.0, "    7"),
  };
  struct Case {
    const char* lineas;
    Lista pasan;
  };
  // Both ends of a range are inclusive: Cantidad=100 with Canthast=200 keeps the amounts 100 and
  // 200. In the last case record 1 falls on its class, record 2 on its date, 31/12 against a limit
  // of 30/12, and record 3 on its class, which leaves record 0.
  const Case cases[] = {
      {"", {0, 1, 2, 3}},  // no amount bounds, no amount test: -5 counts
      {"Cantidad=-10\r\n", {0, 1, 2, 3}},
      {"Clav_d=10\r\nClav_h=20\r\n", {1, 2}},
      {"Clav_d=10\r\nCantidad=-10\r\n", {1, 2, 3}},
      {"Clav_h=10\r\n", {0, 1}},
      {"Clasifi=A?\r\n", {0, 2}},
      {"Clasifi=?????\r\n", {0, 1, 2, 3}},
      {"Status=Activos\r\n", {0, 2}},
      {"Status=Suspendidos\r\nCantidad=-10\r\n", {1, 3}},
      {"Fech_d=150605\r\nFech_h=311205\r\n", {1, 2}},
      {"Fech_d=000605\r\n", {0, 1, 2, 3}},  // a date with a zero day is not applied
      {"Cantidad=100\r\nCanthast=200\r\n", {0, 1}},
      {"Vend_d=7\r\nCantidad=-10\r\n", {0, 2, 3}},
      {"Vend_h=8\r\n", {0, 1, 2, 3}},  // the upper salesman is not used
      {"Clav_d=5\r\nClasifi=A?\r\nStatus=A\r\nVend_d=7\r\nFech_h=301205\r\n", {0}},
  };
  for (const Case& c : cases) {
    // Tables 22 and 23 share FilCliProv, so the same records and expectations are run through
    // both. A change made for one of them shows up here if it alters the other.
    EXPECT_EQ(Pasan(kTablaClie, *Filtro(kTablaClie, c.lineas), clie), c.pasan) << c.lineas;
    EXPECT_EQ(Pasan(kTablaProv, *Filtro(kTablaProv, c.lineas), clie), c.pasan) << c.lineas;
  }
  // a status other than 1 and 2 passes nothing
  EXPECT_EQ(Pasan(kTablaClie, *Filtro(kTablaClie, "", [](EstVarEstad& v) { v.status = 3; }), clie),
            Lista{});
}

TEST_F(FiltrosEst, AmountsCutToHundredthsAndWithTheParameterToUnits) {
  const std::vector<std::string> clie = {
      Cliente("    1", "", 'A', fech{}, 100.999, ""),
      Cliente("    2", "", 'A', fech{}, 100.009, ""),
  };
  // 100.999 is cut to 100.99 and exceeds 100, while 100.009 is cut to 100.00 and passes. Without
  // the cut both would fail.
  auto v = Filtro(kTablaClie, "Canthast=100\r\n");
  EXPECT_EQ(Pasan(kTablaClie, *v, clie), Lista{1});
  // The bound is not cut, only the record's amount. 100.009 becomes 100.00, which lies below the
  // lower bound of 100.009, so a record can fail a bound equal to its own stored amount.
  auto w = Filtro(kTablaClie, "Canthast=100.00\r\nCantidad=100.009\r\n");
  EXPECT_EQ(Pasan(kTablaClie, *w, clie), Lista{});  // 100.009 counts as 100.00
  // Now 100.99 is cut to 100 as well, and the same filter that rejected record 0 accepts it.
  GexLib::parm[GexLib::kParmRedondeo] = 'S';
  EXPECT_EQ(Pasan(kTablaClie, *v, clie), (Lista{0, 1}));
}

TEST_F(FiltrosEst, KeyMasksOnlyWithMasks) {
  const std::vector<std::string> clie = {
      Cliente("12345", "AB1", 'A', fech{}, 1, ""), Cliente("   12", "AC", 'A', fech{}, 1, ""),
      Cliente("   20", "BA", 'A', fech{}, 1, ""), Cliente("25000", "A", 'A', fech{}, 1, ""),
  };
  // Both bounds hold the same text. With masks each is matched as a pattern and the keys starting
  // with 1 pass, leading blanks skipped. Without masks they are plain bytes, and no key can be
  // both at or above and at or below a text it does not equal.
  auto v = Filtro(kTablaClie, "Clav_d=1*\r\nClav_h=1*\r\n");
  EXPECT_EQ(Pasan(kTablaClie, *v, clie, 1), (Lista{0, 1}));
  EXPECT_EQ(Pasan(kTablaClie, *v, clie, 0), Lista{});
  // The asterisk works only through EstFiltraMasc; with masks off, A* matches none of these
  // classes. The question mark works both ways, as the next test shows.
  auto w = Filtro(kTablaClie, "Clasifi=A*\r\n");
  EXPECT_EQ(Pasan(kTablaClie, *w, clie, 1), (Lista{0, 1, 3}));
  EXPECT_EQ(Pasan(kTablaClie, *w, clie, 0), Lista{});
}

TEST_F(FiltrosEst, ShortMaskWithMasksLeavesTheRestOfTheKeyFree) {
  const std::vector<std::string> clie = {
      Cliente("    1", "AB1", 'A', fech{}, 1, ""), Cliente("    2", "AC", 'A', fech{}, 1, ""),
      Cliente("    3", "BA", 'A', fech{}, 1, ""), Cliente("    4", "A", 'A', fech{}, 1, ""),
  };
  // The mask has two characters and the field more. "AB1" passes because what follows the mask is
  // not looked at, and "A" passes because ? also accepts a position without a letter. The answers
  // with and without masks must agree.
  auto v = Filtro(kTablaClie, "Clasifi=A?\r\n");
  EXPECT_EQ(Pasan(kTablaClie, *v, clie, 1), (Lista{0, 1, 3}));
  EXPECT_EQ(Pasan(kTablaClie, *v, clie, 0), (Lista{0, 1, 3}));
}

// ---- Salesmen ----------------------------------------------------------------

TEST_F(FiltrosEst, SalesmenRangeZoneAndCommissionCutInTheRecord) {
  auto vend = [](const char* clave, const char* zona, float comi) {
    std::string r = De(kTablaVend);
    Pon(r, reg::kVendClave, clave);
    Pon(r, reg::kVendZona, zona);
    // The commission is a 4-byte float, unlike the double amounts of the other tables, and is
    // copied bytewise because its offset in the record need not be aligned.
    std::memcpy(r.data() + reg::kVendComi, &comi, sizeof comi);
    return r;
  };
  std::vector<std::string> vs = {vend("    1", "NORTE", 2.499f), vend("    2", "SUR", 5.0f),
                                 vend("    3", "NOR2", -1.0f)};
  struct Case {
    const char* lineas;
    Lista pasan;
  };
  // The range sees the commission after the cut: 2.499 becomes 2.49 and so fits a range from 2.49
  // to 2.49. Zona=NO takes both NORTE and NOR2, since a short mask leaves the rest of the field
  // free.
  const Case cases[] = {
      {"", {0, 1, 2}},  // no amount bounds: the negative commission counts
      {"Cantidad=0.01\r\nCanthast=10\r\n", {0, 1}},
      {"Vend_d=2\r\nCantidad=-5\r\n", {1, 2}},
      {"Vend_h=1\r\n", {0}},
      {"Zona=NO\r\nCantidad=-5\r\n", {0, 2}},
      {"Cantidad=2.49\r\nCanthast=2.49\r\n", {0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pasan(kTablaVend, *Filtro(kTablaVend, c.lineas), vs), c.pasan) << c.lineas;

  FiltroParam p;
  auto v = Filtro(kTablaVend, "");
  p.vars = v.get();
  // This time the test's own buffer is passed, because Pasan works on copies and would hide the
  // change. The record still holds 2.499 here, and the filter writes 2.49 into it.
  p.registro = vs[0].data();
  EstFiltros f(kTablaVend, &p, 0);
  EXPECT_TRUE(f.Ejecuta());
  float comi;
  std::memcpy(&comi, vs[0].data() + reg::kVendComi, sizeof comi);
  EXPECT_FLOAT_EQ(comi, 2.49f);
}

// ---- Inventory and multi-warehouse ---------------------------------------------

TEST_F(FiltrosEst, Inventory) {
  const std::vector<std::string> inve = {
      Producto("A-1", "L1", 5, 'A', "   10", "   11"), Producto("B-1", "L2", 0, 'A', "   11"),
      Producto("C-1", "L1", -2, 'A'), Producto("D-1", "L1", 3, 'B'),
      Producto("E-1", "L3", 0.000001, 'A', "", "   10"),
  };
  struct Case {
    const char* lineas;
    Lista pasan;
  };
  // D-1 is not active and appears in no list. Existencias=Si drops B-1 with zero, C-1 with a
  // negative stock and E-1 with a trace. In the last case A-1 also has supplier 11, as its second,
  // but sorts before B, so B-1 alone remains.
  const Case cases[] = {
      {"", {0, 1, 2, 4}},  // only active products; without amount bounds negative stock counts
      {"Cantidad=-1\r\nCanthast=100\r\n", {0, 1, 4}},
      {"Cantidad=-5\r\n", {0, 1, 2, 4}},
      {"Prod_d=B-1\r\nProd_h=C-1\r\n", {1, 2}},
      {"Prod_h=B-1\r\n", {0, 1}},
      {"Linea=L1\r\n", {0, 2}},
      {"Existencias=Si\r\n", {0}},  // E-1 holds less than 0.00001
      {"Clav_d=10\r\n", {0, 4}},    // the first or the second supplier
      {"Clav_d=11\r\nProd_d=B\r\n", {1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pasan(kTablaInve, *Filtro(kTablaInve, c.lineas), inve), c.pasan) << c.lineas;
}

TEST_F(FiltrosEst, MultiWarehouseThroughTheProductLine) {
  // Index 5 is keyed on the 16 bytes of the product, the key a linea mask is looked up with. If
  // the file were not written and opened here, a case with Linea would reject every record as a
  // product not found.
  Escribe(kTablaInve, {Producto("A-1", "L1"), Producto("B-1", "L2")},
          {{5, [](const std::string& r, unsigned) { return r.substr(0, 16); }}});
  Abre({kTablaInve, 5});
  auto mult = [](const char* prod, int almacen, double exist) {
    std::string r = De(kTablaMult);
    Pon(r, reg::kMultClvArt, prod);
    PonByte(r, reg::kMultAlmacen, almacen);
    PonDoble(r, reg::kMultExist, exist);
    return r;
  };
  // Z-9 is missing from the inventory on purpose: it passes until a linea mask forces the lookup.
  // Its stock of -3 counts as existing here, where the sign is ignored, though the inventory test
  // would reject it.
  const std::vector<std::string> ms = {mult("A-1", 1, 5), mult("B-1", 2, 0), mult("Z-9", 1, -3)};
  struct Case {
    const char* lineas;
    Lista pasan;
  };
  const Case cases[] = {
      {"", {0, 1, 2}},
      {"Linea=L1\r\n", {0}},  // a product not in the inventory fails
      {"Almacen=1\r\n", {0, 2}},
      {"Existencias=Si\r\n", {0, 2}},  // any stock but zero
      {"Prod_d=B\r\n", {1, 2}},
      {"Prod_d=A-1\r\nProd_h=A-1\r\nAlmacen=1\r\nExistencias=S\r\nLinea=L?\r\n", {0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pasan(kTablaMult, *Filtro(kTablaMult, c.lineas), ms), c.pasan) << c.lineas;
}

// ---- Inventory movements --------------------------------------------------------

class FiltrosMovimientos : public FiltrosEst {
 protected:
  void SetUp() override {
    FiltrosEst::SetUp();
    // Byte 0 holds the concept number and byte 19 its kind: C sends a movement through the
    // customer bounds, P through the supplier bounds, and a blank through neither.
    auto concepto = [](int n, char cpn) {
      std::string r = Registro(ConceptE::kLonRegistro);
      PonByte(r, 0, n);
      Pon(r, 1, "Concepto");
      PonByte(r, 19, cpn);
      return r;
    };
    // The concept file is written but not passed to Abre, since EstFiltros loads it by itself when
    // built for movements. It must therefore be on disk before Pasan is called.
    Escribe(36, {concepto(1, 'C'), concepto(2, 'P'), concepto(3, ' '), concepto(60, 'C')}, {});
    Escribe(kTablaClie,
            {Cliente("   12", "A1", 'A', fech{}, 0, ""), Cliente("   13", "B1", 'A', fech{}, 0, "")},
            {{0, [](const std::string& r, unsigned) { return r.substr(0, 5); }}});
    Escribe(kTablaProv, {Cliente("   40", "P1", 'A', fech{}, 0, "")},
            {{1, [](const std::string& r, unsigned) { return r.substr(0, 5); }}});
    Escribe(kTablaInve, {Producto("A-1", "L1"), Producto("B-1", "L2")},
            {{5, [](const std::string& r, unsigned) { return r.substr(0, 16); }}});
    Abre({kTablaClie, 0, kTablaProv, 1, kTablaInve, 5});
  }
  static std::string Mov(int tipo, const char* clpv, fech f = fech{1, 5, 105},
                         const char* prod = "A-1", int almacen = 1, const char* vend = "    7") {
    std::string r = De(kTablaMinv);
    Pon(r, reg::kMinvClvArt, prod);
    PonByte(r, reg::kMinvTipoMov, tipo);
    PonFecha(r, reg::kMinvFecha, f);
    Pon(r, reg::kMinvClaveClpv, clpv);
    Pon(r, reg::kMinvVend, vend);
    PonByte(r, reg::kMinvAlmacen, almacen);
    return r;
  }
};

TEST_F(FiltrosMovimientos, EachCriterionInItsOrder) {
  std::string sinFecha = Mov(1, "   12");
  // Three blanks cover the day, month and year bytes. A blank date fails before the criteria are
  // looked at, so movement 5 is absent from all the lists below.
  Pon(sinFecha, reg::kMinvFecha, "   ");
  const std::vector<std::string> movs = {
      Mov(1, "   12"),                                 // 0 customer movement
      Mov(1, "   13", fech{2, 5, 105}, "B-1", 2),      // 1
      Mov(2, "   40", fech{3, 5, 105}, "A-1", 1, "    8"),  // 2 supplier movement
      Mov(3, "   12", fech{4, 5, 105}, "B-1"),         // 3 neither
      Mov(4, "   12"),                                 // 4 no such concept
      sinFecha,                                        // 5 blank date
      Mov(60, "   99", fech{5, 5, 105}, "Z-9"),        // 6 customer not found
  };
  struct Case {
    const char* lineas;
    std::function<void(EstVarEstad&)> extra;
    Lista pasan;
  };
  // Clav_h=12 drops movement 1, customer 13, and movement 6, customer 99, but keeps 2 and 3, whose
  // concepts are not of customers. With Linea the rule for missing records turns round: customer
  // 99 passes a class mask unfound, while product Z-9 fails.
  const Case cases[] = {
      {"", {}, {0, 1, 2, 3, 6}},
      {"Clav_d=13\r\n", {}, {1, 2, 3, 6}},  // customer movements only
      {"Clav_h=12\r\n", {}, {0, 2, 3}},
      {"", [](EstVarEstad& v) { std::memcpy(v.provD, "   41", 5); }, {0, 1, 3, 6}},
      {"Clasifi=A?\r\n", {}, {0, 2, 3, 6}},  // a customer not found is not tested
      {"", [](EstVarEstad& v) { std::memcpy(v.clasifProv, "Q", 2); }, {0, 1, 3, 6}},
      {"Conceptos=02,03,\r\n", {}, {2, 3}},
      {"Fech_d=020505\r\nFech_h=040505\r\n", {}, {1, 2, 3}},
      {"Vend_d=8\r\n", {}, {2}},
      {"Vend_h=7\r\n", {}, {0, 1, 3, 6}},
      {"Prod_d=B\r\n", {}, {1, 3, 6}},
      {"Linea=L2\r\n", {}, {1, 3}},  // a product not found fails
      {"Almacen=2\r\n", {}, {1}},
      {"Clav_d=12\r\nClav_h=12\r\nConceptos=01,\r\nAlmacen=1\r\nLinea=L1\r\n", {}, {0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pasan(kTablaMinv, *Filtro(kTablaMinv, c.lineas, c.extra), movs), c.pasan) << c.lineas;
}

TEST_F(FiltrosMovimientos, NoConceptFileFailsEveryMovement) {
  // Deletes what SetUp wrote. Concept 3 concerns neither customer nor supplier and still fails,
  // because the catalogue is consulted before the kind of concept.
  std::remove(Ruta(36).c_str());
  EXPECT_EQ(Pasan(kTablaMinv, *Filtro(kTablaMinv, ""), {Mov(1, "   12"), Mov(3, "   12")}), Lista{});
}

// ---- Sales and purchase documents -----------------------------------------------

std::string Factura(const char* doc, const char* cliente, unsigned numPart, double total = 10,
                    char tipo = 'F', const char* vend = "    7", int almacen = 1) {
  std::string r = CompaniaPrueba::Registro(static_cast<std::size_t>(BaseLib::Entrada(kTablaFact)->longitud));
  CompaniaPrueba::PonByte(r, 0, 'F');
  CompaniaPrueba::PonByte(r, reg::kFactTipDoc, tipo);
  CompaniaPrueba::Pon(r, reg::kFactCveDoc, doc);
  CompaniaPrueba::Pon(r, reg::kFactCveClpv, cliente);
  CompaniaPrueba::Pon(r, reg::kFactCveVend, vend);
  CompaniaPrueba::PonFecha(r, reg::kFactFechaDoc, fech{1, 5, 105});
  CompaniaPrueba::PonU16(r, reg::kFactNumPart, numPart);
  CompaniaPrueba::PonByte(r, reg::kFactNumAlma, almacen);
  // can_tot - des_tot - des_fin + imp_tot1 + imp_tot2
  CompaniaPrueba::PonDoble(r, reg::kFactCanTot, total + 3);
  CompaniaPrueba::PonDoble(r, reg::kFactDesTot, 1);
  CompaniaPrueba::PonDoble(r, reg::kFactDesFin, 4);
  CompaniaPrueba::PonDoble(r, reg::kFactImpTot1, 1.5);
  CompaniaPrueba::PonDoble(r, reg::kFactImpTot2, 0.5);
  return r;
}

// The type byte after the mark is always 'F', and the product kind defaults to 'I', which counts
// as a sale; 'P' and 'N' do not let a document pass.
std::string Partida(const char* doc, const char* producto, char tipoProd = 'I') {
  std::string r = CompaniaPrueba::Registro(static_cast<std::size_t>(BaseLib::Entrada(kTablaFact)->longitud));
  CompaniaPrueba::PonByte(r, 0, 'P');
  CompaniaPrueba::PonByte(r, 1, 'F');
  CompaniaPrueba::Pon(r, 2, doc);
  CompaniaPrueba::Pon(r, reg::kPartCveArt, producto);
  CompaniaPrueba::PonByte(r, reg::kParfTipoProd, tipoProd);
  return r;
}

class FiltrosDocumentos : public FiltrosEst {
 protected:
  void SetUp() override {
    FiltrosEst::SetUp();
    Escribe(kTablaClie,
            {Cliente("   12", "A1", 'A', fech{}, 0, ""), Cliente("   13", "B1", 'A', fech{}, 0, "")},
            {{0, [](const std::string& r, unsigned) { return r.substr(0, 5); }}});
    std::string vend = De(kTablaVend);
    Pon(vend, reg::kVendClave, "    7");
    Pon(vend, reg::kVendZona, "NORTE");
    Escribe(kTablaVend, {vend}, {{8, [](const std::string& r, unsigned) { return r.substr(0, 5); }}});
    Escribe(kTablaInve, {Producto("A-1", "L1"), Producto("B-1", "L2")},
            {{5, [](const std::string& r, unsigned) { return r.substr(0, 16); }}});
    // headers and their lines; the last document counts three lines but the
    // file ends after one (its control record names two records more)
    fact_ = {Factura("      1", "   12", 2),                 // 1
             Partida("      1", "A-1"),                     // 2
             Partida("      1", "B-1"),                     // 3
             Factura("      2", "   13", 1, 20, 'F', "    8"),  // 4
             Partida("      2", "B-1"),                     // 5
             Factura("      3", "   99", 0, 30, 'R', "    7", 2),  // 6 without lines
             Factura("      4", "12", 2),                   // 7 only kinds P and N
             Partida("      4", "A-1", 'N'),                // 8
             Partida("      4", "A-1", 'P'),                // 9
             Factura("      5", "   12", 3),                // 10
             Partida("      5", "Z-9")};                    // 11
    // The key is the type and the seven characters of the number, as in "F      2". Lines yield no
    // key, so a search lands on headers. Record numbers start at 1: document 2 is fact_[3] and
    // record 4.
    Escribe(kTablaFact, fact_,
            {{2, [](const std::string& r, unsigned) { return r[0] == 'F' ? r.substr(1, 8) : ""; }}}, 2);
    Abre({kTablaFact, 2, kTablaClie, 0, kTablaVend, 8, kTablaInve, 5});
    // These are positions of headers in fact_, from 0, and must follow any change to that list.
    for (std::size_t i : {0, 3, 5, 6, 9}) cabeceras_.push_back(fact_[i]);
  }
  std::vector<std::string> fact_;
  std::vector<std::string> cabeceras_;  // documents 1 to 5
};

TEST_F(FiltrosDocumentos, HeadersAndTheirLines) {
  struct Case {
    const char* lineas;
    Lista pasan;  // documents, from 0
  };
  // The type defaults to F, so document 3, of type R, appears only when Tipo asks for it: its
  // total of 30 does not get it through Cantidad=15. Document 5 promises three lines but has one,
  // and passes on that line, Z-9.
  const Case cases[] = {
      {"", {0, 1, 4}},                   // the type is F; 4 of kinds P and N fails
      {"Tipo=Remisi\xF3n\r\n", {2}},     // a document without lines passes
      {"Docu_d=2\r\nDocu_h=4\r\n", {1}},
      {"Cantidad=15\r\n", {1}},
      {"Canthast=10\r\n", {0, 4}},
      {"Clav_d=13\r\n", {1}},
      {"Clasifi=A?\r\n", {0, 4}},        // "12" is justified before the customer is searched
      {"Vend_d=8\r\n", {1}},
      {"Zona=NOR\r\n", {0, 4}},          // salesman 8 is not in the file
      {"Almacen=2\r\nTipo=R\r\n", {2}},
      {"Almacen=3\r\nTipo=R\r\n", {}},
      {"Prod_d=B\r\n", {0, 1, 4}},
      {"Prod_h=A-1\r\n", {0}},
      {"Linea=L2\r\n", {0, 1}},          // Z-9 is not in the inventory
      {"Fech_d=020505\r\n", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pasan(kTablaFact, *Filtro(kTablaFact, c.lineas), cabeceras_), c.pasan) << c.lineas;
}

TEST_F(FiltrosDocumentos, LinesReadKeepTheIndexPosition) {
  auto v = Filtro(kTablaFact, "");
  FiltroParam p;
  p.vars = v.get();
  p.lstArch = lista_;
  EstFiltros f(kTablaFact, &p, 0);
  VelFil* idx = lista_->SacaLst(2);
  unsigned n = 0;
  // The index is left on document 2 while document 1 is tested. Testing document 2 itself could
  // not tell a restored position from one that had merely not moved.
  ASSERT_TRUE(idx->Busca("F      2", n));
  ASSERT_EQ(n, 4u);
  p.registro = p.cabecera = cabeceras_[0].data();
  EXPECT_TRUE(f.Ejecuta());
  // X_aixx is shared by the class and holds the current key. A caller walking this index would go
  // on from the wrong place if reading the lines left another key there.
  EXPECT_EQ(std::string(VelFil::X_aixx, 8), "F      2");
}

TEST_F(FiltrosDocumentos, WalkingSalesLines) {
  struct Case {
    const char* lineas;
    std::string linea;
    bool pasa;
  };
  // Z-9 passes without a product filter because the inventory is then not consulted, and fails as
  // soon as Linea requires the lookup.
  const Case cases[] = {
      {"", Partida("      1", "Z-9"), true},
      {"", Partida("      1", "A-1", 'N'), false},  // even without a product filter
      {"", Partida("      1", "A-1", 'P'), false},
      {"Prod_d=B\r\n", Partida("      1", "A-1"), false},
      {"Linea=L1\r\n", Partida("      1", "A-1"), true},
      {"Linea=L1\r\n", Partida("      1", "Z-9"), false},
  };
  for (const Case& c : cases) {
    auto v = Filtro(kTablaFact, c.lineas);
    FiltroParam p;
    p.vars = v.get();
    p.lstArch = lista_;
    std::string cabecera = cabeceras_[0];
    std::string linea = c.linea;
    p.registro = linea.data();
    p.cabecera = cabecera.data();
    // With linea set, the line given is tested alone and the document's other lines are not read.
    // Record and line are one buffer, the header another.
    p.linea = linea.data();
    EstFiltros f(kTablaFact, &p, 0);
    EXPECT_EQ(f.Ejecuta(), c.pasa) << c.lineas << " " << c.linea.substr(reg::kPartCveArt, 3);
  }
}

TEST_F(FiltrosDocumentos, PurchaseLinesConvertedWhateverTheTest) {
  std::string comp = Registro(static_cast<std::size_t>(BaseLib::Entrada(kTablaComp)->longitud));
  PonByte(comp, reg::kCompTipDoc, 'C');
  Pon(comp, reg::kCompCveDoc, "      9");
  PonFecha(comp, reg::kCompFechaDoc, fech{1, 5, 105});
  // can_tot - des_tot - des_fin + imp_tot1 + tot_ind (imp_tot2 is not counted)
  PonDoble(comp, reg::kCompCanTot, 10);
  PonDoble(comp, reg::kCompImpTot1, 1);
  PonDoble(comp, reg::kCompTotInd, 2);
  // Were imp_tot2 counted, the total would be 1013 instead of 10 + 1 + 2 = 13, and the case with
  // Canthast=13 would fail.
  PonDoble(comp, reg::kCompImpTot1 + 8, 1000);  // imp_tot2
  PonDoble(comp, reg::kCompDesTot, 0);
  PonDoble(comp, reg::kCompDesFin, 0);
  struct Case {
    const char* lineas;
    const char* producto;
    double factConv;
    bool pasa;
    double cant;
    double cost;
  };
  // With a factor of 2, 3 units at 10 become 6 at 5. A factor of 0 gives quantity 0 and skips the
  // division. Prod_d=B fails the line yet converts it, while a header that fails leaves 3 and 10
  // untouched.
  const Case cases[] = {
      {"", "A-1", 2, true, 6, 5},
      {"", "A-1", 0, true, 0, 10},  // counted with quantity 0, its cost unchanged
      {"Prod_d=B\r\n", "A-1", 2, false, 6, 5},
      {"Canthast=13\r\n", "A-1", 2, true, 6, 5},
      {"Canthast=12.99\r\n", "A-1", 2, false, 3, 10},  // the header fails first
      {"Tipo=Orden\r\n", "A-1", 2, false, 3, 10},
  };
  for (const Case& c : cases) {
    // A new line for each case, since the conversion is done in place: a second Ejecuta on the
    // same buffer would turn 6 at 5 into 12 at 2.5.
    std::string linea = Registro(static_cast<std::size_t>(BaseLib::Entrada(kTablaComp)->longitud));
    Pon(linea, reg::kPartCveArt, c.producto);
    PonDoble(linea, reg::kParcCant, 3);
    PonDoble(linea, reg::kParcCost, 10);
    PonDoble(linea, reg::kParcFactConv, c.factConv);
    auto v = Filtro(kTablaComp, c.lineas);
    FiltroParam p;
    p.compras = 1;
    p.vars = v.get();
    p.lstArch = lista_;
    std::string cabecera = comp;
    p.cabecera = cabecera.data();
    p.registro = p.linea = linea.data();
    EstFiltros f(kTablaComp, &p, 0);
    EXPECT_EQ(f.Ejecuta(), c.pasa) << c.lineas;
    double cant, cost;
    std::memcpy(&cant, linea.data() + reg::kParcCant, sizeof cant);
    std::memcpy(&cost, linea.data() + reg::kParcCost, sizeof cost);
    EXPECT_EQ(cant, c.cant) << c.lineas;
    EXPECT_EQ(cost, c.cost) << c.lineas;
  }
}

TEST_F(FiltrosEst, OtherTablesAndNoFilterPass) {
  std::string r = De(kTablaClie);
  FiltroParam p;
  p.registro = r.data();
  EstFiltros sinVars(kTablaClie, &p, 0);
  EXPECT_TRUE(sinVars.Ejecuta());
  // The bound would reject almost any key, so passing shows that a table without a test of its own
  // ignores the filter.
  auto v = Filtro(kTablaCxc, "Clav_d=99999\r\n");
  p.vars = v.get();
  EstFiltros otra(kTablaCxc, &p, 0);
  EXPECT_TRUE(otra.Ejecuta());
  // The inherited form stays callable through the using declaration in EstFiltros; without it, the
  // Ejecuta without arguments would hide it.
  EXPECT_EQ(otra.Ejecuta(5u), 1);
}

}  // namespace

namespace {

TEST_F(FiltrosEst, WithoutAmountBoundsNegativeAmountsCount) {
  // The amounts lie below zero, at zero and far above. In hundredths, 1e13 is 1e15, beyond a
  // 32-bit integer, so the cut must be done in floating point or a wider type.
  const std::vector<std::string> clie = {Cliente("    1", "", 'A', fech{}, -250.0, ""),
                                         Cliente("    2", "", 'A', fech{}, 0.0, ""),
                                         Cliente("    3", "", 'A', fech{}, 1e13, "")};
  EXPECT_EQ(Pasan(kTablaClie, *Filtro(kTablaClie, ""), clie), (Lista{0, 1, 2}));
  // A bound given applies alone; a lower bound of 0 is no bound.
  EXPECT_EQ(Pasan(kTablaClie, *Filtro(kTablaClie, "Cantidad=1\r\n"), clie), (Lista{2}));
  EXPECT_EQ(Pasan(kTablaClie, *Filtro(kTablaClie, "Canthast=10\r\n"), clie), (Lista{0, 1}));
  EXPECT_EQ(Pasan(kTablaClie, *Filtro(kTablaClie, "Cantidad=-300\r\nCanthast=-1\r\n"), clie), (Lista{0}));
}

}  // namespace
