// Keys against bounds and masks: preparing a mask, aligning a value, and
// the three ways a key is compared.
#include "stats/est_filtra_masc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EstFiltraMasc, Prepara) {
  struct Case {
    const char* masc;
    short lon;
    bool tiene;
    bool numerica;
    int cola;
    std::string preparada;
  };
  const Case cases[] = {
      {"12*  ", 5, true, true, 3, "12???"},
      {"*    ", 5, false, true, 5, "     "},
      {"1?3", 5, true, true, 0, "1?3??"},
      {"A?", 5, true, false, 0, "A????"},
      {"AB*", 5, true, false, 3, "AB???"},
      {"12345", 5, false, false, 0, "12345"},  // a plain bound
      {"TORN*", 16, true, false, 12, "TORN????????????"},
  };
  for (const Case& c : cases) {
    EstFiltraMasc m(c.masc, c.lon, 1);
    m.Prepara();
    EXPECT_EQ(m.TieneMascara(), c.tiene) << c.masc;
    EXPECT_EQ(m.LonCola(), c.cola) << c.masc;
    if (c.tiene) {
      EXPECT_EQ(m.Numerica(), c.numerica) << c.masc;
    }
    EXPECT_EQ(std::string(m.Mascara()), c.preparada) << c.masc;
  }
}

TEST(EstFiltraMasc, AlineaLinesUpNumbersFromTheirFirstDigit) {
  struct Case {
    const char* masc;
    const char* valor;
    std::string alineado;
  };
  const Case cases[] = {
      {"12*", "12345", "12???"},
      {"12*", "  123", "  12?"},   // positions past the length are not written
      {"?2", " 9876", " ?8??"},    // numeric: from the first digit
      {"A?", " 9876", " ????"},    // not numeric: from the start
      {"12*", "1234567", "12???"}, // ended at the length
  };
  for (const Case& c : cases) {
    EstFiltraMasc m(c.masc, 5, 0);
    m.Prepara();
    char valor[20] = {};
    std::snprintf(valor, sizeof valor, "%s", c.valor);
    m.Alinea(valor);
    EXPECT_EQ(std::string(valor), c.alineado) << c.masc << " " << c.valor;
  }
}

TEST(EstFiltraMasc, AplicaByMode) {
  struct Case {
    const char* masc;
    std::uint8_t consistente;
    const char* valor;
    short modo;
    bool pasa;
  };
  const Case cases[] = {
      // plain bounds: byte comparison over the length
      {"   10", 1, "   10", 2, true},
      {"   10", 1, "    9", 2, false},
      {"   10", 1, "    9", 1, true},
      {"   10", 1, "   11", 1, false},
      {"   10", 1, "   10", 0, true},
      // masks: mode 0
      {"12*  ", 0, "12345", 0, true},
      {"12*  ", 0, "13345", 0, false},
      {"A?C", 0, "ABC  ", 0, true},
      {"A?C", 0, "ABCDE", 0, true},
      {"A?C", 0, "ABD  ", 0, false},
      // bounds given as masks
      {"12*  ", 0, "12999", 1, true},
      {"12*  ", 0, "13000", 1, false},
      {"12*  ", 0, "11999", 2, false},
      // a right-justified number found as a word of a consistent bound
      {"12*  ", 1, "   12", 2, true},
      {"12*  ", 0, "   12", 2, false},
      {"12*  ", 1, "   13", 2, false},
      // a mask of "*" alone is no mask: a bound of blanks
      {"*    ", 1, "  abc", 2, true},
  };
  for (const Case& c : cases) {
    EstFiltraMasc m(c.masc, 5, c.consistente);
    m.Prepara();
    EXPECT_EQ(m.Aplica(c.valor, c.modo), c.pasa)
        << "[" << c.masc << "] " << int{c.consistente} << " [" << c.valor << "] " << c.modo;
  }
}

TEST(EstFiltraMasc, ComparaPalabra) {
  struct Case {
    const char* masc;
    const char* valor;
    short modo;
    bool pasa;
  };
  const Case cases[] = {
      {"12*  ", "  12", 0, true},    // the pattern " 12" found inside
      {"12*  ", "  13", 0, false},   // not found
      {"12*  ", "129", 2, true},     // begins with the mask: compared without its blank
      {"12*  ", "119", 2, false},
      {"12*  ", "119", 0, true},     // mode 0 asks r <= 0 there
      {"4 5", "x 4", 0, true},       // without a tail the mask is cut at its first blank
  };
  for (const Case& c : cases) {
    EstFiltraMasc m(c.masc, 5, 1);
    m.Prepara();
    EXPECT_EQ(m.ComparaPalabra(c.valor, c.modo), c.pasa) << c.masc << " [" << c.valor << "]";
  }
}

}  // namespace
