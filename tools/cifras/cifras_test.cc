// cifras run as a process over a company written by gexgen: what it shows
// against the values summed here from the records themselves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>

#include "base/base_lib.h"
#include "base/vel_app.h"
#include "resources/program_resources.h"
#include "testing/compania_generada.h"

namespace {

using cifras_prueba::CompaniaGenerada;
using cifras_prueba::Lee;
using cifras_prueba::Resultado;
namespace fs = std::filesystem;

// A key and value per record of a fixed-length data file (record 0 is the
// control record, whose first 4 bytes hold the last record number).
struct Fuente {
  // Joined straight onto Datos(), which therefore has to end with its separator.
  const char* archivo;
  short numero;                       // in the dictionary
  // Offsets count from byte 0 of the record and both offsets and lengths are in bytes: 225 and 5
  // take bytes 225 to 229.
  std::size_t offClave, lonClave;     // the level-1 key
  std::size_t offClave2, lonClave2;   // the level-2 key
  double (*valor)(const std::string& registro);
  // A record refused here adds no sum and no key either, so a key whose records are all refused is
  // not expected as a row.
  bool (*cuenta)(const std::string& registro);  // the records the statistic takes
};

// The bytes are copied out because a field may start at any offset, such as 187, where reading
// through a double pointer would be misaligned. The caller keeps off + 8 within the record.
double Doble(const std::string& r, std::size_t off) {
  double d = 0;
  std::memcpy(&d, r.data() + off, sizeof d);
  return d;
}

// Drops the blanks at both ends and keeps those inside. For "  A1 " the first non-blank is at 2
// and the last at 3, so 2 characters are taken: "A1". A text of blanks alone gives an empty one.
std::string Recorta(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Level 1 key -> (level 2 key -> sum).
using Sumas = std::map<std::string, std::map<std::string, double>>;

// The record length of a data file, from the dictionary.
std::size_t Longitud(short numero) {
  // The initializer of a static runs once, so the resources, the application object and the
  // dictionary are set up at the first call and shared by every later one. The application object
  // is itself static so that it outlives the lambda.
  static const bool cargado = [] {
    gexres::InstallProgramResources();
    static VelApp app("cifras_tests", nullptr, nullptr, "", 0);
    BaseLib::TotArchs = 60;
    return BaseLib::LoadFileDescription(32235);
  }();
  const ARCHIVOS_SYS* e = cargado ? BaseLib::Entrada(numero) : nullptr;
  // Zero stands for a dictionary that did not load or has no such entry; Suma then walks no record
  // and returns an empty map.
  return e != nullptr ? static_cast<std::size_t>(e->longitud) : 0;
}

// Builds the expected values straight from the bytes of the data file, without the statistics
// engine. Only the record length comes from code that cifras uses too.
Sumas Suma(const Fuente& f) {
  const std::size_t longitud = Longitud(f.numero);
  const std::string bytes = Lee(CompaniaGenerada::Una().Datos() + f.archivo);
  std::uint32_t ultimo = 0;
  std::memcpy(&ultimo, bytes.data(), sizeof ultimo);
  Sumas s;
  // Record n takes the bytes from n * longitud up to (n + 1) * longitud, so with a length of 300
  // record 1 needs a file of at least 600 bytes. The walk ends at the last record number or at the
  // last whole record, whichever comes first. A length of 0 would pass the size test for each n,
  // hence its own check.
  for (std::uint32_t n = 1; longitud > 0 && n <= ultimo && (n + 1) * longitud <= bytes.size(); ++n) {
    const std::string r = bytes.substr(n * longitud, longitud);
    if (!f.cuenta(r)) continue;
    std::string k1 = Recorta(r.substr(f.offClave, f.lonClave));
    // Records with a blank level-1 key are gathered under the label the table is expected to show
    // for them. A blank level-2 key stays an empty text.
    if (k1.empty()) k1 = "Indefinido";
    // A new pair of keys starts at 0 and later records with the same pair add to it. A key whose
    // sum comes to 0 stays in the map, so its row is still expected.
    s[k1][Recorta(r.substr(f.offClave2, f.lonClave2))] += f.valor(r);
  }
  return s;
}

// The rows of a table of `cifras ver`: cells split at two or more blanks,
// between the first rule and the second.
std::vector<std::vector<std::string>> Filas(const std::string& salida, std::vector<std::string>* totales = nullptr) {
  std::vector<std::vector<std::string>> filas;
  std::istringstream in(salida);
  int reglas = 0;
  for (std::string l; std::getline(in, l);) {
    // The count of rules tells the part of the table: 0 is the heading, 1 the rows, 2 or more the
    // totals.
    if (l.rfind("---", 0) == 0) {
      ++reglas;
      continue;
    }
    if (reglas == 0) continue;
    std::vector<std::string> celdas;
    // On an empty line the search gives npos, which is not below the size, so no cell is taken.
    // Between the two rules such a line still counts as a row without cells, and the callers' row
    // counts would show it.
    for (std::size_t i = l.find_first_not_of(' '); i < l.size();) {
      // A single blank belongs to the cell: "2  Clientes importantes  Clientes" gives three cells,
      // the second with its blank kept.
      const std::size_t corte = l.find("  ", i);
      const std::string c = l.substr(i, corte == std::string::npos ? std::string::npos : corte - i);
      if (!c.empty() || corte == i) celdas.push_back(Recorta(c));
      if (corte == std::string::npos) break;
      // Skips the whole run of blanks, however long. An empty column therefore leaves no cell, and
      // the cells after it move one place to the left.
      i = l.find_first_not_of(' ', corte);
      if (i == std::string::npos) break;
    }
    // Without a "Total general" line after the second rule, totales is left as the caller passed
    // it, and the caller's size check then fails.
    if (reglas == 1) filas.push_back(celdas);
    else if (totales != nullptr && !celdas.empty() && celdas[0] == "Total general") *totales = celdas;
  }
  return filas;
}

// Takes the thousands commas out first, since stod would stop at them: "1,234.50" would read as 1
// instead of 1234.5. A cell that does not start with a number makes stod throw, which fails the
// test.
double Numero(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ','), s.end());
  return std::stod(s);
}

