// The text pieces of cifras: what a person types, the aligned table.
#include "tools/cifras/texto.h"

#include <gtest/gtest.h>

#include "tools/cifras/tabla_texto.h"

namespace {

using cifras::ACp1252;

TEST(CifrasTexto, TypedUtf8BecomesTheSystemsBytes) {
  struct Caso {
    const char* tecleado;
    const char* cp1252;
  };
  for (const Caso& c : {Caso{"Clientes", "Clientes"},
                        Caso{"Clientes m\xC3\xA1s importantes", "Clientes m\xE1s importantes"},
                        Caso{"\xC3\x91" "and\xC3\xBA", "\xD1" "and\xFA"},
                        Caso{"\xE2\x82\xAC 5", "\x80 5"},              // the euro sign of the code page
                        Caso{"\xE2\x88\x9E", "?"},                     // not in the code page
                        Caso{"m\xE1s", "m\xE1s"},                      // already Windows-1252: kept
                        Caso{"\xC3", "\xC3"}}) {                       // a cut character: kept as it is
    EXPECT_EQ(ACp1252(c.tecleado), c.cp1252) << c.tecleado;
  }
}

TEST(CifrasTexto, TableAlignsNumbersRightAndTextsLeftUnderTheirTitles) {
  cifras::TablaTexto t({{"Clave", false}, {"Saldo", true}});
  t.Fila({"A1", "1,234.50"});
  t.Fila({"Indefinido", "7.00"});
  t.Regla();
  t.Fila({"Total", "1,241.50"});
  EXPECT_EQ(t.Texto(),
            "Clave          Saldo\n"
            "----------  --------\n"
            "A1          1,234.50\n"
            "Indefinido      7.00\n"
            "----------  --------\n"
            "Total       1,241.50\n");
  EXPECT_EQ(cifras::ConMiles(1234567), "1,234,567");
  EXPECT_EQ(cifras::ConMiles(999), "999");
}

}  // namespace
