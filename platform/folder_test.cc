#include "platform/folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "testing/test_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(FolderScan, ListsEntriesWithTheirInformation) {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char plantilla[] = "/tmp/gexfolderXXXXXX";
  ASSERT_NE(::mkdtemp(plantilla), nullptr);
  std::string dir = plantilla;
  fs::create_directory(dir + "/Datos");
  std::ofstream(dir + "/Datos/clie.d01") << "abc";
  fs::create_directory(dir + "/Datos/sub");

  plat::FolderScan scan;
  // The backslash becomes '/', and DATOS, which does not exist exactly, is matched to Datos.
  ASSERT_TRUE(scan.Open(dir + "\\DATOS"));  // either separator, any letter case
  std::set<std::string> nombres;
  const char* n;
  while (scan.Next(&n)) nombres.insert(n);
  EXPECT_EQ(nombres, (std::set<std::string>{"clie.d01", "sub"}));

  plat::EntryInfo info;
  ASSERT_TRUE(scan.Info("clie.d01", &info));
  EXPECT_TRUE(info.regular);
  EXPECT_FALSE(info.folder);
  EXPECT_EQ(info.size, 3u);
  ASSERT_TRUE(scan.Info("sub", &info));
  EXPECT_TRUE(info.folder);
  EXPECT_FALSE(scan.Info("gone", &info));

  plat::FolderScan movido = std::move(scan);
  // The move left scan without a folder, so Next answers false and leaves n alone.
  EXPECT_FALSE(scan.Next(&n));
  EXPECT_TRUE(movido.Info("clie.d01", &info));
  movido.Close();
  EXPECT_FALSE(movido.Next(&n));

  EXPECT_FALSE(scan.Open(dir + "/missing"));
  uint64_t libres = 0;
  EXPECT_TRUE(plat::FreeBytes(dir, &libres));
  EXPECT_FALSE(plat::FreeBytes(dir + "/missing", &libres));
  fs::remove_all(dir);
}

TEST(PathInfo, FindsTheEntryIgnoringLetterCaseAndSaysWhatItIs) {
  TestDir dir;
  WriteBytes(dir / "Datos/clie.d01", "abcd");
  plat::EntryInfo info;
  ASSERT_TRUE(plat::PathInfo(dir.path() + "\\DATOS\\CLIE.D01", &info));
  EXPECT_TRUE(info.regular);
  EXPECT_FALSE(info.folder);
  EXPECT_EQ(info.size, 4u);
  ASSERT_TRUE(plat::PathInfo(dir / "datos", &info));
  EXPECT_TRUE(info.folder);
  EXPECT_FALSE(plat::PathInfo(dir / "no-hay", &info));
}

TEST(MakeFolder, MakesOneLevelAndTakesAnExistingFolderButNotAFile) {
  TestDir dir;
  EXPECT_TRUE(plat::MakeFolder(dir / "install"));
  EXPECT_TRUE(fs::is_directory(dir / "install"));
  EXPECT_TRUE(plat::MakeFolder(dir / "install")) << "already there";
  WriteBytes(dir / "archivo", "x");
  EXPECT_FALSE(plat::MakeFolder(dir / "archivo"));
  EXPECT_FALSE(plat::MakeFolder(dir / "no/hay")) << "the folder above must exist";
}

}  // namespace
