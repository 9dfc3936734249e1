/*
 * Checks how a finished database is queued for a HotSync. The fixture builds a small Palm Desktop
 * inside the test folder, made of a registry file, a users.dat and a user folder. Most tests then
 * spoil or replace one of these, call FindPalmUser or InstallForHotSync on the writer, and compare
 * the registry text and the install folder afterwards. The last groups need no desktop: they
 * search users.dat images held in memory and copy single files with plat::CopyWholeFile.
 */
#include "palm/hotsync.h"

#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "palm/pdb_writer.h"
#include "platform/atomic_file.h"
#include "platform/profile.h"
#include "testing/test_folder.h"

namespace {

namespace fs = std::filesystem;

struct UserEntry {
  std::int32_t id;
  std::string name;
  std::string folder;
};

// Builds a users.dat image: a count byte, 12 zero bytes, then for each user the id, the name and
// the folder, each text after a length byte, and a tail of 12 bytes. The entry {1, "x", "f"} takes
// 4 + 2 + 2 + 12 = 20 bytes, so its image has 33. A count of 0 or more replaces the true number,
// to make images whose header lies.
std::string UsersDat(const std::vector<UserEntry>& users, int count = -1) {
  std::string b;
  b += static_cast<char>(count < 0 ? static_cast<int>(users.size()) : count);
  b += std::string(12, '\0');
  for (const UserEntry& u : users) {
    std::uint32_t id = static_cast<std::uint32_t>(u.id);
    // Low byte first: 1234 is written as D2 04 00 00.
    for (int i = 0; i < 4; ++i) b += static_cast<char>(id >> (8 * i) & 0xFF);
    b += static_cast<char>(u.name.size());
    b += u.name;
    b += static_cast<char>(u.folder.size());
    b += u.folder;
    b += std::string(12, '\x07');
  }
  return b;
}

// An empty path leaves that vendor out. Paths go in as they are, so a backslash must arrive
// already doubled. The unrelated key and values are there to show that setting the flag preserves
// them.
std::string RegistryFile(const std::string& palmComputingPath, const std::string& roboticsPath = "") {
  std::string r = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Otro\\Programa]\n\"Clave\"=\"valor\"\n";
  auto vendor = [&](const std::string& v, const std::string& path) {
    r += "\n[HKEY_CURRENT_USER\\Software\\" + v + "\\Pilot Desktop\\Core]\n\"Path\"=\"" + path +
         "\"\n\"Otra\"=dword:00000005\n\n[HKEY_CURRENT_USER\\Software\\" + v +
         "\\Pilot Desktop\\HotSync Manager]\n\"Install99\"=dword:00000000\n";
  };
  if (!palmComputingPath.empty()) vendor("Palm Computing", palmComputingPath);
  if (!roboticsPath.empty()) vendor("U.S. Robotics", roboticsPath);
  return r;
}

class HotSyncTest : public TestFolder {
 protected:
  void SetUp() override {
    TestFolder::SetUp();
    // The registry is a file named by GEX_REGISTRY, so it must be set before the writer is used.
    reg_ = dir_ + "/registry.reg";
    ::setenv("GEX_REGISTRY", reg_.c_str(), 1);
    palm_ = dir_ + "/Palm";
    fs::create_directories(palm_ + "/VentasU");
    // The wanted user comes second and in capitals, while palmUser is "Ventas": the search has to
    // pass over an entry and ignore case.
    Spit(palm_ + "/users.dat", UsersDat({{17, "Otro", "OtroU"}, {1234, "VENTAS", "VentasU"}}));
    Spit(reg_, RegistryFile(palm_));
    Spit("Consulta.pdb", "base de datos");
    Spit("velkodb.prc", "visor");
    std::snprintf(w_.name, sizeof w_.name, "Consulta");
    std::snprintf(w_.palmUser, sizeof w_.palmUser, "Ventas");
  }
  void TearDown() override {
    ::unsetenv("GEX_REGISTRY");
    TestFolder::TearDown();
  }
  // SetUp does not make this folder, so its existence shows that queueing got as far as the
  // copies.
  std::string Install() const { return palm_ + "/VentasU/install/"; }

  std::string reg_, palm_;
  // Nothing is written through it, so InstallForHotSync copies Consulta.pdb from disk and not from
  // bytes in memory.
  PdbWriter w_;
};

