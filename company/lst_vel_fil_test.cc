// The company file list over the program's dictionary: the GEX file names,
// the classes chosen per entry, and a company folder written by the library
// and opened again by number.
#include "company/lst_vel_fil.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/table_description.h"
#include "base/vel_app.h"
#include "base/vel_dat.h"
#include "base/vel_idx.h"
#include "resources/program_resources.h"

namespace {

// Gives each test an empty data folder and program folder under /tmp and points the static
// settings of BaseLib at them. Those settings outlive a test, so SetUp sets the company back to 1
// and reloads dictionary and configuration, and TearDown undoes what would otherwise refer to the
// destroyed fixture.
class LstVelFilTest : public testing::Test {
 protected:
  void SetUp() override {
    gexres::InstallProgramResources();
    app_ = std::make_unique<VelApp>("GEXWEB 2.0", nullptr, nullptr, "", 0);
    // A writable array, because mkdtemp replaces the six X's in place; the name is read from it
    // afterwards.
    char templ[] = "/tmp/lstvelXXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    root_ = std::string(templ) + "/";
    datos_ = root_ + "datos/";
    exe_ = root_ + "exe/";
    std::filesystem::create_directories(datos_);
    std::filesystem::create_directories(exe_);
    std::snprintf(subdir_, sizeof subdir_, "%s", datos_.c_str());
    // BaseLib::subdir is a pointer and is about to refer to a buffer inside this fixture. The old
    // value is kept for TearDown, or the pointer would dangle once the fixture is destroyed.
    subdirPrevio_ = BaseLib::subdir;
    BaseLib::subdir = subdir_;
    std::snprintf(BaseLib::SubdirExe, sizeof BaseLib::SubdirExe, "%s", exe_.c_str());
    std::snprintf(BaseLib::ArchIni, sizeof BaseLib::ArchIni, "GEXWIN.INI");
    BaseLib::num_emp = 1;
    ASSERT_TRUE(BaseLib::LoadFileDescription(32235));
    ASSERT_TRUE(BaseLib::LoadConfig());
  }
  void TearDown() override {
    BaseLib::UnLoadFileDescription();
    BaseLib::subdir = subdirPrevio_;
    std::filesystem::remove_all(root_);
  }
  void Configure(const std::string& text) {
    // The temporary stream is closed at the end of this statement, so LoadConfig reads the
    // complete text. The entries change only with that reload, and any path built earlier keeps
    // its old form.
    std::ofstream(exe_ + "GEXWIN.01") << text;
    ASSERT_TRUE(BaseLib::LoadConfig());
  }
  static std::string Path(unsigned short n) {
    // Naming needs no file of its own in the list, so the end mark alone is enough to build one.
    static const short kNone[] = {255};
    LstVelFil l(kNone);
    char out[kLongRuta];
    return l.IniNameArch(out, n);
  }

