/*
 * Drives ArchConfigCns with definition files written into the fixture's data folder. Small helpers
 * turn key lists into INI text and store it under one file name; an ArchConfigCns then loads that
 * file, and the tests compare the VarCns it yields, the validity flag or the text on disk. Inicia
 * comes before a load wherever the limits matter, and cases that may fail get a new object,
 * because a cleared validity flag does not recover. Derived classes record the hook calls or
 * install a catalogue. A loaded VarCns lives no longer than its ArchConfigCns or the next load,
 * while one built by a test stays with that test.
 */
#include "query/arch_config_cns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "query/arch_gral_ini.h"
#include "testing/data_folder_fixture.h"
#include "query/var_cns.h"
#include "query/var_estad.h"

namespace {

// Has the form of the names derived from a catalogue key: key 7 gives GEX01007.C01 in the
// catalogue test below, so this one corresponds to key 1.
constexpr const char* kDef = "GEX01001.C01";

// A definition file in INI text: the Consulta keys, then the columns.
using Claves = std::vector<std::pair<std::string, std::string>>;

// Values go in untouched, so a formula with quotes must arrive with its backslashes already in
// place. Keys keep the order of the vector, and a repeated key would appear twice.
std::string Seccion(const std::string& nombre, const Claves& claves) {
  std::string s = "[" + nombre + "]\r\n";
  for (const auto& [k, v] : claves) s += k + "=" + v + "\r\n";
  return s;
}

// A column that passes every check.
Claves Columna(const std::string& titulo = "Nombre", const std::string& formula = "<Clie-Nombre>") {
  // Tipodato is given because its default, N, fails the 1-34 check. It must stay the third pair:
  // ChecksOfTheColumnKeys removes it by position.
  return {{"Titulo", titulo}, {"Formula", formula}, {"Tipodato", "1"}};
}

class ArchConfigCnsTest : public DataFolderTest {
 protected:
  // Writes a definition with the given header keys (NumCols first) and
  // columns.
  void Define(const Claves& cabecera, const std::vector<Claves>& columnas) {
    std::string s = Seccion("Consulta", cabecera);
    for (size_t i = 0; i < columnas.size(); ++i) {
      // Sections count from 1 and the vector from 0: columnas[0] becomes Columna1. NumCols is not
      // derived from the vector, so a test can make the two disagree.
      s += Seccion("Columna" + std::to_string(i + 1), columnas[i]);
    }
    Write(kDef, s);
  }
  void DefineN(int n, const Claves& extra = {}) {
    Claves cab = {{"NumCols", std::to_string(n)}, {"Id", "21200"}, {"Archivo", "0"},
                  {"Indice", "0"}};
    cab.insert(cab.end(), extra.begin(), extra.end());
    // A count outside 1-30 writes no column sections. Without the guard a negative n would turn
    // into a huge vector size.
    Define(cab, std::vector<Claves>(n > 0 && n <= 30 ? n : 0, Columna()));
  }
  // Loads the definition; null when the load fails.
  VarCns* Carga(ArchConfigCns& cfg) { return cfg.Lee(nullptr); }
  // Loads a one-column definition with the given column keys.
  const ColCns* CargaColumna(ArchConfigCns& cfg, const Claves& col) {
    // Archivo and Indice are 0, inside even the narrowest limits, so that the outcome depends on
    // the column keys alone.
    Define({{"NumCols", "1"}, {"Archivo", "0"}, {"Indice", "0"}}, {col});
    VarCns* cns = Carga(cfg);
    // The pointer leads into the VarCns owned by cfg. It is good until cfg loads again or is
    // destroyed, so callers keep cfg alive while they use it.
    return cns != nullptr ? &cns->columnas[0] : nullptr;
  }
};

TEST_F(ArchConfigCnsTest, NumberOfColumnsFrom1To20) {
  struct Caso {
    const char* numCols;
    bool carga;
  } casos[] = {{"0", false}, {"1", true}, {"20", true}, {"21", false}, {"-1", false},
               {"", false}, {"veinte", false}};
  for (const Caso& c : casos) {
    // The file has 20 column sections in every case, so a failure for 0, 21 or a text comes from
    // NumCols and not from a missing column.
    Define({{"NumCols", c.numCols}, {"Archivo", "0"}, {"Indice", "0"}},
           std::vector<Claves>(20, Columna()));
    ArchConfigCns cfg(kDef, 0);
    cfg.Inicia(kDef, 1);
    VarCns* cns = Carga(cfg);
    EXPECT_EQ(cns != nullptr, c.carga) << c.numCols;
    if (cns != nullptr) {
      EXPECT_EQ(cns->numCols, std::atoi(c.numCols));
      EXPECT_EQ(cns->numColsAlloc, cns->numCols);
    } else {
      // A bad NumCols stops the load before a VarCns exists. The range violations of other keys
      // differ: they leave one current, as the next test shows.
      EXPECT_EQ(cfg.GetVarCns(), nullptr) << "no definition is created";
    }
  }
  Define({{"Archivo", "0"}}, {Columna()});
  ArchConfigCns sin(kDef, 0);
  EXPECT_EQ(Carga(sin), nullptr) << "NumCols is required";
}

// The pairs sit on both edges of the base limits: -1 and 1 pass, -2 and 2 fail. Each bad value is
// paired with a 0, so one check at a time is responsible.
TEST_F(ArchConfigCnsTest, FileAndIndexWithinTheirLimits) {
  struct Caso {
    const char* archivo;
    const char* indice;
    bool valida;
  } casos[] = {{"-1", "-1", true}, {"1", "1", true}, {"-2", "0", false}, {"2", "0", false},
               {"0", "-2", false}, {"0", "2", false}};
  for (const Caso& c : casos) {
    Define({{"NumCols", "1"}, {"Archivo", c.archivo}, {"Indice", c.indice}}, {Columna()});
    // One object per case: after "-2" its validity flag stays cleared, and a later good file would
    // fail too.
    ArchConfigCns cfg(kDef, 0);
    cfg.Inicia(kDef, 1);  // the base limits: 1 and 1
    EXPECT_EQ(Carga(cfg) != nullptr, c.valida) << c.archivo << " " << c.indice;
    EXPECT_EQ(cfg.GetValido(), c.valida);
    // Lee answers null for a bad range, yet the VarCns has been filled and stays reachable through
    // GetVarCns. A null answer therefore does not mean that there is no current definition.
    EXPECT_NE(cfg.GetVarCns(), nullptr) << "the load runs to its end";
  }
}

TEST_F(ArchConfigCnsTest, DefaultsOfAColumn) {
  ArchConfigCns cfg(kDef, 0);
  cfg.Inicia(kDef, 1);
  const ColCns* c = CargaColumna(cfg, Columna());
  ASSERT_NE(c, nullptr);
  // The length is bounded by kLongMasc because a mask of full length has no NUL within those
  // bytes; a plain string read would depend on what follows.
  EXPECT_EQ(std::string(c->masc, strnlen(c->masc, kLongMasc)), "120");
  EXPECT_EQ(c->ancho, 120);
  EXPECT_EQ(c->lonCampo, 5);
  EXPECT_EQ(c->just, 0);
  EXPECT_EQ(c->totDin, 0);
  EXPECT_EQ(c->off, 0);
  EXPECT_EQ(c->tipoDato, 1);
  EXPECT_STREQ(c->formula, "<Clie-Nombre>");
}

TEST_F(ArchConfigCnsTest, ChecksOfTheColumnKeys) {
  struct Caso {
    const char* clave;
    const char* valor;
    bool valida;
  } casos[] = {
      {"loncampo", "0", true},  {"loncampo", "60", true}, {"loncampo", "61", false},
      {"loncampo", "-1", false}, {"Ancho", "0", true},    {"Ancho", "-1", false},
      {"Tipodato", "34", true}, {"Tipodato", "35", false}, {"Tipodato", "0", false},
      {"Tipodato", "N", false}, {"Off", "-7", true},
  };
  for (const Caso& k : casos) {
    Claves col = Columna();
    // Removing Tipodato first keeps it from appearing twice when it is the key under test. For the
    // other keys a good one is added again below, since its default would fail the load.
    col.erase(col.begin() + 2);  // Tipodato
    col.push_back({k.clave, k.valor});
    if (std::string(k.clave) != "Tipodato") col.push_back({"Tipodato", "1"});
    ArchConfigCns cfg(kDef, 0);
    cfg.Inicia(kDef, 1);
    const ColCns* c = CargaColumna(cfg, col);
    EXPECT_EQ(c != nullptr, k.valida) << k.clave << "=" << k.valor;
  }
  ArchConfigCns cfg(kDef, 0);
  cfg.Inicia(kDef, 1);
  Claves col = Columna();
  // Zero lies inside 0-60 and so passes the range check, but it is not kept: the field ends up as
  // 5, the same as when the key is missing.
  col.push_back({"loncampo", "0"});
  const ColCns* c = CargaColumna(cfg, col);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->lonCampo, 5);
  Claves sinTipo = {{"Titulo", "T"}, {"Formula", "1"}};
  ArchConfigCns cfg2(kDef, 0);
  cfg2.Inicia(kDef, 1);
  EXPECT_EQ(CargaColumna(cfg2, sinTipo), nullptr) << "the default N is no data type";
}

