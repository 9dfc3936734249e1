// gexpalm run unattended, as cron runs it, over a generated company: for each
// way a night can go wrong, the exit code, the line on standard error that
// names the query, the file and the cause, and data files and indexes left
// exactly as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/vel_idx.h"
#include "palm/run_lock.h"
#include "testing/programa.h"
#include "testing/sin_privilegios.h"

namespace {

namespace fs = std::filesystem;

fs::path BinDir() { return CarpetaProgramas(); }
std::string Slurp(const fs::path& p) { return LeeArchivo(p); }

void Spit(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Replaces the first occurrence of from in the file.
void Replace(const fs::path& p, const std::string& from, const std::string& to) {
  std::string s = Slurp(p);
  const std::size_t at = s.find(from);
  ASSERT_NE(at, std::string::npos) << p << ": " << from;
  s.replace(at, from.size(), to);
  Spit(p, s);
}

// Every file of the data folder and its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& datos) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(datos))
    if (e.is_regular_file()) out[e.path().filename().string()] = Slurp(e.path());
  return out;
}

std::vector<std::string> Pdbs(const fs::path& dir) {
  std::vector<std::string> out;
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".pdb") out.push_back(e.path().filename().string());
  return out;
}

struct Noche {
  int code = -1;
  std::string err, out;
};

// A company written by gexgen once, copied for every case.
class GexPalmUnattended : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/gexpalm_plantilla_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    plantilla_ = new fs::path(tmpl);
    const std::string cmd = (BinDir() / "gexgen").string() + " --out '" + plantilla_->string() +
                            "' --scale 1 --seed 5 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*plantilla_);
    delete plantilla_;
  }
  void SetUp() override {
    char tmpl[] = "/tmp/gexpalm_noche_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    fs::copy(*plantilla_, dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  void TearDown() override {
    std::system(("chmod -R u+w '" + dir_.string() + "'").c_str());
    fs::remove_all(dir_);
  }

  // Runs gexpalm in the run folder with args; the registry is the company's
  // unless registry names another.
  Noche Gexpalm(const std::string& args = "", const std::string& registry = "registry.reg") {
    const std::string cmd = "cd '" + dir_.string() + "' && GEX_REGISTRY='" + registry + "' '" +
                            (BinDir() / "gexpalm").string() + "' " + args + " >out.txt 2>err.txt";
    const int st = std::system(cmd.c_str());
    Noche r;
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.err = Slurp(dir_ / "err.txt");
    r.out = Slurp(dir_ / "out.txt");
    fs::remove(dir_ / "err.txt");
    fs::remove(dir_ / "out.txt");
    return r;
  }

  fs::path Datos() const { return dir_ / "datos"; }
  fs::path Install() const { return dir_ / "Palm" / "Ventas" / "install"; }

  static fs::path* plantilla_;
  fs::path dir_;
};

fs::path* GexPalmUnattended::plantilla_ = nullptr;

// The customers' files as the dictionary describes them (gexdict CLIE): data
// file 22 of records of 317 bytes, index 0 of keys of 5 bytes.
constexpr std::size_t kLonCliente = 317;
constexpr short kLonClaveCliente = 5;

// UTF-8 of the texts as a person reads them.
const std::string kA = "\xC3\xA1", kE = "\xC3\xA9", kI = "\xC3\xAD", kO = "\xC3\xB3", kN = "\xC3\xB1";

