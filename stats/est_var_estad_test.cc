// The statistics filter: its defaults, what it takes over from another one
// and when it says a filter is set.
#include "stats/est_var_estad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "stats/tablas_fuente.h"

namespace {

// Runs over four tables, of which only kTablaComp expects type C, and shows that a fresh filter
// becomes neutral once the four bounds are blanked.
TEST(EstVarEstad, DefaultsHaveNoFilter) {
  for (short tabla : {kTablaClie, kTablaFact, kTablaComp, kTablaMinv}) {
    EstVarEstad v(tabla);
    EXPECT_EQ(std::string(v.clavD, 6), "      ");
    EXPECT_EQ(std::string(v.provH, 6), "      ");
    EXPECT_EQ(v.tipo, tabla == kTablaComp ? 'C' : 'F');
    EXPECT_EQ(v.canthast, 999999999999.0);
    EXPECT_EQ(v.tmovs[0], 100);
    // the document and salesman bounds are zero, not blanks: they count
    EXPECT_EQ(v.HayFiltro(tabla), 1) << tabla;
    // Seven and five characters are what HayFiltro compares; the last byte of each field stays
    // zero and has no effect.
    std::memset(v.docuD, ' ', 7);
    std::memset(v.docuH, ' ', 7);
    std::memset(v.vendD, ' ', 5);
    std::memset(v.vendH, ' ', 5);
    EXPECT_EQ(v.HayFiltro(tabla), 0) << tabla;
  }
}

// Each case starts from a neutral filter, changes one field and checks the answer, so a 1 can come
// only from that field.
TEST(EstVarEstad, EachComparedFieldSetsTheFilter) {
  struct Case {
    const char* nombre;
    std::function<void(EstVarEstad&)> pon;
    short hay;
  };
  // Several indexes sit on the edge of what is compared: clavD[4] is the last key character and
  // counts, clavD[5] is past the five compared and does not, while prodD[16] and linea[5] count
  // since those arrays are compared whole.
  const Case cases[] = {
      {"clavD", [](EstVarEstad& v) { v.clavD[4] = '1'; }, 1},
      {"provH", [](EstVarEstad& v) { v.provH[0] = 'A'; }, 1},
      {"clavD byte 6", [](EstVarEstad& v) { v.clavD[5] = 'X'; }, 0},
      {"docuH", [](EstVarEstad& v) { v.docuH[6] = '9'; }, 1},
      {"prodD last byte", [](EstVarEstad& v) { v.prodD[16] = 'X'; }, 1},
      {"linea", [](EstVarEstad& v) { v.linea[5] = '?'; }, 1},
      {"texto30", [](EstVarEstad& v) { v.texto30[29] = 'x'; }, 1},
      {"texto40", [](EstVarEstad& v) { v.texto40[0] = 'x'; }, 1},
      {"texto14 (not compared)", [](EstVarEstad& v) { v.texto14[0] = 'x'; }, 0},
      {"texto3 (not compared)", [](EstVarEstad& v) { v.texto3[0] = 'x'; }, 0},
      {"fechH", [](EstVarEstad& v) { v.fechH.anio = 1; }, 1},
      {"tipo", [](EstVarEstad& v) { v.tipo = 'R'; }, 1},
      {"status", [](EstVarEstad& v) { v.status = 1; }, 1},
      {"almacen", [](EstVarEstad& v) { v.almacen = 3; }, 1},
      {"byteHost1 (not compared)", [](EstVarEstad& v) { v.byteHost1 = 3; }, 0},
      {"byteHost2", [](EstVarEstad& v) { v.byteHost2 = 3; }, 1},
      {"existencias", [](EstVarEstad& v) { v.existencias = 1; }, 1},
      {"cantidad", [](EstVarEstad& v) { v.cantidad = -1; }, 1},
      {"canthast", [](EstVarEstad& v) { v.canthast = 5; }, 1},
      {"count", [](EstVarEstad& v) { v.tmovs[0] = 1; }, 1},
      {"last set byte", [](EstVarEstad& v) { v.tmovs[19] = 1; }, 1},
  };
  for (const Case& c : cases) {
    // A new object per case keeps one change from leaking into the next. The bounds must be
    // blanked first, or every case would give 1.
    EstVarEstad v(kTablaInve);
    for (char* t : {v.docuD, v.docuH}) std::memset(t, ' ', 7);
    for (char* t : {v.vendD, v.vendH}) std::memset(t, ' ', 5);
    c.pon(v);
    EXPECT_EQ(v.HayFiltro(kTablaInve), c.hay) << c.nombre;
  }
  // the reference of tipo is that of the table asked about
  EstVarEstad compras(kTablaComp);
  // The type stays 'C' throughout: it equals the reference for kTablaComp, giving 0, and differs
  // from the 'F' expected for kTablaFact, giving 1.
  for (char* t : {compras.docuD, compras.docuH}) std::memset(t, ' ', 7);
  for (char* t : {compras.vendD, compras.vendH}) std::memset(t, ' ', 5);
  EXPECT_EQ(compras.HayFiltro(kTablaComp), 0);
  EXPECT_EQ(compras.HayFiltro(kTablaFact), 1);
}

// Fills some fields with overlong or split texts, so the copy shows where each is cut, then
// repeats the copy with the object as its own source and at last with none.
TEST(EstVarEstad, TakesOverAnotherFilterButTheFirstHostText) {
  EstVarEstad a(kTablaFact);
  std::memcpy(a.clavD, "ABCDEF", 6);  // six characters: five are taken
  std::memcpy(a.prodD, "PRODUCTO-DE-17-BY", 17);
  std::memcpy(a.docuD, "12345678", 8);
  std::memcpy(a.texto30, "host", 5);
  std::memcpy(a.texto40, "cuarenta", 9);
  // The bytes after the inner NUL must not survive: strnlen gives 2, so only NO is copied and the
  // other four bytes become zero.
  std::memcpy(a.zona, "NO\0TE", 6);
  a.fechD = fech{1, 2, 103};
  a.tipo = 'R';
  a.byteHost1 = 9;
  a.cantidad = 3.5;
  a.canthast = 7;
  a.tmovs[0] = 1;
  a.tmovs[19] = 4;

  const EstVarEstad b(&a, kTablaFact);
  EXPECT_EQ(std::string(b.clavD, 6), std::string("ABCDE\0", 6));
  EXPECT_EQ(std::string(b.prodD, 17), std::string("PRODUCTO-DE-17-B\0", 17));
  EXPECT_EQ(std::string(b.docuD, 8), std::string("1234567\0", 8));
  EXPECT_EQ(std::string(b.zona, 6), std::string("NO\0\0\0\0", 6));
  EXPECT_EQ(std::string(b.texto30, 30), std::string(30, '\0'));
  EXPECT_STREQ(b.texto40, "cuarenta");
  EXPECT_EQ(b.fechD.mes, 2);
  EXPECT_EQ(b.tipo, 'R');
  EXPECT_EQ(b.byteHost1, 9);
  EXPECT_EQ(b.cantidad, 3.5);
  EXPECT_EQ(b.canthast, 7);
  EXPECT_EQ(b.tmovs[0], 1);
  EXPECT_EQ(b.tmovs[19], 4);

  // from itself: the same values, the first host text cleared
  a.InitVars(&a, kTablaFact);
  EXPECT_EQ(std::string(a.clavD, 6), std::string("ABCDE\0", 6));
  EXPECT_EQ(a.texto30[0], '\0');
  EXPECT_EQ(a.tmovs[19], 4);
  // without a source the defaults come back, the first host byte stays
  a.InitVars(nullptr, kTablaComp);
  EXPECT_EQ(a.tipo, 'C');
  EXPECT_EQ(a.cantidad, 0);
  // Still the 9 set above, because InitVars saves byteHost1 before clearing the fields and no
  // source replaces it.
  EXPECT_EQ(a.byteHost1, 9);
}

}  // namespace
