// Copies into the install folder, which the HotSync may read at any moment:
// found by killing exports at random points.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "palm/hotsync.h"
#include "platform/atomic_file.h"
#include "platform/file_sys.h"
#include "testing/test_folder.h"

namespace {

namespace fs = std::filesystem;
using HotSyncRegressTest = TestFolder;

// Looks at the destination when the copy makes its second write.
std::string* g_seen = nullptr;
int g_writes = 0;
ssize_t WatchingPwrite(int fd, const void* buf, size_t n, off_t offset) {
  if (++g_writes == 2 && g_seen) *g_seen = TestFolder::Slurp("destino");
  return plat::RealSys().pwrite(fd, buf, n, offset);
}

class WatchWrites {
 public:
  explicit WatchWrites(std::string* seen) {
    g_seen = seen;
    g_writes = 0;
    plat::Sys().pwrite = WatchingPwrite;
  }
  ~WatchWrites() {
    plat::Sys().pwrite = plat::RealSys().pwrite;
    g_seen = nullptr;
  }
};

// The source takes several blocks to copy: after the first, the destination
// is still the database queued before, never a part of the new one.
TEST_F(HotSyncRegressTest, CopyInProgressNeverShowsAPartOfTheDatabase) {
  const std::string half(40000, 'a'), rest(40000, 'b');
  Spit("fuente", half + rest);
  Spit("destino", "la anterior");
  std::string seen;
  {
    WatchWrites watch(&seen);
    EXPECT_TRUE(plat::CopyWholeFile("fuente", "destino"));
  }
  EXPECT_GE(g_writes, 2);
  EXPECT_EQ(seen, "la anterior");
  EXPECT_TRUE(Slurp("destino") == half + rest);
  // Nothing but the two files is left behind.
  int files = 0;
  for (const auto& e : fs::directory_iterator(".")) files += e.is_regular_file();
  EXPECT_EQ(files, 2);
}

TEST_F(HotSyncRegressTest, FailedCopyLeavesTheQueuedDatabaseAsItWas) {
  Spit("destino", "la anterior");
  fs::create_directory("carpeta");  // a folder reads as an error, not as bytes
  EXPECT_FALSE(plat::CopyWholeFile("carpeta", "destino"));
  EXPECT_EQ(Slurp("destino"), "la anterior");
  int files = 0;
  for (const auto& e : fs::directory_iterator(".")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

}  // namespace
