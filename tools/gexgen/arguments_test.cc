// gexgen's command line: each wrong argument is named, with the usage after.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Resultado {
  int code = -1;
  std::string err;
};

// Standard error (output goes nowhere) and the exit code.
Resultado Gexgen(const std::string& args) {
  const char* bin = std::getenv("GEX_BIN_DIR");
  const std::string cmd = "{ " + std::string(bin ? bin : "bin") + "/gexgen " + args + " 2>&1 >/dev/null; }";
  Resultado r;
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.err.append(buf, n);
  const int st = ::pclose(p);
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

TEST(GexgenArguments, EachWrongArgumentIsNamed) {
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"", "gexgen: falta --out CARPETA\n"},
      {"--out", "gexgen: --out: falta el valor\n"},
      {"--out x --scale 0", "gexgen: --scale 0: fuera de 1 a 9999\n"},
      {"--out x --scale diez", "gexgen: --scale diez: no es un n\xC3\xBAmero\n"},
      {"--out x --company 100", "gexgen: --company 100: fuera de 1 a 99\n"},
      {"--out x --user UnNombreDeVeinteLetr", "gexgen: --user UnNombreDeVeinteLetr: de 1 a 19 caracteres\n"},
      {"--out x --color azul", "gexgen: opci\xC3\xB3n desconocida: --color\n"},
      {"--out x demo", "gexgen: sobra demo: cada valor va tras su opci\xC3\xB3n\n"},
  };
  for (const Case& c : cases) {
    const Resultado r = Gexgen(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_EQ(r.err.rfind(c.says, 0), 0u) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find("uso: gexgen --out CARPETA"), std::string::npos) << c.args;
  }
  EXPECT_FALSE(std::filesystem::exists("x"));
}

}  // namespace
