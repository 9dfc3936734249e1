#include "platform/file_handle.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A pipe to tell the other process that a step is done.
struct Signal {
  int fd[2];
  Signal() { EXPECT_EQ(pipe(fd), 0); }
  ~Signal() {
    close(fd[0]);
    close(fd[1]);
  }
  void Post() { EXPECT_EQ(write(fd[1], "x", 1), 1); }
  void Wait() {
    char c;
    EXPECT_EQ(read(fd[0], &c, 1), 1);
  }
};

class FileHandleTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(file, "0123456789"); }
  TestDir dir;
  std::string file = dir / "data.d01";
};

struct ShareCase {
  unsigned first, second;
  bool secondOpens;
};

TEST_F(FileHandleTest, SharingModesHoldBetweenHandlesOfOneProcess) {
  const ShareCase cases[] = {
      {0x42, 0x42, true},   // read-write deny none, twice
      {0x12, 0x40, false},  // deny all keeps a reader out
      {0x40, 0x12, false},  // deny all cannot open beside a reader
      {0x22, 0x40, true},   // deny write lets a reader in
      {0x22, 0x42, false},  // ... but not a writer
      {0x42, 0x22, false},  // deny write cannot open beside a writer
      {0x20, 0x20, true},   // two readers that deny write
      {0x41, 0x30, true},   // a writer beside one that denies read
      {0x40, 0x30, false},  // a reader beside one that denies read
  };
  for (const ShareCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.first << " then " << c.second);
    FileCause cause;
    int a = FileOpen(file, c.first, &cause);
    ASSERT_NE(a, 0);
    int b = FileOpen(file, c.second, &cause);
    EXPECT_EQ(b != 0, c.secondOpens);
    if (!c.secondOpens) {
      EXPECT_EQ(cause, FileCause::kAccessDenied);
    }
    if (b) FileClose(b, nullptr);
    FileClose(a, nullptr);
    int again = FileOpen(file, c.second, &cause);
    EXPECT_NE(again, 0) << "the mode is free once the first handle is closed";
    FileClose(again, nullptr);
  }
}