// An empty Just and a missing one differ. The missing key takes the default "izq" and gives 0; the
// empty value is neither "izq" nor "der" and gives 1.
TEST_F(ArchConfigCnsTest, Justification) {
  struct Caso {
    const char* just;  // null: missing
    int valor;
  } casos[] = {{nullptr, 0}, {"izq", 0}, {"IZQ", 0}, {"der", 2}, {"DER", 2},
               {"cent", 1},  {"centro", 1}, {"", 1}};
  for (const Caso& k : casos) {
    Claves col = Columna();
    if (k.just != nullptr) col.push_back({"Just", k.just});
    ArchConfigCns cfg(kDef, 0);
    cfg.Inicia(kDef, 1);
    const ColCns* c = CargaColumna(cfg, col);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->just, k.valor) << (k.just ? k.just : "missing");
  }
}

// The third case has the Titulo key with no text. A read of zero characters counts as nothing
// read, so it fails just like the first case, where the key is absent.
TEST_F(ArchConfigCnsTest, ColumnWithoutTitleOrFormulaFails) {
  const Claves casos[] = {{{"Formula", "1"}, {"Tipodato", "1"}},
                          {{"Titulo", "T"}, {"Tipodato", "1"}},
                          {{"Titulo", ""}, {"Formula", "1"}, {"Tipodato", "1"}}};
  for (const Claves& col : casos) {
    ArchConfigCns cfg(kDef, 0);
    cfg.Inicia(kDef, 1);
    EXPECT_EQ(CargaColumna(cfg, col), nullptr);
    EXPECT_NE(cfg.GetVarCns(), nullptr) << "stays current, freed with the object";
  }
}