  std::unique_ptr<VelApp> app_;
  char subdir_[kLongSubdir] = {};
  char* subdirPrevio_ = nullptr;
  std::string root_, datos_, exe_;
};

TEST_F(LstVelFilTest, FileNamesOfTheGexSystem) {
  struct Case {
    short company;
    unsigned short n;
    std::string path;
  };
  // The rows cover the separate naming rules: plain entries, mask indexes, and the two files of
  // the program's folder. Company 7 gives 07, company 12 leaves EMPRESAW.GEX without a number, and
  // 60, which has no dictionary entry, gives an empty path.
  const std::vector<Case> cases = {
      {1, 22, datos_ + "CLIE.D01"},      {1, 0, datos_ + "CLIE.X01"},     {1, 14, datos_ + "CLIM.X01"},
      {1, 15, datos_ + "PROM.X01"},      {1, 19, datos_ + "INVM.X01"},    {1, 16, datos_ + "FCLI.X01"},
      {1, 55, exe_ + "USUARIOW.D01"},    {1, 56, exe_ + "EMPRESAW.GEX"},  {7, 24, datos_ + "FACT.D07"},
      {12, 27, datos_ + "INVE.D12"},     {12, 56, exe_ + "EMPRESAW.GEX"}, {7, 60, ""},
  };
  for (const Case& c : cases) {
    BaseLib::num_emp = c.company;
    EXPECT_EQ(Path(c.n), c.path) << c.n;
  }
  // naming leaves the entry's pattern as it was
  EXPECT_STREQ(BaseLib::Entrada(22)->nomArch, "CLIEee");
}

TEST_F(LstVelFilTest, NameWithoutCompanyMarkHasNoNumber) {
  // CLIENTES lacks the mark ee, so nothing is cut from it and no company number follows the
  // extension.
  Configure("[CLIE]\r\nnombre=CLIENTES\r\n");
  EXPECT_EQ(Path(22), datos_ + "CLIENTES.D");
  EXPECT_EQ(Path(0), datos_ + "CLIENTES.X");
  // the mask index takes its name from the data file, without a number too
  EXPECT_EQ(Path(14), datos_ + "CLIENTEM.X");
}

TEST_F(LstVelFilTest, MaskIndexesTakeTheirDataFileNameWithM) {
  // CLNTee is cut to CLNT and its last letter changed, giving CLNM; ARTICULOSee gives ARTICULOM in
  // the same way. The folder set under [CLIE] reaches index 14 as well.
  Configure("[CLIE]\r\nnombre=CLNTee\r\nruta=/otra/\r\n[INVE]\r\nnombre=ARTICULOSee\r\n");
  EXPECT_STREQ(BaseLib::Entrada(14)->nomArch, "CLIMee");  // its own pattern differs
  EXPECT_EQ(Path(14), "/otra/CLNM.X01");
  EXPECT_EQ(Path(19), datos_ + "ARTICULOM.X01");
}

TEST_F(LstVelFilTest, TableNamesOfEngineTables) {
  Configure("[CLIE]\r\ntipo=paradox\r\n[COMP]\r\ntipo=dbase\r\n");
  static const short kNone[] = {255};
  LstVelFil l(kNone);
  char out[kLongRuta], tabla[kLongNomArch];
  struct Case {
    unsigned short n;
    const char* table;
    std::string path;
  };
  // The engine kind set for CLIE also holds for its index 0, which therefore loses its extension
  // and shares the path CLIE01. File 23 stays native and keeps .D01.
  const Case cases[] = {
      {22, "CL0E01", datos_ + "CLIE01"},   // the next-to-last character becomes 0
      {29, "COM001", datos_ + "COMP01"},   // for 29 the last one
      {0, "sin cambio", datos_ + "CLIE01"},  // an index: no table name
      {23, "sin cambio", datos_ + "PROV.D01"},
  };
  for (const Case& c : cases) {
    // Refilled before each call, so that "sin cambio" afterwards proves the call did not write the
    // table name.
    std::snprintf(tabla, sizeof tabla, "sin cambio");
    EXPECT_EQ(std::string(l.IniNameArch(out, tabla, c.n)), c.path) << c.n;
    EXPECT_STREQ(tabla, c.table) << c.n;
  }
}

TEST_F(LstVelFilTest, NameWithoutFolder) {
  static const short kNone[] = {255};
  LstVelFil l(kNone);
  char out[kLongNomArch];
  EXPECT_STREQ(l.NombreSinRuta(out, 22), "CLIE.D01");
  // The configured folder ends without a separator. Getting CLIE.X01 rather than EMP01CLIE.X01
  // shows that one stands between folder and name, and that the cut is made there.
  Configure("[CLIE]\r\nruta=C:\\GEX\\EMP01\r\n");
  EXPECT_STREQ(l.NombreSinRuta(out, 0), "CLIE.X01");
  // With an empty folder the path has no separator, the case in which NombreSinRuta copies all of
  // it.
  BaseLib::subdir[0] = '\0';
  EXPECT_STREQ(l.NombreSinRuta(out, 23), "PROV.D01");
}

TEST_F(LstVelFilTest, OnlyTheDocumentFilesAreNotFlat) {
  static const short kNone[] = {255};
  LstVelFil l(kNone);
  for (short n = 0; n < BaseLib::TotArchs; ++n) EXPECT_EQ(l.EsArchivoPlano(n), n != 24 && n != 29) << n;
  EXPECT_EQ(l.CreaArchNoPlanos(22), nullptr);
}

TEST_F(LstVelFilTest, EndMarkAloneWantsNoFile) {
  short numeros[] = {255};
  LstVelFil l(numeros);
  // No number is marked, so the loop in ReadyArchs has nothing to do and its initial true is the
  // answer. CreaLstArch then still hands over a real list, which has to be deleted.
  EXPECT_TRUE(l.ReadyArchs(nullptr, 1, VelFil::ModoCompartido, 0));
  VelLstVelFil* lista = nullptr;
  ASSERT_TRUE(CreaLstArch(&lista, numeros, BaseLib::arch_sys, 0));
  ASSERT_NE(lista, nullptr);
  lista->CierraTodo(nullptr);
  delete lista;
}

// ---- A company folder written by the library ------------------------------

// Writes a data file of records and an index of their keys (the key is the
// record's first keyLen bytes).
void WriteTable(const std::string& dat, const std::string& idx, short recLen, short keyLen,
                const std::vector<std::string>& records) {
  VelDat d(dat.c_str(), recLen);
  ASSERT_EQ(d.Crea(VelFil::ModoCompartido), 0);
  VelIdx x(idx.c_str(), keyLen);
  ASSERT_EQ(x.Crea(VelFil::ModoCompartido), 0);
  std::vector<char> rec(static_cast<std::size_t>(recLen));
  unsigned n = 0;
  for (const std::string& r : records) {
    // Blanks are put back before each record, so a short text does not keep the tail of the longer
    // one before it.
    std::fill(rec.begin(), rec.end(), ' ');
    std::memcpy(rec.data(), r.data(), std::min(r.size(), rec.size()));
    // Records are numbered from 1, because record 0 is kept for the count written below; the index
    // stores the same number beside the key.
    ASSERT_EQ(d.Esc(++n, rec.data()), 0);
    ASSERT_TRUE(x.Alta(rec.data(), n));
  }
  std::fill(rec.begin(), rec.end(), '\0');
  // The count goes into a single byte and the rest of record 0 is zero, which is enough for the
  // two or three records of the tables here.
  rec[0] = static_cast<char>(n);
  ASSERT_EQ(d.Esc(0, rec.data()), 0);
  d.Cierra(0);
  x.Cierra(0);
}

// Adds three native tables with their indexes to the empty folders. The record and key lengths
// passed to WriteTable have to agree with the dictionary, since the list opens the files with the
// lengths it finds there.
class CompanyFolder : public LstVelFilTest {
 protected:
  void SetUp() override {
    LstVelFilTest::SetUp();
    WriteTable(datos_ + "CLIE.D01", datos_ + "CLIE.X01", 317, 5, clie_);
    WriteTable(datos_ + "INVE.D01", datos_ + "INVE.X01", 263, 16, inve_);
    WriteTable(datos_ + "FACT.D01", datos_ + "FACT.X01", 189, 8, fact_);
  }
  // file number of each data file and its index, with what they hold
  struct Table {
    short data, index;
    const std::vector<std::string>* records;
  };
  std::vector<Table> Tables() const { return {{22, 0, &clie_}, {27, 5, &inve_}, {24, 2, &fact_}}; }