// A level-1 table of `cifras ver`: one row per key, its sum in the first
// accumulator column, and the grand total.
void ComparaPrimerNivel(const std::string& salida, const Sumas& esperado) {
  std::vector<std::string> totales;
  const auto filas = Filas(salida, &totales);
  // The loop below only shows that each row is an expected one; the equal count is needed to
  // notice a key without a row. A failed ASSERT leaves this helper only, and the calling test goes
  // on after it.
  ASSERT_EQ(filas.size(), esperado.size()) << salida;
  double todo = 0;
  for (const auto& f : filas) {
    ASSERT_GE(f.size(), 2u);
    const auto it = esperado.find(f[0]);
    ASSERT_NE(it, esperado.end()) << f[0];
    double suma = 0;
    // The map holds sums by level-2 key, so the level-1 value is the sum of all the entries below
    // the key.
    for (const auto& [clave, v] : it->second) suma += v;
    // A value rounded to two decimals can be 0.005 away from its exact sum; the tolerance leaves a
    // little more for floating point.
    EXPECT_NEAR(Numero(f[1]), suma, 0.006) << f[0];
    // Adds the exact sums and not the ones shown, so the rounding of the rows does not pile up in
    // the grand total.
    todo += suma;
  }
  ASSERT_GE(totales.size(), 2u) << salida;
  EXPECT_NEAR(Numero(totales[1]), todo, 0.01);
}

bool Todos(const std::string&) { return true; }

