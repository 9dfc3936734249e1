// A statistics run over a damaged company (a data file cut short, an index
// whose root is its own child) or with a definition at and past its bounds:
// cifras either gives the right totals or ends with a failure that says what
// is wrong, never with a crash and never with a table that looks complete;
// the index itself tells a damaged walk from its end. A level of 100,000
// keys gives every key once with its sums. (Standard error is UTF-8.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/vel_idx.h"
#include "platform/profile.h"
#include "stats/acum_est.h"
#include "stats/comparacion_claves.h"
#include "stats/obten_nodo_format.h"
#include "testing/compania_generada.h"
#include "testing/indice_danado.h"
#include "testing/test_dir.h"

namespace {

namespace fs = std::filesystem;
using cifras_prueba::Corre;
using cifras_prueba::Programa;
using cifras_prueba::Resultado;

constexpr int kLonClie = 5;  // the key of CLIE.X01

void Corta(const std::string& archivo) { fs::resize_file(archivo, fs::file_size(archivo) / 2); }

class ReliabilityStatisticsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    sana_ = new TestDir;
    const Resultado r =
        Corre(Programa("gexgen"), sana_->path(), {"--out", sana_->path(), "--scale", "1", "--seed", "1"});
    ASSERT_EQ(r.codigo, 0) << r.errores;
  }
  static void TearDownTestSuite() {
    delete sana_;
    sana_ = nullptr;
  }
  // A fresh copy of the sample company.
  std::string Copia() {
    const std::string c = dir_.path() + "/c" + std::to_string(++copias_);
    fs::copy(sana_->path(), c, fs::copy_options::recursive);
    return c;
  }

  static inline TestDir* sana_ = nullptr;
  TestDir dir_;
  int copias_ = 0;
};

