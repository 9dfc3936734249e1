#include "query/vel_exp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/vel_dat.h"
#include "base/vel_idx.h"
#include "platform/byte_order.h"
#include "platform/fault_injection.h"
#include "testing/test_folder.h"

namespace {

constexpr short kLonReg = 16;
constexpr short kLonCve = 4;
constexpr unsigned kRegistros = 5;

// A walk of the base driver over a data file and, optionally, its index: the
// rows it gives are the record numbers; after the row given it does what it
// was told (a fault armed, the index damaged).
class Recorrido : public VelExp {
 public:
  Recorrido(VelFil* datos, VelIdx* idx, std::size_t tras, std::function<void()> accion)
      : VelExp(nullptr, nullptr, nullptr, nullptr), tras_(tras), accion_(std::move(accion)) {
    datos_ = datos;
    idx_ = idx;
    if (idx == nullptr) {
      pri_ = 1;
    } else {
      unsigned reg = 0;
      ult_ = idx->Mueve(reg, 0) ? reg : 0;
      reg = 0;
      pri_ = idx->Mueve(reg, 1) ? reg : 0;
    }
  }
  short CreaArchivo() override { return 1; }
  short ExpFormatea(void*, unsigned) override { return 1; }
  short Salida(void*, unsigned) override { return 1; }
  short ExpExporta(void* buf, unsigned pos) override {
    filas.push_back(pos);
    if (filas.size() == tras_) accion_();
    return VelExp::ExpExporta(buf, pos);
  }

  std::vector<unsigned> filas;

 private:
  std::size_t tras_;
  std::function<void()> accion_;
};

// The next read of the file layer fails.
void FallaLaLectura() { plat::InjectFault(plat::FaultOp::kRead, 1); }

// The root of DATOS.X01 (its only node) says it holds no entry: a node no
// walk can take entries from.
void DaniaElIndice() {
  std::fstream f("DATOS.X01", std::ios::in | std::ios::out | std::ios::binary);
  unsigned char raiz[4] = {};
  f.seekg(4);
  f.read(reinterpret_cast<char*>(raiz), 4);
  f.seekp(static_cast<std::streamoff>(GetU32le(raiz)) * 1024);
  f.put('\0');
}

class VelExpTest : public TestFolder {
 protected:
  void SetUp() override {
    TestFolder::SetUp();
    VelDat d("DATOS.D01", kLonReg);
    VelIdx x("DATOS.X01", kLonCve);
    ASSERT_EQ(d.Crea(VelFil::ModoCompartido), 0);
    ASSERT_EQ(x.Crea(VelFil::ModoCompartido), 0);
    char r[kLonReg];
    for (unsigned n = 1; n <= kRegistros; ++n) {
      std::memset(r, 'a' + n, sizeof r);
      ASSERT_EQ(d.Esc(n, r), 0);
      // Keys in the reverse order of the records.
      char k[kLonCve + 1];
      std::snprintf(k, sizeof k, "%04u", 100 - n);
      ASSERT_TRUE(x.Alta(k, n));
    }
    std::memset(r, 0, sizeof r);
    PutU32le(reinterpret_cast<unsigned char*>(r), kRegistros);
    ASSERT_EQ(d.Esc(0, r), 0);
    d.Cierra(0);
    x.Cierra(0);
  }
  void TearDown() override {
    plat::ClearFaults();
    VelFil::Red = 1;
    TestFolder::TearDown();
  }
};

// A walk that cannot go on is cut and the export fails; a walk that reaches
// its end (the last index entry, or past the last record without an index)
// is whole.
TEST_F(VelExpTest, AWalkThatCannotGoOnIsCutAndTheExportFails) {
  const struct {
    bool indice;
    bool red;             // index nodes read again at every step
    std::size_t tras;     // the row after which the walk is hindered (0 never)
    void (*accion)();
    std::vector<unsigned> filas;
    VelExp::Corte corte;
    unsigned posCorte;
  } casos[] = {
      {true, false, 0, nullptr, {5, 4, 3, 2, 1}, VelExp::kSinCorte, 0},
      {false, false, 0, nullptr, {1, 2, 3, 4, 5}, VelExp::kSinCorte, 0},
      // Nodes kept: the next read is the next record's.
      {true, false, 2, FallaLaLectura, {5, 4}, VelExp::kRegistroIlegible, 3},
      {false, false, 3, FallaLaLectura, {1, 2, 3}, VelExp::kRegistroIlegible, 4},
      // Nodes read again: the next step finds the damaged node (last: the
      // index stays damaged).
      {true, true, 2, DaniaElIndice, {5, 4}, VelExp::kIndiceIlegible, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.indice ? "by index" : "by record") + (c.red ? ", shared" : "") + ", hindered after row " +
                 std::to_string(c.tras));
    VelFil::Red = c.red ? 1 : 0;
    VelDat d("DATOS.D01", kLonReg);
    VelIdx x("DATOS.X01", kLonCve);
    ASSERT_EQ(d.Abre(VelFil::ModoCompartido), 0);
    ASSERT_EQ(x.Abre(VelFil::ModoCompartido), 0);
    short r;
    VelExp::Corte corte;
    unsigned pos;
    std::vector<unsigned> filas;
    {
      Recorrido exp(&d, c.indice ? &x : nullptr, c.tras, c.accion);
      r = exp.ExpExportacion(nullptr);
      plat::ClearFaults();
      corte = exp.GetCorte();
      pos = exp.GetPosCorte();
      filas = exp.filas;
    }
    EXPECT_EQ(filas, c.filas);
    EXPECT_EQ(corte, c.corte);
    EXPECT_EQ(pos, c.posCorte);
    EXPECT_EQ(r, c.corte == VelExp::kSinCorte ? 1 : 0) << "a cut walk fails the export";
    d.Cierra(0);
    x.Cierra(0);
  }
}

}  // namespace
