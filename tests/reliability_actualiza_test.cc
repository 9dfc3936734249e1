// Additions with g_actualiza to a data file and its index while the Nth open,
// read, write or lock fails, or the disk fills: afterwards the index is sound
// (the tree check of the index layer), every key points at a counted record that holds it, every counted
// record has its key, no addition that answered success is missing, and the
// next additions work.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/fault_injection.h"
#include "testing/test_dir.h"
#include "tests/reliability_files.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using plat::FaultKind;
using plat::FaultOp;

constexpr unsigned kFirst = 150;  // records before the faults: a tree of two levels
constexpr unsigned kAdds = 40;    // additions under the fault: the last leaf splits

class ReliabilityActualizaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VelDat dat(base_dat.c_str(), kLen);
    VelIdx idx(base_idx.c_str(), kCve);
    ASSERT_EQ(dat.Crea(VelFil::ModoCompartido), 0);
    ASSERT_EQ(idx.Crea(VelFil::ModoCompartido), 0);
    for (unsigned i = 1; i <= kFirst; ++i) ASSERT_EQ(AddOne(dat, idx, Key('A', i * 7 % 1000)), i);
    idx.Cierra(0);
    dat.Cierra(0);
  }
  void TearDown() override { plat::ClearFaults(); }

  void Fresh() {
    fs::copy_file(base_dat, dat_name, fs::copy_options::overwrite_existing);
    fs::copy_file(base_idx, idx_name, fs::copy_options::overwrite_existing);
  }

  // Opens the files and makes the additions of round, keys B<round><i>;
  // answers the keys of those that answered success.
  std::map<std::string, unsigned> Additions(unsigned round, unsigned count) {
    std::map<std::string, unsigned> done;
    VelDat dat(dat_name.c_str(), kLen);
    VelIdx idx(idx_name.c_str(), kCve);
    dat.Abre(VelFil::ModoCompartido);
    idx.Abre(VelFil::ModoCompartido);
    for (unsigned i = 0; i < count; ++i) {
      std::string key = Key('B', round * 100 + i);
      if (unsigned r = AddOne(dat, idx, key)) done[key] = r;
    }
    idx.Cierra(0);
    dat.Cierra(0);
    return done;
  }

  // The files agree, and hold every addition in done.
  void ExpectConsistent(const std::map<std::string, unsigned>& done) {
    std::string report;
    ASSERT_EQ(CheckTree(idx_name, &report), 0) << report;
    Contents c = ReadBack(dat_name, idx_name);
    EXPECT_TRUE(c.wrong.empty()) << c.wrong.size() << " keys whose record does not hold them, first "
                                 << c.wrong.begin()->first;
    EXPECT_EQ(c.keys.size(), c.last) << "every counted record has one key";
    EXPECT_TRUE(c.lost.empty()) << c.lost.size() << " counted records not found by their key";
    for (const auto& [key, r] : c.keys) EXPECT_LE(r, c.last) << key << " points past the last record";
    for (const auto& [key, r] : done) {
      auto it = c.keys.find(key);
      ASSERT_NE(it, c.keys.end()) << "addition of " << key << " lost";
      EXPECT_EQ(it->second, r) << key;
    }
  }

  TestDir dir;
  const std::string base_dat = dir / "base.d01", base_idx = dir / "base.x01";
  const std::string dat_name = dir / "clie.d01", idx_name = dir / "clie.x01";
};

struct FaultCase {
  FaultOp op;
  FaultKind kind;
  const char* name;
};

const FaultCase kFaults[] = {
    {FaultOp::kOpen, FaultKind::kError, "open"},
    {FaultOp::kRead, FaultKind::kError, "read"},
    {FaultOp::kWrite, FaultKind::kError, "write"},
    {FaultOp::kLock, FaultKind::kError, "lock"},
    {FaultOp::kWrite, FaultKind::kDiskFull, "full disk"},
};

TEST_F(ReliabilityActualizaTest, EveryFailedCallLeavesTheFileAndItsIndexInAgreement) {
  for (const FaultCase& f : kFaults) {
    Fresh();
    plat::CountCalls();
    Additions(0, kAdds);
    const long calls = plat::FaultCalls(f.op);
    plat::ClearFaults();
    ASSERT_GT(calls, 0) << f.name;
    for (long n = 1; n <= calls; ++n) {
      SCOPED_TRACE(std::string(f.name) + " call " + std::to_string(n));
      Fresh();
      plat::InjectFault(f.op, n, f.kind);
      std::map<std::string, unsigned> done = Additions(1, kAdds);
      const bool struck = plat::FaultStruck();
      plat::ClearFaults();
      if (!struck) break;  // a full disk counts only the writes that grow a file
      ExpectConsistent(done);
      // The next additions work, on the files as the fault left them.
      std::map<std::string, unsigned> next = Additions(2, 3);
      EXPECT_EQ(next.size(), 3u) << g_mensaje;
      done.insert(next.begin(), next.end());
      ExpectConsistent(done);
      if (HasFatalFailure() || HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace reliability