TEST_F(ArchConfigCnsTest, FormulaOfMoreThan350CharactersBecomes5Plus5) {
  const std::string f350(350, '1');
  ArchConfigCns cfg(kDef, 0);
  cfg.Inicia(kDef, 1);
  const ColCns* c = CargaColumna(cfg, Columna("T", f350));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->formula, f350);

  ::testing::internal::CaptureStderr();
  // A second object leaves the first result untouched. The capture has to start before this load,
  // because the message is printed while the column is read.
  ArchConfigCns cfg2(kDef, 0);
  cfg2.Inicia(kDef, 1);
  c = CargaColumna(cfg2, Columna("T", f350 + "1"));
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(c, nullptr) << "the load goes on";
  EXPECT_STREQ(c->formula, "5+5");
  // The message is expected in UTF-8, with two bytes for the accented letter, whereas the
  // definition texts in these tests hold one byte for it.
  EXPECT_NE(err.find("Error : La f\xC3\xB3rmula de la columna 1 excede los 350 caracteres. "
                     "Redefina por favor"),
            std::string::npos)
      << err;
}

TEST_F(ArchConfigCnsTest, QuotedFormulaThatFitsInMemoryReadsBackWhole) {
  // 348 characters and two quotes: 350 in memory, 352 in the file.
  const std::string formula = "\"" + std::string(348, 'a') + "\"";
  ArchConfigCns cfg(kDef, 0);
  cfg.Inicia(kDef, 1);
  const ColCns* c =
      CargaColumna(cfg, Columna("T", "\\\"" + std::string(348, 'a') + "\\\""));
  ASSERT_NE(c, nullptr);
  // Were the limit applied to the 352 characters in the file, the formula would have become 5+5.
  // Each backslash and quote pair counts once, which gives exactly 350.
  EXPECT_EQ(c->formula, formula);
}

