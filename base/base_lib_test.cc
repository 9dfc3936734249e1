// BaseLib over small dictionaries written for each test with the resource
// encoder: loading within the resource's size, file numbers checked against
// the dictionary, kinds by name, configuration values and the engine hooks.
#include "base/base_lib.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/motor/motor.h"
#include "base/texts.h"
#include "base/vel_app.h"
#include "platform/profile.h"
#include "resources/resource_format.h"

namespace {

using gexres::DictionaryEntry;

// Three entries: a unique index over entry 1, the data file, and an index
// whose relation names a number beyond the dictionary.
constexpr DictionaryEntry kEntries[] = {
    {"CLIE", 5, -1, 0, "Indice", "CClie", "", 0, 0},
    {"CLIE", 317, 0, 0, "Clientes", "", "", 21200, 21225},
    {"FUERA", 5, -3, 0, "Indice perdido", "x", "", 0, 0},
};
// A single entry of the fixed kind whose name holds a point. Its count of 1 also tells it apart
// from kSmall, which has 3, when a test checks which dictionary is loaded.
constexpr DictionaryEntry kFixed[] = {
    {"EMPRESAW.GEX", 392, 0, 1, "Empresas", "", "", 0, 0},
};
constexpr gexres::Dictionary kSmall{kEntries};
constexpr gexres::Dictionary kWithFixed{kFixed};
// The second pair names entry 3, which kSmall does not have, and carries -1 for no index; the map
// loader must accept both as they are.
constexpr gexres::MapPair kPairs[] = {{0, 1}, {3, -1}};
constexpr gexres::DataFileMap kMap{kPairs};

std::span<const std::uint8_t> Bytes(const auto& a) { return {a.data(), a.size()}; }

// Gives each test its own temporary folder and a configuration for company 7. BaseLib keeps
// everything in statics, so what a test loads would reach the next one if TearDown did not undo
// it.
class BaseLibTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so the template has to be a writable array and not a
    // pointer to a literal.
    char templ[] = "/tmp/baselibXXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    // The final slash is required, since NombreConfig joins SubdirExe and the file name without
    // adding a separator.
    folder_ = std::string(templ) + "/";
    std::snprintf(BaseLib::SubdirExe, sizeof BaseLib::SubdirExe, "%s", folder_.c_str());
    std::snprintf(BaseLib::ArchIni, sizeof BaseLib::ArchIni, "GEXWIN.INI");
    BaseLib::num_emp = 7;
  }
  void TearDown() override {
    BaseLib::UnLoadFileDescription();
    // Putting the library's own engine back also shuts down one that is still loaded.
    BaseLib::PonMotorBDE(nullptr);
    BaseLib::DescargaBDE();
    std::filesystem::remove_all(folder_);
  }
  std::string Config() const { return folder_ + "GEXWIN.07"; }
  // Opening the stream replaces the earlier content, and the temporary is closed at the end of the
  // statement, so the text is on disk before LoadConfig reads it.
  void WriteConfig(const std::string& text) const { std::ofstream(Config()) << text; }

  std::string folder_;
};

TEST_F(BaseLibTest, DictionaryCutShortIsALoadFailure) {
  // A loaded dictionary stays as it was when a later load fails.
  ASSERT_TRUE(BaseLib::CargaDiccionario(Bytes(gexres::kEncoded<kWithFixed>)));
  const auto& full = gexres::kEncoded<kSmall>;
  // Tries every shorter length, from no bytes to one byte missing, so the cut falls inside each
  // field in turn. The count must stay at 1, that of the dictionary loaded first.
  for (std::size_t n = 0; n < full.size(); ++n) {
    const std::vector<std::uint8_t> cut(full.begin(), full.begin() + n);
    EXPECT_FALSE(BaseLib::CargaDiccionario(cut)) << n;
    EXPECT_EQ(BaseLib::TotArchs, 1);
  }
  EXPECT_TRUE(BaseLib::CargaDiccionario(Bytes(full)));
  EXPECT_EQ(BaseLib::TotArchs, 3);
}

TEST_F(BaseLibTest, DictionaryCountBeyondItsBytesIsALoadFailure) {
  std::vector<std::uint8_t> bytes(gexres::kEncoded<kSmall>.begin(), gexres::kEncoded<kSmall>.end());
  bytes[0] = 4;  // one entry more than the resource holds
  EXPECT_FALSE(BaseLib::CargaDiccionario(bytes));
  // The count is stored low byte first; 0xFFFF is also above the 0x7FFF that TotArchs can hold.
  bytes[0] = 0xFF, bytes[1] = 0xFF;
  EXPECT_FALSE(BaseLib::CargaDiccionario(bytes));
  EXPECT_EQ(BaseLib::TotArchs, 0);
  EXPECT_EQ(BaseLib::arch_sys, nullptr);
}

