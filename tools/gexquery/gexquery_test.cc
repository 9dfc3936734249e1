// gexquery run as a program over a sample company written by gexgen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testing/indice_danado.h"

namespace {

namespace fs = std::filesystem;

std::string Programa(const char* nombre) {
  const char* bin = std::getenv("GEX_BIN_DIR");
  return fs::absolute(fs::path(bin ? bin : "bin") / nombre).string();
}

// Standard output of the command, and its exit status.
std::string Corre(const std::string& cmd, int* status) {
  std::FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r");
  std::string out;
  char buf[4096];
  std::size_t n;
  while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int rc = p ? ::pclose(p) : -1;
  *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

// The values of a delimited line; a quoted value may hold the separator.
std::vector<std::string> Valores(const std::string& linea) {
  std::vector<std::string> out(1);
  bool citado = false;
  for (char c : linea) {
    if (c == '"') citado = !citado;
    else if (c == ',' && !citado) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

std::vector<std::string> Lineas(const std::string& texto) {
  std::vector<std::string> out;
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

class GexqueryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/gexquery_test_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(std::system((Programa("gexgen") + " --out " + dir_.string() + " > /dev/null").c_str()), 0);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  static std::string Consulta(const std::string& f) { return (dir_ / "datos" / f).string(); }
  static inline fs::path dir_;
};

// The customer query keeps the customers of classification A? and status A:
// a header line, one quoted, comma-separated line per customer, the totals.
TEST_F(GexqueryTest, TextShowsTheFilteredRowsUnderTheirTitles) {
  int st = 0;
  std::vector<std::string> l = Lineas(Corre(Programa("gexquery") + " " + Consulta("GEX01001.C01") + " --text", &st));
  EXPECT_EQ(st, 0);
  ASSERT_GT(l.size(), 2u);
  EXPECT_EQ(l[0].rfind(" Clave", 0), 0u) << l[0];
  // The last line holds the totals of the limit and the balance.
  EXPECT_EQ(l.back().find('"'), std::string::npos) << l.back();
  for (std::size_t i = 1; i + 1 < l.size(); ++i) {
    // key, name, classification, status, ...
    std::vector<std::string> campos = Valores(l[i]);
    ASSERT_EQ(campos.size(), 11u) << l[i];
    EXPECT_EQ(campos[2][0], 'A') << l[i];
    EXPECT_EQ(campos[3], "A") << l[i];
  }
}

// The supplier query searches names: only the suppliers whose name holds
// both words are walked, in key order.
TEST_F(GexqueryTest, NameSearchWalksOnlyTheNamesWithEveryWord) {
  int st = 0;
  std::vector<std::string> l = Lineas(Corre(Programa("gexquery") + " " + Consulta("GEX01002.C01"), &st));
  EXPECT_EQ(st, 0);
  ASSERT_GT(l.size(), 2u);
  std::string anterior;
  for (std::size_t i = 1; i + 1 < l.size(); ++i) {
    std::vector<std::string> campos = Valores(l[i]);
    ASSERT_GT(campos.size(), 2u);
    EXPECT_NE(campos[1].find("Casa Plaza"), std::string::npos) << l[i];
    EXPECT_LT(anterior, campos[0]);
    anterior = campos[0];
  }
}

// Text keeps the system's bytes in a pipe or a file and is UTF-8 on a
// terminal (script(1) gives the program one).
TEST_F(GexqueryTest, TextIsUtf8OnATerminalAndTheSystemsBytesInAPipe) {
  int st = 0;
  const std::string cmd = Programa("gexquery") + " " + Consulta("GEX01001.C01") + " --text";
  const std::string tubo = Corre(cmd, &st);
  EXPECT_EQ(st, 0);
  EXPECT_NE(tubo.find("L\xEDmite"), std::string::npos) << tubo.substr(0, 300);
  const std::string terminal = Corre("script -qec '" + cmd + "' /dev/null", &st);
  EXPECT_EQ(st, 0);
  EXPECT_NE(terminal.find("L\xC3\xADmite"), std::string::npos) << terminal.substr(0, 300);
  EXPECT_EQ(terminal.find("L\xEDmite"), std::string::npos);
}

// A page a browser reads as it is: declared UTF-8, no CGI header line.
TEST_F(GexqueryTest, HtmlIsOneCleanUtf8PageWithOneTable) {
  int st = 0;
  std::string out = Corre(Programa("gexquery") + " --data " + (dir_ / "datos").string() + " GEX01003.C01 --html", &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(out.rfind("<!DOCTYPE html>\n<HTML><HEAD><META charset=\"utf-8\"><TITLE>", 0), 0u) << out.substr(0, 200);
  EXPECT_EQ(out.find("Content-type"), std::string::npos);
  EXPECT_NE(out.find("<TABLE"), std::string::npos);
  EXPECT_NE(out.find("</TABLE></BODY></HTML>"), std::string::npos);
  EXPECT_NE(out.find("<TD ALIGN=LEFT>Cancelada"), std::string::npos) << "status texts of the sales rows";
  for (std::size_t i = 0; i < out.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(out[i]);
    if (b < 0x80) continue;
    // Every byte above ASCII belongs to a two- or three-byte UTF-8 sequence.
    ASSERT_TRUE(b >= 0xC2 && b <= 0xEF && i + 1 < out.size()) << i;
    const std::size_t n = b >= 0xE0 ? 2 : 1;
    for (std::size_t k = 1; k <= n; ++k)
      ASSERT_EQ(static_cast<unsigned char>(out[i + k]) & 0xC0, 0x80) << i;
    i += n;
  }
}

TEST_F(GexqueryTest, FailuresExitNonZeroAndSayWhy) {
  struct Case {
    std::string args;
    int status;
    std::string says;
  } cases[] = {
      {"", 2, "gexquery: falta la definici\xC3\xB3n de consulta\nuso: gexquery"},
      {Consulta("GEX01001.C01") + " --xml", 2, "gexquery: opci\xC3\xB3n desconocida: --xml\nuso: gexquery"},
      {Consulta("GEX01001.C01") + " GEX01002.C01", 2, "gexquery: sobra GEX01002.C01"},
      {Consulta("GEX01099.C01"), 1, "GEX01099.C01: no existe\n"},
  };
  for (const Case& c : cases) {
    int st = 0;
    const std::string err = Corre("{ " + Programa("gexquery") + " " + c.args + " 2>&1 >/dev/null; }", &st);
    EXPECT_EQ(st, c.status) << c.args;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.args << "\n" << err;
  }
  int st = 1;
  EXPECT_EQ(Corre(Programa("gexquery") + " --help", &st).rfind("uso: gexquery", 0), 0u);
  EXPECT_EQ(st, 0);
}

// An index whose walk cannot go on (its root's first child is the root)
// gives only part of the rows: the run fails and names the index.
TEST_F(GexqueryTest, AWalkThatCannotGoOnFailsAndNamesTheFile) {
  const fs::path copia = dir_.string() + "_indice_en_ciclo";
  fs::remove_all(copia);
  fs::copy(dir_, copia, fs::copy_options::recursive);
  RaizEnCiclo((copia / "datos" / "CLIE.X01").string(), 5);
  int st = 0;
  const std::string err = Corre(
      "{ " + Programa("gexquery") + " " + (copia / "datos" / "GEX01001.C01").string() + " 2>&1 >/dev/null; }", &st);
  fs::remove_all(copia);
  EXPECT_EQ(st, 1) << err;
  EXPECT_NE(err.find("CLIE.X01: da\xC3\xB1" "ado"), std::string::npos) << err;
  EXPECT_NE(err.find("la salida queda incompleta"), std::string::npos) << err;
}

}  // namespace
