// gexquery run as a program over a sample company written by gexgen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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

TEST_F(GexqueryTest, HtmlIsOnePageWithOneTable) {
  int st = 0;
  std::string out = Corre(Programa("gexquery") + " --data " + (dir_ / "datos").string() + " GEX01003.C01 --html", &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(out.rfind("Content-type: text/html\n\n", 0), 0u);
  EXPECT_NE(out.find("<TABLE"), std::string::npos);
  EXPECT_NE(out.find("</TABLE></BODY></HTML>"), std::string::npos);
  EXPECT_NE(out.find("<TD ALIGN=LEFT>Cancelada"), std::string::npos) << "status texts of the sales rows";
}

TEST_F(GexqueryTest, FailuresExitNonZero) {
  int st = 0;
  Corre(Programa("gexquery"), &st);
  EXPECT_EQ(st, 2);
  Corre(Programa("gexquery") + " " + Consulta("GEX01001.C01") + " --xml", &st);
  EXPECT_EQ(st, 2);
  Corre(Programa("gexquery") + " " + Consulta("GEX01099.C01"), &st);
  EXPECT_EQ(st, 1);
}

}  // namespace
