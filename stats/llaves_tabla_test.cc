// The keys of the records of each source table, their lengths and the sign
// of a movement.
#include "stats/llaves_tabla.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "company/registros_gex.h"
#include "stats/tablas_fuente.h"

namespace {

// Lays the given fields over a record of 300 blanks. Copying by texto.size() keeps zero bytes
// inside a field, which the warehouse 0 and cut key cases need.
std::string Registro(std::initializer_list<std::pair<int, std::string>> campos) {
  std::string r(300, ' ');
  for (const auto& [off, texto] : campos) r.replace(static_cast<std::size_t>(off), texto.size(), texto);
  return r;
}

TEST(LlavesTabla, CsLlaveByTable) {
  std::string movimiento = Registro({{reg::kMinvClvArt, "TORNILLO"}, {reg::kMinvAlmacen, "\x03"}});
  // Type 51 is the byte 0x33, the last byte of the movement key expected below.
  movimiento[reg::kMinvTipoMov] = 51;
  struct Case {
    short tabla;
    std::string registro;
    std::string llave;
  };
  // The supplier case has a zero byte after "AB": the text ends there and blanks fill the key to
  // 5. The salesman "7" is padded on the left instead.
  const Case cases[] = {
      {kTablaClie, Registro({{reg::kClPvClave, "   12"}}), "   12"},
      {kTablaProv, Registro({{reg::kClPvClave, std::string("AB\0CD", 5)}}), "AB   "},
      {kTablaFact, Registro({{reg::kFactTipDoc, "F"}, {reg::kFactCveDoc, "    123"}}), "F    123"},
      {kTablaComp, Registro({{reg::kCompTipDoc, "O"}, {reg::kCompCveDoc, "0000077"}}), "O0000077"},
      {kTablaInve, Registro({{reg::kInvClvArt, "PRODUCTO-16-BYTE"}}), "PRODUCTO-16-BYTE"},
      {kTablaMinv, movimiento, std::string("TORNILLO        \x03") + "0000000" + "\x33"},
      {kTablaVend, Registro({{0, std::string("7\0", 2)}}), "    7"},
      {kTablaMult, Registro({{reg::kMultClvArt, "TUERCA"}, {reg::kMultAlmacen, std::string(1, '\0')}}),
       std::string("TUERCA          \0", 17)},
  };
  for (const Case& c : cases) {
    char llave[64];
    // Filling the buffer with 'x' makes the NUL check below meaningful, since a builder that wrote
    // no NUL would leave an 'x' there.
    std::memset(llave, 'x', sizeof llave);
    EXPECT_EQ(CsLlave(llave, c.registro.data(), c.tabla), 0);
    // Compared by length and not as C strings, because a key may hold a zero byte, as the
    // kTablaMult case does with warehouse 0.
    EXPECT_EQ(std::string(llave, c.llave.size()), c.llave) << c.tabla;
    EXPECT_EQ(llave[c.llave.size()], '\0') << c.tabla;
    EXPECT_EQ(static_cast<std::size_t>(LonLlave(c.tabla)), c.llave.size()) << c.tabla;
  }
  // kTablaCxc has a key length but no builder, so the buffer must keep its text.
  char llave[4] = "xyz";
  CsLlave(llave, movimiento.data(), kTablaCxc);
  EXPECT_STREQ(llave, "xyz");
}

TEST(LlavesTabla, LonLlave) {
  const std::pair<short, short> cases[] = {{22, 5}, {23, 5}, {30, 5}, {24, 8}, {29, 8}, {25, 16},
                                           {26, 16}, {27, 16}, {28, 25}, {31, 17}, {41, 0}, {0, 0}};
  for (const auto& [tabla, lon] : cases) EXPECT_EQ(LonLlave(tabla), lon) << tabla;
}

TEST(LlavesTabla, BuildersFromValues) {
  char llave[32];
  llave_fcli(llave, "12", 'F', "345");
  EXPECT_STREQ(llave, "12   F    345");
  // Input that is too long is cut from the right: five of the seven letters and seven of the nine
  // digits remain.
  llave_fcli(llave, "ABCDEFG", 'R', "123456789");
  EXPECT_STREQ(llave, "ABCDER1234567");
  LlaveFaCm(llave, "123", 'C');
  EXPECT_STREQ(llave, "C123    ");
  std::string movimiento = Registro({{reg::kMinvClvArt, "P1"}});
  movimiento[reg::kMinvAlmacen] = 2;
  movimiento[reg::kMinvTipoMov] = 7;
  llave_MV(llave, 1234, movimiento.data());
  // The 26 bytes are the 25 of the key and its NUL. The literal is split after \x02 because the
  // digits that follow would otherwise be read as part of the hex escape.
  EXPECT_EQ(std::string(llave, 26), std::string("P1              \x02" "0001234\x07\0", 26));
}

TEST(LlavesTabla, DaSigno) {
  struct Case {
    short tabla;
    int tipoMov;
    short signo;
  };
  // 50 and 51 are the two sides of the limit, and 200 checks a byte that is negative as a signed
  // char. The other tables answer 1 whatever that byte holds.
  const Case cases[] = {{kTablaMinv, 1, 1},  {kTablaMinv, 50, 1},  {kTablaMinv, 51, -1},
                        {kTablaMinv, 200, -1}, {kTablaInve, 51, 1}, {kTablaFact, 99, 1}};
  for (const Case& c : cases) {
    std::string r = Registro({});
    r[reg::kMinvTipoMov] = static_cast<char>(c.tipoMov);
    EXPECT_EQ(DaSigno(r.data(), c.tabla), c.signo) << c.tabla << " " << c.tipoMov;
  }
}

}  // namespace