TEST_F(ArchConfigCnsTest, TextsAreCutToTheirFields) {
  // 300 characters exceed each field tested here but fit the value buffer of 1015, so the cuts
  // seen below come from the fields and not from the read.
  const std::string largo(300, 'x');
  Define({{"NumCols", "1"}, {"Archivo", "0"}, {"Indice", "0"}, {"Titulo", largo},
          {"Observa", largo}},
         {{{"Titulo", largo}, {"Formula", "1"}, {"Tipodato", "1"}, {"Masc", largo}}});
  ArchConfigCns cfg(kDef, 0);
  cfg.Inicia(kDef, 1);
  VarCns* cns = Carga(cfg);
  ASSERT_NE(cns, nullptr);
  EXPECT_EQ(std::string(cns->titulo), std::string(39, 'x'));
  EXPECT_EQ(std::string(cns->observa), std::string(14, 'x'));
  EXPECT_EQ(std::string(cns->columnas[0].titulo), std::string(29, 'x'));
  EXPECT_EQ(std::string(cns->columnas[0].masc, kLongMasc), std::string(250, 'x'));
  EXPECT_STREQ(cns->nombre, kDef);
}

// The second section mixes what a person may type: a lower-case section name, keys in other cases,
// blanks around the equals sign and left-out keys. The first line is a comment, which the reader
// must pass over.
TEST_F(ArchConfigCnsTest, HandWrittenWindowsFileLoads) {
  Write(kDef,
        "; consulta escrita a mano\r\n"
        "[Consulta]\r\n"
        "Id=21200\r\n"
        "NumCols=2\r\n"
        "Archivo=1\r\n"
        "Indice=-1\r\n"
        "Titulo=Clientes de Le\xF3n\r\n"
        "EjecutaDlgFil=si\r\n"
        "Observa=Informaci\xF3n\r\n"
        "TieneFiltro=No\r\n"
        "\r\n"
        "[Columna1]\r\n"
        "Titulo=C\xF3" "digo\r\n"
        "Masc=#####\r\n"
        "Formula=<Clie-C\xF3" "digo>\r\n"
        "Ancho=8\r\n"
        "Tipodato=1\r\n"
        "loncampo=5\r\n"
        "TotDin=No\r\n"
        "Just=Der\r\n"
        "[columna2]\r\n"
        "titulo = Saldo \r\n"
        "FORMULA=<Clie-Saldo>*1.5\r\n"
        "Tipodato=9\r\n"
        "Masc=###,###.##\r\n"
        "loncampo=8\r\n"
        "TotDin=Si\r\n");
  ArchConfigCns cfg(kDef, 0);
  cfg.Inicia(kDef, 1);
  VarCns* cns = Carga(cfg);
  ASSERT_NE(cns, nullptr);
  EXPECT_EQ(cns->id, 21200);
  EXPECT_EQ(cns->archivo, 1);
  EXPECT_EQ(cns->indice, -1);
  EXPECT_STREQ(cns->titulo, "Clientes de Le\xF3n");
  EXPECT_EQ(cns->ejecutaDlgFil, 1);
  EXPECT_STREQ(cns->observa, "Informaci\xF3n");
  EXPECT_EQ(cns->tieneFiltro, 0);
  // The literal is split because d is a hexadecimal digit and would otherwise be taken into the
  // escape before it.
  EXPECT_STREQ(cns->columnas[0].titulo, "C\xF3" "digo");
  EXPECT_STREQ(cns->columnas[0].formula, "<Clie-C\xF3" "digo>");
  EXPECT_EQ(cns->columnas[0].just, 2);
  EXPECT_EQ(cns->columnas[0].ancho, 8);
  EXPECT_STREQ(cns->columnas[1].titulo, "Saldo");
  EXPECT_STREQ(cns->columnas[1].formula, "<Clie-Saldo>*1.5");
  EXPECT_EQ(cns->columnas[1].tipoDato, 9);
  EXPECT_EQ(cns->columnas[1].lonCampo, 8);
  EXPECT_EQ(cns->columnas[1].totDin, 1);
  EXPECT_EQ(cns->columnas[1].ancho, 120);
}