TEST_F(BaseLibTest, NameLongerThanItsFieldIsALoadFailure) {
  // The name has exactly 40 characters, the size of the field, which would leave no room for the
  // NUL.
  static constexpr DictionaryEntry kLong[] = {
      {"A234567890123456789012345678901234567890", 10, 0, 0, "", "", "", 0, 0}};
  static constexpr gexres::Dictionary kLongDict{kLong};
  EXPECT_FALSE(BaseLib::CargaDiccionario(Bytes(gexres::kEncoded<kLongDict>)));
}

// A record or key length is a signed 16-bit number wherever it is used (a
// file object's LongReg); one that would turn negative there is no length.
TEST_F(BaseLibTest, LengthOutsideTheSignedSixteenBitRangeIsALoadFailure) {
  // 0x8000 is 32768, the first value that would become negative in a short; 0x7FFF below is the
  // last one accepted.
  static constexpr DictionaryEntry kHuge[] = {{"CLIE", 0x8000, 0, 0, "", "", "", 0, 0}};
  static constexpr gexres::Dictionary kHugeDict{kHuge};
  EXPECT_FALSE(BaseLib::CargaDiccionario(Bytes(gexres::kEncoded<kHugeDict>)));
  static constexpr DictionaryEntry kLargest[] = {{"CLIE", 0x7FFF, 0, 0, "", "", "", 0, 0}};
  static constexpr gexres::Dictionary kLargestDict{kLargest};
  ASSERT_TRUE(BaseLib::CargaDiccionario(Bytes(gexres::kEncoded<kLargestDict>)));
  EXPECT_EQ(BaseLib::arch_sys[0].longitud, 0x7FFF);
}

TEST_F(BaseLibTest, EntriesAreLoadedAsTheResourceGivesThem) {
  ASSERT_TRUE(BaseLib::CargaDiccionario(Bytes(gexres::kEncoded<kSmall>)));
  const ARCHIVOS_SYS& d = BaseLib::arch_sys[1];
  EXPECT_STREQ(d.nombre, "CLIE");
  EXPECT_STREQ(d.nomArch, "CLIEee");
  // Compares addresses: the entry must refer to the variable subdir itself, so that it follows
  // later changes of the folder.
  EXPECT_EQ(d.dir, &BaseLib::subdir);
  EXPECT_EQ(d.longitud, 317);
  EXPECT_EQ(d.relacion, 0);
  EXPECT_STREQ(d.descripcion, "Clientes");
  EXPECT_EQ(d.idCampos, 21200);
  EXPECT_EQ(d.idControl, 21225);
  EXPECT_EQ(BaseLib::arch_sys[0].relacion, -1);
  EXPECT_STREQ(BaseLib::arch_sys[0].llave, "CClie");
  EXPECT_EQ(BaseLib::arch_sys[2].relacion, -3);
  ASSERT_TRUE(BaseLib::CargaDiccionario(Bytes(gexres::kEncoded<kWithFixed>)));
  EXPECT_STREQ(BaseLib::arch_sys[0].nomArch, "EMPRESAW.GEX");
  EXPECT_EQ(BaseLib::arch_sys[0].tipo, kTipoFijo);
}

TEST_F(BaseLibTest, FileNumbersOutsideTheDictionaryFindNothing) {
  ASSERT_TRUE(BaseLib::CargaDiccionario(Bytes(gexres::kEncoded<kSmall>)));
  // Starts with text in the buffer, so the empty answers below prove that the functions clear it.
  char out[kLongRuta] = "x";
  for (long n : {-1L, 3L, 60L, 255L}) {
    EXPECT_EQ(BaseLib::Entrada(n), nullptr) << n;
    EXPECT_EQ(BaseLib::ArchivoDe(n), -1) << n;
  }
  // The name functions take an unsigned number, so 0xFFFF is what -1 would become when passed to
  // them.
  for (unsigned short n : {3, 60, 61, 0xFFFF}) {
    EXPECT_STREQ(BaseLib::DameExtArch(n), "");
    EXPECT_STREQ(BaseLib::DameNomArch(out, n), "");
    EXPECT_STREQ(BaseLib::DameNombreCompleto(out, "/datos/", n), "");
  }
  // an index over a number beyond the dictionary orders no data file
  EXPECT_EQ(BaseLib::ArchivoDe(2), -1);
  // Entry 0 has relation -1 and so belongs to entry 1, which as a data file answers with its own
  // number.
  EXPECT_EQ(BaseLib::ArchivoDe(0), 1);
  EXPECT_EQ(BaseLib::ArchivoDe(1), 1);
}