  const std::vector<std::string> clie_ = {"C0001Ana Ruiz", "C0002Luis Mora", "C0003Eva Sol"};
  const std::vector<std::string> inve_ = {"TORNILLO-3/8    Tornillo", "ARANDELA-1      Arandela"};
  const std::vector<std::string> fact_ = {"FF000001C0001", "FF000002C0003", "RR000001C0002"};
};

TEST_F(CompanyFolder, FilesOpenedByNumberReadBackWhatWasWritten) {
  short numeros[] = {22, 0, 27, 5, 24, 2, 255};
  VelLstVelFil* lista = nullptr;
  ASSERT_TRUE(CreaLstArch(&lista, numeros, BaseLib::arch_sys, 0));
  for (const Table& t : Tables()) {
    VelFil* dat = lista->SacaLst(t.data);
    VelFil* idx = lista->SacaLst(t.index);
    ASSERT_NE(dat, nullptr);
    ASSERT_NE(idx, nullptr);
    EXPECT_EQ(dat->TipoFile(), VelFil::kTipoDat);
    EXPECT_EQ(idx->TipoFile(), VelFil::kTipoIdx);
    EXPECT_EQ(dat->LongReg(), BaseLib::Entrada(t.data)->longitud);
    std::vector<char> rec(static_cast<std::size_t>(dat->LongReg()));
    const short keyLen = BaseLib::Entrada(t.index)->longitud;
    // every record through its key, in key order
    std::map<std::string, std::string> byKey;
    // The map sorts the records as the index should. The products were written TORNILLO first and
    // ARANDELA second, so the walk has to give record 2 and then record 1.
    for (const std::string& r : *t.records) byKey[std::string(r.substr(0, keyLen))] = r;
    unsigned reg = 0;
    for (const auto& [key, r] : byKey) {
      // Each call steps to the next key and leaves in reg the number of its data record, which Lee
      // then uses.
      ASSERT_TRUE(idx->Mueve(reg, 1)) << key;
      EXPECT_EQ(std::string(idx->RetCve(), keyLen), key);
      ASSERT_EQ(dat->Lee(reg, rec.data()), 0);
      EXPECT_EQ(std::string(rec.data(), r.size()), r);
      // The last byte is still a blank, so the padding came back up to the full record length.
      EXPECT_EQ(rec.back(), ' ');
      EXPECT_TRUE(lista->BuscaReg(t.index));
    }
  }
  lista->CierraTodo(BaseLib::GexArch);
  // CierraTodo closes the files but leaves their objects in the list, so they can still be asked
  // for their handle.
  for (const Table& t : Tables()) EXPECT_EQ(lista->SacaLst(t.data)->GetHandle(), 0);
  delete lista;
}

TEST_F(CompanyFolder, MissingFileFailsAndLeavesNoList) {
  short numeros[] = {22, 0, 30, 8, 255};  // no salesman files in the folder
  short none[] = {255};
  // A list on the stack serves as the old value of the pointer. CreaLstArch has to overwrite it
  // with null without destroying what it pointed to.
  LstVelFil previa(none);
  VelLstVelFil* lista = &previa;
  EXPECT_FALSE(CreaLstArch(&lista, numeros, BaseLib::arch_sys, 0));
  EXPECT_EQ(lista, nullptr);
}

TEST_F(CompanyFolder, ActionOneChecksFilesWithoutOpeningThem) {
  short numeros[] = {22, 0, 255};
  LstVelFil l(numeros);
  EXPECT_TRUE(l.ReadyArchs(nullptr, 1, VelFil::ModoCompartido, 1));
  EXPECT_EQ(l.SacaLst(22)->GetHandle(), 0);
  EXPECT_EQ(l.SacaLst(0)->GetHandle(), 0);
  // Only the customers' file exists: 22 passes the existence test and 23 fails it, which makes the
  // whole answer false.
  short faltan[] = {22, 23, 255};
  LstVelFil m(faltan);
  EXPECT_FALSE(m.ReadyArchs(nullptr, 1, VelFil::ModoCompartido, 1));
}

TEST_F(CompanyFolder, ActionTwoMovesTheFilesToAnotherCompany) {
  std::filesystem::copy_file(datos_ + "CLIE.D01", datos_ + "CLIE.D02");
  std::filesystem::copy_file(datos_ + "CLIE.X01", datos_ + "CLIE.X02");
  short numeros[] = {22, 0, 255};
  LstVelFil l(numeros);
  ASSERT_TRUE(l.ReadyArchs(nullptr, 1, VelFil::ModoCompartido, 0));
  // The files of company 1 are closed before the change. Action 2 then reuses the same objects,
  // gives them the paths built with the new number and opens them.
  l.CierraTodo(nullptr);
  BaseLib::num_emp = 2;
  ASSERT_TRUE(l.ReadyArchs(nullptr, 1, VelFil::ModoCompartido, 2));
  EXPECT_EQ(std::string(l.SacaLst(22)->GetNombre()), datos_ + "CLIE.D02");
  EXPECT_NE(l.SacaLst(22)->GetHandle(), 0);
  l.CierraTodo(nullptr);
}

TEST_F(CompanyFolder, EngineKindWithoutItsTablesFailsToOpenAndNativeFilesStillDo) {
  Configure("[CLIE]\r\ntipo=PARADOX\r\n[FACT]\r\ntipo=dbase\r\n");
  const std::vector<std::vector<short>> engine = {{22, 255}, {0, 255}, {24, 2, 255}, {14, 255}};
  // Each row is copied because CreaLstArch takes a pointer to non-const numbers.
  for (auto numeros : engine) {
    VelLstVelFil* lista = nullptr;
    EXPECT_FALSE(CreaLstArch(&lista, numeros.data(), BaseLib::arch_sys, 0)) << numeros[0];
    EXPECT_EQ(lista, nullptr);
  }
  short nativos[] = {27, 5, 255};
  VelLstVelFil* lista = nullptr;
  ASSERT_TRUE(CreaLstArch(&lista, nativos, BaseLib::arch_sys, 0));
  lista->CierraTodo(nullptr);
  delete lista;
}

// ---- A customer record field by field -------------------------------------

TEST_F(CompanyFolder, CustomerFieldsLieAtTheOffsetsOfTheirDescription) {
  const plat::Resource* r = app_->FindResourceA(21200);
  ASSERT_NE(r, nullptr);
  DescTabla t;
  ASSERT_TRUE(LeeDescTabla(r->data, t));
  const short recLen = BaseLib::Entrada(t.archivo)->longitud;

  // A value of each field by its type, distinct from field to field.
  auto value = [](const DescCampo& c, int i) {
    std::vector<std::uint8_t> v(c.longitud);
    switch (c.tipo) {
      case 7: {
        const std::int16_t x = static_cast<std::int16_t>(-1000 - i);
        std::memcpy(v.data(), &x, 2);
        break;
      }
      case 3:
        v = {static_cast<std::uint8_t>(i), 12, 124};
        break;
      case 8: {
        const float x = 1.5f + i;
        std::memcpy(v.data(), &x, 4);
        break;
      }
      case 9: {
        const double x = 1e6 + i / 4.0;
        std::memcpy(v.data(), &x, 8);
        break;
      }
      case 36: {
        const std::int32_t x = -70000 - i;
        std::memcpy(v.data(), &x, 4);
        break;
      }
      default:
        for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<std::uint8_t>('A' + (i + k) % 26);
    }
    return v;
  };

  std::vector<char> rec(static_cast<std::size_t>(recLen), 0);
  std::size_t off = 0;
  for (std::size_t i = 0; i < t.campos.size(); ++i) {
    const auto v = value(t.campos[i], static_cast<int>(i));
    // Checked before the copy, which would otherwise write past rec if the described lengths
    // exceeded the record.
    ASSERT_LE(off + v.size(), rec.size()) << t.campos[i].nombre;
    std::memcpy(rec.data() + off, v.data(), v.size());
    off += v.size();
  }
  EXPECT_EQ(off, static_cast<std::size_t>(recLen));
  {
    VelDat d((datos_ + "CLIE.D01").c_str(), recLen);
    ASSERT_EQ(d.Abre(VelFil::ModoCompartido), 0);
    // Overwrites record 2 but not its key in the index, which is why the record is read back below
    // by number and not through the index.
    ASSERT_EQ(d.Esc(2, rec.data()), 0);
    d.Cierra(0);
  }

  short numeros[] = {22, 0, 255};
  VelLstVelFil* lista = nullptr;
  ASSERT_TRUE(CreaLstArch(&lista, numeros, BaseLib::arch_sys, 0));
  std::vector<char> back(static_cast<std::size_t>(recLen));
  ASSERT_EQ(lista->SacaLst(22)->Lee(2, back.data()), 0);
  off = 0;
  for (std::size_t i = 0; i < t.campos.size(); ++i) {
    const DescCampo& c = t.campos[i];
    const auto expected = value(c, static_cast<int>(i));
    const std::vector<std::uint8_t> got(back.begin() + static_cast<long>(off),
                                        back.begin() + static_cast<long>(off + c.longitud));
    // The bytes are compared in storage form, so no conversion can hide a difference; the offset
    // is summed again from the lengths exactly as when writing.
    EXPECT_EQ(got, expected) << c.nombre << " at " << off;
    off += c.longitud;
  }
  EXPECT_EQ(t.campos[14].nombre, "Vend");
  EXPECT_EQ(std::string(back.data() + 235, 5), "OPQRS");  // Vend lies at byte 235
  lista->CierraTodo(nullptr);
  delete lista;
}

}  // namespace