// A definition with every field set, written and read back.
void Llena(VarCns& cns) {
  // The columns differ from each other so that mixed-up fields or indexes show: for i = 1 the
  // width is 11, the type 2, the offset 3, the field length 6 and the justification 1. The file
  // number 1 lies above the initial limit of 0, so reading this definition back needs Inicia
  // first.
  cns.id = 21203;
  cns.numCols = cns.numColsAlloc;
  cns.archivo = 1;
  cns.indice = -1;
  cns.ejecutaDlgFil = 1;
  std::strcpy(cns.titulo, "Facturas del a\xF1o");
  std::strcpy(cns.observa, "Mensual");
  const char* formulas[] = {"<Fac-Cliente>", "\"Total: \"+<Fac-Total>", "<Fac-Fecha>"};
  for (int i = 0; i < cns.numColsAlloc; ++i) {
    ColCns& c = cns.columnas[i];
    std::snprintf(c.titulo, sizeof c.titulo, "Col %d", i + 1);
    std::snprintf(c.masc, sizeof c.masc, "###,###.#%d", i);
    // Each text gets a full buffer of its own, which the test must give back with LiberaFormulas
    // once it is done with the definition.
    c.formula = new char[kLongFormula]();
    std::strcpy(c.formula, formulas[i % 3]);
    c.ancho = static_cast<int16_t>(10 + i);
    c.tipoDato = static_cast<int16_t>(1 + i);
    c.off = static_cast<int16_t>(i * 3);
    c.lonCampo = static_cast<int16_t>(5 + i);
    c.totDin = static_cast<uint8_t>(i % 2);
    c.just = static_cast<int16_t>(i % 3);
  }
}

TEST_F(ArchConfigCnsTest, WrittenDefinitionReadsBackEqual) {
  VarCns escrita(3);
  Llena(escrita);
  {
    ArchConfigCns cfg(kDef, 0);
    // Inicia was not called, so the limits are still 0 while archivo is 1. Esc must write all the
    // same: the limits are a matter for loading.
    ASSERT_EQ(cfg.Esc(&escrita, nullptr), 1);
    EXPECT_EQ(cfg.GetVarCns(), nullptr) << "Esc only borrows the definition";
  }
  EXPECT_NE(Read(kDef).find("Formula=\\\"Total: \\\"+<Fac-Total>\r\n"), std::string::npos)
      << Read(kDef);
  EXPECT_STREQ(escrita.nombre, kDef);

  ArchConfigCns cfg(kDef, 0);
  cfg.Inicia(kDef, 1);
  VarCns* leida = Carga(cfg);
  ASSERT_NE(leida, nullptr);
  EXPECT_STREQ(leida->nombre, escrita.nombre);
  EXPECT_EQ(leida->id, escrita.id);
  EXPECT_EQ(leida->numCols, escrita.numCols);
  EXPECT_EQ(leida->archivo, escrita.archivo);
  EXPECT_EQ(leida->indice, escrita.indice);
  EXPECT_EQ(leida->ejecutaDlgFil, escrita.ejecutaDlgFil);
  EXPECT_EQ(leida->tieneFiltro, 0) << "the filter hook of the base answers none";
  EXPECT_STREQ(leida->titulo, escrita.titulo);
  EXPECT_STREQ(leida->observa, escrita.observa);
  for (int i = 0; i < 3; ++i) {
    const ColCns& a = escrita.columnas[i];
    const ColCns& b = leida->columnas[i];
    EXPECT_STREQ(b.titulo, a.titulo);
    EXPECT_EQ(std::string(b.masc), std::string(a.masc));
    EXPECT_STREQ(b.formula, a.formula);
    EXPECT_EQ(b.ancho, a.ancho);
    EXPECT_EQ(b.tipoDato, a.tipoDato);
    EXPECT_EQ(b.off, a.off);
    EXPECT_EQ(b.lonCampo, a.lonCampo);
    EXPECT_EQ(b.totDin, a.totDin);
    // The justification passes through a text in the file. The columns hold 0, 1 and 2, so left,
    // centre and right each make the trip once.
    EXPECT_EQ(b.just, a.just);
  }
  escrita.LiberaFormulas();
}