TEST_F(BaseLibTest, MapCutShortIsALoadFailure) {
  const auto& full = gexres::kEncoded<kMap>;
  for (std::size_t n = 0; n < full.size(); ++n) {
    const std::vector<std::uint8_t> cut(full.begin(), full.begin() + n);
    EXPECT_FALSE(BaseLib::CargaPosiciones(cut)) << n;
  }
  ASSERT_TRUE(BaseLib::CargaPosiciones(Bytes(full)));
  ASSERT_EQ(BaseLib::NumPstpos, 2);
  EXPECT_EQ(BaseLib::Pstpos[1].archivo, 3);
  EXPECT_EQ(BaseLib::Pstpos[1].indice, -1);
  // loading a dictionary leaves the map in place
  ASSERT_TRUE(BaseLib::CargaDiccionario(Bytes(gexres::kEncoded<kSmall>)));
  EXPECT_EQ(BaseLib::NumPstpos, 2);
}

TEST_F(BaseLibTest, MissingResourceLoadsNothing) {
  // An empty span is refused before parsing, so it makes no difference whether the application
  // object or the resource is absent.
  EXPECT_FALSE(BaseLib::LoadFileDescription(1234));
  EXPECT_FALSE(BaseLib::LoadFilePosition(1234));
  EXPECT_EQ(BaseLib::TotArchs, 0);
}

TEST_F(BaseLibTest, ConfigurationWithoutADictionaryLoadsNothing) {
  WriteConfig("[CLIE]\nruta=otra\n");
  // With a count of 60 and no table, a loop that trusted TotArchs alone would read through a null
  // pointer; LoadConfig has to look at arch_sys first.
  BaseLib::TotArchs = 60;  // set by the program before the dictionary is loaded
  EXPECT_FALSE(BaseLib::LoadConfig());
  BaseLib::TotArchs = 0;
}

TEST(BaseLibKinds, KindByNameUpperCasesAndComparesTheBeginning) {
  struct Case {
    const char* text;
    short kind;
    const char* upper;
  };
  // Besides the plain names, the cases cover text after a known name, a name one letter short, an
  // empty text and a leading blank. The last three all fall to kind 13.
  const Case cases[] = {
      {"paradox", 3, "PARADOX"},     {"Paradox 7", 3, "PARADOX 7"}, {"dbase", 4, "DBASE"},
      {"IntrBase", 5, "INTRBASE"},   {"velko", 0, "VELKO"},         {"PARADO", 13, "PARADO"},
      {"MiAlias", 13, "MIALIAS"},    {"", 13, ""},                  {" paradox", 13, " PARADOX"},
  };
  for (const Case& c : cases) {
    // The text is copied to a local array because the function changes it in place, which the
    // literals do not allow.
    char text[32];
    std::snprintf(text, sizeof text, "%s", c.text);
    EXPECT_EQ(BaseLib::DameTipoArchInt(text), c.kind) << c.text;
    EXPECT_STREQ(text, c.upper);
  }
  EXPECT_EQ(BaseLib::DameTipoArchInt(nullptr), 13);
}

TEST_F(BaseLibTest, ConfigurationValueLongerThanAllowedIsRefusedNotCut) {
  // ruta gets exactly 159 characters and must come back whole; nombre gets 160 and must be
  // refused.
  const std::string allowed(kMaxValorIni, 'a');
  WriteConfig("[CLIE]\r\nruta=" + allowed + "\r\nnombre=" + allowed + "b\r\n");
  char out[kLongValorIni];
  const ProfileFile ini(Config().c_str());
  EXPECT_EQ(BaseLib::GetValEtiq(ini, "CLIE", "ruta", out), int(kMaxValorIni));
  EXPECT_EQ(out, allowed);
  EXPECT_EQ(BaseLib::GetValEtiq(ini, "CLIE", "nombre", out), 0);
  // out still held the value of ruta, so this shows that a refusal clears it.
  EXPECT_STREQ(out, "");
  EXPECT_EQ(BaseLib::GetValEtiq(ini, "CLIE", "falta", out), 0);
}

