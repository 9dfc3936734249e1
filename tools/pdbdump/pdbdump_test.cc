// pdbdump as people run it, on databases the writer made.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/pdb_fixture.h"
#include "testing/test_folder.h"

namespace {

// Runs the pdbdump program through a shell and checks what it prints and how it exits. The fixture
// writes a small database before each test, and tests needing other input add files of their own:
// a shortened copy, a database with numbers, a resource database built byte by byte. Each run
// comes back as one Result, whose text mixes standard output and standard error, so reports and
// error messages are checked the same way.
struct Result {
  int status;
  std::string out;
};

// The programs are built beside this test program.
std::string BinDir() {
  // The variable wins when set; otherwise the link to the running executable gives the folder.
  if (const char* bin = std::getenv("GEX_BIN_DIR")) return bin;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// The file names in args are relative, so the child resolves them against this process's working
// directory. Status stays -1 if the pipe cannot be opened or the shell does not exit normally,
// which no expected status matches.
Result Pdbdump(const std::string& args) {
  std::string cmd = BinDir() + "/pdbdump " + args + " 2>&1";
  std::FILE* p = ::popen(cmd.c_str(), "r");
  Result r{-1, {}};
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // The output is read to its end first; closing the pipe early could kill a child that is still
  // writing.
  int rc = ::pclose(p);
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return r;
}

class PdbdumpTest : public TestFolder {
 protected:
  void SetUp() override {
    TestFolder::SetUp();
    PdbWriter w;
    // Values are given in Windows-1252. The first name has markup characters and the second a line
    // break, so escaping can be checked in both the HTML and the text output.
    WriteDatabase(w, "Clientes", {"Clave", "Nombre"}, {"10", "30"},
                  {{"C1", "Mu\xF1oz <y> Hijos"}, {"C22", "dos\nl\xEDneas"}});
  }
};

TEST_F(PdbdumpTest, ShowsFieldsAndAlignedRowsInUtf8) {
  Result r = Pdbdump("Clientes.pdb");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Base de datos: Clientes\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("    0  str         10  Clave\n"), std::string::npos) << r.out;
  // The second column is 15 wide, from the first name, so its rule has 16 dashes with the one
  // after the plus sign. The line break shows as a backslash and an n, keeping the row on one
  // line. The last column is not padded.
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
  // Dropping the last three bytes leaves the header whole but cuts the data at the end.
  Spit("Cortada.pdb", bytes.substr(0, bytes.size() - 3));
  Result r = Pdbdump("Cortada.pdb --check");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Cortada.pdb: "), std::string::npos);
  EXPECT_EQ(Pdbdump("Cortada.pdb").status, 1);
  r = Pdbdump("NoExiste.pdb --check");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "pdbdump: NoExiste.pdb: no existe\n");
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"", "pdbdump: falta el archivo\nuso: pdbdump"},
      {"Clientes.pdb --xml", "pdbdump: opci\xC3\xB3n desconocida: --xml\nuso: pdbdump"},
      {"Clientes.pdb Otra.pdb", "pdbdump: sobra Otra.pdb: se muestra un solo archivo\n"},
  };
  // These fail while the arguments are parsed, before a file is opened, so Otra.pdb need not
  // exist.
  for (const Case& c : cases) {
    r = Pdbdump(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
}

// Numbers stand at the right of their cells, texts at the left.
TEST_F(PdbdumpTest, HtmlRightAlignsNumbers) {
  PdbWriter w;
  // Alignment is decided cell by cell: in the key column C1 stays left while 12 goes right.
  // Leading spaces are ignored for the decision but kept in the cell.
  WriteDatabase(w, "Saldos", {"Clave", "Saldo", "Avance"}, {"10", "30", "10"},
                {{"C1", "  1,500.00", "-3"}, {"12", "-8,724.83", "50%"}});
  const Result r = Pdbdump("Saldos.pdb --html");
  EXPECT_EQ(r.status, 0);
  for (const char* cell : {"<td>C1</td>", "<td align=\"right\">  1,500.00</td>", "<td align=\"right\">-3</td>",
                           "<td align=\"right\">12</td>", "<td align=\"right\">-8,724.83</td>",
                           "<td align=\"right\">50%</td>"})
    EXPECT_NE(r.out.find(cell), std::string::npos) << cell << "\n" << r.out;
}

// A resource database, such as the viewer queued with the databases, shows
// its header and its resources; one whose list does not fit is malformed.
TEST_F(PdbdumpTest, ResourceDatabaseShowsItsResources) {
  std::string prc(78, '\0');
  prc.replace(0, 7, "VelkoDB");
  prc[33] = 0x01;  // attributes: resource database
  prc[35] = 0x01;  // version 1
  prc.replace(60, 8, "applVelL");
  prc[77] = 2;  // two resources
  // Numbers are big-endian. Only the low byte of the offset is written, so offsets must stay below
  // 256.
  auto entry = [](const char* type, int id, int offset) {
    std::string e(type, 4);
    e += static_cast<char>(id >> 8);
    e += static_cast<char>(id & 0xFF);
    e += std::string(3, '\0');
    e += static_cast<char>(offset);
    return e;
  };
  // The header's 78 bytes and two 10-byte entries make 98; two padding bytes bring the data to
  // offset 100.
  prc += entry("tAIN", 1000, 100) + entry("tver", 1000, 108) + std::string(2, '\0');
  prc += "VelkoDB" + std::string(1, '\0') + "1.0" + std::string(1, '\0');
  Spit("velkodb.prc", prc);
  Result r = Pdbdump("velkodb.prc");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Base de recursos: VelkoDB\nTipo appl, creador VelL, atributos 0x0001, versi\xC3\xB3n 1\n"
                       "Recursos: 2\n"),
            std::string::npos)
      << r.out;
  // Sizes are derived: 108 - 100 = 8, and the last resource runs to the file's end, 112 - 108 = 4.
  EXPECT_NE(r.out.find("tAIN   1000      100      8\ntver   1000      108      4\n"), std::string::npos) << r.out;
  EXPECT_EQ(Pdbdump("--check velkodb.prc").out, "velkodb.prc: correcto\n");
  // At 90 bytes the header still announces two entries, but their list needs 98.
  Spit("corta.prc", prc.substr(0, 90));
  r = Pdbdump("corta.prc");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("pdbdump: corta.prc: la lista de 2 recursos no cabe en el archivo\n"), std::string::npos) << r.out;
}

}  // namespace
