/*
 * Checks the path helpers against literal strings and against real files in a throwaway folder.
 * The lookup test creates files whose names differ in case, then compares both the resolved name
 * and the found flag. TempDir ties the folder to the scope of the test, so its destructor removes
 * what the test left there.
 */
#include "platform/path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

struct TempDir {
  std::string path;
  TempDir() {
    // mkdtemp writes the chosen name over the X's, so the template has to be a writable array.
    char tmpl[] = "/tmp/gexpathXXXXXX";
    path = ::mkdtemp(tmpl);
  }
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

TEST(Path, SeparatorsAreAlike) {
  EXPECT_EQ(plat::SysPath("C:\\datos\\clie.d01"), "C:/datos/clie.d01");
  EXPECT_TRUE(plat::EndsWithSep("datos\\"));
  EXPECT_TRUE(plat::EndsWithSep("datos/"));
  EXPECT_FALSE(plat::EndsWithSep("datos"));
  EXPECT_EQ(plat::LastSep("a/b\\c"), 3u);
  EXPECT_EQ(plat::LastSep("abc"), std::string_view::npos);
}

TEST(Path, ExactNameFirstThenUniqueCaseMatch) {
  TempDir t;
  std::ofstream(t.path + "/clie.d01") << "x";
  ::mkdir((t.path + "/Datos").c_str(), 0755);
  std::ofstream(t.path + "/Datos/INVE.D01") << "x";
  bool found = false;
  EXPECT_EQ(plat::ResolvePath(t.path + "\\CLIE.D01", &found), t.path + "/clie.d01");
  EXPECT_TRUE(found);
  EXPECT_EQ(plat::ResolvePath(t.path + "/datos/inve.d01", &found), t.path + "/Datos/INVE.D01");
  EXPECT_TRUE(found);
  // A new name in a folder named in another case: the folder that exists.
  EXPECT_EQ(plat::ResolvePath(t.path + "/DATOS/nuevo.d01", &found), t.path + "/Datos/nuevo.d01");
  EXPECT_FALSE(found);
  // Two candidates: no fallback, the name as given.
  std::ofstream(t.path + "/Clie.d01") << "y";
  // Neither candidate is spelled like the request, so the lookup has no single answer to give.
  EXPECT_EQ(plat::ResolvePath(t.path + "/CLIE.D01", &found), t.path + "/CLIE.D01");
  EXPECT_FALSE(found);
  EXPECT_FALSE(plat::Exists(t.path + "/nada.d01"));
}

TEST(Path, Windows1252CaseFolding) {
  EXPECT_TRUE(plat::EqualNoCase("EXPORTACI\xD3N", "exportaci\xF3n"));
  // These codes differ by 0x20, just as D3 and F3 do, so folding by that offset alone would
  // wrongly join them.
  EXPECT_FALSE(plat::EqualNoCase("\xD7", "\xF7"));  // multiplication and division signs
}

TEST(Path, CopyFitsRefusesInsteadOfCutting) {
  char buf[4];
  EXPECT_TRUE(plat::CopyFits(buf, sizeof buf, "abc"));
  EXPECT_STREQ(buf, "abc");
  // Four characters and the NUL need five bytes.
  EXPECT_FALSE(plat::CopyFits(buf, sizeof buf, "abcd"));
  EXPECT_STREQ(buf, "");
}

TEST(Path, CurrentFolderEndsWithSeparator) {
  std::string f = plat::CurrentFolder();
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f.front(), '/');
  EXPECT_EQ(f.back(), '/');
}

}  // namespace