// Customers by classification and customer, their balance; suppliers by
// classification and supplier, their purchases of the year; active
// products (status "A") by product line and product, average cost times
// stock (negative stock counts too).
const Fuente kClientes = {"CLIE.D01", 22, 225, 5, 0, 5, [](const std::string& r) { return Doble(r, 252); }, Todos};
const Fuente kProveedores = {"PROV.D01", 23, 225, 5, 0, 5, [](const std::string& r) { return Doble(r, 260); },
                             Todos};
// The product key fills bytes 0 to 15, and the status tested below is the byte right after it, 16.
const Fuente kInventario = {"INVE.D01", 27, 64, 5, 0, 16,
                            [](const std::string& r) { return Doble(r, 187) * Doble(r, 179); },
                            [](const std::string& r) { return r[16] == 'A'; }};

// The text goes to `cifras ver` as it stands, so the cases name a statistic both by its title and
// by its number.
struct CasoFuente {
  const char* estadistica;
  Fuente fuente;
};

class CifrasProceso : public ::testing::TestWithParam<CasoFuente> {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests below may rely on the
  // company's files being there.
  void SetUp() override { ASSERT_TRUE(CompaniaGenerada::Una().Lista()) << "gexgen no escribi\xC3\xB3 la empresa"; }
  const Fuente& F() const { return GetParam().fuente; }
};

TEST_P(CifrasProceso, FirstLevelSumsTheRecordsByKeyWithTheirGrandTotal) {
  const Sumas esperado = Suma(F());
  const Resultado r = CompaniaGenerada::Una().Cifras({"ver", GetParam().estadistica});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  std::vector<std::string> totales;
  ComparaPrimerNivel(r.salida, esperado);
}

