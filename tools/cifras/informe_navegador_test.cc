// The HTML reports opened in a real browser (Debian's chromium, headless):
// every chart is drawn (its canvas holds ink) and the table of the first
// level holds the rows `cifras ver` shows and the records give.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <sstream>

#include "testing/compania_generada.h"

namespace {

using cifras_prueba::CompaniaGenerada;
using cifras_prueba::Corre;
using cifras_prueba::Lee;
using cifras_prueba::Resultado;
namespace fs = std::filesystem;

constexpr const char* kChromium = "/usr/bin/chromium";

// Looks into the page once it has loaded and writes what it found into a
// <pre id="sonda">: each canvas with its size and inked pixels, and the
// first cell of each row of the level-1 table.
constexpr const char* kSonda = R"(<script>
window.addEventListener('load', () => {
  const lienzos = [];
  for (const c of document.querySelectorAll('canvas')) {
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let tinta = 0;
    for (let i = 3; i < d.length; i += 4) if (d[i] !== 0) tinta++;
    lienzos.push(c.id + ':' + c.width + 'x' + c.height + ':' + tinta);
  }
  const t = document.querySelector('table.nivel[data-nivel="1"]');
  const filas = t ? [...t.tBodies[0].rows].filter(r => r.classList.contains('fila'))
                                          .map(r => r.cells[0].textContent) : [];
  const p = document.createElement('pre');
  p.id = 'sonda';
  p.textContent = '\nLIENZOS ' + lienzos.join(' ') + '\nFILAS ' + filas.join('|') + '\nFIN\n';
  document.body.appendChild(p);
});
</script>
)";

struct Sonda {
  std::vector<std::string> lienzos;  // id:WxH:ink
  std::vector<std::string> filas;
};

std::vector<std::string> Parte(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string x; std::getline(in, x, sep);)
    if (!x.empty()) out.push_back(x);
  return out;
}

// The report with the probe, opened by chromium; its DOM after the scripts ran.
Sonda Abre(const fs::path& informe, const fs::path& perfil) {
  std::string pagina = Lee(informe);
  pagina.insert(pagina.rfind("</body>"), kSonda);
  const fs::path sonda = informe.parent_path() / ("sonda-" + informe.filename().string());
  std::ofstream(sonda, std::ios::binary) << pagina;
  std::vector<std::string> args = {"120", kChromium, "--headless", "--disable-gpu", "--disable-quic",
                                   "--no-first-run", "--disable-background-networking",
                                   "--disable-component-update", "--disable-sync",
                                   "--user-data-dir=" + perfil.string(), "--virtual-time-budget=10000",
                                   "--window-size=1280,1600"};
  if (::geteuid() == 0) args.push_back("--no-sandbox");
  args.push_back("--dump-dom");
  args.push_back("file://" + sonda.string());
  const Resultado r = Corre("/usr/bin/timeout", informe.parent_path().string(), args);
  Sonda s;
  const std::size_t a = r.salida.find("\nLIENZOS ");
  const std::size_t b = r.salida.find("\nFILAS ");
  const std::size_t c = r.salida.find("\nFIN");
  EXPECT_TRUE(r.codigo == 0 && a != std::string::npos && b != std::string::npos && c != std::string::npos)
      << "chromium: " << r.codigo << "\n" << r.errores.substr(0, 2000);
  if (a == std::string::npos || b == std::string::npos || c == std::string::npos) return s;
  s.lienzos = Parte(r.salida.substr(a + 9, b - a - 9), ' ');
  s.filas = Parte(r.salida.substr(b + 7, c - b - 7), '|');
  return s;
}

// The first cells of the rows of `cifras ver` (between the rules).
std::vector<std::string> ClavesDeVer(const std::string& salida) {
  std::vector<std::string> claves;
  int reglas = 0;
  std::istringstream in(salida);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("---", 0) == 0) {
      ++reglas;
      continue;
    }
    if (reglas != 1) continue;
    const std::string k = l.substr(0, l.find("  "));
    claves.push_back(k);
  }
  return claves;
}

TEST(CifrasNavegador, EveryChartIsDrawnAndTheTablesHoldTheRowsOfTheLevel) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << "sin chromium (paquete chromium)";
  ASSERT_TRUE(CompaniaGenerada::Una().Lista());
  TestDir dir;
  const fs::path informes = fs::path(dir.path()) / "informes";
  const Resultado r = CompaniaGenerada::Una().Cifras({"informe", "1", "2", "--salida", informes.string()});
  ASSERT_EQ(r.codigo, 0) << r.errores;

  struct Caso {
    const char* estadistica;
    const char* archivo;
    std::size_t graficas;  // one per level
  };
  for (const Caso& c : {Caso{"1", "GEX01001.E01.html", 2}, Caso{"2", "GEX01002.E01.html", 2}}) {
    SCOPED_TRACE(c.archivo);
    const Sonda s = Abre(informes / c.archivo, fs::path(dir.path()) / ("perfil-" + std::string(c.estadistica)));
    ASSERT_EQ(s.lienzos.size(), c.graficas);
    for (const std::string& l : s.lienzos) {
      const std::vector<std::string> partes = Parte(l, ':');
      ASSERT_EQ(partes.size(), 3u) << l;
      EXPECT_NE(partes[1], "0x0") << l;
      EXPECT_GT(std::stol(partes[2]), 1000) << "the chart " << l << " is blank";
    }
    const Resultado ver = CompaniaGenerada::Una().Cifras({"ver", c.estadistica});
    ASSERT_EQ(ver.codigo, 0) << ver.errores;
    // The same keys in the same order; the page is UTF-8, ver's bytes Windows-1252.
    const std::vector<std::string> claves = ClavesDeVer(ver.salida);
    ASSERT_EQ(s.filas.size(), claves.size());
    for (std::size_t i = 0; i < claves.size(); ++i) {
      std::string k = claves[i];
      while (!k.empty() && k.back() == ' ') k.pop_back();
      std::string utf8;
      for (char ch : k) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) utf8 += ch;
        else utf8 += {static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))};
      }
      EXPECT_EQ(s.filas[i], utf8) << i;
    }
  }
}

}  // namespace