TEST_F(ArchConfigCnsTest, EmptyRemarkIsNotWritten) {
  VarCns cns(1);
  Llena(cns);
  cns.observa[0] = '\0';
  ArchConfigCns cfg(kDef, 0);
  ASSERT_EQ(cfg.Esc(&cns, nullptr), 1);
  EXPECT_EQ(Read(kDef).find("Observa"), std::string::npos);
  cns.LiberaFormulas();
}

TEST_F(ArchConfigCnsTest, MissingFileLoadsNothing) {
  ArchConfigCns cfg(kDef, 0);
  cfg.Inicia(kDef, 1);
  EXPECT_EQ(Carga(cfg), nullptr);
  EXPECT_FALSE(Exists(kDef)) << "reading never creates the file";
}

TEST_F(ArchConfigCnsTest, DefinitionInADataFolderOf254CharactersLoads) {
  DefineN(1);
  // The filler leaves one character for the closing slash: a folder of 20 characters gets 233
  // letters and the slash, 254 in total. The slash is needed because the file name is appended
  // directly.
  std::string largo = folder_ + std::string(254 - folder_.size() - 1, 'c') + "/";
  ASSERT_EQ(largo.size(), 254u);
  std::filesystem::create_directory(largo);
  std::filesystem::rename(Path(kDef), largo + kDef);
  // Must precede the constructor, which builds the path. subdir merely points into largo, so it
  // has to be set back before that string goes away.
  BaseLib::subdir = largo.data();
  ArchConfigCns cfg(kDef, 0);
  EXPECT_EQ(std::string(cfg.GetPath()), largo + kDef);
  EXPECT_NE(Carga(cfg), nullptr);
  BaseLib::subdir = folder_.data();
}

class Contador : public ArchConfigCns {
 public:
  using ArchConfigCns::ArchConfigCns;
  void Regenera(const char* nombre, unsigned char modo) override {
    ++regeneradas;
    ultimoModo = modo;
    EXPECT_STREQ(nombre, kDef);
  }
  void SetVarsLim() override {
    limArch_ = 60;
    limIdx_ = 60;
  }
  int regeneradas = 0;
  unsigned char ultimoModo = 0;
};

// Mode 5 regenerates whether or not the file exists, mode 1 never does, and mode 0 does so for a
// missing file. The limits are checked in every case because they are set before that decision.
TEST_F(ArchConfigCnsTest, IniciaRegeneratesAMissingDefinition) {
  struct Caso {
    bool existe;
    unsigned char modo;
    int regeneradas;
  } casos[] = {{false, 0, 1}, {false, 1, 0}, {false, 5, 1}, {true, 0, 0}, {true, 5, 1},
               {true, 1, 0}};
  for (const Caso& c : casos) {
    if (c.existe) DefineN(1);
    else std::filesystem::remove(Path(kDef));
    Contador cfg(kDef, 0);
    EXPECT_EQ(cfg.Inicia(kDef, c.modo), 1);
    EXPECT_EQ(cfg.regeneradas, c.regeneradas) << c.existe << " " << int(c.modo);
    EXPECT_EQ(cfg.GetLimArch(), 60);
  }
}

