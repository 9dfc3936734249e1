#include "platform/process_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fault_injection.h"
#include "testing/test_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(ProcessLockTest, OneHolderAtATimeAndTheFileStays) {
  TestDir dir;
  const std::string path = dir / "gexpalm.lck";
  plat::ProcessLock a, b;
  EXPECT_EQ(a.Take(path, false), plat::ProcessLock::Result::kHeld);
  EXPECT_EQ(a.Take(path, false), plat::ProcessLock::Result::kHeld) << "a holder keeps it";
  EXPECT_EQ(b.Take(path, false), plat::ProcessLock::Result::kBusy);
  a.Release();
  EXPECT_EQ(b.Take(path, false), plat::ProcessLock::Result::kHeld);
  b.Release();
  EXPECT_TRUE(fs::is_regular_file(path));
}

TEST(ProcessLockTest, FailedOpenOrLockIsAFailureNotABusyLock) {
  TestDir dir;
  for (plat::FaultOp op : {plat::FaultOp::kOpen, plat::FaultOp::kLock}) {
    plat::ProcessLock lock;
    {
      plat::ScopedFault fault(op, 1);
      EXPECT_EQ(lock.Take(dir / "gexpalm.lck", false), plat::ProcessLock::Result::kFailed);
    }
    EXPECT_FALSE(lock.Held());
    EXPECT_EQ(lock.Take(dir / "gexpalm.lck", false), plat::ProcessLock::Result::kHeld);
  }
  plat::ProcessLock lock;
  EXPECT_EQ(lock.Take(dir / "no-hay/gexpalm.lck", false), plat::ProcessLock::Result::kFailed);
}

}  // namespace