TEST_F(GexPalmUnattended, EveryWayANightCanGoIsSaidNamedAndCounted) {
  struct Case {
    const char* what;
    std::function<void(GexPalmUnattended&)> prepare;
    int code;
    std::vector<std::string> said;  // each somewhere on standard error
    std::size_t queued;             // databases in the install folder after the run
    std::string args = "";
    std::string registry = "registry.reg";
  } cases[] = {
      {"a clean night", [](GexPalmUnattended&) {}, 0,
       {"gexpalm: Consulta1 (GEX01001.C01 \"Clientes con cr" + kE + "dito\"): llega al l" + kI + "mite de 25 filas\n",
        "gexpalm: resumen: 9 consultas corridas, 9 bases de datos escritas, ",
        " 0 fallos; encoladas para \"Ventas\" en "},
       9},
      {"a walk that finds no row",
       [](GexPalmUnattended& t) {
         // The customers' index without entries: the customer query walks nothing.
         const fs::path x = t.Datos() / "CLIE.X01";
         fs::remove(x);
         VelIdx vacio(x.c_str(), kLonClaveCliente);
         ASSERT_EQ(vacio.Crea(VelFil::ModoCompartido), 0);
         vacio.Cierra(0);
       },
       0, {"gexpalm: Consulta1 (GEX01001.C01 \"Clientes con cr" + kE + "dito\"): ninguna fila; no se escribe base de datos\n",
           "8 bases de datos escritas", " 0 fallos;"},
       8},
      {"an index that names records past the end of its data file",
       [](GexPalmUnattended& t) {
         // The data file cut at a record, its control record saying so: only
         // the index still names the records that are gone.
         const fs::path d = t.Datos() / "CLIE.D01";
         std::string bytes = Slurp(d);
         const std::size_t lon = kLonCliente;
         bytes.resize(501 * lon);
         bytes[0] = static_cast<char>(500 & 0xFF);
         bytes[1] = static_cast<char>(500 >> 8);
         bytes[2] = bytes[3] = 0;
         Spit(d, bytes);
         // The customer query walks every customer.
         Replace(t.dir_ / "PalmGex.cfg", "Consulta1=GEX01001.C01,25", "Consulta1=GEX01001.C01,2000");
       },
       1, {"Consulta1 (GEX01001.C01 \"Clientes con cr" + kE + "dito\"): incompleta: datos/CLIE.D01: da" + kN +
           "ado: el " + kI + "ndice nombra el registro ",
           " y el archivo tiene 500; Clientes con cr" + kE + "dito.pdb escrita con ",
           // A document query meets it when it looks up the customer of a row.
           "Consulta3 (GEX01003.C01 \"Facturas 2025\"): incompleta: datos/CLIE.D01: da" + kN + "ado: el " + kI +
               "ndice datos/CLIE.X01 nombra el registro "},
       6},
      {"PalmGex.cfg missing", [](GexPalmUnattended& t) { fs::remove(t.dir_ / "PalmGex.cfg"); }, 2,
       {"PalmGex.cfg: no existe; no se exporta nada\n", "resumen: 0 consultas corridas"}, 0},
      {"NumCons missing", [](GexPalmUnattended& t) { Replace(t.dir_ / "PalmGex.cfg", "NumCons=9\r\n", ""); }, 2,
       {"PalmGex.cfg: falta NumCons en [Archivos]; no se exporta nada\n"}, 0},
      {"a data folder that does not exist",
       [](GexPalmUnattended& t) { Replace(t.dir_ / "PalmGex.cfg", "DirDatos=datos\\", "DirDatos=noesta\\"); }, 2,
       {"gexpalm: DirDatos noesta\\: la carpeta de datos no existe; no se exporta nada\n"}, 0},
      {"a definition that does not exist",
       [](GexPalmUnattended& t) { Replace(t.dir_ / "PalmGex.cfg", "Consulta2=GEX01002.C01", "Consulta2=GEX01099.C01"); },
       1, {"gexpalm: Consulta2 (GEX01099.C01): datos/GEX01099.C01: no existe\n", "8 bases de datos escritas", " 1 fallo;"},
       8},
      {"a statistic definition listed", [](GexPalmUnattended& t) {
         Replace(t.dir_ / "PalmGex.cfg", "Consulta2=GEX01002.C01", "Consulta2=GEX01001.E01");
       },
       0, {"gexpalm: Consulta2 (GEX01001.E01): no es el nombre de una definici" + kO + "n de consulta; se omite\n",
           " 0 fallos;"},
       8},
      {"a formula with an unclosed parenthesis",
       [](GexPalmUnattended& t) { Replace(t.Datos() / "GEX01002.C01", "[Columna3]\r\nTitulo=", "[Columna3]\r\nFormula=((\r\nTitulo="); },
       1,
       {"gexpalm: Error al abrir la base de datos... Consulta2 (GEX01002.C01 \"",
        "\"): f" + kO + "rmula inv" + kA + "lida en la columna 3 (\"",
        "no se corren las consultas 3 a 9: la exportaci" + kO + "n se detiene tras la Consulta2\n"},
       1},
      {"a formula with an unknown field",
       [](GexPalmUnattended& t) { Replace(t.Datos() / "GEX01001.C01", "Formula=<Clie-Clave>", "Formula=<Clie-Nada>"); },
       1, {"gexpalm: Error al abrir la base de datos... Consulta1 (GEX01001.C01 \"Clientes con cr" + kE + "dito\"): "
           "f" + kO + "rmula inv" + kA + "lida en la columna 1 (\"Clave\"): Campo inv" + kA + "lido en <Clie-Nada>\n"},
       0},
      {"an index cut to half its size",
       [](GexPalmUnattended& t) { fs::resize_file(t.Datos() / "CLIE.X01", fs::file_size(t.Datos() / "CLIE.X01") / 2); },
       1, {"Consulta1 (GEX01001.C01 \"Clientes con cr" + kE + "dito\"): incompleta: datos/CLIE.X01: da" + kN +
           "ado: cabecera: " + "\xC3\xBA" + "ltimo nodo "},
       4},
      {"a data file cut in the middle of a record",
       [](GexPalmUnattended& t) { fs::resize_file(t.Datos() / "CLIE.D01", fs::file_size(t.Datos() / "CLIE.D01") - 100); },
       1, {"Consulta1 (GEX01001.C01 \"Clientes con cr" + kE + "dito\"): incompleta: datos/CLIE.D01: da" + kN +
           "ado: el registro de control cuenta ",
           " y un registro cortado; Clientes con cr" + kE + "dito.pdb escrita con "},
       4},
      {"an index overwritten with random bytes",
       [](GexPalmUnattended& t) {
         std::string junk(fs::file_size(t.Datos() / "CLIE.X01"), '\0');
         unsigned seed = 11;
         for (char& c : junk) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
         Spit(t.Datos() / "CLIE.X01", junk);
       },
       1, {"Consulta1 (GEX01001.C01 \"Clientes con cr" + kE + "dito\"): ", "datos/CLIE.X01: da" + kN + "ado: "}, 0},
      {"a missing data file", [](GexPalmUnattended& t) { fs::remove(t.Datos() / "CLIE.D01"); }, 1,
       {"gexpalm: Error al abrir la base de datos... Consulta1 (GEX01001.C01 \"Clientes con cr" + kE +
        "dito\"): datos/CLIE.D01: no existe\n"},
       0},
      {"the registry file missing", [](GexPalmUnattended&) {}, 1,
       {"no se encola: el registro ", " no tiene la clave de Palm Desktop\n", "9 bases de datos escritas",
        "; ninguna encolada\n"},
       0, "", "noesta.reg"},
      {"the Palm user not in users.dat",
       [](GexPalmUnattended& t) { Replace(t.dir_ / "PalmGex.cfg", "Usuario=Ventas", "Usuario=Nadie"); }, 1,
       {"no se encola: el usuario Palm \"Nadie\" no est" + kA + " en Palm/users.dat\n"}, 0},
      {"--help", [](GexPalmUnattended&) {}, 0, {}, 0, "--help"},
      {"an unknown option", [](GexPalmUnattended&) {}, 2,
       {"gexpalm: opci" + kO + "n desconocida: --ayuda\nuso: gexpalm [N]\n"}, 0, "--ayuda"},
      {"no statistics program to start",
       [](GexPalmUnattended& t) {
         fs::remove(t.dir_ / "Cifras");
         fs::remove(t.dir_ / "Cifras.exe");
       },
       0,
       {"gexpalm: no se puede iniciar el programa de estad" + kI + "sticas Cifras.exe (ni Cifras) de "}, 9, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.prepare(*this);
    const auto before = Snapshot(Datos());
    const Noche r = Gexpalm(c.args, c.registry);
    EXPECT_EQ(r.code, c.code) << r.err;
    for (const std::string& s : c.said) EXPECT_NE(r.err.find(s), std::string::npos) << s << "\n" << r.err;
    EXPECT_EQ(Pdbs(Install()).size(), c.queued) << r.err;
    EXPECT_TRUE(Snapshot(Datos()) == before) << "the data folder changed";
    if (c.args == "--help") {
      EXPECT_EQ(r.out.rfind("uso: gexpalm [N]\n", 0), 0u) << r.out;
      EXPECT_TRUE(Pdbs(dir_).empty());
      EXPECT_EQ(r.err, "");
    } else if (c.code != 2) {
      // The last line sums the run up.
      EXPECT_NE(r.err.rfind("gexpalm: resumen: "), std::string::npos) << r.err;
      EXPECT_EQ(r.err.back(), '\n');
    }
  }
}

// A damaged file writes the databases of the queries that read it and keeps
// them off the handheld: a short database must not replace a good one there.
// The customers' file is read by the customer query and, for the linked
// customer of each row, by the document and movement queries.
TEST_F(GexPalmUnattended, DamagedWalkWritesItsDatabaseAndDoesNotQueueIt) {
  fs::resize_file(Datos() / "CLIE.D01", fs::file_size(Datos() / "CLIE.D01") - 100);
  const Noche r = Gexpalm();
  EXPECT_EQ(r.code, 1) << r.err;
  const std::vector<std::string> written = Pdbs(dir_);
  const std::vector<std::string> queued = Pdbs(Install());
  EXPECT_EQ(written.size(), 9u) << r.err;
  EXPECT_EQ(queued.size(), 4u) << r.err;
  EXPECT_NE(r.err.find("5 fallos"), std::string::npos) << r.err;
  for (const std::string& q : queued) EXPECT_NE(q.find("Clientes con cr"), 0u) << q;
}

TEST_F(GexPalmUnattended, ASecondRunIsRefusedWithCodeThree) {
  const fs::path here = fs::current_path();
  fs::current_path(dir_);
  RunLock other;
  ASSERT_EQ(other.Acquire(), RunLock::Result::kAcquired);
  fs::current_path(here);
  const Noche r = Gexpalm();
  EXPECT_EQ(r.code, 3) << r.err;
  EXPECT_NE(r.err.find("gexpalm: Ya hay una exportaci" + kO + "n corriendo en esta carpeta; no se inicia otra.\n"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(Pdbs(dir_).empty());
}

// A data folder the user may read and not write: every file is opened for
// reading, everything is exported, nothing in the folder changes.
TEST_F(GexPalmUnattended, ReadOnlyDataFolderExportsEverything) {
  ASSERT_EQ(std::system(("chmod -R a+rwX '" + dir_.string() + "' && chmod -R a-w '" + Datos().string() + "'").c_str()),
            0);
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  const auto before = Snapshot(Datos());
  Noche r;
  const int code = ComoUsuarioSinPrivilegios([&] {
    r = Gexpalm();
    Spit(dir_ / "resultado.txt", std::to_string(r.code) + "\n" + r.err);
    return r.code;
  });
  const std::string dicho = Slurp(dir_ / "resultado.txt");
  EXPECT_EQ(code, 0) << dicho;
  EXPECT_NE(dicho.find("9 bases de datos escritas"), std::string::npos) << dicho;
  EXPECT_NE(dicho.find(" 0 fallos; encoladas para \"Ventas\""), std::string::npos) << dicho;
  EXPECT_EQ(Pdbs(Install()).size(), 9u);
  EXPECT_TRUE(Snapshot(Datos()) == before);
}

}  // namespace