TEST_F(BaseLibTest, FolderOfTheLongestValueKeepsEveryCharacter) {
  ASSERT_TRUE(BaseLib::CargaDiccionario(Bytes(gexres::kEncoded<kSmall>)));
  // The slash and 158 letters make 159 characters, the longest value allowed. The added backslash
  // brings the folder to 160, and "CLIE.D07" the full path to 168, well within kLongRuta.
  const std::string ruta = "/" + std::string(kMaxValorIni - 1, 'r');
  WriteConfig("[CLIE]\r\nruta=" + ruta + "\r\n");
  ASSERT_TRUE(BaseLib::LoadConfig());
  const ARCHIVOS_SYS& e = BaseLib::arch_sys[1];
  EXPECT_EQ(std::string(e.Carpeta()), ruta + "\\");
  char out[kLongRuta];
  EXPECT_EQ(std::string(BaseLib::DameNombreCompleto(out, e.Carpeta(), 1)), ruta + "\\CLIE.D07");
  // the data folder may be 254 characters long
  std::string datos(kLongSubdir - 1, 'd');
  // Entry 0 is an index, hence ".X". 254 characters of folder and 8 of name make 262, and the
  // folder is joined as given, without a separator.
  EXPECT_EQ(std::string(BaseLib::DameNombreCompleto(out, datos.c_str(), 0)), datos + "CLIE.X07");
}

TEST_F(BaseLibTest, ConfigurationIsWrittenBackAndReadAgain) {
  ASSERT_TRUE(BaseLib::CargaDiccionario(Bytes(gexres::kEncoded<kSmall>)));
  WriteConfig(
      "[CLIE]\r\nruta=/otra\r\nnombre=CLIENTES\r\ndescripci\xF3n=Clientela\r\ntipo=dbase\r\n");
  ASSERT_TRUE(BaseLib::LoadConfig());
  ASSERT_TRUE(BaseLib::GuardaConfig());
  std::filesystem::rename(Config(), folder_ + "copia");
  // Dropping the dictionary discards the configured values in memory, so those checked below can
  // only have come through the file that GuardaConfig wrote.
  BaseLib::UnLoadFileDescription();
  ASSERT_TRUE(BaseLib::CargaDiccionario(Bytes(gexres::kEncoded<kSmall>)));
  std::filesystem::rename(folder_ + "copia", Config());
  ASSERT_TRUE(BaseLib::LoadConfig());
  const ARCHIVOS_SYS& e = BaseLib::arch_sys[1];
  // The first load added the backslash and GuardaConfig stored it; the second load finds a final
  // separator and must not add another.
  EXPECT_STREQ(e.Carpeta(), "/otra\\");
  EXPECT_STREQ(e.nomArch, "CLIENTES");
  EXPECT_EQ(e.nomCambiado, 1);
  EXPECT_STREQ(e.descripcion, "Clientela");
  EXPECT_EQ(e.descCambiada, 1);
  EXPECT_EQ(e.tipo, kTipoDbase);

  // back to the defaults: every key goes
  WriteConfig("[CLIE]\r\nnombre=clieee\r\n");
  ASSERT_TRUE(BaseLib::LoadConfig());
  ASSERT_TRUE(BaseLib::GuardaConfig());
  char out[kLongValorIni];
  for (const char* key : {"ruta", "nombre", "tipo"})
    EXPECT_EQ(GetPrivateProfileString("CLIE", key, "", out, sizeof out, Config().c_str()), 0) << key;
  EXPECT_EQ(BaseLib::arch_sys[1].nomCambiado, 0);
}

TEST_F(BaseLibTest, GuardaConfigReportsAFailedWrite) {
  ASSERT_TRUE(BaseLib::CargaDiccionario(Bytes(gexres::kEncoded<kSmall>)));
  WriteConfig("[CLIE]\r\nruta=/otra\r\n");
  ASSERT_TRUE(BaseLib::LoadConfig());
  // The folder is changed only after loading, so the entries are valid and just the writing fails,
  // for want of the directory.
  std::snprintf(BaseLib::SubdirExe, sizeof BaseLib::SubdirExe, "%sno/existe/", folder_.c_str());
  EXPECT_FALSE(BaseLib::GuardaConfig());
}

