/*
 * Checks a store of fixed-length keys that is split into ordered blocks. Keys enter through
 * Interna, which answers a pointer to the stored copy, and are read back in sorted order by
 * position through Clave. The tests compare this order, the block sizes and the pointers before
 * and after Compacta, which may redistribute blocks but must not change the keys. The last tests
 * cover a store that keeps one key and the lifetime of the info attached to keys.
 */
#include "stats/almacen_claves.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Zero padding makes text order equal numeric order: 100 gives "00100", after "00055". The five
// digits match the length 5 given to the stores.
std::string Clave(int n) {
  char b[12];
  std::snprintf(b, sizeof b, "%05d", n);
  return b;
}

std::vector<std::string> Todas(AlmacenClaves& a) {
  std::vector<std::string> v;
  for (std::uint32_t n = 0; const char* k = a.Clave(n); ++n) v.emplace_back(k, a.Largo());
  return v;
}

TEST(AlmacenClaves, BlocksFollowTheOrderOfArrival) {
  std::vector<int> crecientes, decrecientes, mitad;
  for (int i = 1; i <= 25; ++i) crecientes.push_back(i);
  for (int i = 25; i >= 1; --i) decrecientes.push_back(i);
  // Ascending arrival leaves two full blocks, 10 to 100 and 110 to 200, so 55 has to enter a full
  // block.
  for (int i = 1; i <= 20; ++i) mitad.push_back(i * 10);
  mitad.push_back(55);
  struct Caso {
    const char* nombre;
    std::vector<int> claves;
    std::vector<int> bloques, compactos;
  } casos[] = {
      {"increasing", crecientes, {10, 10, 5}, {10, 10, 5}},
      {"decreasing", decrecientes, {5, 10, 10}, {10, 10, 5}},
      {"between 5 and 6 of full blocks", mitad, {10, 1, 10}, {10, 10, 1}},
  };
  for (const Caso& c : casos) {
    AlmacenClaves a(kClaveTexto, 5, false);
    for (int n : c.claves) ASSERT_NE(a.Interna(Clave(n).c_str(), nullptr), nullptr);
    EXPECT_EQ(a.Bloques(), c.bloques) << c.nombre;
    // Taken before compacting, to prove that only the division into blocks changes.
    std::vector<std::string> antes = Todas(a);
    a.Compacta();
    EXPECT_EQ(a.Bloques(), c.compactos) << c.nombre;
    EXPECT_EQ(Todas(a), antes) << c.nombre;
    EXPECT_EQ(a.Total(), static_cast<int>(c.claves.size()));
  }
  // The key 10 of the first full block moved to a block of its own.
  AlmacenClaves a(kClaveTexto, 5, false);
  for (int n : mitad) a.Interna(Clave(n).c_str(), nullptr);
  // Positions count from 0 across blocks: the first block now holds 10 to 90 plus 55, so position
  // 10 is the second block's only key.
  EXPECT_EQ(std::string(a.Clave(10), 5), Clave(100));
  EXPECT_EQ(std::string(a.Clave(5), 5), Clave(55));
}

TEST(AlmacenClaves, AgreesWithASortedSet) {
  // The fixed seed repeats the same sequence on each run; 6000 draws from 3000 values guarantee
  // duplicates.
  std::mt19937 azar(7);
  AlmacenClaves a(kClaveTexto, 5, false);
  std::set<std::string> esperado;
  std::vector<std::pair<std::string, const char*>> guardadas;
  for (int i = 0; i < 6000; ++i) {
    std::string k = Clave(static_cast<int>(azar() % 3000));
    const char* p = a.Interna(k.c_str(), nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p, 5), k);
    EXPECT_NE(p, k.c_str());
    esperado.insert(k);
    guardadas.emplace_back(k, p);
    // Pointers collected before this call are compared again after the loop, so compaction must
    // leave the key text where it is.
    if (i == 3000) a.Compacta();
  }
  // One copy per key: the same pointer every time.
  for (const auto& [k, p] : guardadas) EXPECT_EQ(a.Interna(k.c_str(), nullptr), p);
  EXPECT_EQ(a.Total(), static_cast<int>(esperado.size()));
  EXPECT_EQ(Todas(a), std::vector<std::string>(esperado.begin(), esperado.end()));
  int suma = 0;
  for (int b : a.Bloques()) {
    EXPECT_GE(b, 1);
    EXPECT_LE(b, AlmacenClaves::kCapacidad);
    suma += b;
  }
  EXPECT_EQ(suma, a.Total());
  EXPECT_EQ(a.Clave(static_cast<std::uint32_t>(a.Total())), nullptr);
  // Going back to the first key restarts the reading.
  EXPECT_EQ(std::string(a.Clave(0), 5), *esperado.begin());
  a.Compacta();
  std::vector<int> b = a.Bloques();
  for (std::size_t i = 0; i + 1 < b.size(); ++i) EXPECT_EQ(b[i], AlmacenClaves::kCapacidad);
  EXPECT_EQ(Todas(a), std::vector<std::string>(esperado.begin(), esperado.end()));
}

TEST(AlmacenClaves, ALevelOfKindNoneKeepsOneKey) {
  AlmacenClaves a(255, 3, false);
  const char* primera = a.Interna("AAA", nullptr);
  EXPECT_EQ(a.Interna("ZZZ", nullptr), primera);
  EXPECT_EQ(a.Total(), 1);
}

struct Contada : CLAVE_INFO {
  static inline int vivas = 0;
  int valor;
  explicit Contada(int v) : valor(v) { ++vivas; }
  ~Contada() override { --vivas; }
  CLAVE_INFO* Copia() const override { return new Contada(valor); }
};

TEST(AlmacenClaves, ANewKeyKeepsACopyOfItsInfoUntilTheStoreIsDestroyed) {
  {
    AlmacenClaves a(kClaveTexto, 5, true);
    std::vector<const char*> guardadas;
    for (int i = 0; i < 40; ++i) {
      // 17 and 40 share no factor, so the products run through 0 to 39 without repeating: 0, 17,
      // 34, 11 and so on.
      int n = (i * 17) % 40;  // every key once, in a scattered order
      Contada info(n);
      guardadas.push_back(a.Interna(Clave(n).c_str(), &info));
    }
    Contada otra(-1);
    EXPECT_EQ(a.Interna(Clave(3).c_str(), &otra), a.Interna(Clave(3).c_str(), nullptr));
    // Key 3 already existed, so otra was not copied: 40 stored copies plus otra itself.
    EXPECT_EQ(Contada::vivas, 40 + 1);
    // Each info stayed with its key through the moves between blocks.
    for (std::uint32_t n = 0; n < 40; ++n) {
      const auto* info = static_cast<const Contada*>(a.Info(a.Clave(n)));
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(info->valor, static_cast<int>(n));
    }
    a.Compacta();
    EXPECT_EQ(static_cast<const Contada*>(a.Info(a.Clave(39)))->valor, 39);
    EXPECT_EQ(a.Info(a.Interna(Clave(99).c_str(), nullptr)), nullptr);
  }
  EXPECT_EQ(Contada::vivas, 0);
}

}  // namespace
