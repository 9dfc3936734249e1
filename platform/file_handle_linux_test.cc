// Files by handle, what only the Linux layer shows: anything but a regular
// file refused, the system-call table replaced, and the read-only fallback
// under an account without privileges.
#include "platform/file_handle.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>

#include "platform/file_sys.h"
#include "testing/sin_privilegios.h"
#include "testing/test_dir.h"

using namespace plat;

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class FileHandleLinuxTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(file, "0123456789"); }
  TestDir dir;
  std::string file = dir / "data.d01";
};

TEST_F(FileHandleLinuxTest, RefusesWhatIsNoRegularFileOrNoValidMode) {
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  struct Case {
    std::string name;
    unsigned mode;
    FileCause cause;
  };
  const Case cases[] = {
      {dir.path(), 0x40, FileCause::kAccessDenied},
      {dir / "fifo", 0x40, FileCause::kAccessDenied},
      {dir / "fifo", 0x42, FileCause::kAccessDenied},
      {dir / "missing", 0x42, FileCause::kNotFound},
      {file, 0x43, FileCause::kInvalidMode},
      {file, 0x52, FileCause::kInvalidMode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileCause cause;
    EXPECT_EQ(FileOpen(c.name, c.mode, &cause), 0);
    EXPECT_EQ(cause, c.cause);
  }
}

ssize_t FailingPwrite(int, const void*, size_t, off_t) {
  errno = EIO;
  return -1;
}

TEST_F(FileHandleLinuxTest, SystemCallsCanBeReplacedToInjectFaults) {
  FileCause cause;
  int h = FileOpen(file, 0x42, &cause);
  Sys().pwrite = FailingPwrite;
  EXPECT_EQ(FileWrite(h, "ab", 2, &cause), -1);
  EXPECT_EQ(cause, FileCause::kOther);
  Sys().pwrite = RealSys().pwrite;
  EXPECT_EQ(FileWrite(h, "ab", 2, &cause), 2);
  FileClose(h, nullptr);
}


// A program that never writes the files it reads opens a read-only file for
// reading and writing as a handle that reads and cannot write; without that
// setting, or to create a file, permissions still refuse the open.
TEST(FileHandleReadOnly, RefusedReadWriteOpensForReadingWhenTheProgramNeverWrites) {
  TestDir dir;
  const std::string file = dir / "clie.d01";
  WriteFile(file, "0123456789");
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  const unsigned rw = kDosReadWrite | kDosDenyNone;
  const int code = ComoUsuarioSinPrivilegios([&] {
    FileCause cause;
    if (FileOpen(file, rw, &cause) != 0 || cause != FileCause::kAccessDenied) return 1;
    SetReadOnlyFallback(true);
    const int h = FileOpen(file, rw, &cause);
    if (h == 0) return 2;
    char buf[4] = {};
    if (FileRead(h, buf, 4, &cause) != 4 || std::memcmp(buf, "0123", 4) != 0) return 3;
    if (FileWrite(h, "x", 1, &cause) != -1 || cause != FileCause::kAccessDenied) return 4;
    FileClose(h, &cause);
    if (FileOpen(file, rw | kDosCreate, &cause) != 0) return 5;
    SetReadOnlyFallback(false);
    return 0;
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