TEST_F(ReliabilityStatisticsTest, ADamagedDataFileOrIndexFailsTheRunAndSaysWhich) {
  // Statistic 2 (the best customers) walks the customers by their index.
  const std::string sana = Copia();
  const Resultado bien = Corre(Programa("cifras"), sana, {"ver", "2"});
  ASSERT_EQ(bien.codigo, 0) << bien.errores;
  ASSERT_NE(bien.salida.find("Total general"), std::string::npos) << bien.salida;

  struct Caso {
    const char* que;
    std::function<void(const std::string& datos)> dania;
    std::string dicho;
  } casos[] = {
      {"datos cortados", [](const std::string& d) { Corta(d + "CLIE.D01"); },
       "No se pudo leer el registro 500 de datos\\CLIE.D01"},
      {"indice en ciclo", [](const std::string& d) { RaizEnCiclo(d + "CLIE.X01", kLonClie); },
       "No se pudo recorrer el \xC3\xADndice datos\\CLIE.X01: est\xC3\xA1 da\xC3\xB1" "ado o no se puede leer"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const std::string carpeta = Copia();
    c.dania(carpeta + "/datos/");
    const Resultado r = Corre(Programa("cifras"), carpeta, {"ver", "2"});
    EXPECT_EQ(r.codigo, 1) << r.errores;
    EXPECT_NE(r.errores.find(c.dicho), std::string::npos) << r.errores;
    EXPECT_EQ(r.salida.find("Total general"), std::string::npos) << r.salida;
  }
}

TEST_F(ReliabilityStatisticsTest, AnIndexTellsADamagedWalkFromItsEnd) {
  const std::string carpeta = Copia();
  const std::string indice = carpeta + "/datos/CLIE.X01";
  auto Recorre = [&](short& status) {
    VelIdx x(indice.c_str(), kLonClie);
    EXPECT_EQ(x.Abre(VelFil::ModoSoloLeer), 0);
    unsigned reg = 0;
    long n = 0;
    while (x.Mueve(reg, 1)) ++n;
    status = x.GetStatus();
    x.Cierra(0);
    return n;
  };
  short status = -1;
  EXPECT_EQ(Recorre(status), 1000);
  EXPECT_EQ(status, 0);
  RaizEnCiclo(indice, kLonClie);
  EXPECT_LT(Recorre(status), 1000);
  EXPECT_EQ(status, 1);
}

// The figures of the "Total general" line of a table, or none.
std::vector<std::string> Totales(const std::string& salida) {
  const std::size_t p = salida.find("Total general");
  if (p == std::string::npos) return {};
  std::istringstream linea(salida.substr(p + 13, salida.find('\n', p) - p - 13));
  std::vector<std::string> out;
  for (std::string t; linea >> t;) out.push_back(t);
  return out;
}

// One key of a definition set to a value at or just past its bound. Each
// either runs and gives the totals it must, or fails saying what is wrong.
// The bounds come from the records: a sales header is 189 bytes, a
// customer 317.
TEST_F(ReliabilityStatisticsTest, ADefinitionAtOrPastEachBoundRunsRightOrSaysWhatIsWrong) {
  const std::string carpeta = Copia();
  const std::string datos = carpeta + "/datos/";
  // The sales of each quarter by customer (its quarter read by offset and
  // length from the header), and the best customers by balance.
  const char* ventas = "GEX01005.E01";
  const char* clientes = "GEX01002.E01";
  // The units and cost bought of each product, from the movements.
  const char* movimientos = "GEX01007.E01";
  auto Corrida = [&](const char* base, const char* seccion, const char* clave, const char* valor) {
    fs::copy_file(datos + base, datos + "PRUEBA.E01", fs::copy_options::overwrite_existing);
    if (seccion != nullptr) {
      EXPECT_TRUE(WritePrivateProfileString(seccion, clave, valor, (datos + "PRUEBA.E01").c_str()));
    }
    return Corre(Programa("cifras"), carpeta, {"ver", "PRUEBA.E01"});
  };
  const Resultado v = Corrida(ventas, nullptr, nullptr, nullptr);
  const Resultado c = Corrida(clientes, nullptr, nullptr, nullptr);
  const Resultado m = Corrida(movimientos, nullptr, nullptr, nullptr);
  ASSERT_EQ(v.codigo, 0) << v.errores;
  ASSERT_EQ(c.codigo, 0) << c.errores;
  ASSERT_EQ(m.codigo, 0) << m.errores;
  const std::vector<std::string> totVentas = Totales(v.salida), totClientes = Totales(c.salida),
                                 totMovimientos = Totales(m.salida);
  ASSERT_FALSE(totVentas.empty());
  ASSERT_FALSE(totClientes.empty());
  ASSERT_FALSE(totMovimientos.empty());

  struct Caso {
    const char* base;
    const char* seccion;
    const char* clave;
    const char* valor;
    const std::vector<std::string>* totales;  // runs with these totals; null: fails
    const char* dicho;                        // the failure says this
  } casos[] = {
      // The key of a dimension given by offset, length, file and type.
      {ventas, "Dimension1", "ClaveOff", "186", &totVentas, nullptr},  // the record's last 3 bytes
      {ventas, "Dimension1", "ClaveOff", "187", nullptr, "la dimensi\xC3\xB3n 1 est\xC3\xA1 fuera del registro (desplazamiento 187, longitud 3)"},
      {ventas, "Dimension1", "ClaveOff", "-1", nullptr, "fuera del registro (desplazamiento -1, longitud 3)"},
      {ventas, "Dimension1", "Claveloncampo", "0", &totVentas, nullptr},
      {ventas, "Dimension1", "Claveloncampo", "161", &totVentas, nullptr},  // up to the record's end
      {ventas, "Dimension1", "Claveloncampo", "162", nullptr, "fuera del registro (desplazamiento 28, longitud 162)"},
      {ventas, "Dimension1", "Claveposdat", "99", nullptr, "la dimensi\xC3\xB3n 1 lee el archivo 99, que no es un archivo de datos"},
      {ventas, "Dimension1", "Claveposdat", "-1", nullptr, "lee el archivo -1, que no es un archivo de datos"},
      {ventas, "Dimension1", "ClaveTipodato", "99", nullptr, "la dimensi\xC3\xB3n 1 tiene un tipo de dato que no sirve de clave (99)"},
      {ventas, "Dimension1", "ClaveTipodato", "-1", nullptr, "tipo de dato que no sirve de clave (-1)"},
      // Periods: 7 is the year; a kind past it is taken as days.
      {ventas, "Dimension1", "TipoPeriodo", "7", &totVentas, nullptr},
      {ventas, "Dimension1", "TipoPeriodo", "8", &totVentas, nullptr},
      {ventas, "Dimension1", "TipoPeriodo", "-1", &totVentas, nullptr},
      // Order by an accumulator the statistic does not have.
      {ventas, "Dimension1", "Orden", "127", nullptr, "no se puede ordenar por el acumulado"},
      {ventas, "Dimension1", "Orden", "-128", nullptr, "no se puede ordenar por el acumulado"},
      // Counts past the sections the file holds.
      {ventas, "ArchFuente", "No_Dim", "3", nullptr, "la dimensi\xC3\xB3n 3 lee el archivo"},
      {ventas, "ArchFuente", "No_Dim", "256", nullptr, "la definici\xC3\xB3n no es v\xC3\xA1lida"},
      {ventas, "ArchFuente", "Tot_Acum", "2", nullptr, "El acumulado 2 (\xC2\xAB" "Ecuacion\xC2\xBB) no nombra una medida conocida"},
      {ventas, "ArchFuente", "IdTabla", "21219", &totVentas, nullptr},
      {ventas, "ArchFuente", "IdTabla", "21220", nullptr, "la definici\xC3\xB3n no es v\xC3\xA1lida"},
      // An accumulator by the offset of a double in the record.
      {clientes, "Acumulado1", "Ecuacion", "252", &totClientes, nullptr},  // where the balance is
      {clientes, "Acumulado1", "Ecuacion", "309", nullptr, nullptr},  // the last double: runs
      {clientes, "Acumulado1", "Ecuacion", "310", nullptr, "El acumulado 1 (\xC2\xAB" "310\xC2\xBB) no nombra una medida conocida ni un valor dentro del registro de 317 bytes"},
      {clientes, "Acumulado1", "Ecuacion", "-8", nullptr, "El acumulado 1 (\xC2\xAB-8\xC2\xBB)"},
      {clientes, "Acumulado1", "Ecuacion", "<Clie-Ninguno>", nullptr, "El acumulado 1 (\xC2\xAB<Clie-Ninguno>\xC2\xBB)"},
      // Movement types added to the measure's own: 99 is the last (none
      // moved), the others are no type and add nothing.
      {movimientos, "Acumulado1", "Tmovs", "99", &totMovimientos, nullptr},
      {movimientos, "Acumulado1", "Tmovs", "100", &totMovimientos, nullptr},
      {movimientos, "Acumulado1", "Tmovs", "0", &totMovimientos, nullptr},
      {movimientos, "Acumulado1", "Tmovs", "-1,256", &totMovimientos, nullptr},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.base) + " [" + k.seccion + "] " + k.clave + "=" + k.valor);
    const Resultado r = Corrida(k.base, k.seccion, k.clave, k.valor);
    if (k.dicho == nullptr) {
      ASSERT_EQ(r.codigo, 0) << r.errores;
      ASSERT_FALSE(Totales(r.salida).empty()) << r.salida;
      if (k.totales != nullptr) {
        // Totals and percentages; a changed key may drop the percentages.
        EXPECT_EQ(Totales(r.salida)[0], (*k.totales)[0]) << r.salida;
      }
    } else {
      EXPECT_EQ(r.codigo, 1) << r.salida;
      EXPECT_NE(r.errores.find(k.dicho), std::string::npos) << r.errores;
      EXPECT_TRUE(Totales(r.salida).empty()) << r.salida;
    }
  }
}

