/*
 * Checks the file lists of the query types through both MyFiles and ConsultaExportable. A helper
 * fills a MyFiles for one type and returns its numbers without the end mark, so an empty vector
 * means a type that is not exported.
 */
#include "palm/my_files.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/vel_lst_vel_fil.h"
#include "query/var_cns.h"

namespace {

std::vector<short> Lista(std::int16_t id) {
  VarCns cns(1);
  cns.id = id;
  MyFiles files;
  EXPECT_EQ(files.Inicializa(&cns), 1);
  std::vector<short> out;
  // The size limit keeps the loop inside the array should the end mark be absent.
  for (int i = 0; i < Files::kNumArchs && files.GetArchs()[i] != VelLstVelFil::kFinLista; ++i)
    out.push_back(files.GetArchs()[i]);
  return out;
}

TEST(MyFiles, EachQueryTypeOpensItsDataFileAndIndexFirst) {
  const struct {
    std::int16_t id;
    short datos, indice;
    std::size_t cuantos;
  } casos[] = {{21200, 22, 0, 6}, {21201, 23, 1, 4},  {21203, 24, 2, 10}, {21205, 28, 6, 13},
               {21207, 29, 7, 8}, {21209, 27, 5, 9}, {21215, 31, 9, 5}};
  for (const auto& c : casos) {
    std::vector<short> l = Lista(c.id);
    ASSERT_EQ(l.size(), c.cuantos) << c.id;
    EXPECT_EQ(l[0], c.datos) << c.id;
    EXPECT_EQ(l[1], c.indice) << c.id;
    EXPECT_TRUE(ConsultaExportable(c.id));
  }
}

TEST(MyFiles, QueryTypeOutsideTheSevenHasNoFiles) {
  // 21213 and 21202 lie between exported types, so a range test on the number would not do.
  for (std::int16_t id : {21213, 21202, 0, -1}) {
    EXPECT_TRUE(Lista(id).empty()) << id;
    EXPECT_FALSE(ConsultaExportable(id)) << id;
  }
}

}  // namespace
