// The agreement check of a data file and its index.
#include "company/concordancia.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "base/vel_dat.h"
#include "base/vel_idx.h"
#include "company/numeros_gex.h"
#include "platform/byte_order.h"
#include "testing/test_dir.h"

namespace {

constexpr short kLon = 317;  // a customer record
constexpr int kRegistros = 5;

std::string Cliente(int i) {
  std::string r = "C000" + std::to_string(i) + "Nombre del cliente";
  r.resize(kLon, ' ');
  return r;
}

// A customer file of five records and its index, both sound; a case changes
// them before the check.
class ConcordanciaTest : public ::testing::Test {
 public:
  void Prepara(std::uint32_t ultimo = kRegistros) {
    std::string bytes(kLon, '\0');
    PutU32le(reinterpret_cast<unsigned char*>(bytes.data()), ultimo);
    for (int i = 1; i <= kRegistros; ++i) bytes += Cliente(i);
    std::ofstream(datos, std::ios::binary) << bytes;
    ASSERT_EQ(idx.Crea(VelFil::ModoCompartido), 0);
    for (int i = 1; i <= kRegistros; ++i) ASSERT_TRUE(idx.Alta(Cliente(i).c_str(), unsigned(i)));
    ASSERT_EQ(dat.Abre(VelFil::ModoCompartido), 0);
  }
  void EnBlanco(unsigned reg) {
    std::string b(kLon, ' ');
    ASSERT_EQ(dat.Esc(reg, b.data()), 0);
  }
  void TearDown() override {
    dat.Cierra(0);
    idx.Cierra(0);
  }

  TestDir dir;
  std::string datos = dir / "CLIE.D01";
  VelDat dat{datos.c_str(), kLon};
  VelIdx idx{(dir / "CLIE.X01").c_str(), 5};
};

TEST_F(ConcordanciaTest, ASoundFileAndIndexAgree) {
  Prepara();
  const Concordancia r = RevisaConcordancia(dat, idx, gex::ind::kClie);
  EXPECT_TRUE(r.ok()) << (r.problemas.empty() ? "" : r.problemas[0]);
  EXPECT_EQ(r.registros, 5u);
  EXPECT_EQ(r.vivos, 5);
  EXPECT_EQ(r.entradas, 5);
}

TEST_F(ConcordanciaTest, EveryDisagreementIsNamed) {
  struct Caso {
    const char* que;
    std::uint32_t ultimo;
    std::function<void(ConcordanciaTest&)> cambia;
    std::string dicho;
  } casos[] = {
      {"entrada quitada", kRegistros, [](ConcordanciaTest& t) { ASSERT_TRUE(t.idx.Baja("C0003", 3)); },
       "el registro 3 (clave \xAB" "C0003\xBB) no est\xE1 en el \xEDndice"},
      {"entrada fuera del archivo", kRegistros, [](ConcordanciaTest& t) { ASSERT_TRUE(t.idx.Alta("ZZZZZ", 9)); },
       "la entrada \xABZZZZZ\xBB apunta al registro 9, fuera del archivo"},
      {"registro borrado con su entrada", kRegistros, [](ConcordanciaTest& t) { t.EnBlanco(2); },
       "la entrada \xAB" "C0002\xBB apunta al registro en blanco 2"},
      {"entrada con otra clave", kRegistros, [](ConcordanciaTest& t) { ASSERT_TRUE(t.idx.Alta("QQQQQ", 4)); },
       "la entrada \xABQQQQQ\xBB apunta al registro 4, cuya clave es \xAB" "C0004\xBB"},
      {"archivo cortado", 8, [](ConcordanciaTest&) {},
       "el registro de control dice 8 registros y el archivo tiene 5"},
  };
  for (Caso& c : casos) {
    SCOPED_TRACE(c.que);
    TearDown();
    idx.Borra();
    Prepara(c.ultimo);
    c.cambia(*this);
    const Concordancia r = RevisaConcordancia(dat, idx, gex::ind::kClie);
    ASSERT_EQ(r.fallas, 1);
    ASSERT_EQ(r.problemas.size(), 1u);
    EXPECT_EQ(r.problemas[0], c.dicho);
  }
}

TEST_F(ConcordanciaTest, ABlankRecordNeedsNoEntry) {
  Prepara();
  EnBlanco(5);
  ASSERT_TRUE(idx.Baja("C0005", 5));
  const Concordancia r = RevisaConcordancia(dat, idx, gex::ind::kClie);
  EXPECT_TRUE(r.ok()) << (r.problemas.empty() ? "" : r.problemas[0]);
  EXPECT_EQ(r.vivos, 4);
}

TEST_F(ConcordanciaTest, AnIndexWhoseKeysAreUnknownOrLongerThanTheRecordFails) {
  Prepara();
  EXPECT_FALSE(ConoceClaves(gex::ind::kFact));
  Concordancia r = RevisaConcordancia(dat, idx, gex::ind::kFact);
  ASSERT_EQ(r.problemas.size(), 1u);
  EXPECT_EQ(r.problemas[0], "\xEDndice 2: la revisi\xF3n no conoce sus claves");
  // A record of 20 bytes holds a movement's product but not its warehouse.
  VelDat corto{datos.c_str(), 20};
  ASSERT_EQ(corto.Abre(VelFil::ModoSoloLeer), 0);
  r = RevisaConcordancia(corto, idx, gex::ind::kMinv);
  corto.Cierra(0);
  ASSERT_EQ(r.problemas.size(), 1u);
  EXPECT_EQ(r.problemas[0], "el registro (20 bytes) es m\xE1s corto que sus campos clave");
}

}  // namespace
