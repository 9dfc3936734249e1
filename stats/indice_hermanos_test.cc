/*
 * Checks the block index against a std::set that receives the same keys. The keys of the large
 * test are odd, so the even numbers around them are never in the index and serve as probes between
 * neighbours. That test grows the index first with Agrega, then with Inserta, comparing searches
 * along the way; the small one follows a single block by hand.
 */
#include "stats/indice_hermanos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

struct Nodo {
  char clave[16];
};

// Keys of five characters in an order of their own: appended in order, then
// inserted in no order (many blocks cut in two), each search answered as a
// sorted set answers it, before and after every key, and the entries stay
// in key order block after block.
TEST(IndiceHermanos, EverySearchFindsTheGreatestSmallerKeyWhateverTheOrderOfTheAdditions) {
  constexpr int kPrimeros = 600, kTotal = 6000;
  std::vector<Nodo> nodos(kTotal);
  std::vector<int> orden(kTotal);
  for (int i = 0; i < kTotal; ++i) {
    std::snprintf(nodos[static_cast<std::size_t>(i)].clave, 16, "%05d", 2 * i + 1);
    orden[static_cast<std::size_t>(i)] = i;
  }
  // Agrega needs ascending keys, so the first 600 stay in order and only the rest is shuffled.
  std::shuffle(orden.begin() + kPrimeros, orden.end(), std::mt19937(3));
  IndiceHermanos<Nodo> indice(ComparacionDe(kClaveTexto), 5);
  std::set<std::string> hechas;
  const auto Comprueba = [&](int n) {
    // For n = 3 the probes are 00006, 00008 and the node's own 00007; the search is strict, so its
    // own key must yield the one before it.
    char antes[16], despues[16];
    std::snprintf(antes, sizeof antes, "%05d", 2 * n);
    std::snprintf(despues, sizeof despues, "%05d", 2 * n + 2);
    const char* propia = nodos[static_cast<std::size_t>(n)].clave;
    for (const char* k : {static_cast<const char*>(antes), static_cast<const char*>(despues), propia}) {
      const auto* e = indice.UltimoMenor(k);
      auto it = hechas.lower_bound(k);
      if (it == hechas.begin()) {
        ASSERT_EQ(e, nullptr) << k;
      } else {
        ASSERT_NE(e, nullptr) << k;
        ASSERT_EQ(std::string(e->clave, 5), *std::prev(it)) << k;
        ASSERT_EQ(e->clave, e->nodo->clave);
      }
    }
  };
  for (int i = 0; i < kTotal; ++i) {
    Nodo& n = nodos[static_cast<std::size_t>(orden[static_cast<std::size_t>(i)])];
    if (i < kPrimeros)
      indice.Agrega({n.clave, &n});
    else
      indice.Inserta({n.clave, &n});
    hechas.insert(std::string(n.clave, 5));
    ASSERT_EQ(indice.Entradas(), hechas.size());
    if (i % 7 == 0 || i == kTotal - 1) Comprueba(orden[static_cast<std::size_t>(i)]);
  }
  for (int i = 0; i < kTotal; i += 13) Comprueba(i);
  // A block holds at most 256 entries and a cut leaves 128 in each half; only the last appended
  // block may be smaller. So 6000 keys give 24 to 47 blocks, within the computed bounds of 23 and
  // 47.
  EXPECT_GE(indice.Bloques(), static_cast<std::size_t>(kTotal) / IndiceHermanos<Nodo>::kBloque);
  EXPECT_LE(indice.Bloques(), 2 * static_cast<std::size_t>(kTotal) / IndiceHermanos<Nodo>::kBloque + 1);
}

TEST(IndiceHermanos, AKeySmallerThanEveryOtherGoesFirst) {
  Nodo n[3] = {{"00005"}, {"00009"}, {"00001"}};
  IndiceHermanos<Nodo> indice(ComparacionDe(kClaveTexto), 5);
  EXPECT_EQ(indice.UltimoMenor("00003"), nullptr) << "an empty index";
  indice.Inserta({n[0].clave, &n[0]});
  indice.Inserta({n[1].clave, &n[1]});
  // No first key is smaller than 00001, so Inserta falls back to the first block and must renew
  // that block's first key for the searches below.
  indice.Inserta({n[2].clave, &n[2]});
  EXPECT_EQ(indice.UltimoMenor("00001"), nullptr);
  EXPECT_EQ(indice.UltimoMenor("00003")->nodo, &n[2]);
  EXPECT_EQ(indice.UltimoMenor("00009")->nodo, &n[0]);
  EXPECT_EQ(indice.UltimoMenor("99999")->nodo, &n[1]);
}

}  // namespace
