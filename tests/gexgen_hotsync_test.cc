// The run folder of a sample company serves the HotSync queue as it stands:
// a database written there finds its user through the folder's registry file
// and users.dat, and is copied with the viewer into that user's install
// folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "palm/pdb_writer.h"
#include "platform/profile.h"
#include "testing/pdb_fixture.h"
#include "testing/test_dir.h"

namespace fs = std::filesystem;

namespace {

class GexgenHotSync : public testing::Test {
 protected:
  void SetUp() override {
    // Has to run before the directory change, because bin/gexgen is a relative path.
    const int rc = std::system(("bin/gexgen --out " + dir_.path() + " --user Ventas >/dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
    previa_ = fs::current_path();
    if (const char* r = std::getenv("GEX_REGISTRY")) registro_ = r;
    fs::current_path(dir_.path());
    ::setenv("GEX_REGISTRY", (dir_.path() + "/registry.reg").c_str(), 1);
  }
  void TearDown() override {
    // Leaves the run folder before dir_ is destroyed.
    fs::current_path(previa_);
    if (registro_.empty())
      ::unsetenv("GEX_REGISTRY");
    else
      ::setenv("GEX_REGISTRY", registro_.c_str(), 1);
  }

  TestDir dir_;
  fs::path previa_;
  std::string registro_;
};

TEST_F(GexgenHotSync, ADatabaseWrittenInTheRunFolderIsQueuedWithTheViewer) {
  PdbWriter w;
  std::snprintf(w.palmUser, sizeof w.palmUser, "VENTAS");
  WriteDatabase(w, "Clientes", {"Clave"}, {}, {{"    1"}});
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(w.InstallForHotSync(), 1);

  const std::string install = dir_.path() + "/Palm/Ventas/install/";
  EXPECT_EQ(ReadBytes(install + "Clientes.pdb"), ReadBytes(dir_.path() + "/Clientes.pdb"));
  EXPECT_EQ(ReadBytes(install + "velkodb.prc"), ReadBytes(dir_.path() + "/velkodb.prc"));
  char v[8];
  GetPrivateProfileString("Instala", "Se_copia", "", v, sizeof v, (dir_.path() + "/instala.ini").c_str());
  EXPECT_STREQ(v, "No");
  EXPECT_NE(ReadBytes(dir_.path() + "/registry.reg").find("\"Install1234\"=dword:00000001"), std::string::npos);
}

}  // namespace