// A stand-in engine that records what the base library asks of it.
struct FakeEngine : motor::Motor {
  int starts = 0, stops = 0;
  bool startFails = false;
  std::string folder, alias;
  bool Inicia(const char* f, const char* lang) override {
    ++starts;
    folder = f;
    // Success also depends on the language, so a test that sees the engine start has checked that
    // "0009" was passed.
    return !startFails && std::string(lang) == "0009";
  }
  void Termina() override { ++stops; }
  bool TipoAlias(const char* a, char* out, std::size_t size) override {
    alias = a;
    // The text is filled in even for "NADA", where the answer is false, so a caller that ignored
    // the result would report "ORACLE".
    std::snprintf(out, size, "%s", alias == "VENTAS" ? "SYBASE" : "ORACLE");
    return alias != "NADA";
  }
  short AbreBase(std::string_view, bool, std::shared_ptr<motor::Base>&) override {
    return motor::kBaseDesconocida;
  }
};

TEST_F(BaseLibTest, EngineIsLoadedOnceAndUnloaded) {
  FakeEngine fake;
  fake.startFails = true;
  BaseLib::PonMotorBDE(&fake);
  EXPECT_FALSE(BaseLib::InicializaBDE());
  EXPECT_EQ(BaseLib::BDECargado, 0);
  fake.startFails = false;
  // Clears the failed attempt from the counters, so the single start expected below belongs to the
  // two successful calls.
  fake.starts = fake.stops = 0;
  EXPECT_TRUE(BaseLib::InicializaBDE());
  EXPECT_TRUE(BaseLib::InicializaBDE());
  EXPECT_EQ(fake.starts, 1);
  EXPECT_EQ(BaseLib::BDECargado, 1);
  BaseLib::DescargaBDE();
  // The second call must find the flag at 0 and not reach Termina again.
  BaseLib::DescargaBDE();
  EXPECT_EQ(fake.stops, 1);
  EXPECT_EQ(BaseLib::BDECargado, 0);
  BaseLib::PonMotorBDE(nullptr);
}

TEST_F(BaseLibTest, ApplicationObjectUnloadsTheEngine) {
  FakeEngine fake;
  BaseLib::PonMotorBDE(&fake);
  {
    // The inner block ends the life of the application object while fake still exists to record
    // the shutdown.
    VelApp app("GEXWEB 2.0", nullptr, nullptr, "", 0);
    ASSERT_TRUE(BaseLib::InicializaBDE());
  }
  EXPECT_EQ(fake.stops, 1);
  // TearDown depends on this too: with the flag at 0 it changes the engine without calling Termina
  // on fake, which is gone by then.
  EXPECT_EQ(BaseLib::BDECargado, 0);
}

TEST_F(BaseLibTest, EngineNameOfAKind) {
  ASSERT_TRUE(BaseLib::CargaDiccionario(Bytes(gexres::kEncoded<kSmall>)));
  ARCHIVOS_SYS& e = BaseLib::arch_sys[1];
  // Copies the text before freeing it, because DameTipoArchStr hands over ownership.
  auto name = [] {
    char* t = BaseLib::DameTipoArchStr(1);
    std::string s = t;
    VelFarFree(t);
    return s;
  };
  struct Case {
    unsigned char kind;
    const char* name;
  };
  for (const Case& c : {Case{0, "VELKO"}, Case{1, "VELKO"}, Case{3, "PARADOX"}, Case{4, "DBASE"},
                        Case{5, "INTRBASE"}, Case{13, "VELKO"}}) {
    e.tipo = c.kind;
    EXPECT_EQ(name(), c.name) << int(c.kind);
  }
  // kind 13: the alias is the folder without its final backslash
  FakeEngine fake;
  // Installing fake first shuts down the library's own engine if kind 13 above started it, so the
  // next name() starts fake.
  BaseLib::PonMotorBDE(&fake);
  char alias[] = "VENTAS\\";
  // dir points to a pointer, so changing folder is enough to give the entry another alias.
  char* folder = alias;
  e.dir = &folder;
  EXPECT_EQ(name(), "SQL SERVER");
  EXPECT_EQ(fake.alias, "VENTAS");
  char other[] = "CONTA\\";
  folder = other;
  EXPECT_EQ(name(), "ORACLE");
  char none[] = "NADA\\";
  folder = none;
  EXPECT_EQ(name(), "VELKO");
  // dir must leave the local variable before it goes out of scope, since the entry lives on until
  // TearDown.
  e.dir = &BaseLib::subdir;
  // fake is still loaded here, so it must be replaced while it exists: the change calls its
  // Termina.
  BaseLib::PonMotorBDE(nullptr);
}

}  // namespace
