/*
 * Checks the accumulation tree Acum_Est, which sums rows of doubles under a path of fixed-length
 * keys, one key per level. A definition goes to Inicia, which must succeed before Suma_Nodo
 * accepts rows; Obten_Nodo, Obten_MaxMin, Total_Nodos and Clave_Dimension then read the result. In
 * the last two, a first argument of 0 asks for the children of a prefix, numbered from 1, and 1
 * asks for the distinct keys of a whole level, numbered from 0. The first tests compare with
 * totals worked out by hand. The ContraMapa fixture feeds the same pseudo-random rows to the tree
 * and to a std::map, then compares totals, order and counts.
 */
#include "stats/acum_est.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/fech.h"

namespace {

DefAcumEst Def(std::vector<std::uint8_t> largos, std::vector<std::uint8_t> tipos, std::uint8_t acumulados,
               std::uint8_t ceros = 1) {
  DefAcumEst d;
  // The level count is read before largos is moved from; after the move its size could no longer
  // be relied on.
  d.numNiveles = static_cast<std::uint8_t>(largos.size());
  d.numAcum = acumulados;
  d.lonClave = std::move(largos);
  d.tipoClave = std::move(tipos);
  d.conCeros = ceros;
  return d;
}

// Keys carry a length and no terminator, and may hold zero bytes, so the length is passed
// explicitly. A null key becomes a text that shows up in failure messages.
std::string Texto(const char* clave, int largo) { return clave ? std::string(clave, largo) : "(none)"; }

// The child keys of a prefix, in the tree's order.
std::vector<std::string> Hijos(Acum_Est& t, std::uint8_t nivel, const char* const* claves, int largo) {
  std::vector<std::string> v;
  // Children are numbered from 1, and the null returned past the last one ends the loop.
  for (std::uint32_t n = 1; const char* k = t.Clave_Dimension(0, nivel, n, claves); ++n) v.push_back(Texto(k, largo));
  return v;
}

TEST(AcumEst, SiblingsAreSortedAndKeysStoredOncePerLevel) {
  Acum_Est t;
  DefAcumEst d = Def({1, 1}, {kClaveTexto, kClaveTexto}, 1);
  ASSERT_TRUE(t.Inicia(&d));
  const double uno[] = {1};
  // The rows arrive unsorted on both levels, so the ascending order expected below has to come
  // from the tree.
  for (auto [a, b] : {std::pair{"B", "x"}, {"A", "y"}, {"B", "z"}, {"A", "x"}}) {
    const char* claves[] = {a, b};
    ASSERT_TRUE(t.Suma_Nodo(uno, claves));
  }
  EXPECT_EQ(Hijos(t, 0, nullptr, 1), (std::vector<std::string>{"A", "B"}));
  const char* a[] = {"A"};
  const char* b[] = {"B"};
  EXPECT_EQ(Hijos(t, 1, a, 1), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(Hijos(t, 1, b, 1), (std::vector<std::string>{"x", "z"}));
  // Four nodes hang on the second level (A-x, A-y, B-x, B-z), but it has only three distinct keys:
  // x, y and z.
  EXPECT_EQ(t.Total_Nodos(1, 1, nullptr), 3);
  EXPECT_EQ(t.Total_Nodos(0, 1, a), 2);
  EXPECT_EQ(t.Total_Nodos(0, 0, nullptr), 2);
  // x is one stored copy for both parents.
  EXPECT_EQ(t.Clave_Dimension(0, 1, 1, a), t.Clave_Dimension(0, 1, 1, b));
  // EXPECT_EQ on two const char* compares addresses, so this demands the same stored copy, not
  // just equal text. Child 1 of A and distinct key 0 of the level are both x.
  EXPECT_EQ(t.Clave_Dimension(0, 1, 1, a), t.Clave_Dimension(1, 1, 0, nullptr));
  EXPECT_EQ(Texto(t.Clave_Dimension(1, 1, 2, nullptr), 1), "z");
  EXPECT_EQ(t.Clave_Dimension(1, 1, 3, nullptr), nullptr);
  EXPECT_EQ(t.Clave_Dimension(0, 1, 3, a), nullptr);
  EXPECT_EQ(t.Clave_Dimension(0, 1, 0, a), nullptr);
  // A key added in front moves the others one place on.
  EXPECT_EQ(Texto(t.Clave_Dimension(0, 1, 2, b), 1), "z");
  const char* bw[] = {"B", "w"};
  ASSERT_TRUE(t.Suma_Nodo(uno, bw));
  // B now has w, x and z, so place 2 goes from z to x although the same place was read just before
  // the addition. The children of A keep their places, even though w is also new to the level.
  EXPECT_EQ(Texto(t.Clave_Dimension(0, 1, 2, b), 1), "x");
  EXPECT_EQ(Texto(t.Clave_Dimension(0, 1, 3, b), 1), "z");
  EXPECT_EQ(Texto(t.Clave_Dimension(0, 1, 2, a), 1), "y");
}

TEST(AcumEst, StartsFromTheTreeDefinitionOfAStatistic) {
  // A customer statistic by classification (a text) and date (by month).
  InfGener_Est est(22, 2, 1);
  NodoDimension* clasificacion = est.AddNodoDim();
  NodoDimension* fecha = est.AddNodoDim();
  ASSERT_NE(fecha, nullptr);
  // The first node is still written through its pointer after the second AddNodoDim, so adding a
  // node must leave earlier ones where they are.
  clasificacion->clave.tipoDato = 2;
  clasificacion->clave.lonCampo = 3;
  fecha->clave.tipoDato = 3;
  fecha->clave.lonCampo = 3;
  est.AddNodoAcu();
  est.ArmaAcumEst();
  Acum_Est t;
  ASSERT_TRUE(t.Inicia(est.defAcum.get()));
  EXPECT_EQ(t.Niveles(), 2);
  EXPECT_EQ(t.Acumulados(), 1);
  const double uno[] = {1};
  // The day bytes are equal and month 1 is below month 12, so a plain byte comparison would put
  // January 2000 first. Only a comparison by date gives the order checked below.
  const fech enero{31, 1, 100}, diciembre{31, 12, 99};
  for (const fech* f : {&enero, &diciembre}) {
    const char* claves[] = {"AAA", reinterpret_cast<const char*>(f)};
    ASSERT_TRUE(t.Suma_Nodo(uno, claves));
  }
  // Dates by day, not by their bytes: December 1999 first.
  const char* aaa[] = {"AAA"};
  fech primera;
  std::memcpy(&primera, t.Clave_Dimension(0, 1, 1, aaa), 3);
  EXPECT_EQ(primera.anio, 99);
}

TEST(AcumEst, ZeroRowsMakeTheirPathOnlyWhenKept) {
  const double ceros[] = {0, 0};
  const char* claves[] = {"K1", "Q"};
  for (std::uint8_t conservar : {0, 1}) {
    Acum_Est t;
    DefAcumEst d = Def({2, 1}, {kClaveTexto, kClaveTexto}, 2, conservar);
    ASSERT_TRUE(t.Inicia(&d));
    EXPECT_TRUE(t.Suma_Nodo(ceros, claves));
    // The flag doubles as the expected count: 0 means the all-zero row left no node, 1 means it
    // made one node per level. The row is accepted in both cases.
    EXPECT_EQ(t.Total_Nodos(0, 0, nullptr), conservar);
    EXPECT_EQ(t.Total_Nodos(1, 1, nullptr), conservar);
  }
}

TEST(AcumEst, TotalsOfPrefixes) {
  Acum_Est t;
  DefAcumEst d = Def({1, 1, 1}, {kClaveTexto, kClaveTexto, kClaveTexto}, 2);
  ASSERT_TRUE(t.Inicia(&d));
  struct Fila {
    const char* claves[3];
    double valores[2];
  } filas[] = {
      {{"A", "p", "1"}, {1, 10}}, {{"A", "q", "1"}, {2, 20}}, {{"B", "p", "2"}, {4, 40}},
      {{"A", "p", "2"}, {8, 80}}, {{"A", "p", "1"}, {16, 160}},
  };
  // The fifth row repeats the path of the first, so A-p-1 gets 1 + 16 = 17, A-p gets 1 + 8 + 16 =
  // 25 and A gets 27 with the 2 of A-q.
  for (const Fila& f : filas) ASSERT_TRUE(t.Suma_Nodo(f.valores, f.claves));
  struct Caso {
    std::uint8_t profundidad;
    std::array<const char*, 3> claves;
    double total[2];
  } casos[] = {
      {0, {nullptr, nullptr, nullptr}, {31, 310}}, {1, {"A", nullptr, nullptr}, {27, 270}},
      {1, {"B", nullptr, nullptr}, {4, 40}},       {2, {"A", "p", nullptr}, {25, 250}},
      {3, {"A", "p", "1"}, {17, 170}},             {3, {"A", "q", "2"}, {0, 0}},
      {1, {"C", nullptr, nullptr}, {0, 0}},        {2, {"B", "q", nullptr}, {0, 0}},
      {3, {"A", nullptr, "1"}, {27, 270}},  // only the leading keys count
      {9, {"A", "p", "2"}, {8, 80}},
  };
  for (const Caso& c : casos) {
    // Starting from -1 shows that a prefix with no node has zeros written to its totals, rather
    // than leaving the output untouched. The depth of 9 in the last case reads like 3, the number
    // of levels.
    double out[2] = {-1, -1};
    t.Obten_Nodo(c.profundidad, out, c.claves.data());
    EXPECT_EQ(out[0], c.total[0]) << int(c.profundidad) << Texto(c.claves[0], 1);
    EXPECT_EQ(out[1], c.total[1]) << int(c.profundidad) << Texto(c.claves[0], 1);
  }
  double out[2];
  // The null ends the key list, so this reads the two-key prefix A-p. With no keys at all, as
  // below, the result is the grand total.
  t.Obten_Nodo(out, "A", "p", static_cast<const char*>(nullptr));
  EXPECT_EQ(out[0], 25);
  t.Obten_Nodo(out);
  EXPECT_EQ(out[1], 310);
}

TEST(AcumEst, LargestAndSmallestTotalsAmongChildren) {
  Acum_Est t;
  DefAcumEst d = Def({1, 1}, {kClaveTexto, kClaveTexto}, 2);
  ASSERT_TRUE(t.Inicia(&d));
  struct Fila {
    const char* claves[2];
    double valores[2];
  } filas[] = {
      {{"A", "x"}, {2, -1}}, {{"A", "y"}, {3, 0}}, {{"B", "x"}, {9, 5}},
      {{"C", "x"}, {1, 7}},  {{"C", "z"}, {1, 1}},
  };
  for (const Fila& f : filas) ASSERT_TRUE(t.Suma_Nodo(f.valores, f.claves));
  const char* a[] = {"A"};
  const char* ninguna[] = {"Z"};
  struct Caso {
    std::uint8_t nivel;
    const char* const* claves;
    std::uint8_t maximo;
    bool hay;
    double out[2];
  } casos[] = {
      {1, nullptr, 1, true, {9, 8}},  // first-level totals 5 9 2 and -1 5 8
      {1, nullptr, 0, true, {2, -1}}, {2, a, 1, true, {3, 0}},    {2, a, 0, true, {2, -1}},
      {0, nullptr, 1, false, {}},     {3, a, 1, false, {}},       {2, ninguna, 1, false, {}},
  };
  // Each accumulator finds its extreme by itself, so one result can mix nodes: at level 1 the 9
  // comes from B and the 8 from C. Level 0, a level past the last and a prefix without a node
  // return false, and the output is then not compared.
  for (const Caso& c : casos) {
    double out[2] = {};
    EXPECT_EQ(t.Obten_MaxMin(c.nivel, out, c.claves, c.maximo), c.hay) << int(c.nivel) << int(c.maximo);
    if (c.hay) {
      EXPECT_EQ(out[0], c.out[0]) << int(c.nivel) << int(c.maximo);
      EXPECT_EQ(out[1], c.out[1]) << int(c.nivel) << int(c.maximo);
    }
  }
}

TEST(AcumEst, MaxMinOfAPrefixNotInTheTreeFindsNoNodes) {
  // "A" is smaller than every first-level key, "C" lies between two of them:
  // neither has children, whatever nodes lie beside their place.
  Acum_Est t;
  DefAcumEst d = Def({1, 1}, {kClaveTexto, kClaveTexto}, 1);
  ASSERT_TRUE(t.Inicia(&d));
  const double v[] = {5};
  const char* bx[] = {"B", "x"};
  const char* dx[] = {"D", "y"};
  t.Suma_Nodo(v, bx);
  t.Suma_Nodo(v, dx);
  // "E" lies past the last key, which completes the three places a missing key can fall. A search
  // that stopped at the nearest key without checking equality would report the children of a
  // neighbour, such as D for "C".
  for (const char* prefijo : {"A", "C", "E"}) {
    const char* claves[] = {prefijo};
    double out[1] = {-7};
    EXPECT_FALSE(t.Obten_MaxMin(2, out, claves, 1)) << prefijo;
    EXPECT_EQ(t.Total_Nodos(0, 1, claves), 0) << prefijo;
    EXPECT_EQ(t.Clave_Dimension(0, 1, 1, claves), nullptr) << prefijo;
  }
}

TEST(AcumEst, ALevelWithoutKeyKindSumsAllRecordsOfAParent) {
  Acum_Est t;
  // Under kind 255 the keys of the second level do not tell records apart: zz and mm join the node
  // made by aa, which keeps the first key, and the total is 3 * 1.5 = 4.5.
  DefAcumEst d = Def({1, 2}, {kClaveTexto, 255}, 1);
  ASSERT_TRUE(t.Inicia(&d));
  const double v[] = {1.5};
  for (const char* k : {"aa", "zz", "mm"}) {
    const char* claves[] = {"A", k};
    ASSERT_TRUE(t.Suma_Nodo(v, claves));
  }
  const char* a[] = {"A"};
  EXPECT_EQ(t.Total_Nodos(0, 1, a), 1);
  EXPECT_EQ(Texto(t.Clave_Dimension(0, 1, 1, a), 2), "aa");
  double out[1];
  t.Obten_Nodo(1, out, a);
  EXPECT_EQ(out[0], 4.5);
}

TEST(AcumEst, KeysAsArgumentsMustNameEveryLevel) {
  Acum_Est t;
  DefAcumEst d = Def({1, 1}, {kClaveTexto, kClaveTexto}, 1);
  ASSERT_TRUE(t.Inicia(&d));
  const double v[] = {2};
  // A null at either level leaves the path incomplete, so the row is refused before any node is
  // made, including one for the key A that was given.
  EXPECT_FALSE(t.Suma_Nodo(nullptr, v, "A", static_cast<const char*>(nullptr)));
  EXPECT_FALSE(t.Suma_Nodo(nullptr, v, static_cast<const char*>(nullptr), "x"));
  EXPECT_EQ(t.Total_Nodos(0, 0, nullptr), 0);
  // A null after the last level's key is accepted, since both levels are already named. This is
  // the only row that counts, hence the total of 2 below.
  EXPECT_TRUE(t.Suma_Nodo(nullptr, v, "A", "x", static_cast<const char*>(nullptr)));
  const char* incompletas[] = {"A", nullptr};
  EXPECT_FALSE(t.Suma_Nodo(v, incompletas));
  double out[1];
  t.Obten_Nodo(out, "A", "x");
  EXPECT_EQ(out[0], 2);
}

TEST(AcumEst, StartsOnlyFromAUsableDefinition) {
  Acum_Est t;
  DefAcumEst vacia = Def({}, {}, 1);
  DefAcumEst corta = Def({1, 1}, {kClaveTexto, kClaveTexto}, 1);
  // numNiveles was set to 2 from the lengths, so the definition now announces more levels than it
  // has key kinds.
  corta.tipoClave.pop_back();
  EXPECT_FALSE(t.Inicia(nullptr));
  EXPECT_FALSE(t.Inicia(&vacia));
  EXPECT_FALSE(t.Inicia(&corta));
  EXPECT_FALSE(t.Iniciado());
  const double v[] = {1};
  const char* claves[] = {"A"};
  // With no successful Inicia, additions and reads must answer with false, 0 or null. The same
  // object can still be started afterwards, as happens below.
  EXPECT_FALSE(t.Suma_Nodo(v, claves));
  double out[1] = {9};
  EXPECT_FALSE(t.Obten_MaxMin(1, out, nullptr, 1));
  EXPECT_EQ(t.Total_Nodos(1, 0, nullptr), 0);
  EXPECT_EQ(t.Clave_Dimension(1, 0, 0, nullptr), nullptr);
  // Started again after Libera, the tree is empty.
  DefAcumEst d = Def({1}, {kClaveTexto}, 1);
  ASSERT_TRUE(t.Inicia(&d));
  ASSERT_TRUE(t.Suma_Nodo(v, claves));
  t.Libera();
  ASSERT_TRUE(t.Inicia(&d));
  EXPECT_EQ(t.Total_Nodos(0, 0, nullptr), 0);
  EXPECT_EQ(t.Total_Nodos(1, 0, nullptr), 0);
}

TEST(AcumEst, CountsOfMoreThan32767KeysAreWhole) {
  Acum_Est t;
  DefAcumEst d = Def({5}, {kClaveTexto}, 1);
  ASSERT_TRUE(t.Inicia(&d));
  const double v[] = {1};
  char clave[12];
  for (int i = 0; i < 40000; ++i) {
    // Padding with zeros makes text order equal numeric order ("00002" before "00010"), so the
    // last key is known to be 39999.
    std::snprintf(clave, sizeof clave, "%05d", i);
    const char* claves[] = {clave};
    ASSERT_TRUE(t.Suma_Nodo(v, claves));
  }
  EXPECT_EQ(t.Total_Nodos(0, 0, nullptr), 40000);
  EXPECT_EQ(t.Total_Nodos(1, 0, nullptr), 40000);
  // The same key is number 40000 among the children, counted from 1, and number 39999 among the
  // distinct keys, counted from 0.
  EXPECT_EQ(Texto(t.Clave_Dimension(0, 0, 40000, nullptr), 5), "39999");
  EXPECT_EQ(Texto(t.Clave_Dimension(1, 0, 39999, nullptr), 5), "39999");
}

// The same accumulations in the tree and in a std::map whose key compares
// the way the levels do: a text, a 16-bit number and a date.
class ContraMapa : public ::testing::Test {
 protected:
  using Llave = std::tuple<std::string, int16_t, int32_t>;  // the date as its day number
  // The bytes of one key as the tree takes them. lista points into the object's own arrays, so a
  // copy would still point at the original; pass it by pointer and keep it alive during the call.
  struct Claves {
    char texto[3];
    char numero[2];
    char fecha[3];
    const char* lista[3] = {texto, numero, fecha};
  };

  void SetUp() override {
    d_ = Def({3, 2, 3}, {kClaveTexto, kClaveEntero16, kClaveFecha}, 2);
    ASSERT_TRUE(t_.Inicia(&d_));
  }

  Llave Azar() {
    // Embedded zero bytes and a 0xFF byte catch comparisons that stop at a terminator or treat
    // char as signed: B\0A and B\0B must stay distinct, and the 0xFF text must sort after ZZZ, as
    // it does in std::string.
    static const char* const textos[] = {"AAA", "AAB", "B\0A", "B\0B", "ZZZ", "\xFFIn", "MMM"};
    const char* texto = textos[azar_() % 7];
    // The range is -20 to 19. The cast to int comes before the subtraction because the generator's
    // values are unsigned. Negative numbers matter here: compared as raw bytes, -1 would come
    // after 1.
    int16_t numero = static_cast<int16_t>(static_cast<int>(azar_() % 40) - 20);
    fech f{1, 1, 118};
    u_addfe(static_cast<int32_t>(azar_() % 900), &f);
    return {std::string(texto, 3), numero, u_fecha_dia(f)};
  }

  static void Llena(const Llave& k, Claves* c) {
    std::memcpy(c->texto, std::get<0>(k).data(), 3);
    int16_t n = std::get<1>(k);
    std::memcpy(c->numero, &n, 2);
    fech f{};
    u_dia_fecha(std::get<2>(k), &f);
    std::memcpy(c->fecha, &f, 3);
  }

  void Suma(const Llave& k) {
    // The values are small whole numbers, whose sums are exact in a double whatever the order of
    // addition, so totals can be compared with EXPECT_EQ. Both can be 0; the map then still gets
    // an entry, and the tree matches it because Def keeps zero rows by default.
    double v[2] = {static_cast<double>(azar_() % 100), -static_cast<double>(azar_() % 7)};
    Claves c;
    Llena(k, &c);
    ASSERT_TRUE(t_.Suma_Nodo(v, c.lista));
    mapa_[k][0] += v[0];
    mapa_[k][1] += v[1];
  }

  // Tree totals of every prefix of every key against the map's.
  void ComparaTotales() {
    std::map<std::string, std::array<double, 2>> prefijos[3];
    std::array<double, 2> gran{};
    for (const auto& [k, v] : mapa_) {
      // The slash keeps number and day apart: without it, 1 with 23 and 12 with 3 would both read
      // 123. The text needs no separator because it is always 3 bytes long.
      const std::string claves[3] = {std::get<0>(k), std::get<0>(k) + std::to_string(std::get<1>(k)),
                                     std::get<0>(k) + std::to_string(std::get<1>(k)) + "/" +
                                         std::to_string(std::get<2>(k))};
      for (int p = 0; p < 3; ++p) {
        prefijos[p][claves[p]][0] += v[0];
        prefijos[p][claves[p]][1] += v[1];
      }
      gran[0] += v[0];
      gran[1] += v[1];
    }
    double out[2];
    t_.Obten_Nodo(0, out, nullptr);
    EXPECT_EQ(out[0], gran[0]);
    EXPECT_EQ(out[1], gran[1]);
    for (const auto& [k, v] : mapa_) {
      Claves c;
      Llena(k, &c);
      const std::string claves[3] = {std::get<0>(k), std::get<0>(k) + std::to_string(std::get<1>(k)),
                                     std::get<0>(k) + std::to_string(std::get<1>(k)) + "/" +
                                         std::to_string(std::get<2>(k))};
      for (std::uint8_t p = 1; p <= 3; ++p) {
        t_.Obten_Nodo(p, out, c.lista);
        EXPECT_EQ(out[0], prefijos[p - 1][claves[p - 1]][0]);
        EXPECT_EQ(out[1], prefijos[p - 1][claves[p - 1]][1]);
      }
    }
  }

  // The walk of the tree, level by level, against the map's order; the
  // children counts, the largest and smallest totals, the distinct keys.
  void ComparaRecorrido() {
    std::vector<Llave> hojas;
    std::map<std::string, double> max_hijos;
    int32_t n0 = t_.Total_Nodos(0, 0, nullptr);
    for (int32_t i = 1; i <= n0; ++i) {
      const char* k0 = t_.Clave_Dimension(0, 0, static_cast<std::uint32_t>(i), nullptr);
      const char* p1[] = {k0};
      int32_t n1 = t_.Total_Nodos(0, 1, p1);
      double mayor[2], menor[2];
      // Level 2 with one key compares the children of k0, the same nodes whose totals the loop
      // below collects one by one.
      ASSERT_TRUE(t_.Obten_MaxMin(2, mayor, p1, 1));
      ASSERT_TRUE(t_.Obten_MaxMin(2, menor, p1, 0));
      double esperado_mayor[2] = {-1e300, -1e300}, esperado_menor[2] = {1e300, 1e300};
      for (int32_t j = 1; j <= n1; ++j) {
        // Only the key before level 1 counts as prefix, so the null in second place must have no
        // effect.
        const char* p1j[] = {k0, nullptr};
        const char* k1 = t_.Clave_Dimension(0, 1, static_cast<std::uint32_t>(j), p1j);
        const char* p2[] = {k0, k1};
        double total[2];
        t_.Obten_Nodo(2, total, p2);
        for (int a = 0; a < 2; ++a) {
          esperado_mayor[a] = std::max(esperado_mayor[a], total[a]);
          esperado_menor[a] = std::min(esperado_menor[a], total[a]);
        }
        int32_t n2 = t_.Total_Nodos(0, 2, p2);
        for (int32_t m = 1; m <= n2; ++m) {
          const char* k2 = t_.Clave_Dimension(0, 2, static_cast<std::uint32_t>(m), p2);
          int16_t numero;
          // Stored keys have no guaranteed alignment, so numbers and dates are copied out of them
          // instead of being read through a cast pointer.
          std::memcpy(&numero, k1, 2);
          fech f;
          std::memcpy(&f, k2, 3);
          hojas.emplace_back(std::string(k0, 3), numero, u_fecha_dia(f));
        }
      }
      for (int a = 0; a < 2; ++a) {
        EXPECT_EQ(mayor[a], esperado_mayor[a]);
        EXPECT_EQ(menor[a], esperado_menor[a]);
      }
    }
    std::vector<Llave> esperadas;
    for (const auto& [k, v] : mapa_) esperadas.push_back(k);
    // The map iterates in ascending key order, so comparing whole vectors checks order, missing
    // paths and duplicates at once.
    EXPECT_EQ(hojas, esperadas);

    // Distinct keys of each level, in ascending order.
    std::set<std::string> textos;
    std::set<int16_t> numeros;
    std::set<int32_t> fechas;
    for (const auto& k : esperadas) {
      textos.insert(std::get<0>(k));
      numeros.insert(std::get<1>(k));
      fechas.insert(std::get<2>(k));
    }
    // These counts are fatal checks because the loops below read one key per expected value; with
    // too few keys, Clave_Dimension would return null and memcpy would read from it.
    ASSERT_EQ(t_.Total_Nodos(1, 0, nullptr), static_cast<int32_t>(textos.size()));
    ASSERT_EQ(t_.Total_Nodos(1, 1, nullptr), static_cast<int32_t>(numeros.size()));
    ASSERT_EQ(t_.Total_Nodos(1, 2, nullptr), static_cast<int32_t>(fechas.size()));
    std::uint32_t n = 0;
    for (const auto& s : textos) EXPECT_EQ(Texto(t_.Clave_Dimension(1, 0, n++, nullptr), 3), s);
    n = 0;
    for (int16_t v : numeros) {
      int16_t leido;
      std::memcpy(&leido, t_.Clave_Dimension(1, 1, n++, nullptr), 2);
      EXPECT_EQ(leido, v);
    }
    n = 0;
    for (int32_t v : fechas) {
      fech f;
      std::memcpy(&f, t_.Clave_Dimension(1, 2, n++, nullptr), 3);
      EXPECT_EQ(u_fecha_dia(f), v);
    }
  }

  // The seed is fixed and each test gets a new fixture, so every run repeats the same rows. An
  // extra or reordered call to azar_ changes all the data that follows.
  std::mt19937 azar_{4242};
  // Declared before t_, so the definition is destroyed after the tree started from it.
  DefAcumEst d_;
  Acum_Est t_;
  std::map<Llave, std::array<double, 2>> mapa_;
};

TEST_F(ContraMapa, RandomOrder) {
  for (int i = 0; i < 4000; ++i) {
    Suma(Azar());
    if (i % 997 == 0) {
      // Reads between additions move the remembered path.
      Claves c;
      Llena(Azar(), &c);
      double out[2];
      // i takes the values 0, 997, 1994, 2991 and 3988 here, so the depths read are 0, 1, 2, 3, 0
      // and the levels counted 0, 1, 2, 0, 1. The key may well be absent from the tree; later
      // additions must still land on their own paths.
      t_.Obten_Nodo(static_cast<std::uint8_t>(i % 4), out, c.lista);
      t_.Total_Nodos(0, static_cast<std::uint8_t>(i % 3), c.lista);
    }
  }
  ComparaTotales();
  ComparaRecorrido();
  t_.Compacta();
  // Packing may rearrange how keys are held, but the walk must give the same order, counts and
  // extremes as before it.
  ComparaRecorrido();
}

TEST_F(ContraMapa, IndexOrderWithRepeats) {
  // Records sorted by the first key, as a walk by an index gives them, each
  // key often repeated at once.
  std::vector<Llave> llaves;
  for (int i = 0; i < 3000; ++i) llaves.push_back(Azar());
  // Only the first key is compared, so numbers and dates stay unsorted within each text.
  std::stable_sort(llaves.begin(), llaves.end(),
                   [](const Llave& a, const Llave& b) { return std::get<0>(a) < std::get<0>(b); });
  for (const Llave& k : llaves) {
    Suma(k);
    // About a third of the keys are added again at once, with new values, so the path just used
    // has to take a second row without gaining a node.
    if (azar_() % 3 == 0) Suma(k);
  }
  ComparaTotales();
  ComparaRecorrido();
}

TEST_F(ContraMapa, StoredKeysStayWhereTheyAre) {
  for (int i = 0; i < 200; ++i) Suma(Azar());
  std::vector<std::pair<const char*, std::string>> antes;
  // The addresses are saved with a copy of their bytes. Tree nodes point at these stored keys, so
  // neither additions nor packing may move or overwrite them.
  for (std::uint32_t n = 0; const char* k = t_.Clave_Dimension(1, 0, n, nullptr); ++n) antes.emplace_back(k, std::string(k, 3));
  for (int i = 0; i < 2000; ++i) Suma(Azar());
  t_.Compacta();
  for (const auto& [p, texto] : antes) EXPECT_EQ(std::string(p, 3), texto);
}

}  // namespace