TEST_P(CifrasProceso, DrillDownShowsTheKeysUnderOneKeyInEachOrder) {
  const Sumas esperado = Suma(F());
  // The key with most records below it.
  auto mayor = esperado.begin();
  // The strict comparison keeps the first key in map order when several have the same number of
  // entries, so the choice is the same in every run. The largest group gives the most neighbouring
  // pairs to check for order.
  for (auto it = esperado.begin(); it != esperado.end(); ++it)
    if (it->second.size() > mayor->second.size()) mayor = it;
  const auto& hijos = mayor->second;

  // One way to sort the rows: the value for --orden, or null to pass none and get the statistic's
  // own order, and what the rows must then follow. The sign gives the direction: "1" rises by the
  // first accumulator and "-1" falls.
  struct Orden {
    const char* opcion;
    bool porClave;
    bool descendente;
  };
  for (const Orden& o : {Orden{nullptr, false, true}, Orden{"clave", true, false}, Orden{"-clave", true, true},
                         Orden{"1", false, false}, Orden{"-1", false, true}}) {
    std::vector<std::string> args = {"ver", GetParam().estadistica, "--nivel", "2", "--bajo", mayor->first};
    if (o.opcion != nullptr) args.insert(args.end(), {"--orden", o.opcion});
    const Resultado r = CompaniaGenerada::Una().Cifras(args);
    ASSERT_EQ(r.codigo, 0) << r.errores;
    const auto filas = Filas(r.salida);
    ASSERT_EQ(filas.size(), hijos.size()) << (o.opcion ? o.opcion : "propio") << "\n" << r.salida;
    // The place is counted from the end of the first row and then used for all of them, so each
    // row has to split into the same number of cells. With five cells it is 2. The first row
    // exists: every key in the map has at least one entry, and the counts were just found equal.
    const std::size_t col = filas.front().size() - 3;  // the balance: before "%" and the second accumulator
    for (std::size_t i = 0; i < filas.size(); ++i) {
      const auto it = hijos.find(filas[i][0]);
      ASSERT_NE(it, hijos.end()) << filas[i][0];
      EXPECT_NEAR(Numero(filas[i][col]), it->second, 0.006) << filas[i][0];
      if (i == 0) continue;
      if (o.porClave) {
        // Keys are compared as GEX stores them: right-justified numbers, blank-padded texts.
        const auto a = filas[i - 1][0], b = filas[i][0];
        // Among right-justified numbers the shorter one is the smaller: "9" comes before "10",
        // though a plain text comparison would put "10" first. Keys of one length are compared as
        // texts.
        const bool enOrden = a.size() != b.size() ? (a.size() < b.size()) : (a < b);
        EXPECT_EQ(enOrden, !o.descendente) << a << " / " << b;
      } else {
        const double a = Numero(filas[i - 1][col]), b = Numero(filas[i][col]);
        // Equal neighbours pass in both directions, since nothing is asked here about the order of
        // ties. The values compared are the rounded ones of the table.
        EXPECT_TRUE(o.descendente ? a >= b : a <= b) << a << " / " << b;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fuentes, CifrasProceso,
                         ::testing::Values(CasoFuente{"Clientes m\xC3\xA1s importantes", kClientes},
                                           CasoFuente{"6", kProveedores},
                                           CasoFuente{"Valor del inventario", kInventario}),
                         [](const auto& info) {
                           // Test names in gtest take only letters, digits and underscores, so the
                           // titles with blanks and accents cannot serve. The index follows the
                           // order of the values above: a case added or moved there needs its name
                           // changed here.
                           return std::string(info.index == 0 ? "Clientes" : info.index == 1 ? "Proveedores" : "Inventario");
                         });

}  // namespace

namespace {

// A copy of the sample company of its own, for a test that changes it.
class CopiaCompania {
 public:
  // The shared company stays as it was, whatever a test writes or removes in its copy. dir_ is a
  // member, so the folder already exists when the body copies into it.
  CopiaCompania() { fs::copy(CompaniaGenerada::Una().Carpeta(), dir_.path(), fs::copy_options::recursive); }
  std::string Datos() const { return dir_.path() + "/datos/"; }
  const std::string& Carpeta() const { return dir_.path(); }
  Resultado Cifras(const std::vector<std::string>& args) const {
    return cifras_prueba::Corre(cifras_prueba::Programa("cifras"), Carpeta(), args);
  }

 private:
  TestDir dir_;
};

TEST(CifrasDefinicion, TheFilterOfTheDefinitionSelectsTheRecords) {
  ASSERT_TRUE(CompaniaGenerada::Una().Lista());
  CopiaCompania c;
  // The stream is a temporary and closes at the end of this statement, so the section is in the
  // file before cifras starts. Appending keeps the rest of the definition, and binary mode writes
  // the line ends as given.
  std::ofstream(c.Datos() + "GEX01002.E01", std::ios::app | std::ios::binary) << "[Filtro]\r\nStatus=A\r\n";
  // The same source with only the choice of records changed: the status is byte 5, right after the
  // five-byte key. Suma may read the shared company, because the copy differs only in its
  // definition.
  Fuente activos = kClientes;
  activos.cuenta = [](const std::string& r) { return r[5] == 'A'; };
  const Sumas esperado = Suma(activos);
  const Sumas todos = Suma(kClientes);
  // If every customer had status A, a run that ignored the filter would pass too.
  ASSERT_NE(esperado, todos) << "the sample company should hold customers of other statuses";

  const Resultado r = c.Cifras({"ver", "2"});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  ComparaPrimerNivel(r.salida, esperado);
}

TEST(CifrasCatalogo, ListShowsEveryStatisticWithItsSourceAndFile) {
  ASSERT_TRUE(CompaniaGenerada::Una().Lista());
  const Resultado r = CompaniaGenerada::Una().Cifras({"lista"});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  const auto filas = Filas(r.salida);
  // Rows follow the statistic numbers from 1, so number 2 is at index 1 and number 8 at index 7.
  // The output is captured and not a terminal, so the accented letter is the single byte E1.
  ASSERT_EQ(filas.size(), 16u) << r.salida;
  EXPECT_EQ(filas[1], (std::vector<std::string>{"2", "Clientes m\xE1s importantes", "Clientes", "GEX01002.E01"}));
  EXPECT_EQ(filas[7][3], "GEX01008.E01");
}

TEST(CifrasCatalogo, AMissingCatalogueIsSaidAndNotMade) {
  ASSERT_TRUE(CompaniaGenerada::Una().Lista());
  CopiaCompania c;
  const fs::path catalogo = fs::path(c.Datos()) / "ESTADI01.C01";
  // remove answers false when there was no such file, so this also proves that the catalogue was
  // there before.
  ASSERT_TRUE(fs::remove(catalogo));
  const Resultado r = c.Cifras({"lista"});
  EXPECT_EQ(r.codigo, 2);
  EXPECT_NE(r.errores.find("no se encuentra el cat\xC3\xA1logo de estad\xC3\xADsticas"), std::string::npos) << r.errores;
  EXPECT_FALSE(fs::exists(catalogo)) << "cifras writes nothing into the data folder";
  // A definition is still found by its file.
  const Resultado v = c.Cifras({"ver", "GEX01002.E01", "--limite", "1"});
  EXPECT_EQ(v.codigo, 0) << v.errores;
}

TEST(CifrasExporta, HtmlGoesWithoutTheHeadingLineAndDeclaresItsCharset) {
  ASSERT_TRUE(CompaniaGenerada::Una().Lista());
  const Resultado r = CompaniaGenerada::Una().Cifras({"exporta", "2", "--html"});
  ASSERT_EQ(r.codigo, 0) << r.errores;
  // Searching backwards from position 0 can only match at the very start, so this asks that the
  // page begin with the text. The charset is Windows-1252 because the output does not go to a
  // terminal.
  EXPECT_EQ(r.salida.rfind("<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">", 0),
            0u) << r.salida.substr(0, 200);
  EXPECT_EQ(r.salida.find("Content-type:"), std::string::npos);
  // One table row per classification, after the heading row.
  std::size_t filas = 0;
  for (std::size_t p = r.salida.find("<TR><TD"); p != std::string::npos; p = r.salida.find("<TR><TD", p + 1)) ++filas;
  // Only a lower bound, as rows other than those of the classifications may start with the same
  // tags.
  EXPECT_GE(filas, Suma(kClientes).size());

  const Resultado t = CompaniaGenerada::Una().Cifras({"exporta", "2", "--texto", "--nivel", "2", "--bajo", "A1"});
  ASSERT_EQ(t.codigo, 0) << t.errores;
  // The heading line, a line per customer of A1 and the totals line.
  EXPECT_EQ(static_cast<std::size_t>(std::count(t.salida.begin(), t.salida.end(), '\n')),
            Suma(kClientes).at("A1").size() + 2)
      << t.salida;
}

struct CasoUso {
  std::vector<std::string> args;
  // In the cases below, 2 means that the request could not be taken up: a bad command or option,
  // an unknown statistic or no data folder. 1 means that the statistic was found but not the
  // level, order or key asked of it.
  int codigo;
  const char* mensaje;  // part of standard error (UTF-8)
};

// The suite is registered as Casos/CifrasUso, so the plain tests named CifrasUso further down form
// a suite of their own and have no parameter.
class CifrasUso : public ::testing::TestWithParam<CasoUso> {};

TEST_P(CifrasUso, BadUsageIsSaidAndEndsWithItsCode) {
  ASSERT_TRUE(CompaniaGenerada::Una().Lista());
  const Resultado r = CompaniaGenerada::Una().Cifras(GetParam().args);
  EXPECT_EQ(r.codigo, GetParam().codigo) << r.errores;
  EXPECT_NE(r.errores.find(GetParam().mensaje), std::string::npos) << r.errores;
}

// "-5" must be taken as the value of --orden and not as an option, and its message names the
// accumulator without the sign. The last case also puts an option before the command.
INSTANTIATE_TEST_SUITE_P(
    Casos, CifrasUso,
    ::testing::Values(CasoUso{{"ver", "Inexistente"}, 2, "no hay una estad\xC3\xADstica \xC2\xABInexistente\xC2\xBB"},
                      CasoUso{{"ver", "99"}, 2, "no hay una estad\xC3\xADstica n\xC3\xBAmero 99"},
                      CasoUso{{"ver"}, 2, "indique una estad\xC3\xADstica"},
                      CasoUso{{"resume"}, 2, "comando desconocido: resume"},
                      CasoUso{{"ver", "2", "--nivel", "x"}, 2, "valor inv\xC3\xA1lido para --nivel"},
                      CasoUso{{"ver", "2", "--color"}, 2, "opci\xC3\xB3n desconocida: --color"},
                      CasoUso{{"exporta", "2"}, 2, "exporta lleva --texto o --html"},
                      CasoUso{{"ver", "Productos"}, 2, "hay varias estad\xC3\xADsticas que empiezan con"},
                      CasoUso{{"ver", "2", "--nivel", "3"}, 1, "no hay nivel 3"},
                      CasoUso{{"ver", "2", "--orden", "-5"}, 1, "no se puede ordenar por el acumulado 5"},
                      CasoUso{{"ver", "2", "--nivel", "2"}, 1, "lleva 1 clave --bajo"},
                      CasoUso{{"ver", "2", "--nivel", "2", "--bajo", "ZZZ"}, 1, "no hay la clave \xC2\xABZZZ\xC2\xBB"},
                      CasoUso{{"--datos", "/nonexistent/datos", "lista"}, 2, "no existe la carpeta de datos"}));

TEST(CifrasUso, HelpPrintsTheUsageAndEndsWithZero) {
  ASSERT_TRUE(CompaniaGenerada::Una().Lista());
  const Resultado r = CompaniaGenerada::Una().Cifras({"--help"});
  EXPECT_EQ(r.codigo, 0);
  EXPECT_EQ(r.salida.rfind("uso: cifras [COMANDO] [OPCIONES]", 0), 0u);
  EXPECT_NE(r.salida.find("estad\xC3\xADsticas"), std::string::npos) << "the usage is UTF-8";
}

TEST(CifrasUso, WithoutPalmGexCfgTheDataFolderMustBeGiven) {
  TestDir vacia;
  const Resultado r = cifras_prueba::Corre(cifras_prueba::Programa("cifras"), vacia.path(), {"lista"});
  EXPECT_EQ(r.codigo, 2);
  EXPECT_NE(r.errores.find("no se encuentra PalmGex.cfg"), std::string::npos) << r.errores;
  // The same empty folder is enough once --datos is given; the company number then stays at its
  // default, 1.
  const Resultado d = cifras_prueba::Corre(cifras_prueba::Programa("cifras"), vacia.path(),
                                           {"lista", "--datos", CompaniaGenerada::Una().Datos()});
  EXPECT_EQ(d.codigo, 0) << d.errores;
  EXPECT_EQ(Filas(d.salida).size(), 16u);
}

TEST(CifrasInforme, AStatisticThatFailsIsNamedAndTheOthersStillRun) {
  ASSERT_TRUE(CompaniaGenerada::Una().Lista());
  CopiaCompania c;
  // Statistic 3 names a table no statistic has.
  std::ofstream(c.Datos() + "GEX01003.E01", std::ios::trunc | std::ios::binary)
      << "[ArchFuente]\r\nArchivo=XYZW\r\nIdTabla=21203\r\nNo_Dim=1\r\nTot_Acum=1\r\n";
  // Without a command cifras writes the reports of all the statistics. The broken one gets no
  // page, but its reason goes both to standard error and into the index.
  const Resultado r = c.Cifras({});
  EXPECT_EQ(r.codigo, 1);
  EXPECT_NE(r.errores.find("cifras: estad\xC3\xADstica 3 \xC2\xABProductos m\xC3\xA1s vendidos\xC2\xBB (GEX01003.E01): "
                           "la definici\xC3\xB3n no es v\xC3\xA1lida"),
            std::string::npos)
      << r.errores;
  const fs::path informes = fs::path(c.Carpeta()) / "estadisticas";
  for (const char* f : {"index.html", "chart.min.js", "GEX01001.E01.html", "GEX01008.E01.html"})
    EXPECT_TRUE(fs::exists(informes / f)) << f;
  EXPECT_FALSE(fs::exists(informes / "GEX01003.E01.html"));
  const std::string indice = Lee(informes / "index.html");
  EXPECT_NE(indice.find("la definici\xC3\xB3n no es v\xC3\xA1lida"), std::string::npos);
  EXPECT_NE(r.salida.find("15 de 16 informes en"), std::string::npos) << r.salida;
}

}  // namespace

namespace {

TEST(CifrasLanzador, GexpalmOneInTheRunFolderStartsCifrasWhichWritesTheReports) {
  ASSERT_TRUE(CompaniaGenerada::Una().Lista());
  CopiaCompania c;
  const fs::path lanzador = fs::path(c.Carpeta()) / "Cifras";
  ASSERT_TRUE(fs::exists(lanzador));
  EXPECT_NE(fs::status(lanzador).permissions() & fs::perms::owner_exec, fs::perms::none);

  ::setenv("GEX_REGISTRY", (fs::path(c.Carpeta()) / "registry.reg").c_str(), 1);
  // The variable is set only around this run and taken off before the first ASSERT, so a failure
  // here cannot leave it set for later tests.
  const Resultado r = cifras_prueba::Corre(cifras_prueba::Programa("gexpalm"), c.Carpeta(), {"1"});
  ::unsetenv("GEX_REGISTRY");
  ASSERT_EQ(r.codigo, 0) << r.errores;
  // Cifras runs on after gexpalm has ended; the index is written last.
  const fs::path indice = fs::path(c.Carpeta()) / "estadisticas" / "index.html";
  // Looks every tenth of a second, 600 times at most, which gives the reports about a minute.
  for (int i = 0; i < 600 && !fs::exists(indice); ++i) ::usleep(100 * 1000);
  ASSERT_TRUE(fs::exists(indice));
  // Needs no wait of its own: the index is written last, so the other pages must be there by now.
  EXPECT_TRUE(fs::exists(fs::path(c.Carpeta()) / "estadisticas" / "GEX01008.E01.html"));
}

}  // namespace

namespace {

// Through a terminal (script(1) gives the program one), tables are UTF-8;
// --bytes keeps the system's Windows-1252 bytes there too.
TEST(CifrasSalida, ATerminalGetsUtf8UnlessTheBytesAreAsked) {
  if (!fs::exists("/usr/bin/script")) GTEST_SKIP() << "sin script (paquete util-linux)";
  ASSERT_TRUE(CompaniaGenerada::Una().Lista());
  const std::string cifras = cifras_prueba::Programa("cifras");
  // -c hands the command to a shell, hence the quotes around the path, and -e makes script end
  // with the command's exit code instead of its own. The typescript goes to /dev/null, as the
  // session is also copied to standard output.
  const Resultado t = cifras_prueba::Corre("/usr/bin/script", CompaniaGenerada::Una().Carpeta(),
                                           {"-qec", "'" + cifras + "' lista", "/dev/null"});
  ASSERT_EQ(t.codigo, 0) << t.errores;
  EXPECT_NE(t.salida.find("Clientes m\xC3\xA1s importantes"), std::string::npos) << t.salida;
  const Resultado b = cifras_prueba::Corre("/usr/bin/script", CompaniaGenerada::Una().Carpeta(),
                                           {"-qec", "'" + cifras + "' lista --bytes", "/dev/null"});
  ASSERT_EQ(b.codigo, 0) << b.errores;
  EXPECT_NE(b.salida.find("Clientes m\xE1s importantes"), std::string::npos) << b.salida;
}

}  // namespace
