// Reads through the mapping: other processes' writes, growth, a file cut
// short, and bus errors that are not the mapping's.
#include "platform/file_map.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/file_handle.h"
#include "platform/file_sys.h"
#include "testing/test_dir.h"

using namespace plat;

namespace {

constexpr unsigned kShared = kDosReadWrite | kDosDenyNone;

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Writes bytes at offset with a descriptor of its own, as another program would.
void WriteAt(const std::string& path, off_t offset, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

std::string ReadAt(int handle, std::int64_t offset, std::size_t n, long* got = nullptr) {
  std::string buf(n, '?');
  EXPECT_EQ(FileSeek(handle, offset, 0, nullptr), offset);
  const long r = FileRead(handle, buf.data(), n, nullptr);
  if (got != nullptr) *got = r;
  buf.resize(r > 0 ? static_cast<std::size_t>(r) : 0);
  return buf;
}

class FileMapTest : public ::testing::Test {
 protected:
  TestDir dir;
  std::string file = dir / "clie.d01";
};

TEST_F(FileMapTest, WritesOfAnotherProcessAreSeenByTheNextRead) {
  WriteFile(file, std::string(8192, 'a'));
  const int h = FileOpen(file, kShared, nullptr);
  ASSERT_NE(h, 0);
  EXPECT_EQ(ReadAt(h, 4000, 4), "aaaa");  // maps the file
  const pid_t child = fork();
  if (child == 0) {
    const int fd = ::open(file.c_str(), O_WRONLY);
    const bool ok = fd >= 0 && ::pwrite(fd, "XYZW", 4, 4000) == 4;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ReadAt(h, 3999, 6), "aXYZWa");
  // And the handle's own writes, through another handle of this process.
  const int w = FileOpen(file, kShared, nullptr);
  ASSERT_EQ(FileSeek(w, 8190, 0, nullptr), 8190);
  ASSERT_EQ(FileWrite(w, "!!", 2, nullptr), 2);
  EXPECT_EQ(ReadAt(h, 8189, 3), "a!!");
  EXPECT_TRUE(FileClose(w, nullptr));
  EXPECT_TRUE(FileClose(h, nullptr));
}

TEST_F(FileMapTest, AFileThatGrowsIsReadWholeBeforeAndAfterItIsMappedAgain) {
  WriteFile(file, std::string(1000, 'a'));
  const int h = FileOpen(file, kShared, nullptr);
  ASSERT_NE(h, 0);
  EXPECT_EQ(ReadAt(h, 0, 3), "aaa");
  // Records added one by one past the mapping, then far past it.
  long got = 0;
  for (int i = 0; i < 40; ++i) {
    const std::string record(100, static_cast<char>('b' + i % 20));
    WriteAt(file, 1000 + i * 100, record);
    EXPECT_EQ(ReadAt(h, 1000 + i * 100, 100, &got), record);
  }
  EXPECT_EQ(ReadAt(h, 4950, 100, &got).size(), 50u);  // the end: a short count
  WriteAt(file, 1 << 20, "tail");
  EXPECT_EQ(ReadAt(h, 1 << 20, 4), "tail");  // read with pread, then mapped again
  EXPECT_EQ(ReadAt(h, (1 << 20) - 2, 6, &got), std::string(2, '\0') + "tail");
  EXPECT_EQ(ReadAt(h, 1100, 2), "cc");
  EXPECT_EQ(ReadAt(h, (1 << 20) + 2, 10, &got), "il");
  EXPECT_TRUE(FileClose(h, nullptr));
}

TEST_F(FileMapTest, AFileCutShortByAnotherProgramGivesShortReadsNotACrash) {
  WriteFile(file, std::string(65536, 'a'));
  const int h = FileOpen(file, kShared, nullptr);
  ASSERT_NE(h, 0);
  EXPECT_EQ(ReadAt(h, 20000, 2), "aa");
  ASSERT_EQ(::truncate(file.c_str(), 0), 0);
  long got = -2;
  EXPECT_EQ(ReadAt(h, 20000, 317, &got), "");
  EXPECT_EQ(got, 0);
  // Written again: the new bytes, read through a new mapping.
  WriteFile(file, std::string(65536, 'n'));
  EXPECT_EQ(ReadAt(h, 30000, 3), "nnn");
  EXPECT_EQ(ReadAt(h, 20000, 3), "nnn");
  // Cut to a page and a half: the pages past it answer a short count.
  ASSERT_EQ(::truncate(file.c_str(), 6144), 0);
  EXPECT_EQ(ReadAt(h, 16384, 10, &got), "");
  EXPECT_EQ(got, 0);
  EXPECT_EQ(ReadAt(h, 6000, 300, &got), std::string(144, 'n'));
  EXPECT_TRUE(FileClose(h, nullptr));
}

// The page that holds a file's new end stays mapped: its bytes past the end
// read as zeros, without a bus error. A read that reaches them answers the
// short count a read past the end answers, never zeros as the file's bytes.
TEST_F(FileMapTest, AReadPastTheNewEndInsideTheLastPageAnswersAShortCount) {
  struct Case {
    long cutTo;           // the file's new length (it was 10000 bytes: three pages)
    std::int64_t offset;  // the read
    std::size_t n;
    std::size_t got;      // bytes it answers, all of them 'a'
  };
  const Case cases[] = {
      {9000, 9500, 100, 0},    // inside the last mapped page
      {9000, 8950, 100, 50},   // across the new end
      {5000, 5500, 100, 0},    // inside a page whose next page is gone
      {5000, 4000, 1000, 1000},
      {5000, 4096, 1024, 904},
      {4096, 4000, 200, 96},   // the new end on a page boundary
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cut to " << c.cutTo << ", " << c.n << " bytes at " << c.offset);
    WriteFile(file, std::string(10000, 'a'));
    const int h = FileOpen(file, kShared, nullptr);
    ASSERT_NE(h, 0);
    EXPECT_EQ(ReadAt(h, 0, 2), "aa");  // maps the file
    ASSERT_EQ(::truncate(file.c_str(), c.cutTo), 0);
    long got = -2;
    EXPECT_EQ(ReadAt(h, c.offset, c.n, &got), std::string(c.got, 'a'));
    EXPECT_EQ(got, static_cast<long>(c.got));
    EXPECT_TRUE(FileClose(h, nullptr));
  }
}

// A comparison through the mapping says "the same" only for the file's very
// bytes: another process's write, a file cut short (whose zeros would match
// expected zeros) or a cut page all answer "not the same", never a crash.
TEST_F(FileMapTest, BytesComparedThroughTheMappingAreTheFilesOwn) {
  std::string bytes(10000, 'a');
  bytes.replace(5000, 1000, 1000, '\0');
  WriteFile(file, bytes);
  const int h = FileOpen(file, kShared, nullptr);
  ASSERT_NE(h, 0);
  EXPECT_TRUE(FileSameAt(h, 1024, bytes.data() + 1024, 1024));
  EXPECT_TRUE(FileSameAt(h, 5000, bytes.data() + 5000, 1000)) << "zeros the file holds";
  EXPECT_FALSE(FileSameAt(h, 9500, bytes.data() + 1024, 1024)) << "past the end";
  WriteAt(file, 2000, "XY");
  EXPECT_FALSE(FileSameAt(h, 1024, bytes.data() + 1024, 1024)) << "another program's write";
  EXPECT_TRUE(FileSameAt(h, 0, bytes.data(), 1024));
  ASSERT_EQ(::truncate(file.c_str(), 5200), 0);
  EXPECT_FALSE(FileSameAt(h, 5200, bytes.data() + 5200, 800)) << "zeros past the new end";
  EXPECT_FALSE(FileSameAt(h, 8192, bytes.data() + 8192, 100)) << "a page no longer in the file";
  EXPECT_TRUE(FileSameAt(h, 0, bytes.data(), 1024));
  EXPECT_TRUE(FileClose(h, nullptr));
}

// A read served from the mapping leaves the position where a seek and a read
// would; bytes the mapping does not hold, or a read a test replaces, are left
// to the read itself.
long g_preads = 0;
ssize_t CountingPread(int fd, void* buf, size_t n, off_t offset) {
  ++g_preads;
  return RealSys().pread(fd, buf, n, offset);
}

TEST_F(FileMapTest, AReadFromTheMappingMovesThePositionAsAReadDoes) {
  std::string bytes(10000, 'a');
  bytes.replace(4000, 6, "RECORD");
  WriteFile(file, bytes);
  const int h = FileOpen(file, kShared, nullptr);
  ASSERT_NE(h, 0);
  char got[6];
  ASSERT_TRUE(FileReadMapped(h, 4000, got, 3));
  EXPECT_EQ(std::string(got, 3), "REC");
  EXPECT_EQ(FileTell(h), 4003);
  ASSERT_EQ(FileRead(h, got, 3, nullptr), 3);
  EXPECT_EQ(std::string(got, 3), "ORD");
  FileSeek(h, 100, 0, nullptr);
  EXPECT_FALSE(FileReadMapped(h, 9998, got, 6)) << "past the end";
  EXPECT_FALSE(FileReadMapped(h, -1, got, 1));
  EXPECT_EQ(FileTell(h), 100) << "the position as it was";
  g_preads = 0;
  Sys().pread = CountingPread;
  EXPECT_FALSE(FileReadMapped(h, 4000, got, 6)) << "the replaced read sees every read";
  EXPECT_EQ(ReadAt(h, 4000, 6), "RECORD");
  Sys().pread = RealSys().pread;
  EXPECT_EQ(g_preads, 1);
  EXPECT_TRUE(FileClose(h, nullptr));
}

TEST_F(FileMapTest, ABusErrorOutsideTheMappingsStillEndsTheProgram) {
  WriteFile(file, std::string(65536, 'a'));
  const int h = FileOpen(file, kShared, nullptr);
  ASSERT_NE(h, 0);
  EXPECT_EQ(ReadAt(h, 0, 2), "aa");  // the guard is installed
  EXPECT_DEATH(
      {
        const int fd = ::open(file.c_str(), O_RDWR);
        void* p = ::mmap(nullptr, 65536, PROT_READ, MAP_SHARED, fd, 0);
        if (p == MAP_FAILED || ::ftruncate(fd, 0) != 0) _exit(0);
        volatile char c = static_cast<const char*>(p)[40000];
        (void)c;
        _exit(0);
      },
      "");
  EXPECT_TRUE(FileClose(h, nullptr));
}

TEST_F(FileMapTest, AFileEmptyAtItsFirstReadIsMappedOnceItHasGrown) {
  WriteFile(file, "");
  ReadMap map;
  const int fd = ::open(file.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  char c;
  EXPECT_FALSE(map.Copy(fd, 0, &c, 1));
  WriteFile(file, std::string(300000, 'z'));
  EXPECT_FALSE(map.Copy(fd, 0, &c, 1));  // not tried again at every read
  map.Reached(fd, 300000);
  EXPECT_EQ(map.Length(), 300000u);
  ASSERT_TRUE(map.Copy(fd, 299999, &c, 1));
  EXPECT_EQ(c, 'z');
  EXPECT_FALSE(map.Copy(fd, 299999, &c, 2));
  ::close(fd);
}

TEST_F(FileMapTest, AMapResetForTheNextFileMapsThatFile) {
  const std::string other = dir / "clie.x01";
  WriteFile(file, std::string(5000, 'd'));
  WriteFile(other, std::string(3000, 'x'));
  ReadMap map;
  const int a = ::open(file.c_str(), O_RDONLY);
  const int b = ::open(other.c_str(), O_RDONLY);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  char c;
  ASSERT_TRUE(map.Copy(a, 4999, &c, 1));
  map.Reset();
  ASSERT_TRUE(map.Copy(b, 2999, &c, 1));
  EXPECT_EQ(c, 'x');
  EXPECT_EQ(map.Length(), 3000u);
  ::close(a);
  ::close(b);
}

// A handle closed and its number given to another file: that file is read
// through a mapping of its own, not with one pread a read for the rest of its
// life.
int g_mapped = 0;
void* CountingMap(int fd, size_t len) {
  ++g_mapped;
  return RealSys().map_read(fd, len);
}

TEST_F(FileMapTest, AHandleNumberGivenAgainReadsTheNewFileThroughItsMapping) {
  const std::string other = dir / "clie.x01";
  WriteFile(file, std::string(5000, 'd'));
  WriteFile(other, std::string(3000, 'x'));
  g_mapped = 0;
  Sys().map_read = CountingMap;
  const int h = FileOpen(file, kShared, nullptr);
  EXPECT_EQ(ReadAt(h, 0, 4), "dddd");
  FileClose(h, nullptr);
  const int g = FileOpen(other, kShared, nullptr);
  EXPECT_EQ(g, h);
  EXPECT_EQ(ReadAt(g, 2996, 4), "xxxx");
  EXPECT_EQ(ReadAt(g, 0, 4), "xxxx");
  FileClose(g, nullptr);
  Sys().map_read = RealSys().map_read;
  EXPECT_EQ(g_mapped, 2);
}

}  // namespace
