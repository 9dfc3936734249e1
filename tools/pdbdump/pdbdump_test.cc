// pdbdump as people run it, on databases the writer made.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/pdb_fixture.h"
#include "testing/test_folder.h"

namespace {

struct Result {
  int status;
  std::string out;
};

// The programs are built beside this test program.
std::string BinDir() {
  if (const char* bin = std::getenv("GEX_BIN_DIR")) return bin;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

Result Pdbdump(const std::string& args) {
  std::string cmd = BinDir() + "/pdbdump " + args + " 2>&1";
  std::FILE* p = ::popen(cmd.c_str(), "r");
  Result r{-1, {}};
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int rc = ::pclose(p);
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return r;
}

class PdbdumpTest : public TestFolder {
 protected:
  void SetUp() override {
    TestFolder::SetUp();
    PdbWriter w;
    WriteDatabase(w, "Clientes", {"Clave", "Nombre"}, {"10", "30"},
                  {{"C1", "Mu\xF1oz <y> Hijos"}, {"C22", "dos\nl\xEDneas"}});
  }
};

TEST_F(PdbdumpTest, ShowsFieldsAndAlignedRowsInUtf8) {
  Result r = Pdbdump("Clientes.pdb");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Base de datos: Clientes\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("    0  str         10  Clave\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Clave | Nombre\n"
                       "------+----------------\n"
                       "C1    | Mu\xC3\xB1oz <y> Hijos\n"
                       "C22   | dos\\nl\xC3\xADneas\n"),
            std::string::npos)
      << r.out;
}

TEST_F(PdbdumpTest, HtmlPageEscapesValues) {
  Result r = Pdbdump("Clientes.pdb --html");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("<td>Mu\xC3\xB1oz &lt;y&gt; Hijos</td>"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("<th>Nombre<br><small>str 30</small></th>"), std::string::npos) << r.out;
}

TEST_F(PdbdumpTest, CheckExitsNonZeroOnAMalformedFile) {
  EXPECT_EQ(Pdbdump("--check Clientes.pdb").status, 0);
  std::string bytes = Slurp("Clientes.pdb");
  Spit("Cortada.pdb", bytes.substr(0, bytes.size() - 3));
  Result r = Pdbdump("Cortada.pdb --check");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Cortada.pdb: "), std::string::npos);
  EXPECT_EQ(Pdbdump("Cortada.pdb").status, 1);
  EXPECT_EQ(Pdbdump("NoExiste.pdb --check").status, 1);
  EXPECT_EQ(Pdbdump("").status, 2);
}

}  // namespace