TEST_F(HotSyncTest, QueuesTheDatabaseAndSetsTheFlagKeepingTheRest) {
  EXPECT_EQ(w_.InstallForHotSync(), 1);
  EXPECT_EQ(w_.vendor, 1);
  EXPECT_EQ(Slurp(Install() + "Consulta.pdb"), "base de datos");
  // The whole registry text is compared: one new line after the last value of the HotSync Manager
  // key, and every other byte as before.
  std::string expect = RegistryFile(palm_);
  std::string after = "\"Install99\"=dword:00000000\n";
  expect.insert(expect.find(after) + after.size(), "\"Install1234\"=dword:00000001\n");
  EXPECT_EQ(Slurp(reg_), expect);
  EXPECT_FALSE(fs::exists(Install() + "velkodb.prc"));  // no instala.ini: default "No"
}

TEST_F(HotSyncTest, FoldersAreMatchedWithoutCase) {
  Spit(palm_ + "/users.dat", UsersDat({{1234, "Ventas", "VENTASU"}}));
  fs::create_directories(palm_ + "/VentasU/Install");
  EXPECT_EQ(w_.InstallForHotSync(), 1);
  EXPECT_EQ(Slurp(palm_ + "/VentasU/Install/Consulta.pdb"), "base de datos");
  // With no install folder left, the second call makes one in lower case, still inside the VentasU
  // that users.dat spells VENTASU.
  fs::remove_all(palm_ + "/VentasU/Install");
  EXPECT_EQ(w_.InstallForHotSync(), 1);
  EXPECT_TRUE(fs::exists(Install() + "Consulta.pdb"));
}

TEST_F(HotSyncTest, InstallFlagIsSetBeforeTheCopies) {
  // Without its source the copy fails, but only after the flag was set: an answer of 0 does not
  // mean an unchanged registry.
  fs::remove("Consulta.pdb");
  EXPECT_EQ(w_.InstallForHotSync(), 0);
  EXPECT_NE(Slurp(reg_).find("\"Install1234\"=dword:00000001"), std::string::npos);
}

TEST_F(HotSyncTest, NoHotSyncManagerKeyQueuesNothing) {
  std::string reg = RegistryFile(palm_);
  // Cuts to the end of the text, which removes just this key because it is the last one.
  // FindPalmUser reads only Core and still succeeds.
  reg.erase(reg.find("\n[HKEY_CURRENT_USER\\Software\\Palm Computing\\Pilot Desktop\\HotSync Manager]"));
  Spit(reg_, reg);
  EXPECT_TRUE(w_.FindPalmUser());
  EXPECT_EQ(w_.InstallForHotSync(), 0);
  EXPECT_EQ(Slurp(reg_), reg);
  EXPECT_FALSE(fs::exists(Install()));
}

TEST_F(HotSyncTest, USRoboticsWinsWhenBothVendorKeysExist) {
  std::string other = dir_ + "/Robotics";
  fs::create_directories(other + "/VentasU");
  Spit(other + "/users.dat", UsersDat({{5, "ventas", "VentasU"}}));
  Spit(reg_, RegistryFile(palm_, other));
  EXPECT_EQ(w_.InstallForHotSync(), 1);
  EXPECT_EQ(w_.vendor, 2);
  EXPECT_TRUE(fs::exists(other + "/VentasU/install/Consulta.pdb"));
  EXPECT_FALSE(fs::exists(Install()));
  std::string reg = Slurp(reg_);
  // The Robotics keys come last in the file, so a flag found after their HotSync Manager heading
  // belongs to that vendor. The id 5, not 1234, shows whose users.dat was read.
  std::size_t flag = reg.find("\"Install5\"=dword:00000001");
  ASSERT_NE(flag, std::string::npos);
  EXPECT_GT(flag, reg.find("[HKEY_CURRENT_USER\\Software\\U.S. Robotics\\Pilot Desktop\\HotSync Manager]"));
}

TEST_F(HotSyncTest, TrailingSeparatorOfPathIsRemovedOnce) {
  // The first separator is two backslashes in the registry file, which stand for one in the value.
  for (const char* sep : {"\\\\", "/"}) {
    Spit(reg_, RegistryFile(palm_ + sep));
    auto user = w_.FindPalmUser();
    ASSERT_TRUE(user) << sep;
    EXPECT_EQ(std::string(w_.palmFolder), palm_) << sep;
    EXPECT_EQ(user->id, 1234);
    EXPECT_EQ(user->folder, "VentasU");
  }
}

