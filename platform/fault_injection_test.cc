/*
 * Tries the fault switch through the file layer instead of calling the wrappers directly. One test
 * runs the same small use of each operation several times and expects only the chosen one to fail;
 * the other follows a disk-full fault through writes inside and beyond the end of a file. Handles
 * are opened before counting or arming starts, so that those opens are not part of the counts.
 */
#include "platform/fault_injection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "platform/file_handle.h"
#include "testing/test_dir.h"

namespace plat {
namespace {

// Denies nothing to others, because the open case opens the file again while the test's own handle
// is still open.
constexpr unsigned kShared = kDosReadWrite | kDosDenyNone | kDosBinary;

class FaultInjectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(file, std::ios::binary) << "0123456789";
    std::ofstream(file + ".otro", std::ios::binary) << "x";
  }
  // Also runs when an ASSERT ends a test early, so an armed fault cannot reach the next test.
  void TearDown() override { ClearFaults(); }
  // Declared before file, whose initial value is built from it.
  TestDir dir;
  const std::string file = dir / "datos.d01";
};

// One call of each operation through the file layer; true when it worked.
struct OpCase {
  FaultOp op;
  const char* name;
  std::function<bool(const std::string& file, int handle)> call;
};

const OpCase kCases[] = {
    {FaultOp::kOpen, "open",
     [](const std::string& f, int) {
       int h = FileOpen(f, kShared, nullptr);
       if (h) FileClose(h, nullptr);
       return h != 0;
     }},
    {FaultOp::kRead, "read",
     [](const std::string&, int h) {
       char b[4];
       FileSeek(h, 0, 0, nullptr);
       return FileRead(h, b, 4, nullptr) == 4;
     }},
    {FaultOp::kWrite, "write",
     [](const std::string&, int h) {
       // Back to the start each time, so that repeated writes stay within the 10 bytes of the
       // file.
       FileSeek(h, 0, 0, nullptr);
       return FileWrite(h, "abcd", 4, nullptr) == 4;
     }},
    {FaultOp::kLock, "lock",
     [](const std::string&, int h) {
       if (FileLock(h, 0, 4, nullptr) != LockResult::kGranted) return false;
       return FileUnlock(h, 0, 4, nullptr);
     }},
    // A file nobody has open: an open one is never renamed.
    {FaultOp::kRename, "rename",
     [](const std::string& f, int) {
       // Renames there and back, leaving the names ready for the next use. A fault on the first
       // rename changes nothing, so a later use still finds the file.
       if (!FileRename(f + ".otro", f + ".n", nullptr)) return false;
       return FileRename(f + ".n", f + ".otro", nullptr);
     }},
};

TEST_F(FaultInjectionTest, TheNthCallOfEachOperationFailsAndTheOthersWork) {
  for (const OpCase& c : kCases) {
    SCOPED_TRACE(c.name);
    int h = FileOpen(file, kShared, nullptr);
    ASSERT_NE(h, 0);
    CountCalls();
    ASSERT_TRUE(c.call(file, h));
    // A use may make several system calls: with 2 per use, the fault is set on call 5, after the 4
    // calls of the first two uses.
    const long perCall = FaultCalls(c.op);
    ASSERT_GT(perCall, 0);
    // The first system call of the third use fails; the uses around it work.
    InjectFault(c.op, 2 * perCall + 1);
    EXPECT_TRUE(c.call(file, h));
    EXPECT_TRUE(c.call(file, h));
    EXPECT_FALSE(FaultStruck());
    EXPECT_FALSE(c.call(file, h));
    EXPECT_TRUE(FaultStruck());
    ClearFaults();
    // Works again with the same handle and files, so the failed use left nothing in the way.
    EXPECT_TRUE(c.call(file, h));
    FileClose(h, nullptr);
  }
}

TEST_F(FaultInjectionTest, FullDiskTakesPartOfTheWriteThatGrowsTheFileThenNoMore) {
  int h = FileOpen(file, kShared, nullptr);
  ASSERT_NE(h, 0);
  InjectFault(FaultOp::kWrite, 1, FaultKind::kDiskFull);
  // Writes inside the file do not count: the disk has room for them.
  EXPECT_EQ(FileWrite(h, "abcd", 4, nullptr), 4);
  EXPECT_FALSE(FaultStruck());
  FileSeek(h, 8, 0, nullptr);
  // The write would end at 12 in a file of 10, so it grows the file and strikes. W and X land on
  // bytes 8 and 9, and the length stays 10.
  EXPECT_EQ(FileWrite(h, "WXYZ", 4, nullptr), 2) << "half of the bytes, then the disk is full";
  EXPECT_TRUE(FaultStruck());
  // The position is now at the end of the file, so even one byte would grow it.
  EXPECT_EQ(FileWrite(h, "!", 1, nullptr), -1);
  FileSeek(h, 4, 0, nullptr);
  EXPECT_EQ(FileWrite(h, "ef", 2, nullptr), 2);
  FileClose(h, nullptr);
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "abcdef67WX");
}

}  // namespace
}  // namespace plat
