// VelLstVelFil over a small dictionary (a data file and its index) with real
// native files in a temporary folder.
#include "base/vel_lst_vel_fil.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/base_lib.h"
#include "base/vel_dat.h"
#include "base/vel_idx.h"
#include "resources/resource_format.h"

namespace {

// 0: unique index over 1; 1: the data file; 2: a data file without objects.
constexpr gexres::DictionaryEntry kEntries[] = {
    {"CLIE", 5, -1, 0, "Indice", "CClie", "", 0, 0},
    {"CLIE", 16, 0, 0, "Clientes", "", "", 0, 0},
    {"PROV", 16, 0, 0, "Proveedores", "", "", 0, 0},
};
constexpr gexres::Dictionary kDict{kEntries};

// The list of a test: no program policy, only what the base class does.
class Lista : public VelLstVelFil {
 public:
  using VelLstVelFil::VelLstVelFil;
  bool ReadyArchs(VelLstVelFil*, unsigned char, ModoOpen, short) override { return false; }
  bool ReadyArchs(VelLstVelFil*, unsigned char, ModoOpen, short, char*, short) override { return false; }
  char* IniNameArch(char* out, unsigned short) override { return out; }
  char* IniNameArch(char* out, char*, unsigned short) override { return out; }
  short Marca(unsigned short n) const { return marcas[n]; }
};

class VelLstVelFilTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto& bytes = gexres::kEncoded<kDict>;
    ASSERT_TRUE(BaseLib::CargaDiccionario({bytes.data(), bytes.size()}));
    char templ[] = "/tmp/velLstXXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    folder_ = std::string(templ) + "/";
  }
  void TearDown() override {
    BaseLib::UnLoadFileDescription();
    std::filesystem::remove_all(folder_);
  }

  // A data file of three 16-byte records "REG1...", its control record
  // naming record 3, and an index of their 5-byte keys.
  void WriteFiles(VelDat& dat, VelIdx& idx) {
    ASSERT_EQ(dat.Crea(VelFil::ModoCompartido), 0);
    ASSERT_EQ(idx.Crea(VelFil::ModoCompartido), 0);
    for (unsigned r = 1; r <= 3; ++r) {
      char rec[17];
      std::snprintf(rec, sizeof rec, "K000%u record %u ", r, r);
      ASSERT_EQ(dat.Esc(r, rec), 0);
      ASSERT_TRUE(idx.Alta(rec, r));
    }
    char control[16] = {3};
    ASSERT_EQ(dat.Esc(0, control), 0);
  }

  std::string folder_;
};

TEST_F(VelLstVelFilTest, ConstructorMarksTheGivenNumbers) {
  const short numeros[] = {1, 0, 7, -2, 255, 2};
  Lista l(numeros);
  EXPECT_EQ(l.NumArchs(), 3);
  EXPECT_EQ(l.Marca(0), 1);
  EXPECT_EQ(l.Marca(1), 1);
  EXPECT_EQ(l.Marca(2), 0);  // after the end mark
  const short solo_fin[] = {255};
  Lista vacia(solo_fin);
  for (unsigned short n = 0; n < 3; ++n) EXPECT_FALSE(vacia.Marcado(n));
}

TEST_F(VelLstVelFilTest, MeteLstBeyondTheSizeIsIgnored) {
  const short numeros[] = {255};
  Lista l(numeros);
  VelDat dat((folder_ + "X").c_str(), 16);
  for (unsigned short n : {3, 60, 255, 0xFFFF}) {
    l.MeteLst(&dat, n);
    EXPECT_EQ(l.SacaLst(n), nullptr) << n;
  }
  l.MeteLst(&dat, 2);
  EXPECT_EQ(l.SacaLst(2), &dat);
}