// Only the first two characters count, and case matters, so "Sii" passes and "SI" does not. A
// copied viewer sets the entry back to "No"; otherwise it keeps its value.
TEST_F(HotSyncTest, ViewerIsQueuedOnlyWhenSeCopiaBeginsWithSi) {
  struct Case {
    const char* value;
    bool copied;
  } cases[] = {{"No", false}, {"si", false}, {"SI", false}, {"Si", true}, {"Sii", true}};
  for (const Case& c : cases) {
    fs::remove_all(Install());
    ASSERT_TRUE(WritePrivateProfileString("Instala", "Se_copia", c.value, "instala.ini"));
    EXPECT_EQ(w_.InstallForHotSync(), 1) << c.value;
    EXPECT_EQ(fs::exists(Install() + "velkodb.prc"), c.copied) << c.value;
    char now[8] = {};
    GetPrivateProfileString("Instala", "Se_copia", "", now, sizeof now, "instala.ini");
    EXPECT_STREQ(now, c.copied ? "No" : c.value) << c.value;
  }
}

// Se_copia is reset only after a successful copy, so the next export tries the viewer again.
TEST_F(HotSyncTest, ViewerCopyFailureKeepsSeCopia) {
  ASSERT_TRUE(WritePrivateProfileString("Instala", "Se_copia", "Si", "instala.ini"));
  fs::remove("velkodb.prc");
  EXPECT_EQ(w_.InstallForHotSync(), 0);
  char now[8] = {};
  GetPrivateProfileString("Instala", "Se_copia", "", now, sizeof now, "instala.ini");
  EXPECT_STREQ(now, "Si");
}

// The user is looked up before the flag is written, so a failed search changes nothing.
TEST_F(HotSyncTest, NoUserLeavesTheRegistryUntouched) {
  struct Case {
    const char* what;
    std::string usersDat;
  } cases[] = {
      {"no entries", UsersDat({})},
      {"no matching name", UsersDat({{1, "Compras", "ComprasU"}})},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    Spit(palm_ + "/users.dat", c.usersDat);
    std::string before = Slurp(reg_);
    EXPECT_EQ(w_.InstallForHotSync(), 0) << c.what;
    EXPECT_EQ(Slurp(reg_), before) << c.what;
    EXPECT_FALSE(fs::exists(Install())) << c.what;
  }
}

TEST_F(HotSyncTest, UserFolderMustBeOnePlainPathComponent) {
  // A zero byte would cut the path where the system reads it.
  const std::string folders[] = {"..", ".", "", "../VentasU", "a/b", "a\\b", "/tmp",
                                 std::string("VentasU\0", 8), std::string("..\0x", 4),
                                 std::string("nuevo\0", 6)};
  for (const std::string& folder : folders) {
    Spit(palm_ + "/users.dat", UsersDat({{1234, "Ventas", folder}}));
    std::string before = Slurp(reg_);
    EXPECT_EQ(w_.InstallForHotSync(), 0) << folder;
    EXPECT_EQ(Slurp(reg_), before) << folder;
  }
  // These are the places where "..", "VentasU" and "nuevo" would have led if accepted, the last
  // two once cut at their zero byte.
  EXPECT_FALSE(fs::exists(dir_ + "/install"));
  EXPECT_FALSE(fs::exists(Install()));
  EXPECT_FALSE(fs::exists(palm_ + "/nuevo"));
}

TEST_F(HotSyncTest, PathLongerThanItsBufferIsRefused) {
  // One character more than kFolderSize. The folder must end up empty, not cut short.
  std::string longPath = "/" + std::string(PdbWriter::kFolderSize, 'p');
  Spit(reg_, RegistryFile(longPath));
  EXPECT_FALSE(w_.FindPalmUser());
  EXPECT_STREQ(w_.palmFolder, "");
}

