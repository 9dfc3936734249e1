// The section Filtro of a statistic: read into the filter, written back, and
// read again to the same filter.
#include "stats/seccion_filtro_est.h"

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "query/arch_config_ini.h"
#include "testing/data_folder_fixture.h"
#include "stats/est_var_estad.h"
#include "stats/tablas_fuente.h"

namespace {

// Exercises the Filtro section through ActFiltroEst, with real files in the fixture's data folder.
// Lee writes a section, reads it into a new filter of the given table and returns the fields;
// Escribe does the opposite and returns the text of the file. Both exchange plain CamposFiltroEst
// values, so a result of one can be fed to the other, as the last test does to prove that a
// written filter survives a second reading.
class SeccionFiltroEst : public DataFolderTest {
 protected:
  // The filter of a statistic of tabla whose section Filtro holds lineas.
  CamposFiltroEst Lee(short tabla, const std::string& lineas, char* tiene = nullptr) {
    // The section heading is added here, so lineas holds keys only, each ended by CR LF.
    Write("FILTRO.E01", "[Filtro]\r\n" + lineas);
    ArchConfigIni arch("FILTRO.E01");
    EstVarEstad v(tabla);
    // Starts at 0, so a 1 in tiene can only come from this reading.
    char t = 0;
    ActFiltroEst(arch, v, 1, t, tabla);
    if (tiene != nullptr) *tiene = t;
    // Returns just the CamposFiltroEst part of v.
    return v;
  }
  // The section written for v.
  std::string Escribe(const CamposFiltroEst& campos, short tabla) {
    // Some tests call this in a loop. Without the removal, keys written for an earlier table could
    // show up in the text of the next.
    std::filesystem::remove(Path("ESCRITO.E01"));
    ArchConfigIni arch("ESCRITO.E01");
    EstVarEstad v(tabla);
    // Replaces the filter fields only; whatever else v holds stays as its constructor set it for
    // tabla.
    static_cast<CamposFiltroEst&>(v) = campos;
    char t = 0;
    ActFiltroEst(arch, v, 0, t, tabla);
    // arch is still alive here, so the text must already be on disk when ActFiltroEst returns.
    return Read("ESCRITO.E01");
  }
  // Takes the length explicitly, so bytes behind a NUL are compared too, which a C string
  // comparison would skip.
  static std::string Texto(const char* campo, std::size_t n) { return std::string(campo, n); }
};

TEST_F(SeccionFiltroEst, MissingSectionGivesTheDefaults) {
  char tiene = 0;
  const CamposFiltroEst v = Lee(kTablaClie, "", &tiene);
  // A missing bound is cleared and then padded: five blanks and the NUL, not an empty text.
  EXPECT_EQ(Texto(v.clavD, 6), std::string("     \0", 6));
  EXPECT_EQ(Texto(v.docuD, 8), std::string("       \0", 8));
  EXPECT_EQ(Texto(v.vendH, 6), std::string("     \0", 6));
  EXPECT_EQ(Texto(v.linea, 6), std::string("?????\0", 6));
  // Products are not padded when missing, so all 17 bytes stay NUL.
  EXPECT_EQ(Texto(v.prodD, 17), std::string(17, '\0'));
  EXPECT_EQ(Texto(v.clasif, 6), std::string(6, '\0'));
  EXPECT_EQ(v.tipo, 'F');
  EXPECT_EQ(v.cantidad, 0);
  EXPECT_EQ(v.canthast, 999999999999.0);
  EXPECT_EQ(v.tmovs[0], 100);
  EXPECT_EQ(v.fechD.dia, 0);
  // the bounds hold blanks: the answer counts them as set
  EXPECT_EQ(tiene, 1);
  // The default type follows the table: C for purchases, F in the customer statistic above.
  EXPECT_EQ(Lee(kTablaComp, "").tipo, 'C');
}

TEST_F(SeccionFiltroEst, KeysAreCutJustifiedAndDecided) {
  const CamposFiltroEst v = Lee(kTablaClie,
                            "Clav_d=12\r\nClav_h=AB1234\r\nClasifi=A?\r\nVend_d=7\r\nZona=NORTE1\r\n"
                            "Docu_d=123456789\r\nDocu_h=55\r\nProd_d=TORN\r\n"
                            "Prod_h=ABCDEFGHIJKLMNOPQRS\r\nLinea=L1\r\nStatus=suspendidos\r\n"
                            "Cantidad=-12.5\r\nCanthast=1000\r\nExistencias=si\r\n");
  // "12" is numeric and moves to the right; "AB1234" below is cut to five characters and, not
  // being a number, stays at the left.
  EXPECT_EQ(Texto(v.clavD, 6), std::string("   12\0", 6));
  EXPECT_EQ(Texto(v.clavH, 6), std::string("AB123\0", 6));
  EXPECT_STREQ(v.clasif, "A?");
  EXPECT_STREQ(v.vendD, "    7");
  EXPECT_STREQ(v.zona, "NORTE");
  // Documents keep seven characters, so the 8 and 9 are lost.
  EXPECT_STREQ(v.docuD, "1234567");
  EXPECT_STREQ(v.docuH, "     55");
  // Products are padded on the right to 16 and cut at 16, but never justified.
  EXPECT_STREQ(v.prodD, "TORN            ");
  EXPECT_STREQ(v.prodH, "ABCDEFGHIJKLMNOP");
  EXPECT_STREQ(v.linea, "L1");
  // The lower-case s of "suspendidos" is enough.
  EXPECT_EQ(v.status, 2);
  EXPECT_EQ(v.cantidad, -12.5);
  EXPECT_EQ(v.canthast, 1000);
  EXPECT_EQ(v.existencias, 1);
}

TEST_F(SeccionFiltroEst, StatusStockAndAmountsMissingLeaveTheField) {
  struct Case {
    const char* lineas;
    int status;
    int existencias;
  };
  // Every case starts from a new filter, so the field that its line does not mention shows its
  // default of 0.
  const Case cases[] = {
      {"Status=Activos\r\n", 1, 0},   {"Status=a\r\n", 1, 0},     {"Status=S\r\n", 2, 0},
      {"Status=Todos\r\n", 0, 0},     {"Existencias=No\r\n", 0, 0}, {"Existencias=S\r\n", 0, 1},
  };
  for (const Case& c : cases) {
    const CamposFiltroEst v = Lee(kTablaInve, c.lineas);
    EXPECT_EQ(v.status, c.status) << c.lineas;
    EXPECT_EQ(v.existencias, c.existencias) << c.lineas;
  }
  // a missing key keeps what the filter held
  Write("FILTRO.E01", "[Filtro]\r\n");
  ArchConfigIni arch("FILTRO.E01");
  // Built by hand because the helper Lee always starts from a new filter, which could not show
  // that old values survive.
  EstVarEstad v(kTablaInve);
  v.status = 2;
  v.existencias = 1;
  v.cantidad = 5;
  // Day, month and year, the year counted from 1900: 105 is 2005.
  v.fechD = fech{3, 4, 105};
  char t = 0;
  ActFiltroEst(arch, v, 1, t, kTablaInve);
  EXPECT_EQ(v.status, 2);
  EXPECT_EQ(v.existencias, 1);
  EXPECT_EQ(v.cantidad, 5);
  EXPECT_EQ(v.fechD.mes, 4);
}

TEST_F(SeccionFiltroEst, DatesOfSixValidDigitsOnly) {
  struct Case {
    const char* valor;
    fech fecha;  // {0,0,0}: ignored
  };
  // February 29 passes for 2000 but not for 2001, and five or seven digits are refused. The years
  // show the two-digit rule: 99 stays 99, while 00 and 05 become 100 and 105.
  const Case cases[] = {
      {"010305", {1, 3, 105}}, {"311299", {31, 12, 99}}, {"290200", {29, 2, 100}},
      {"290201", {}},          {"320105", {}},           {"01035", {}},
      {"0103050", {}},         {"011305", {1, 13, 105}}, {"319905", {31, 99, 105}},
      {"", {}},
  };
  for (const Case& c : cases) {
    // Both bounds get the same text, so one case covers both keys.
    const CamposFiltroEst v = Lee(kTablaFact, std::string("Fech_d=") + c.valor + "\r\nFech_h=" + c.valor + "\r\n");
    EXPECT_EQ(v.fechD.dia, c.fecha.dia) << c.valor;
    EXPECT_EQ(v.fechD.mes, c.fecha.mes) << c.valor;
    EXPECT_EQ(v.fechD.anio, c.fecha.anio) << c.valor;
    EXPECT_EQ(v.fechH.anio, c.fecha.anio) << c.valor;
  }
}

TEST_F(SeccionFiltroEst, DocumentTypeByTable) {
  struct Case {
    short tabla;
    const char* valor;
    char tipo;
  };
  // The same word depends on the table: "Orden" is O for purchases but falls back to F for sales,
  // and "Remisión" falls back to C for purchases. "devol" shows that the rest of the word is not
  // looked at.
  const Case cases[] = {
      {kTablaFact, "Remisi\xF3n", 'R'}, {kTablaFact, "pedido", 'P'},   {kTablaFact, "Cotizaci\xF3n", 'C'},
      {kTablaFact, "Devoluci\xF3n", 'D'}, {kTablaFact, "Orden", 'F'},  {kTablaFact, "", 'F'},
      {kTablaComp, "Orden", 'O'},        {kTablaComp, "devol", 'D'},  {kTablaComp, "Remisi\xF3n", 'C'},
      {kTablaComp, "", 'C'},             {kTablaInve, "Remisi\xF3n", 'F'},  // not read for other tables
  };
  for (const Case& c : cases)
    EXPECT_EQ(Lee(c.tabla, std::string("Tipo=") + c.valor + "\r\n").tipo, c.tipo) << c.tabla << c.valor;
}

TEST_F(SeccionFiltroEst, WarehouseAndConceptsOnlyForTheirTables) {
  // One text for all tables, so a difference in the results comes from the table alone.
  const std::string lineas = "Almacen=12\r\nConceptos=01,03,\r\n";
  EXPECT_EQ(Lee(kTablaFact, lineas).almacen, 12);
  EXPECT_EQ(Lee(kTablaMult, lineas).almacen, 12);
  EXPECT_EQ(Lee(kTablaClie, lineas).almacen, 0);
  EXPECT_EQ(Lee(kTablaInve, lineas).almacen, 0);
  // Three characters are taken before converting, hence 123.
  EXPECT_EQ(Lee(kTablaMinv, "Almacen=1234\r\n").almacen, 123);
  const CamposFiltroEst m = Lee(kTablaMinv, lineas);
  // The number of types chosen, not a type.
  EXPECT_EQ(m.tmovs[0], 2);
  EXPECT_EQ(m.tmovs[1], 0xA0);  // types 1 and 3
  // Conceptos is ignored for this table, so the mark for every type remains.
  EXPECT_EQ(Lee(kTablaFact, lineas).tmovs[0], 100);
  EXPECT_EQ(Lee(kTablaMinv, "Conceptos=Todos\r\n").tmovs[0], 100);
}

TEST_F(SeccionFiltroEst, MissingConceptsSelectEveryMovementType) {
  const CamposFiltroEst v = Lee(kTablaMinv, "Almacen=2\r\n");
  EXPECT_EQ(v.tmovs[0], 100);
  // The bits behind the mark must be zero too.
  for (int i = 1; i < 20; ++i) EXPECT_EQ(v.tmovs[i], 0) << i;
}

TEST_F(SeccionFiltroEst, WrittenKeysByTable) {
  EstVarEstad v(kTablaMinv);
  std::memcpy(v.clavD, "   12", 6);
  v.fechD = fech{1, 3, 105};
  v.cantidad = 2.5;
  v.almacen = 7;
  // The set for types 1 and 3 laid out by hand: the count, then the bits 1010 0000, where type 1
  // is the highest.
  v.tmovs[0] = 2;
  v.tmovs[1] = 0xA0;
  const std::string minv = Escribe(v, kTablaMinv);
  // The whole text is compared, so a change in key order, padding or number format fails here.
  EXPECT_EQ(minv,
            "[Filtro]\r\nClav_d=   12\r\nClav_h=      \r\nClasifi=\r\nVend_d=\r\nVend_h=\r\nZona=\r\n"
            "Cantidad=2.500000\r\nCanthast=999999999999.000000\r\nFech_d=010305\r\n"
            "Fech_h=000000\r\nProd_d=\r\nProd_h=\r\nLinea=\r\nDocu_d=\r\nDocu_h=\r\n"
            "Almacen=  7\r\nConceptos=01,03,\r\n");
  // The keys only some tables write, and their lines.
  struct Case {
    short tabla;
    std::vector<std::string> lineas;
  };
  // Only keys limited to certain tables are listed; the search below ignores the common ones.
  const Case cases[] = {
      {kTablaClie, {"Status=Todos"}},
      {kTablaProv, {"Status=Todos"}},
      {kTablaFact, {"Almacen=  7", "Tipo=Factura   "}},
      {kTablaComp, {"Almacen=  7", "Tipo=Compra    "}},
      {kTablaInve, {"Existencias=No"}},
      {kTablaMult, {"Existencias=No", "Almacen=  7"}},
      {kTablaMinv, {"Almacen=  7", "Conceptos=Todos"}},
      {kTablaVend, {}},
  };
  for (const Case& c : cases) {
    CamposFiltroEst w = EstVarEstad(c.tabla);
    // Set for every table, also those that must not write it, so a stray Almacen line would be
    // noticed.
    w.almacen = 7;
    const std::string escrito = Escribe(w, c.tabla);
    std::vector<std::string> propias;
    for (const char* k : {"Status=", "Almacen=", "Tipo=", "Existencias=", "Conceptos="}) {
      // The leading newline ties the match to the start of a line; the heading always comes first,
      // so every key has one before it.
      const std::size_t pos = escrito.find(std::string("\n") + k);
      if (pos != std::string::npos)
        propias.push_back(escrito.substr(pos + 1, escrito.find('\r', pos) - pos - 1));
    }
    // Keys are found in the order of the search list, which differs from some expected lists
    // (Existencias before Almacen), so both sides are sorted.
    std::sort(propias.begin(), propias.end());
    std::vector<std::string> esperadas = c.lineas;
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(propias, esperadas) << c.tabla;
  }
}

TEST_F(SeccionFiltroEst, WrittenSectionReadsBackTheSameFilter) {
  struct Case {
    short tabla;
    const char* lineas;
  };
  // Raw values such as "5" are normalized by the first reading, so the comparison starts from a
  // filter already in its final form.
  const Case cases[] = {
      {kTablaClie, "Clav_d=5\r\nClav_h=AB\r\nClasifi=A?\r\nStatus=A\r\nVend_d=3\r\nCantidad=-1\r\n"},
      {kTablaFact, "Docu_d=10\r\nDocu_h=20\r\nTipo=R\r\nAlmacen=3\r\nFech_d=010305\r\nFech_h=311205\r\n"
                   "Prod_d=X\r\nLinea=L?\r\nZona=N\r\n"},
      {kTablaComp, "Tipo=Orden\r\nCanthast=500.25\r\n"},
      {kTablaMinv, "Conceptos=01,03,\r\nAlmacen=2\r\n"},
      {kTablaMinv, "Conceptos=Todos\r\n"},
      {kTablaMult, "Existencias=S\r\nAlmacen=9\r\n"},
  };
  for (const Case& c : cases) {
    const CamposFiltroEst v = Lee(c.tabla, c.lineas);
    const std::string escrito = Escribe(v, c.tabla);
    // Lee adds its own heading, so the written one is cut off first.
    const CamposFiltroEst otra = Lee(c.tabla, escrito.substr(std::strlen("[Filtro]\r\n")));
    // Compares bytes, not texts: leftovers behind a short value would make the two filters differ.
    EXPECT_EQ(std::memcmp(&v, &otra, sizeof(CamposFiltroEst)), 0) << c.tabla << " " << c.lineas;
    // Writing the second filter must give the identical text, so repeated saving does not drift.
    EXPECT_EQ(Escribe(otra, c.tabla), escrito) << c.lineas;
  }
}

}  // namespace