TEST_F(VelLstVelFilTest, CierraTodoClosesMarkedFilesAndClearsTheOther) {
  VelDat dat((folder_ + "CLIE.D01").c_str(), 16);
  VelIdx idx((folder_ + "CLIE.X01").c_str(), 5);
  VelDat prov((folder_ + "PROV.D01").c_str(), 16);
  WriteFiles(dat, idx);
  ASSERT_EQ(prov.Crea(VelFil::ModoCompartido), 0);
  const short numeros[] = {0, 1, 255};
  Lista l(numeros);
  l.MeteLst(&idx, 0);
  l.MeteLst(&dat, 1);
  l.MeteLst(&prov, 2);  // not marked: stays open
  Lista otra(numeros);
  otra.MeteLst(&dat, 1);
  l.CierraTodo(&otra);
  EXPECT_EQ(dat.GetHandle(), 0);
  EXPECT_EQ(idx.GetHandle(), 0);
  EXPECT_EQ(dat.GetStatus(), 2);
  EXPECT_NE(prov.GetHandle(), 0);
  EXPECT_EQ(l.SacaLst(1), &dat);  // this list keeps its objects
  EXPECT_EQ(otra.SacaLst(1), nullptr);
  EXPECT_FALSE(otra.Marcado(1));
  prov.Cierra(0);
}

TEST_F(VelLstVelFilTest, BuscaRegRereadsTheCurrentRecord) {
  VelDat dat((folder_ + "CLIE.D01").c_str(), 16);
  VelIdx idx((folder_ + "CLIE.X01").c_str(), 5);
  WriteFiles(dat, idx);
  const short numeros[] = {0, 1, 255};
  Lista l(numeros);
  l.MeteLst(&idx, 0);
  l.MeteLst(&dat, 1);

  char rec[16];
  ASSERT_EQ(dat.Lee(2, rec), 0);
  EXPECT_TRUE(l.BuscaReg(1));
  EXPECT_EQ(dat.RetReg(), 2);

  unsigned reg = 0;
  ASSERT_TRUE(idx.Busca("K0003", reg));
  ASSERT_EQ(dat.Lee(1, rec), 0);
  EXPECT_TRUE(l.BuscaReg(0));
  EXPECT_EQ(dat.RetReg(), 3);  // the record the index stands on

  // a record past the last one the control record names is not reread
  char control[16] = {1};
  ASSERT_EQ(dat.Esc(0, control), 0);
  EXPECT_FALSE(l.BuscaReg(0));
  // files without objects, numbers outside the list
  EXPECT_FALSE(l.BuscaReg(2));
  EXPECT_FALSE(l.BuscaReg(3));
  l.CierraTodo(nullptr);
}

// An engine list: names in the test's folder, the control table after them.
class ListaMotor : public Lista {
 public:
  ListaMotor(const short* numeros, std::string carpeta) : Lista(numeros), carpeta_(std::move(carpeta)) {}
  char* IniNameArch(char* out, unsigned short n) override {
    std::snprintf(out, kLongRuta, "%sT%u", carpeta_.c_str(), n);
    return out;
  }
  char* IniNameArch(char* out, char* tabla, unsigned short n) override {
    std::snprintf(tabla, kLongNomArch, "C%u", n);
    return IniNameArch(out, n);
  }

 private:
  std::string carpeta_;
};

TEST_F(VelLstVelFilTest, EngineEntriesBecomeEngineTablesAndTheirIndexes) {
  BaseLib::arch_sys[0].tipo = kTipoParadox;
  BaseLib::arch_sys[1].tipo = kTipoParadox;
  const short numeros[] = {0, 1, 255};
  ListaMotor l(numeros, folder_);
  VelFil* idx = l.CreaArchivos(0);
  ASSERT_NE(idx, nullptr);
  EXPECT_EQ(idx->TipoFile(), VelFil::kTipoIdxBDE);
  ASSERT_NE(l.SacaLst(1), nullptr);
  EXPECT_EQ(l.SacaLst(1)->TipoFile(), VelFil::kTipoDatBDE);
  EXPECT_EQ(l.CreaArchivos(1), l.SacaLst(1));
  // Without their tables nothing opens.
  EXPECT_EQ(l.SacaLst(1)->ExisteArchivo(), 0);
  EXPECT_NE(l.SacaLst(1)->Abre(VelFil::ModoCompartido), 0);
  EXPECT_EQ(l.CreaArchivos(3), nullptr);
  EXPECT_EQ(l.CreaArchivos(-1), nullptr);
}

}  // namespace
