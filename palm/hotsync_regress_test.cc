// Copies into the install folder, which the HotSync may read at any moment:
// found by killing exports at random points.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "palm/hotsync.h"
#include "testing/test_folder.h"

namespace {

namespace fs = std::filesystem;
using HotSyncRegressTest = TestFolder;

bool WriteAll(int fd, const std::string& s) { return ::write(fd, s.data(), s.size()) == ssize_t(s.size()); }

// The source is a pipe fed in two halves: while the first half is copied, the
// destination is still the database queued before, never a part of the new one.
TEST_F(HotSyncRegressTest, CopyInProgressNeverShowsAPartOfTheDatabase) {
  ASSERT_EQ(::mkfifo("fuente", 0600), 0);
  Spit("destino", "la anterior");
  const std::string half(40000, 'a'), rest(40000, 'b');
  std::string seen;
  std::thread feeder([&] {
    int fd = ::open("fuente", O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WriteAll(fd, half));
    // Give the copy time to take the first half.
    for (int i = 0; i < 50 && Slurp("destino") == "la anterior"; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    seen = Slurp("destino");
    ASSERT_TRUE(WriteAll(fd, rest));
    ::close(fd);
  });
  EXPECT_EQ(CopyFileBytes("fuente", "destino"), 1);
  feeder.join();
  EXPECT_EQ(seen, "la anterior");
  EXPECT_TRUE(Slurp("destino") == half + rest);
  // Nothing but the two files is left behind.
  int files = 0;
  for (const auto& e : fs::directory_iterator(".")) files += e.is_regular_file() || e.is_fifo();
  EXPECT_EQ(files, 2);
}

TEST_F(HotSyncRegressTest, FailedCopyLeavesTheQueuedDatabaseAsItWas) {
  Spit("destino", "la anterior");
  fs::create_directory("carpeta");  // a folder reads as an error, not as bytes
  EXPECT_EQ(CopyFileBytes("carpeta", "destino"), 0);
  EXPECT_EQ(Slurp("destino"), "la anterior");
  int files = 0;
  for (const auto& e : fs::directory_iterator(".")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

}  // namespace
