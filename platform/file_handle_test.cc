// Files by handle as every system keeps them: sharing modes, positions,
// deletes and renames, the handle budget and record locks, in one process and
// between two.
#include "platform/file_handle.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/otro_proceso.h"
#include "testing/test_dir.h"

using namespace plat;

namespace {

// Drives the handle calls against real files in a test directory, where the fixture writes a fresh
// ten-byte file before each test. Calls report failure through their result (0 for an open, -1 for
// a read, write or seek, false for a delete, rename or unlock), and a FileCause filled in beside
// it says why. Most tests open two handles on the same file and check what the first one denies
// the second. The last test repeats this with a second process, which runs the role registered as
// "bloquea" and keeps in step with the test through named signals.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class FileHandleTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(file, "0123456789"); }
  // Declared before file, whose initializer uses it: members are initialized in declaration order.
  TestDir dir;
  std::string file = dir / "data.d01";
};

// Two open modes tried in turn on one file. The low hex digit is the access (0 read, 1 write, 2
// read-write), the high one what others are denied (1 all, 2 writing, 3 reading, 4 nothing). Both
// directions count: 0x42 then 0x22 fails because the second denies the writing that the first
// already has.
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
    // Opening the refused mode alone shows that the refusal came from the first handle, not from
    // the mode itself.
    int again = FileOpen(file, c.second, &cause);
    EXPECT_NE(again, 0) << "the mode is free once the first handle is closed";
    FileClose(again, nullptr);
  }
}

TEST_F(FileHandleTest, CreateAndTruncateBitsMakeAnEmptyFile) {
  FileCause cause;
  int h = FileOpen(dir / "new.d01", 0x8302, &cause);
  ASSERT_NE(h, 0);
  EXPECT_EQ(FileWrite(h, "abc", 3, &cause), 3);
  FileClose(h, nullptr);
  // The same mode now finds a file of three bytes, which it must empty; the seek to the end then
  // answers 0, not 3.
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
  // Two back from the end of ten bytes is 8, so the next read finds two bytes and leaves the
  // position at 10.
  EXPECT_EQ(FileSeek(h, -2, 2, &cause), 8);
  EXPECT_EQ(FileRead(h, buf, 4, &cause), 2) << "short only at the end";
  // 10 - 11 would fall before the start of the file. The seek after it, one forward from 10, gives
  // 11: a position past the end is accepted.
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
  // Nothing has been opened since w was closed, so its number cannot have passed to another file.
  EXPECT_EQ(FileRead(w, buf, 1, &cause), -1);
  EXPECT_EQ(cause, FileCause::kInvalidHandle);
}

TEST_F(FileHandleTest, DeleteAndRenameAreRefusedWhileTheFileIsOpen) {
  FileCause cause;
  // This handle reads and denies nothing, yet its being open is enough to refuse both calls.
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
  // Where the file system tells letter case apart, these are two different names, so the clash has
  // to be found by comparing without case.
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
  // Counted from the handles already open, so that exactly two more fit whatever ran before.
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
  // The budget belongs to no handle: closing them would leave the limit of this test in place for
  // later ones.
  SetFileHandleBudget(0);
}

TEST_F(FileHandleTest, NestedLockOfOneRangeIsCounted) {
  FileCause cause;
  int a = FileOpen(file, 0x42, &cause), b = FileOpen(file, 0x42, &cause);
  EXPECT_EQ(FileLock(a, 4, 2, &cause), LockResult::kGranted);
  EXPECT_EQ(FileLock(a, 4, 2, &cause), LockResult::kGranted);
  // a holds bytes 4 and 5; this asks for 5 to 8 and meets it at byte 5. The next request, 6 to 9,
  // starts just after a's range.
  EXPECT_EQ(FileLock(b, 5, 4, &cause), LockResult::kBusy) << "another handle of this process";
  EXPECT_EQ(FileLock(b, 6, 4, &cause), LockResult::kGranted) << "ranges that do not overlap";
  // Two locks were granted, so the first unlock brings the count from 2 to 1 and b is still
  // refused.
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
  // Cut to 32 bits this offset would be 4, the very range b locks below. It also lies far past the
  // ten bytes of the file: a range need not hold data to be locked.
  const std::int64_t high = (std::int64_t{1} << 32) + 4;
  EXPECT_EQ(FileLock(a, high, 2, &cause), LockResult::kGranted);
  EXPECT_EQ(FileLock(b, 4, 2, &cause), LockResult::kGranted) << "no wrap to the low offset";
  EXPECT_EQ(FileLock(b, high, 2, &cause), LockResult::kBusy);
  FileClose(a, nullptr);
  FileClose(b, nullptr);
}

// Opens the file read-write denying writers, locks its first four bytes, and
// keeps both until the test is done.
const bool kBloquea = RegistraPapel("bloquea", [](const Papel& p) {
  FileCause cause;
  const int h = FileOpen(p.Carpeta() + "/data.d01", 0x22, &cause);  // read-write, deny write
  const bool ok = h != 0 && FileLock(h, 0, 4, &cause) == LockResult::kGranted;
  // Sent even when the open or the lock failed, so that the test is not left waiting; the failure
  // reaches it through the exit code instead.
  p.Avisa("listo");
  const bool seguir = p.Aguarda("sigue");
  return ok && seguir ? 0 : 1;
});

TEST_F(FileHandleTest, SharingAndLocksHoldBetweenProcesses) {
  OtroProceso otro("bloquea", dir.path());
  // Without this wait the opens below could run before the other process holds the file.
  ASSERT_TRUE(otro.Aguarda("listo"));
  FileCause cause;
  EXPECT_EQ(FileOpen(file, 0x42, &cause), 0);
  EXPECT_EQ(cause, FileCause::kAccessDenied);
  int r = FileOpen(file, 0x40, &cause);
  ASSERT_NE(r, 0) << "a reader may join";
  EXPECT_FALSE(FileDelete(file, &cause));
  int w = FileOpen(file, 0x12, &cause);
  EXPECT_EQ(w, 0);
  // Must come before Fin: the other process keeps waiting for this signal before it ends.
  otro.Avisa("sigue");
  EXPECT_EQ(otro.Fin(), 0);
  // The reader has to go first, since 0x12 denies all and would be refused beside this process's
  // own handle.
  FileClose(r, nullptr);
  w = FileOpen(file, 0x12, &cause);
  EXPECT_NE(w, 0) << "free once the other process has gone";
  EXPECT_EQ(FileLock(w, 0, 4, &cause), LockResult::kGranted);
  FileClose(w, nullptr);
}

}  // namespace
