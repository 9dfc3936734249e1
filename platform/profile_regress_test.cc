// Name lists of profile files: cases found by fuzzing the reader.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/profile.h"
#include "testing/test_dir.h"

namespace {

TEST(ProfileRegressTest, EmptyNamesAreListedAsEmptyNames) {
  TestDir dir;
  const std::string file = dir / "vacio.ini";
  std::ofstream(file, std::ios::binary) << "[]\n=v\nk=w\n";
  char list[16];
  ASSERT_EQ(GetPrivateProfileString("", nullptr, "", list, sizeof list, file.c_str()), 3);
  EXPECT_EQ(std::string(list, 4), std::string("\0k\0\0", 4));
  // Cut by the size just after the empty name.
  ASSERT_EQ(GetPrivateProfileString("", nullptr, "", list, 2, file.c_str()), 0);
  EXPECT_EQ(std::string(list, 2), std::string("\0\0", 2));
  EXPECT_EQ(GetPrivateProfileString("", "", "d", list, sizeof list, file.c_str()), 1);
  EXPECT_STREQ(list, "v");
}

// The names before it fill the list up to its last byte: the name that no
// longer fits is not copied past the end.
TEST(ProfileRegressTest, NameListCutAtItsLastByteStaysInsideTheBuffer) {
  TestDir dir;
  const std::string file = dir / "lleno.ini";
  std::ofstream(file, std::ios::binary) << "[s]\nab=1\ncccccccc=2\n";
  char buf[16];
  std::memset(buf, 'X', sizeof buf);
  ASSERT_EQ(GetPrivateProfileString("s", nullptr, "", buf, 4, file.c_str()), 2);
  EXPECT_EQ(std::string(buf, 4), std::string("ab\0\0", 4));
  EXPECT_EQ(std::string(buf + 4, 12), std::string(12, 'X'));
}

// The last line ends with a CR alone, which is a line end of its own: a write
// that adds lines after it keeps it as it is, so the line reads as it did.
TEST(ProfileRegressTest, LastLineEndingInACarriageReturnReadsTheSameAfterAWrite) {
  struct Case {
    const char* file;
    const char* after;  // the file once [b] x=1 is added
  } cases[] = {
      {"[a]\nk=\"v\"\r\r", "[a]\nk=\"v\"\r\r[b]\nx=1\n"},
      {"[a]\r\nk=i]\r", "[a]\r\nk=i]\r[b]\r\nx=1\r\n"},
      {"[a]\nk=w", "[a]\nk=w\n[b]\nx=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TestDir dir;
    const std::string file = dir / "final.ini";
    std::ofstream(file, std::ios::binary) << c.file;
    char before[16], after[16];
    GetPrivateProfileString("a", "k", "", before, sizeof before, file.c_str());
    ASSERT_TRUE(WritePrivateProfileString("b", "x", "1", file.c_str()));
    GetPrivateProfileString("a", "k", "", after, sizeof after, file.c_str());
    EXPECT_STREQ(after, before);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.after);
  }
}

}  // namespace