TEST_F(FileHandleTest, RefusesWhatIsNoRegularFileOrNoValidMode) {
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

TEST_F(FileHandleTest, CreateAndTruncateBitsMakeAnEmptyFile) {
  FileCause cause;
  int h = FileOpen(dir / "new.d01", 0x8302, &cause);
  ASSERT_NE(h, 0);
  EXPECT_EQ(FileWrite(h, "abc", 3, &cause), 3);
  FileClose(h, nullptr);
  h = FileOpen(dir / "new.d01", 0x8302, &cause);
  ASSERT_NE(h, 0);
  EXPECT_EQ(FileSeek(h, 0, 2, &cause), 0);
  FileClose(h, nullptr);
}

TEST_F(FileHandleTest, ReadsAndWritesMoveTheHandlesOwnPosition) {
  FileCause cause;
  int h = FileOpen(file, 0x42, &cause);
  char buf[8] = {};
  EXPECT_EQ(FileRead(h, buf, 4, &cause), 4);
  EXPECT_EQ(std::string(buf, 4), "0123");
  EXPECT_EQ(FileTell(h), 4);
  EXPECT_EQ(FileSeek(h, -2, 2, &cause), 8);
  EXPECT_EQ(FileRead(h, buf, 4, &cause), 2) << "short only at the end";
  EXPECT_EQ(FileSeek(h, -11, 1, &cause), -1);
  EXPECT_EQ(cause, FileCause::kInvalidMode);
  EXPECT_EQ(FileSeek(h, 1, 1, &cause), 11) << "a failed seek leaves the position";
  FileClose(h, nullptr);

  int r = FileOpen(file, 0x40, &cause);
  EXPECT_EQ(FileWrite(r, "x", 1, &cause), -1);
  EXPECT_EQ(cause, FileCause::kAccessDenied);
  int w = FileOpen(file, 0x41, &cause);
  EXPECT_EQ(FileRead(w, buf, 1, &cause), -1);
  EXPECT_EQ(cause, FileCause::kAccessDenied);
  FileClose(r, nullptr);
  FileClose(w, nullptr);
  EXPECT_EQ(FileRead(w, buf, 1, &cause), -1);
  EXPECT_EQ(cause, FileCause::kInvalidHandle);
}

TEST_F(FileHandleTest, DeleteAndRenameAreRefusedWhileTheFileIsOpen) {
  FileCause cause;
  int h = FileOpen(file, 0x40, &cause);
  EXPECT_FALSE(FileDelete(file, &cause));
  EXPECT_EQ(cause, FileCause::kAccessDenied);
  EXPECT_FALSE(FileRename(file, dir / "other", &cause));
  EXPECT_EQ(cause, FileCause::kAccessDenied);
  FileClose(h, nullptr);
  EXPECT_TRUE(FileRename(file, dir / "other", &cause));
  EXPECT_TRUE(FileExists(dir / "other"));
  EXPECT_TRUE(FileDelete(dir / "other", &cause));
  EXPECT_FALSE(FileExists(dir / "other"));
  EXPECT_FALSE(FileDelete(dir / "other", &cause));
  EXPECT_EQ(cause, FileCause::kNotFound);
}

TEST_F(FileHandleTest, RenameNeverReplacesAnExistingFile) {
  WriteFile(dir / "KEEP.D01", "keep");
  FileCause cause;
  EXPECT_FALSE(FileRename(file, dir / "keep.d01", &cause)) << "not even in another letter case";
  EXPECT_EQ(cause, FileCause::kTargetExists);
  std::ifstream in(dir / "KEEP.D01");
  std::string s;
  in >> s;
  EXPECT_EQ(s, "keep");
}

TEST_F(FileHandleTest, HandleBudgetMakesTooManyOpenFilesReproducible) {
  SetFileHandleBudget(OpenFileHandles() + 2);
  FileCause cause;
  int a = FileOpen(file, 0x40, &cause), b = FileOpen(file, 0x40, &cause);
  EXPECT_GT(a, 0);
  EXPECT_GT(b, 0);
  EXPECT_LE(b, 32767);
  EXPECT_EQ(FileOpen(file, 0x40, &cause), 0);
  EXPECT_EQ(cause, FileCause::kTooMany);
  FileClose(a, nullptr);
  int c = FileOpen(file, 0x40, &cause);
  EXPECT_EQ(c, a) << "a closed handle number is handed out again";
  FileClose(b, nullptr);
  FileClose(c, nullptr);
  SetFileHandleBudget(0);
}

TEST_F(FileHandleTest, NestedLockOfOneRangeIsCounted) {
  FileCause cause;
  int a = FileOpen(file, 0x42, &cause), b = FileOpen(file, 0x42, &cause);
  EXPECT_EQ(FileLock(a, 4, 2, &cause), LockResult::kGranted);
  EXPECT_EQ(FileLock(a, 4, 2, &cause), LockResult::kGranted);
  EXPECT_EQ(FileLock(b, 5, 4, &cause), LockResult::kBusy) << "another handle of this process";
  EXPECT_EQ(FileLock(b, 6, 4, &cause), LockResult::kGranted) << "ranges that do not overlap";
  EXPECT_TRUE(FileUnlock(a, 4, 2, &cause));
  EXPECT_EQ(FileLock(b, 4, 2, &cause), LockResult::kBusy) << "still held once";
  EXPECT_TRUE(FileUnlock(a, 4, 2, &cause));
  EXPECT_FALSE(FileUnlock(a, 4, 2, &cause)) << "nothing left to release";
  EXPECT_EQ(FileLock(b, 4, 2, &cause), LockResult::kGranted);
  char c;
  EXPECT_EQ(FileRead(a, &c, 1, &cause), 1) << "locks are advisory";
  FileClose(a, nullptr);
  FileClose(b, nullptr);
}

TEST_F(FileHandleTest, LocksAboveFourGigabytesAreDistinct) {
  FileCause cause;
  int a = FileOpen(file, 0x42, &cause), b = FileOpen(file, 0x42, &cause);
  const std::int64_t high = (std::int64_t{1} << 32) + 4;
  EXPECT_EQ(FileLock(a, high, 2, &cause), LockResult::kGranted);
  EXPECT_EQ(FileLock(b, 4, 2, &cause), LockResult::kGranted) << "no wrap to the low offset";
  EXPECT_EQ(FileLock(b, high, 2, &cause), LockResult::kBusy);
  FileClose(a, nullptr);
  FileClose(b, nullptr);
}

TEST_F(FileHandleTest, SharingAndLocksHoldBetweenProcesses) {
  Signal ready, done;
  pid_t child = fork();
  if (child == 0) {
    FileCause cause;
    int h = FileOpen(file, 0x22, &cause);  // read-write, deny write
    bool ok = h != 0 && FileLock(h, 0, 4, &cause) == LockResult::kGranted;
    ready.Post();
    done.Wait();
    _exit(ok ? 0 : 1);
  }
  ready.Wait();
  FileCause cause;
  EXPECT_EQ(FileOpen(file, 0x42, &cause), 0);
  EXPECT_EQ(cause, FileCause::kAccessDenied);
  int r = FileOpen(file, 0x40, &cause);
  ASSERT_NE(r, 0) << "a reader may join";
  EXPECT_FALSE(FileDelete(file, &cause));
  int w = FileOpen(file, 0x12, &cause);
  EXPECT_EQ(w, 0);
  done.Post();
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  FileClose(r, nullptr);
  w = FileOpen(file, 0x12, &cause);
  EXPECT_NE(w, 0) << "free once the other process has gone";
  EXPECT_EQ(FileLock(w, 0, 4, &cause), LockResult::kGranted);
  FileClose(w, nullptr);
}

ssize_t FailingPwrite(int, const void*, size_t, off_t) {
  errno = EIO;
  return -1;
}

TEST_F(FileHandleTest, SystemCallsCanBeReplacedToInjectFaults) {
  FileCause cause;
  int h = FileOpen(file, 0x42, &cause);
  Sys().pwrite = FailingPwrite;
  EXPECT_EQ(FileWrite(h, "ab", 2, &cause), -1);
  EXPECT_EQ(cause, FileCause::kOther);
  Sys().pwrite = RealSys().pwrite;
  EXPECT_EQ(FileWrite(h, "ab", 2, &cause), 2);
  FileClose(h, nullptr);
}

}  // namespace

namespace {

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
