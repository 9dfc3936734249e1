// Index additions that split nodes, stopped by a failed read or write at any
// point: no entry that was in the tree is lost, and the next addition works.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/vel_idx.h"
#include "platform/fault_injection.h"
#include "testing/test_dir.h"

namespace {

namespace fs = std::filesystem;
// The longest keys: few entries a node, so that a small tree has three levels.
constexpr short kK = 49;

std::string Key(unsigned n) {
  char k[16];
  std::snprintf(k, sizeof k, "K%07u", n);
  std::string key = k;
  key.resize(kK, '.');
  return key;
}

// The keys 1 ... n are all there, each once, in order, and nothing else
// but key n + 1 when plus is set.
void ExpectKeys(VelIdx& idx, unsigned n, bool plus) {
  for (unsigned i = 1; i <= n; ++i) {
    unsigned reg = 0;
    ASSERT_TRUE(idx.Busca(Key(i).c_str(), reg)) << Key(i);
    EXPECT_EQ(reg, i);
  }
  unsigned reg = 0, seen = 0;
  while (idx.Mueve(reg, 1)) {
    ++seen;
    ASSERT_EQ(std::string(idx.RetCve(), kK), Key(seen)) << "walk step " << seen;
  }
  EXPECT_EQ(seen, n + (plus ? 1 : 0));
}

TEST(VelIdxRegressTest, SplitStoppedByAFailedReadOrWriteLosesNoEntry) {
  TestDir dir;
  const std::string file = dir / "clie.x01", before = dir / "antes.x01", work = dir / "prueba.x01";
  VelIdx idx(file.c_str(), kK);
  ASSERT_EQ(idx.Crea(VelFil::ModoCompartido), 0);
  int splits = 0;
  // Ascending keys: the last leaf splits again and again, and so, in time,
  // the root and the nodes above the leaves.
  const unsigned total = 3u * unsigned(idx::MaxEntries(kK)) * unsigned(idx::MaxEntries(kK)) / 2;
  for (unsigned i = 1; i <= total; ++i) {
    idx.Cierra(0);
    fs::copy_file(file, before, fs::copy_options::overwrite_existing);
    ASSERT_EQ(idx.Abre(VelFil::ModoCompartido), 0);
    plat::CountCalls();
    ASSERT_TRUE(idx.Alta(Key(i).c_str(), i));
    const long reads = plat::FaultCalls(plat::FaultOp::kRead);
    const long writes = plat::FaultCalls(plat::FaultOp::kWrite);
    plat::ClearFaults();
    // No split: one node written in place (on a shared drive, between the two
    // writes of the write sequence).
    if (writes < (VelFil::Red ? 5 : 3)) continue;
    ++splits;
    for (plat::FaultOp op : {plat::FaultOp::kRead, plat::FaultOp::kWrite}) {
      const long calls = op == plat::FaultOp::kRead ? reads : writes;
      for (long n = 1; n <= calls; ++n) {
        SCOPED_TRACE("key " + std::to_string(i) + (op == plat::FaultOp::kRead ? " read " : " write ") +
                     std::to_string(n));
        fs::copy_file(before, work, fs::copy_options::overwrite_existing);
        VelIdx w(work.c_str(), kK);
        ASSERT_EQ(w.Abre(VelFil::ModoCompartido), 0);
        plat::InjectFault(op, n);
        const bool added = w.Alta(Key(i).c_str(), i);
        plat::ClearFaults();
        ExpectKeys(w, i - 1, added);
        if (!added) {
          EXPECT_TRUE(w.Alta(Key(i).c_str(), i)) << "the next addition works";
          ExpectKeys(w, i - 1, true);
        }
        w.Cierra(0);
        if (HasFailure()) return;
      }
    }
  }
  EXPECT_GE(splits, 3);
  idx.Cierra(0);
}

}  // namespace