// A level of 100,000 keys added in no order, three sums each: read in tree
// order, by key and by total, every key comes once with its sums, and the
// orders hold.
TEST(ReliabilityStatisticsLevel, AHundredThousandKeysComeOnceEachWithTheirSums) {
  constexpr int kClaves = 100000;
  DefAcumEst def;
  def.numNiveles = 1;
  def.numAcum = 2;
  def.lonClave = {7};
  def.tipoClave = {kClaveTexto};
  Acum_Est arbol;
  ASSERT_TRUE(arbol.Inicia(&def));
  std::vector<int> orden(kClaves * 3);
  for (int i = 0; i < kClaves * 3; ++i) orden[static_cast<std::size_t>(i)] = i % kClaves;
  std::shuffle(orden.begin(), orden.end(), std::mt19937(5));
  // Key i gets i % 1000 three times (equal totals are frequent) and 1 each time.
  for (int i : orden) {
    char clave[8];
    std::snprintf(clave, sizeof clave, "%07d", i);
    const double v[] = {static_cast<double>(i % 1000), 1};
    const char* k[] = {clave};
    ASSERT_TRUE(arbol.Suma_Nodo(v, k));
  }
  for (std::int8_t o : {std::int8_t{0}, std::int8_t{1}, std::int8_t{-2}}) {
    SCOPED_TRACE(static_cast<int>(o));
    ObtenNodoFormat lector(&arbol, nullptr, nullptr, nullptr);
    ASSERT_TRUE(lector.CambRuta(1));
    if (o != 0) lector.Ordena(o);
    ASSERT_EQ(lector.GetNodosRutaAct(0), static_cast<std::uint32_t>(kClaves));
    std::vector<char> visto(kClaves, 0);
    std::uint32_t n = 1;
    double anterior = 1e18;
    std::string claveAnterior;
    for (; lector.SacaInfo(n); ++n) {
      const std::string clave(lector.ClaveDisplay(), 7);
      const int i = std::stoi(clave);
      ASSERT_TRUE(i >= 0 && i < kClaves) << clave;
      ASSERT_EQ(visto[static_cast<std::size_t>(i)], 0) << clave;
      visto[static_cast<std::size_t>(i)] = 1;
      ASSERT_EQ(lector.Valor(0), 3.0 * (i % 1000)) << clave;
      ASSERT_EQ(lector.Valor(1), 3.0) << clave;
      if (o >= 0) {
        ASSERT_LT(claveAnterior, clave);  // tree order is key order
      } else {
        ASSERT_LE(lector.Valor(0), anterior) << clave;
      }
      claveAnterior = clave;
      anterior = lector.Valor(0);
    }
    EXPECT_EQ(n - 1, static_cast<std::uint32_t>(kClaves));
  }
}

}  // namespace
