/*
 * Runs the registry calls against a real file and checks both the values they return and the exact
 * bytes they leave behind. The fixture points GEX_REGISTRY at a path in a fresh temporary folder,
 * so a test neither sees the user's registry nor another test's. A test seeds the file with Write,
 * acts through the calls or the Text and SetDword helpers, and compares Read with the expected
 * text. The last test forks processes that write the same file at once.
 */
#include "platform/registry.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace plat;

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/gexreg_test_XXXXXX";
    // mkdtemp replaces the X's in place, so the template must be a writable array and holds the
    // real folder name afterwards.
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // The "sub" folder does not exist until Write creates it, so a test that skips Write starts
    // with neither file nor folder.
    path_ = dir_ + "/sub/registry.reg";
    ::setenv("GEX_REGISTRY", path_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("GEX_REGISTRY");
    std::filesystem::remove_all(dir_);
  }
  // Binary mode here and in Read keeps CR LF and Windows-1252 bytes untouched, which the
  // byte-for-byte comparisons rely on.
  void Write(const std::string& s) {
    std::filesystem::create_directories(dir_ + "/sub");
    std::ofstream(path_, std::ios::binary) << s;
  }
  std::string Read() {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The text of value name under key, or "<none>".
  static std::string Text(const char* key, const char* name) {
    HKEY k;
    // A key that does not open gives "<nokey>", so a wrong path is not mistaken for a missing
    // value.
    if (RegOpenKeyEx(HKEY_CURRENT_USER, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return "<nokey>";
    char buf[256];
    std::uint32_t type = 0, size = sizeof buf;
    long rc = RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<unsigned char*>(buf), &size);
    RegCloseKey(k);
    if (rc != ERROR_SUCCESS) return "<none>";
    if (type == REG_DWORD) {
      std::uint32_t v;
      std::memcpy(&v, buf, 4);
      return "dword " + std::to_string(v);
    }
    return std::string(buf);
  }
  // Opening does not create keys, so the key must already exist, itself or through a section below
  // it; otherwise the open's error is returned and nothing is written.
  static long SetDword(const char* key, const char* name, std::uint32_t v) {
    HKEY k;
    long rc = RegOpenKeyEx(HKEY_CURRENT_USER, key, 0, KEY_WRITE, &k);
    if (rc != ERROR_SUCCESS) return rc;
    rc = RegSetValueEx(k, name, 0, REG_DWORD, reinterpret_cast<const unsigned char*>(&v), 4);
    RegCloseKey(k);
    return rc;
  }

  std::string dir_, path_;
};

// Sample with CR LF line ends, a comment, escaped backslashes and quotes, a default value, the
// single byte F3 of Windows-1252 and a hex value that is neither text nor DWORD. The write tests
// expect these lines back unchanged.
const char kSample[] =
    "REGEDIT4\r\n"
    "\r\n"
    "; hand-written\r\n"
    "[HKEY_CURRENT_USER\\Software\\Palm Computing\\Pilot Desktop\\Core]\r\n"
    "\"Path\"=\"C:\\\\Palm\\\\ \\\"x\\\"\"\r\n"
    "@=\"por omisi\xF3n\"\r\n"
    "\"Otro\"=hex:01,02\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Palm Computing\\Pilot Desktop\\HotSync Manager]\r\n"
    "\"Install7\"=dword:0000002a\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Otra]\r\n"
    "\"A\"=\"b\"\r\n";

TEST_F(RegistryTest, MissingFileIsAnEmptyRegistry) {
  HKEY k;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(RegistryTest, KeyExistsWhenItOrAKeyBelowHasASection) {
  Write(kSample);
  struct Case {
    const char* key;
    bool exists;
  } cases[] = {
      {"Software", true},
      {"software\\PALM computing", true},
      {"Software\\Palm Computing\\Pilot Desktop", true},
      {"Software\\Palm Computing\\Pilot Desktop\\Core", true},
      {"Software\\Palm", false},  // a prefix of a name is not a key
      {"Software\\U.S. Robotics", false},
      {"Software\\Palm Computing\\Pilot Desktop\\Core\\Mas", false},
  };
  for (const Case& c : cases) {
    // Starts as null so that the close below runs only for a key that was really opened.
    HKEY k = nullptr;
    long rc = RegOpenKeyEx(HKEY_CURRENT_USER, c.key, 0, KEY_READ, &k);
    EXPECT_EQ(rc == ERROR_SUCCESS, c.exists) << c.key;
    if (k) RegCloseKey(k);
  }
  EXPECT_EQ(Read(), kSample);  // opening never creates a key
}

TEST_F(RegistryTest, ValuesReadWithoutCaseAndWithEscapes) {
  Write(kSample);
  const char* core = "Software\\Palm Computing\\Pilot Desktop\\Core";
  EXPECT_EQ(Text(core, "path"), "C:\\Palm\\ \"x\"");
  EXPECT_EQ(Text(core, ""), "por omisi\xF3n");
  EXPECT_EQ(Text(core, "Otro"), "<none>");  // neither text nor DWORD
  EXPECT_EQ(Text(core, "Falta"), "<none>");
  EXPECT_EQ(Text("Software\\Palm Computing\\Pilot Desktop\\HotSync Manager", "INSTALL7"), "dword 42");
}

TEST_F(RegistryTest, QueryWithASmallBufferAsksForMore) {
  Write(kSample);
  HKEY k;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Otra", 0, KEY_READ, &k), ERROR_SUCCESS);
  unsigned char buf[2] = {'z', 'z'};
  // "b" needs 2 bytes with its NUL, so 1 is too small: size must come back as 2 and the 'z' filler
  // must survive, showing that nothing was copied.
  std::uint32_t size = 1;
  EXPECT_EQ(RegQueryValueEx(k, "A", nullptr, nullptr, buf, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(buf[0], 'z');
  size = 2;
  EXPECT_EQ(RegQueryValueEx(k, "A", nullptr, nullptr, buf, &size), ERROR_SUCCESS);
  EXPECT_EQ(buf[0], 'b');
  EXPECT_EQ(buf[1], 0);
  RegCloseKey(k);
}

TEST_F(RegistryTest, WriteReplacesInPlaceKeepingTheNameAndEverythingElse) {
  Write(kSample);
  const char* hs = "Software\\Palm Computing\\Pilot Desktop\\HotSync Manager";
  // The lower-case name must find "Install7" and leave its spelling in the file as it was.
  ASSERT_EQ(SetDword(hs, "install7", 1), ERROR_SUCCESS);
  std::string expect = kSample;
  // 25 is the length of the old line without its CR LF: 10 for the quoted name, 1 for "=", 6 for
  // "dword:" and 8 digits.
  expect.replace(expect.find("\"Install7\"=dword:0000002a"), 25, "\"Install7\"=dword:00000001");
  EXPECT_EQ(Read(), expect);
}

TEST_F(RegistryTest, NewValueGoesAfterTheLastLineOfItsSection) {
  Write(kSample);
  const char* hs = "Software\\Palm Computing\\Pilot Desktop\\HotSync Manager";
  ASSERT_EQ(SetDword(hs, "Install1234", 1), ERROR_SUCCESS);
  std::string expect = kSample;
  std::string after = "\"Install7\"=dword:0000002a\r\n";
  // The new line belongs before the blank line that separates the sections, and takes the file's
  // CR LF ending.
  expect.insert(expect.find(after) + after.size(), "\"Install1234\"=dword:00000001\r\n");
  EXPECT_EQ(Read(), expect);
  EXPECT_EQ(Text(hs, "Install1234"), "dword 1");
  EXPECT_EQ(Text(hs, "Install7"), "dword 42");
}

TEST_F(RegistryTest, WriteUnderAKeyWithoutSectionAddsTheSection) {
  // This file uses bare LF, and the section added at its end must do the same, set off by one
  // blank line.
  Write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\V\\Pilot Desktop\\Core]\n\"Path\"=\"/p\"\n");
  // "Pilot Desktop" exists through the section below it.
  ASSERT_EQ(SetDword("Software\\V\\Pilot Desktop", "X", 3), ERROR_SUCCESS);
  EXPECT_EQ(Read(),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\V\\Pilot Desktop\\Core]\n\"Path\"=\"/p\"\n"
            "\n[HKEY_CURRENT_USER\\Software\\V\\Pilot Desktop]\n\"X\"=dword:00000003\n");
}

TEST_F(RegistryTest, TextWrittenWithEscapesReadsBack) {
  Write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\T]\n");
  HKEY k;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\T", 0, KEY_WRITE, &k), ERROR_SUCCESS);
  const char v[] = "C:\\a \"b\"";
  // sizeof v counts the final NUL, which must not reach the file; the call with bad passes 3, the
  // text without its NUL.
  EXPECT_EQ(RegSetValueEx(k, "Path", 0, REG_SZ, reinterpret_cast<const unsigned char*>(v), sizeof v),
            ERROR_SUCCESS);
  const char bad[] = "a\nb";
  EXPECT_EQ(RegSetValueEx(k, "Mal", 0, REG_SZ, reinterpret_cast<const unsigned char*>(bad), 3),
            ERROR_INVALID_PARAMETER);
  RegCloseKey(k);
  EXPECT_EQ(Read(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\T]\n\"Path\"=\"C:\\\\a \\\"b\\\"\"\n");
  EXPECT_EQ(Text("Software\\T", "PATH"), v);
}

