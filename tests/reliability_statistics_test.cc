// A statistics run over a damaged company: a data file cut short, an index
// whose root is its own child. cifras ends with a failure and says which
// file, never with a crash and never with a table that looks complete; the
// index itself tells a damaged walk from its end. (Standard error is UTF-8.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/idx_check.h"
#include "base/vel_idx.h"
#include "testing/compania_generada.h"
#include "testing/test_dir.h"

namespace {

namespace fs = std::filesystem;
using cifras_prueba::Corre;
using cifras_prueba::Programa;
using cifras_prueba::Resultado;

constexpr int kLonClie = 5;  // the key of CLIE.X01

// The root of an index made its own first child: every walk from the first
// entry comes back to it.
void RaizEnCiclo(const std::string& indice) {
  const idx::IdxReport r = idx::CheckIndex(indice, kLonClie);
  ASSERT_TRUE(r.Ok());
  ASSERT_GT(r.levels.size(), 1u) << "a tree of one node has no child to point back";
  const unsigned char raiz[4] = {static_cast<unsigned char>(r.root), static_cast<unsigned char>(r.root >> 8),
                                 static_cast<unsigned char>(r.root >> 16), static_cast<unsigned char>(r.root >> 24)};
  std::fstream f(indice, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(r.root) * idx::kNodeSize + 1);
  f.write(reinterpret_cast<const char*>(raiz), 4);
}

void Corta(const std::string& archivo) { fs::resize_file(archivo, fs::file_size(archivo) / 2); }

class ReliabilityStatisticsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    sana_ = new TestDir;
    const Resultado r =
        Corre(Programa("gexgen"), sana_->path(), {"--out", sana_->path(), "--scale", "1", "--seed", "1"});
    ASSERT_EQ(r.codigo, 0) << r.errores;
  }
  static void TearDownTestSuite() {
    delete sana_;
    sana_ = nullptr;
  }
  // A fresh copy of the sample company.
  std::string Copia() {
    const std::string c = dir_.path() + "/c" + std::to_string(++copias_);
    fs::copy(sana_->path(), c, fs::copy_options::recursive);
    return c;
  }

  static inline TestDir* sana_ = nullptr;
  TestDir dir_;
  int copias_ = 0;
};

TEST_F(ReliabilityStatisticsTest, ADamagedDataFileOrIndexFailsTheRunAndSaysWhich) {
  // Statistic 2 (the best customers) walks the customers by their index.
  const std::string sana = Copia();
  const Resultado bien = Corre(Programa("cifras"), sana, {"ver", "2"});
  ASSERT_EQ(bien.codigo, 0) << bien.errores;
  ASSERT_NE(bien.salida.find("Total general"), std::string::npos) << bien.salida;

  struct Caso {
    const char* que;
    std::function<void(const std::string& datos)> dania;
    std::string dicho;
  } casos[] = {
      {"datos cortados", [](const std::string& d) { Corta(d + "CLIE.D01"); },
       "No se pudo leer el registro 500 de datos\\CLIE.D01"},
      {"indice en ciclo", [](const std::string& d) { RaizEnCiclo(d + "CLIE.X01"); },
       "No se pudo recorrer el \xC3\xADndice datos\\CLIE.X01: est\xC3\xA1 da\xC3\xB1" "ado o no se puede leer"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const std::string carpeta = Copia();
    c.dania(carpeta + "/datos/");
    const Resultado r = Corre(Programa("cifras"), carpeta, {"ver", "2"});
    EXPECT_EQ(r.codigo, 1) << r.errores;
    EXPECT_NE(r.errores.find(c.dicho), std::string::npos) << r.errores;
    EXPECT_EQ(r.salida.find("Total general"), std::string::npos) << r.salida;
  }
}

TEST_F(ReliabilityStatisticsTest, AnIndexTellsADamagedWalkFromItsEnd) {
  const std::string carpeta = Copia();
  const std::string indice = carpeta + "/datos/CLIE.X01";
  auto Recorre = [&](short& status) {
    VelIdx x(indice.c_str(), kLonClie);
    EXPECT_EQ(x.Abre(VelFil::ModoSoloLeer), 0);
    unsigned reg = 0;
    long n = 0;
    while (x.Mueve(reg, 1)) ++n;
    status = x.GetStatus();
    x.Cierra(0);
    return n;
  };
  short status = -1;
  EXPECT_EQ(Recorre(status), 1000);
  EXPECT_EQ(status, 0);
  RaizEnCiclo(indice);
  EXPECT_LT(Recorre(status), 1000);
  EXPECT_EQ(status, 1);
}

}  // namespace