// Each text stops the search at a later check: no vendor key, no Core key, an empty Path, a Path
// that is not a string.
TEST_F(HotSyncTest, MissingKeysOrPathGiveNoUser) {
  const char* regs[] = {
      "REGEDIT4\n",
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Palm Computing]\n",
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Palm Computing\\Pilot Desktop\\Core]\n\"Path\"=\"\"\n",
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Palm Computing\\Pilot Desktop\\Core]\n\"Path\"=dword:1\n",
  };
  for (const char* r : regs) {
    Spit(reg_, r);
    EXPECT_FALSE(w_.FindPalmUser()) << r;
    EXPECT_EQ(w_.InstallForHotSync(), 0) << r;
    EXPECT_EQ(Slurp(reg_), r);
  }
}

// A count of 200 would be negative as a signed char, and it also exceeds the two entries present,
// yet both are found. The short tail keeps 32 of 33 bytes, which is enough to refuse the entry.
TEST(UsersDat, CountsAndLengthsAreReadUnsignedAndCheckedAgainstTheSize) {
  std::string twoHundred(200, 'n');
  struct Case {
    const char* what;
    std::string image;
    const char* user;
    bool found;
  } cases[] = {
      {"count above 127", UsersDat({{1, "x", "f"}, {2, twoHundred, "g"}}, 200), "x", true},
      {"name above 127", UsersDat({{1, "x", "f"}, {2, twoHundred, "g"}}, 200), twoHundred.c_str(), true},
      {"count beyond the entries", UsersDat({{1, "x", "f"}}, 200), "y", false},
      {"name cut short", UsersDat({{1, twoHundred, "f"}}).substr(0, 100), twoHundred.c_str(), false},
      {"tail cut short", UsersDat({{1, "x", "f"}}).substr(0, 13 + 4 + 2 + 2 + 11), "x", false},
      {"header only", std::string(13, '\x03'), "x", false},
      {"case ignored", UsersDat({{1, "Ventas \xD1", "f"}}), "VENTAS \xF1", true},
  };
  for (const Case& c : cases) {
    std::span<const unsigned char> img(reinterpret_cast<const unsigned char*>(c.image.data()),
                                       c.image.size());
    EXPECT_EQ(FindUserInUsersDat(img, c.user).has_value(), c.found) << c.what;
  }
  std::string neg = UsersDat({{-2, "x", "f"}});
  auto u = FindUserInUsersDat(
      std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(neg.data()), neg.size()), "x");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->id, -2);
}

using CopyWholeFileTest = TestFolder;

TEST_F(CopyWholeFileTest, CopiesExactlyTheSourceBytes) {
  std::string bytes;
  // The pattern runs through all 256 byte values, zero included, so a copy that treats the data as
  // text would show.
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7);
  Spit("src", bytes);
  EXPECT_TRUE(plat::CopyWholeFile("src", "dst"));
  EXPECT_EQ(Slurp("dst"), bytes);
  Spit("empty", "");
  EXPECT_TRUE(plat::CopyWholeFile("empty", "dst"));
  EXPECT_EQ(Slurp("dst"), "");
}

TEST_F(CopyWholeFileTest, MissingSourceLeavesTheDestinationUntouched) {
  Spit("dst", "antes");
  EXPECT_FALSE(plat::CopyWholeFile("nada", "dst"));
  EXPECT_EQ(Slurp("dst"), "antes");
  Spit("src", "x");
  EXPECT_FALSE(plat::CopyWholeFile("src", "no/existe/dst"));
}

TEST_F(CopyWholeFileTest, ReadErrorRemovesThePartialCopy) {
  fs::create_directory("carpeta");  // opens, but every read fails
  EXPECT_FALSE(plat::CopyWholeFile("carpeta", "dst"));
  EXPECT_FALSE(fs::exists("dst"));
}

TEST_F(CopyWholeFileTest, WriteErrorRemovesThePartialCopy) {
  Spit("src", std::string(100000, 'a'));
  rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  // Passing the file size limit raises SIGXFSZ, which by default ends the process; ignored, it
  // lets the write fail with an error instead.
  sighandler_t h = signal(SIGXFSZ, SIG_IGN);
  rlimit l = old;
  l.rlim_cur = 5000;
  setrlimit(RLIMIT_FSIZE, &l);
  const bool ok = plat::CopyWholeFile("src", "dst");
  // Limit and signal are restored before the checks, so that a failure report is not itself cut by
  // the limit.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, h);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(fs::exists("dst"));
}

}  // namespace