// A write rewrites the whole file, so two unlocked writers could each drop the other's value.
// Three processes write 40 differently named values each, W0V0 to W2V39, and all 120 must be there
// at the end.
TEST_F(RegistryTest, ConcurrentWritersLoseNoValue) {
  Write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\T]\n");
  constexpr int kWriters = 3, kValues = 40;
  pid_t pids[kWriters];
  for (int w = 0; w < kWriters; ++w) {
    pids[w] = ::fork();
    if (pids[w] == 0) {
      for (int v = 0; v < kValues; ++v) {
        std::string name = "W" + std::to_string(w) + "V" + std::to_string(v);
        // _exit leaves the child at once, without returning into the test framework, where
        // TearDown would delete the folder the other writers still use. Status 1 tells the parent
        // that a write failed.
        if (SetDword("Software\\T", name.c_str(), static_cast<std::uint32_t>(v)) != ERROR_SUCCESS) ::_exit(1);
      }
      ::_exit(0);
    }
  }
  // Children must be finished before the values are read back.
  for (pid_t pid : pids) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int w = 0; w < kWriters; ++w)
    for (int v = 0; v < kValues; ++v) {
      std::string name = "W" + std::to_string(w) + "V" + std::to_string(v);
      EXPECT_EQ(Text("Software\\T", name.c_str()), "dword " + std::to_string(v)) << name;
    }
}

}  // namespace