TEST_F(ArchConfigCnsTest, DerivedLimitsAdmitMoreFiles) {
  DefineN(1, {});
  // 60 is the very edge of the derived limit and 59 lies just inside it. Under the base limits of
  // 1 both would be refused.
  Define({{"NumCols", "1"}, {"Archivo", "60"}, {"Indice", "59"}}, {Columna()});
  Contador cfg(kDef, 0);
  cfg.Inicia(kDef, 1);
  EXPECT_NE(Carga(cfg), nullptr);
}

class Filtrante : public ArchConfigCns {
 public:
  using ArchConfigCns::ArchConfigCns;
  void ActFiltroIni(VarEstad* vars, unsigned char modo, char& tiene, short clave) override {
    // Recorded before tiene is changed, so the test can see the value the caller passed in.
    llamadas.push_back({vars, modo, tiene, clave});
    tiene = 1;
  }
  struct Llamada {
    VarEstad* vars;
    unsigned char modo;
    char tiene;
    short clave;
  };
  std::vector<Llamada> llamadas;
};

class VarsContadas : public VarEstad {
 public:
  VarsContadas() : VarEstad(0) {}
  void InitVars(const VarEstad* otra, short tabla) override {
    ++inits;
    otraVista = otra;
    tablaVista = tabla;
  }
  int inits = 0;
  // Starts as this, not null, so that the null expected from InitVars can be told apart from no
  // call at all.
  const VarEstad* otraVista = this;
  short tablaVista = 0;
};

TEST_F(ArchConfigCnsTest, FilterHookDecidesWhetherTheQueryHasAFilter) {
  // The file says No and the hook answers 1. The expected result is 1, so the key in the file does
  // not decide.
  DefineN(1, {{"TieneFiltro", "No"}});
  Filtrante cfg(kDef, 0);
  cfg.Inicia(kDef, 1);
  VarsContadas vars;
  VarCns* cns = cfg.Lee(&vars);
  ASSERT_NE(cns, nullptr);
  EXPECT_EQ(cns->tieneFiltro, 1);
  EXPECT_EQ(vars.inits, 1);
  EXPECT_EQ(vars.otraVista, nullptr);
  EXPECT_EQ(vars.tablaVista, 21200);
  ASSERT_EQ(cfg.llamadas.size(), 1u);
  EXPECT_EQ(cfg.llamadas[0].vars, &vars);
  EXPECT_EQ(cfg.llamadas[0].modo, 1);
  EXPECT_EQ(cfg.llamadas[0].tiene, 0);
  EXPECT_EQ(cfg.llamadas[0].clave, 21200);

  // cns is the definition cfg itself owns, so here Esc is given its own current one. The hook runs
  // again, now with modo 0.
  cfg.Esc(cns, &vars);
  ASSERT_EQ(cfg.llamadas.size(), 2u);
  EXPECT_EQ(cfg.llamadas[1].modo, 0);
}

TEST_F(ArchConfigCnsTest, ReloadingFreesThePreviousDefinition) {
  DefineN(2);
  ArchConfigCns cfg(kDef, 0);
  cfg.Inicia(kDef, 1);
  ASSERT_NE(Carga(cfg), nullptr);
  DefineN(3);
  // This load frees the first VarCns, so a pointer kept from the first call would dangle. The test
  // keeps none.
  VarCns* segunda = Carga(cfg);
  ASSERT_NE(segunda, nullptr);
  EXPECT_EQ(segunda->numCols, 3);
  EXPECT_EQ(cfg.GetVarCns(), segunda);
}

