// gexgen's command line: each wrong argument is named, with the usage after.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/programa.h"

namespace {

// Standard error (output goes nowhere) and the exit code.
Corrida Gexgen(const std::string& args) { return CorrePrograma("gexgen", args, Flujos::kSoloError); }

// Runs the program once per row and checks exit code 2, a message at the very start of standard
// error and the usage somewhere in it.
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
    const Corrida r = Gexgen(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    // rfind with position 0 matches only at the start, so text printed ahead of the message fails
    // the row.
    EXPECT_EQ(r.out.rfind(c.says, 0), 0u) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find("uso: gexgen --out CARPETA"), std::string::npos) << c.args;
  }
  // Most rows pass --out x, so a folder x here means a rejected command line still wrote
  // something; one left in the working directory beforehand fails this too.
  EXPECT_FALSE(std::filesystem::exists("x"));
}

}  // namespace
