// The program's data dictionary and data-file map as BaseLib loads them:
// their consistency with the table descriptions, and the file names and
// configuration of a company over the real entries.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/base_lib.h"
#include "base/table_description.h"
#include "base/vel_app.h"
#include "platform/resources.h"
#include "resources/program_resources.h"

namespace {

// A view of the resource's own bytes, not a copy. An id the program module lacks gives an empty
// span, so callers never dereference a null resource.
std::span<const std::uint8_t> Rc(std::uint16_t id) {
  const plat::Resource* r = plat::FindIn(plat::ProgramModule(), plat::kRcData, id);
  return r ? r->data : std::span<const std::uint8_t>{};
}

// BaseLib keeps the dictionary, the map and the company number in static members, so the tests
// share them. SetUp loads them afresh before each test and puts the company back to 7, whatever
// the test before left there.
class Dictionary : public testing::Test {
 protected:
  void SetUp() override {
    gexres::InstallProgramResources();
    app_ = std::make_unique<VelApp>("GEXWEB 2.0", nullptr, nullptr, "", 0);
    char templ[] = "/tmp/dictXXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    // The closing slash matters: Configure appends the file name straight to folder_.
    folder_ = std::string(templ) + "/";
    std::snprintf(BaseLib::SubdirExe, sizeof BaseLib::SubdirExe, "%s", folder_.c_str());
    std::snprintf(BaseLib::ArchIni, sizeof BaseLib::ArchIni, "GEXWIN.INI");
    // Company 7 gives the 07 in the expected names and in the name of the configuration file that
    // Configure writes.
    BaseLib::num_emp = 7;
    ASSERT_TRUE(BaseLib::LoadFileDescription(32235));
    ASSERT_TRUE(BaseLib::LoadFilePosition(32234));
  }
  void TearDown() override {
    BaseLib::UnLoadFileDescription();
    std::filesystem::remove_all(folder_);
  }
  // Each call truncates the file, so a second call in a test replaces the whole configuration
  // instead of adding to it. The temporary stream closes at the end of its statement, so the text
  // is on disk before LoadConfig reads it.
  void Configure(const std::string& text) {
    std::ofstream(folder_ + "GEXWIN.07") << text;
    ASSERT_TRUE(BaseLib::LoadConfig());
  }
  static std::string Name(unsigned short n) {
    char out[kLongNomArch];
    return BaseLib::DameNomArch(out, n);
  }
  static std::string Folder(unsigned short n) { return BaseLib::Entrada(n)->Carpeta(); }

