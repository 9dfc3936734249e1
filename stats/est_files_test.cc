// The company files a statistic opens, by its table.
#include "stats/est_files.h"

#include <gtest/gtest.h>

#include <vector>

#include "query/var_cns.h"

namespace {

// The tests run Inicializa on an EstFiles and compare the resulting number list up to and
// including 255. Lista does the reading: a null list gives an empty vector, and the cap at
// kNumArchsEst stops the loop when no 255 turns up.
std::vector<short> Lista(const EstFiles& f) {
  std::vector<short> l;
  for (const short* p = f.GetArchs(); p != nullptr && l.size() < EstFiles::kNumArchsEst; ++p) {
    l.push_back(*p);
    if (*p == 255) break;
  }
  return l;
}

TEST(EstFiles, ListByTable) {
  struct Case {
    short tabla;
    std::vector<short> archivos;
  };
  // Tables 25 and 0 have no row, so their cases go through ArchsExt and expect the terminator
  // alone.
  const Case cases[] = {
      {22, {22, 0, 30, 8, 255}},
      {23, {23, 1, 255}},
      {24, {24, 2, 16, 22, 0, 30, 8, 27, 5, 45, 20, 255}},
      {27, {27, 5, 48, 31, 9, 23, 1, 255}},
      {28, {28, 6, 27, 5, 22, 0, 23, 1, 30, 8, 36, 255}},
      {29, {29, 7, 17, 51, 23, 1, 30, 8, 27, 5, 21, 255}},
      {30, {30, 8, 255}},
      {31, {31, 9, 27, 5, 255}},
      {41, {41, 255}},
      {42, {42, 255}},
      {25, {255}},
      {0, {255}},
  };
  for (const Case& c : cases) {
    EstFiles f(c.tabla);
    EXPECT_EQ(f.Inicializa(nullptr), 1);
    EXPECT_EQ(Lista(f), c.archivos) << c.tabla;
    EXPECT_EQ(f.GetBandera(), 1);
  }
}

TEST(EstFiles, QueryFileReplacesTheTableWhenPositive) {
  VarCns cns(0);
  cns.archivo = 30;
  EstFiles f(22);
  EXPECT_EQ(f.Inicializa(&cns), 1);
  EXPECT_EQ(f.GetTabla(), 30);
  EXPECT_EQ(Lista(f), (std::vector<short>{30, 8, 255}));
  // The same query now carries 0, which is not positive, so the 23 given to the constructor stays.
  cns.archivo = 0;
  EstFiles g(23);
  g.Inicializa(&cns);
  EXPECT_EQ(g.GetTabla(), 23);
  EXPECT_EQ(Lista(g), (std::vector<short>{23, 1, 255}));
}

}  // namespace