TEST_F(ArchConfigCnsTest, BorraColumnasDeletesTheDefinitionSections) {
  DefineN(2);
  Write(kDef, Read(kDef) + "[Filtro]\r\nClav_d=A\r\n[Otra]\r\nX=1\r\n");
  ArchConfigCns cfg(kDef, 0);
  cfg.Inicia(kDef, 1);
  // The load is required first: BorraColumnas takes the number of columns from the current
  // definition, here 2.
  ASSERT_NE(Carga(cfg), nullptr);
  EXPECT_TRUE(cfg.BorraColumnas());
  char buf[64];
  // The list of the sections left: "Otra", its NUL and the closing NUL.
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, Path(kDef).c_str()),
            5);
  EXPECT_STREQ(buf, "Otra");
}

// A catalogue whose Esc registers the entry and advances UltClave, as the
// programs' catalogues do.
class Catalogo : public ArchGralIni {
 public:
  using ArchGralIni::ArchGralIni;
  short Esc(short tabla, char* descripcion, char*, short) override {
    // Alta takes the new key from UltClave after this call, so advancing it here is what turns 6
    // into 7.
    ultClave_ = static_cast<int16_t>(ultClave_ + 1);
    vistos.push_back({tabla, descripcion});
    return 1;
  }
  // Static because the catalogue object is created out of the test's reach inside InitClass, and
  // the list is read after cfg is gone. The test must clear it before use.
  static inline std::vector<std::pair<short, std::string>> vistos;
};

class ConCatalogo : public ArchConfigCns {
 public:
  using ArchConfigCns::ArchConfigCns;
  void InitClass(short clase) override {
    if (clase == kClaseCatalogo) PonGralIni(new Catalogo(GetNomCfg(), 0));
  }
};

TEST_F(ArchConfigCnsTest, AddingAQueryWritesTheDefinitionOfTheNewKey) {
  Write("CONSUL01.C01", "[Informacion]\r\nCons=6\r\nUltClave=6\r\n");
  Catalogo::vistos.clear();
  VarCns nueva(1);
  Llena(nueva);
  {
    // With a null name the object starts without a path. Esc with alta 1 gives it one: UltClave 6
    // advances to 7, the entry becomes Cons7 and the path ends in GEX01007.C01.
    ConCatalogo cfg(nullptr, 0);
    ASSERT_EQ(cfg.Esc(1, &nueva, nullptr), 1);
    EXPECT_STREQ(cfg.GetUltEntrada(), "Cons7");
    EXPECT_STREQ(cfg.GetNomCfg(), "CONSUL01.C01");
    EXPECT_STREQ(cfg.GetNombre(), "GEX01007.C01");
  }
  ASSERT_EQ(Catalogo::vistos.size(), 1u);
  EXPECT_EQ(Catalogo::vistos[0].first, 21203);
  EXPECT_EQ(Catalogo::vistos[0].second, "Facturas del a\xF1o");
  EXPECT_TRUE(Exists("GEX01007.C01"));
  EXPECT_STREQ(nueva.nombre, "GEX01007.C01");
  nueva.LiberaFormulas();
}

TEST_F(ArchConfigCnsTest, AddingAQueryLeavesTheCallersDefinitionToTheCaller) {
  Write("CONSUL01.C01", "[Informacion]\r\nCons=1\r\nUltClave=1\r\n");
  // On the heap with its own formula texts, so that if cfg freed it on destruction, the reads and
  // the delete below would hit released memory.
  VarCns* nueva = new VarCns(1);
  Llena(*nueva);
  {
    ArchConfigCns cfg(nullptr, 0);
    ASSERT_EQ(cfg.Esc(1, nueva, nullptr), 1);
    EXPECT_STREQ(cfg.GetUltEntrada(), "Cons1") << "the base catalogue keeps UltClave";
    EXPECT_EQ(cfg.GetVarCns(), nullptr);
  }
  // Still the caller's: the formula texts and the columns are intact.
  EXPECT_STREQ(nueva->columnas[0].formula, "<Fac-Cliente>");
  nueva->LiberaFormulas();
  delete nueva;
}

}  // namespace