  std::unique_ptr<VelApp> app_;
  std::string folder_;
};

TEST_F(Dictionary, HasSixtyEntriesOfIndexesAndDataFiles) {
  ASSERT_EQ(BaseLib::TotArchs, 60);
  for (short n = 0; n < BaseLib::TotArchs; ++n) {
    // Entries 0 to 21 and 58 are the 23 indexes; the other 37, 22 to 57 and 59, are data files.
    const bool index = n <= 21 || n == 58;
    EXPECT_EQ(BaseLib::Entrada(n)->EsIndice(), index) << n;
  }
}

TEST_F(Dictionary, EveryIndexOrdersADataFile) {
  for (short n = 0; n < BaseLib::TotArchs; ++n) {
    const ARCHIVOS_SYS& e = *BaseLib::Entrada(n);
    if (!e.EsIndice()) continue;
    const short data = BaseLib::ArchivoDe(n);
    // Fatal, because the next line uses the number to look up an entry and dereferences it.
    ASSERT_GE(data, 22) << n;
    EXPECT_FALSE(BaseLib::Entrada(data)->EsIndice()) << n;
    EXPECT_GT(e.longitud, 0) << n;
    EXPECT_LT(e.longitud, 50) << n;  // native keys hold at most 49 bytes
  }
}

// Each data file's description exists and its stored fields fill the record:
// a composite through its header table; the remark tables describe one text
// of 255 characters, longer than their 30-byte records.
TEST_F(Dictionary, DataFileRecordsMatchTheirDescriptions) {
  for (short n = 0; n < BaseLib::TotArchs; ++n) {
    const ARCHIVOS_SYS& e = *BaseLib::Entrada(n);
    if (e.EsIndice() || e.idCampos == 0) continue;
    SCOPED_TRACE(e.nombre);
    std::uint16_t id = static_cast<std::uint16_t>(e.idCampos);
    std::vector<std::uint16_t> parts;
    // Only 21202 and 21206 are replaced by the first of their two parts, the header table. Any
    // other id is read as it stands.
    if (LeeDescCompuesta(Rc(id), parts) && (id == 21202 || id == 21206)) {
      ASSERT_EQ(parts.size(), 2u);
      id = parts[0];
    }
    DescTabla t;
    ASSERT_TRUE(LeeDescTabla(Rc(id), t)) << id;
    // The payables concepts (21211) name the receivables concepts file 34 as
    // theirs, as GEX describes them; no query type opens either file.
    EXPECT_EQ(t.archivo, id == 21211 ? 34 : n);
    // A negative index number means that the description names no index, so there is nothing to
    // pair.
    if (t.indice >= 0) {
      EXPECT_EQ(BaseLib::ArchivoDe(t.indice), n);
    }
    int stored = 0;
    for (const DescCampo& c : t.campos)
      if (c.Almacenado()) stored += c.longitud;
    if (id >= 21230) {
      EXPECT_EQ(stored, 255);
      EXPECT_EQ(e.longitud, 30);
    } else {
      EXPECT_EQ(stored, e.longitud);
    }
    // The control record may be shorter than a data record but must fit in one, hence a limit and
    // not an equality.
    if (e.idControl) {
      std::vector<DescCampo> control;
      ASSERT_TRUE(LeeDescControl(Rc(static_cast<std::uint16_t>(e.idControl)), control));
      int length = 0;
      for (const DescCampo& c : control) length += c.longitud;
      EXPECT_LE(length, e.longitud);
    }
  }
}

TEST_F(Dictionary, RecordLengthsOfTheQueriedFiles) {
  struct Case {
    short file;
    const char* name;
    short length;
  };
  // The lengths are written out here because the test above only compares the dictionary with the
  // descriptions: if both changed together it would still pass.
  for (const Case& c : {Case{22, "CLIE", 317}, Case{23, "PROV", 317}, Case{24, "FACT", 189},
                        Case{29, "COMP", 145}, Case{27, "INVE", 263}, Case{28, "MINV", 96},
                        Case{30, "VEND", 45}, Case{31, "MULT", 85}}) {
    EXPECT_STREQ(BaseLib::Entrada(c.file)->nombre, c.name);
    EXPECT_EQ(BaseLib::Entrada(c.file)->longitud, c.length) << c.name;
  }
}

TEST_F(Dictionary, MapPairsDataFilesWithTheirMainIndex) {
  ASSERT_EQ(BaseLib::NumPstpos, 10);
  for (short i = 0; i < BaseLib::NumPstpos; ++i) {
    const POSARCH& p = BaseLib::Pstpos[i];
    if (p.archivo >= BaseLib::TotArchs) {
      // 60 and 61 lie beyond the dictionary: a lookup finds nothing
      EXPECT_EQ(BaseLib::Entrada(p.archivo), nullptr);
      EXPECT_EQ(p.indice, -1);
      continue;
    }
    EXPECT_FALSE(BaseLib::Entrada(p.archivo)->EsIndice()) << p.archivo;
    EXPECT_EQ(BaseLib::ArchivoDe(p.indice), p.archivo);
  }
  EXPECT_EQ(BaseLib::Pstpos[8].archivo, 60);
  EXPECT_EQ(BaseLib::Pstpos[9].archivo, 61);
}

TEST_F(Dictionary, FileNamesCarryTheCompanyNumber) {
  struct Case {
    short company;
    unsigned short entry;
    const char* name;
  };
  const Case cases[] = {
      {7, 22, "CLIE.D07"}, {7, 0, "CLIE.X07"},     {7, 56, "EMPRESAW.GEX"}, {7, 14, "CLIM.X07"},
      {12, 24, "FACT.D12"}, {12, 58, "CONFEST.X12"}, {1, 55, "USUARIOW.D01"},
  };
  for (const Case& c : cases) {
    // The names follow num_emp at the time of the call, with no reload of the dictionary: entry 24
    // gives FACT.D12 for company 12. One digit is padded, so company 1 gives D01, while
    // EMPRESAW.GEX carries no number.
    BaseLib::num_emp = c.company;
    EXPECT_EQ(Name(c.entry), c.name) << c.entry;
  }
  BaseLib::num_emp = 7;
  char out[kLongRuta];
  EXPECT_STREQ(BaseLib::DameNombreCompleto(out, "/datos/", 27), "/datos/INVE.D07");
  EXPECT_STREQ(BaseLib::DameExtArch(56), "");
}

TEST_F(Dictionary, RutaMovesADataFileWithItsIndexes) {
  Configure("[CLIE]\r\nruta=/datos/otra\r\n");
  // One section moves data file 22 and its indexes 0 and 14. A folder given without a closing
  // separator gets a backslash; the /x/ below already has one and stays as it is.
  for (unsigned short n : {22, 0, 14}) EXPECT_EQ(Folder(n), "/datos/otra\\") << n;
  for (unsigned short n : {23, 1, 24, 2}) EXPECT_EQ(Folder(n), "") << n;
  // A moved entry points to its own folder buffer; the others point to the shared BaseLib::subdir.
  EXPECT_EQ(BaseLib::Entrada(22)->dir, &BaseLib::Entrada(22)->dirPropio);
  // without the key the entries use the data folder again
  Configure("[PROV]\r\nruta=/x/\r\n");
  EXPECT_EQ(BaseLib::Entrada(22)->dir, &BaseLib::subdir);
  EXPECT_EQ(Folder(23), "/x/");
}

TEST_F(Dictionary, TipoParadoxDropsTheExtension) {
  Configure("[CLIE]\r\ntipo=paradox\r\n");
  EXPECT_EQ(BaseLib::Entrada(22)->tipo, kTipoParadox);
  EXPECT_EQ(BaseLib::Entrada(0)->tipo, kTipoParadox);
  // The number joins the name without a dot, so the data file and its main index end up with the
  // same name.
  EXPECT_EQ(Name(22), "CLIE07");
  EXPECT_EQ(Name(0), "CLIE07");
  EXPECT_EQ(Name(23), "PROV.D07");
}

TEST_F(Dictionary, NombreRenamesTheFileAndItsIndexOfTheSameName) {
  // The ee at the end is the company mark: it is dropped from the name, and the number goes in the
  // extension, as in VENTAS.D07. The key holds an accented letter as the single byte 0xF3.
  Configure("[FACT]\r\nnombre=VENTASee\r\ndescripci\xF3n=Ventas\r\n");
  EXPECT_EQ(Name(24), "VENTAS.D07");
  EXPECT_EQ(Name(2), "VENTAS.X07");
  // Indexes 16 and 20 also order file 24, but have names of their own and keep them.
  EXPECT_EQ(Name(16), "FCLI.X07");
  EXPECT_EQ(Name(20), "FACF.X07");
  EXPECT_EQ(BaseLib::Entrada(24)->nomCambiado, 1);
  EXPECT_STREQ(BaseLib::Entrada(24)->descripcion, "Ventas");
  EXPECT_STREQ(BaseLib::Entrada(16)->descripcion, "Indice doctos. por cliente");
  // a name without the company mark is used as it stands
  Configure("[FACT]\r\nnombre=HISTORIA\r\n");
  EXPECT_EQ(Name(24), "HISTORIA.D");
}

TEST_F(Dictionary, FixedFileIsNotConfigurable) {
  // All three keys are given at once, and the checks below show that none of them takes effect on
  // a fixed file.
  Configure("[EMPRESAW.GEX]\r\nruta=/x\r\nnombre=OTRA\r\ntipo=dbase\r\n");
  EXPECT_EQ(Name(56), "EMPRESAW.GEX");
  EXPECT_EQ(Folder(56), "");
  EXPECT_EQ(BaseLib::Entrada(56)->tipo, kTipoFijo);
}

}  // namespace
