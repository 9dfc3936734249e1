/*
 * Sorts arrays of pointers to int through the library-wide current list and compares the resulting
 * values with std::sort or with a known order. Each test calls SetLista before u_quick, since the
 * list and comparison stay set from one test to the next. Other cases cover partial ranges,
 * comparisons that contradict themselves and a null list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "base/quick_sort.h"

namespace {

// Compares instead of subtracting: a difference such as 65536 would become 0 when cut to 16 bits.
int16_t PorValor(const void* a, const void* b) {
  int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
  return static_cast<int16_t>(x < y ? -1 : (x > y ? 1 : 0));
}

int16_t SiempreMenor(const void*, const void*) { return -1; }
int16_t NuncaMenor(const void*, const void*) { return 1; }

// The pointers lead into valores of this same object, so valores must not grow and a copy would
// still point into the original.
struct Lista {
  std::vector<int> valores;
  std::vector<void*> punteros;
  explicit Lista(std::vector<int> v) : valores(std::move(v)) {
    for (int& x : valores) punteros.push_back(&x);
  }
  std::vector<int> Orden() const {
    std::vector<int> r;
    for (void* p : punteros) r.push_back(*static_cast<int*>(p));
    return r;
  }
};

TEST(QuickSort, SortsLikeAnyCorrectSort) {
  std::mt19937 azar(42);
  for (int n : {1, 2, 3, 7, 100, 1000, 30000}) {
    for (int rango : {3, 1000000}) {  // many equal keys, then few
      std::vector<int> v(n);
      for (int& x : v) x = static_cast<int>(azar() % rango);
      Lista l(v);
      SetLista(l.punteros.data(), PorValor);
      // Indexes are 16-bit, so the largest n, 30000, stays below the limit of 32767.
      u_quick(0, static_cast<int16_t>(n - 1));
      std::sort(v.begin(), v.end());
      ASSERT_EQ(l.Orden(), v) << n << " " << rango;
    }
  }
}

TEST(QuickSort, SortedAndReversedInputs) {
  std::vector<int> v(32000);
  for (int i = 0; i < 32000; ++i) v[i] = i;
  Lista subida(v);
  SetLista(subida.punteros.data(), PorValor);
  u_quick(0, 31999);
  EXPECT_EQ(subida.Orden(), v);
  std::vector<int> r(v.rbegin(), v.rend());
  Lista bajada(r);
  SetLista(bajada.punteros.data(), PorValor);
  u_quick(0, 31999);
  EXPECT_EQ(bajada.Orden(), v);
}

TEST(QuickSort, OnlyTheGivenRange) {
  Lista l({9, 8, 7, 6, 5, 4});
  SetLista(l.punteros.data(), PorValor);
  EXPECT_EQ(GetLista(), l.punteros.data());
  u_quick(1, 4);
  EXPECT_EQ(l.Orden(), (std::vector<int>{9, 5, 6, 7, 8, 4}));
  u_quick(3, 3);
  u_quick(4, 2);
  EXPECT_EQ(l.Orden(), (std::vector<int>{9, 5, 6, 7, 8, 4}));
}

TEST(QuickSort, StaysInsideTheRangeWithAnInconsistentComparison) {
  for (VelCompara c : {SiempreMenor, NuncaMenor}) {
    Lista l({1, 2, 3, 4, 5, 6, 7, 8});
    SetLista(l.punteros.data() + 2, c);  // elements outside 2..5 are out of bounds for the sort
    // Positions 0 to 3 of the shifted list are elements 2 to 5 of the array.
    u_quick(0, 3);
    std::vector<int> orden = l.Orden();
    EXPECT_EQ(orden[0], 1);
    EXPECT_EQ(orden[1], 2);
    EXPECT_EQ(orden[6], 7);
    EXPECT_EQ(orden[7], 8);
    // The order inside the range means nothing with these comparisons; sorting it shows that no
    // element was lost or doubled.
    std::sort(orden.begin() + 2, orden.begin() + 6);
    EXPECT_EQ(orden, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  }
}

TEST(QuickSort, NothingWithoutAList) {
  SetLista(nullptr, PorValor);
  u_quick(0, 10);
  EXPECT_EQ(GetLista(), nullptr);
}

}  // namespace
