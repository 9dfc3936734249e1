// Additions through g_actualiza to a customer table of the engine while one
// engine call fails: every call of every kind made during 40 additions fails
// in turn, one run each. After every run the table and its index agree
// (company/concordancia.h), no addition is half done (the control record
// counts exactly the additions that answered success, and the record after
// it does not exist), every addition that answered success is there under its
// key, and the next addition works.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "company/concordancia.h"
#include "testing/clientes_con_fallas.h"

namespace {

constexpr int kAltas = 40;

class ReliabilityEngineTest : public ClientesConFallas {
 protected:
  ReliabilityEngineTest() : ClientesConFallas(5) {}
  // The record reg holds an addition, and the index finds it under its key.
  void EsAlta(unsigned reg) {
    std::vector<char> rec(static_cast<std::size_t>(dat_->LongReg()));
    ASSERT_EQ(dat_->Lee(reg, rec.data()), 0) << reg;
    EXPECT_EQ(std::string(rec.data() + 6, 5), "NUEVO") << reg;
    char clave[VelFil::kMaxCve + 1] = {};
    std::memcpy(clave, rec.data(), 5);
    unsigned encontrado = 0;
    EXPECT_TRUE(idx_->Busca(clave, encontrado)) << reg;
    EXPECT_EQ(encontrado, reg) << clave;
  }
};

TEST_F(ReliabilityEngineTest, EveryFailedEngineCallDuringAdditionsLeavesTheTableAndItsIndexInAgreement) {
  struct Clase {
    motor::Operacion op;
    const char* nombre;
    short resultado;
  } clases[] = {
      {motor::Operacion::kLectura, "lectura", motor::kErrorMotor},
      {motor::Operacion::kEscritura, "escritura", motor::kDiscoLleno},
      {motor::Operacion::kTransaccion, "transacci\xC3\xB3n", motor::kDiscoLleno},
      {motor::Operacion::kBloqueo, "bloqueo", motor::kErrorMotor},
  };
  for (const Clase& c : clases) {
    long corridas = 0;
    for (long n = 1;; ++n) {
      SCOPED_TRACE(std::string(c.nombre) + " " + std::to_string(n));
      const std::uint32_t antes = Ultimo();
      fallas_->Arma(c.op, n, c.resultado);
      std::vector<unsigned> altas;
      int fallidas = 0;
      for (int i = 0; i < kAltas; ++i) {
        const unsigned r = Alta();
        if (r != 0)
          altas.push_back(r);
        else
          ++fallidas;
      }
      const bool golpeo = fallas_->Golpeo();
      fallas_->Desarma();
      // A run that met no nth call has passed every call of the kind.
      if (!golpeo) {
        EXPECT_EQ(fallidas, 0);
        break;
      }
      ++corridas;
      EXPECT_LE(fallidas, 1);
      ASSERT_EQ(Ultimo(), antes + altas.size());
      for (std::size_t i = 0; i < altas.size(); ++i) ASSERT_EQ(altas[i], antes + 1 + i);
      std::vector<char> rec(static_cast<std::size_t>(dat_->LongReg()));
      EXPECT_NE(dat_->Lee(Ultimo() + 1, rec.data()), 0);
      for (unsigned r : altas) EsAlta(r);
      const Concordancia a = RevisaConcordancia(*dat_, *idx_, kIdxClientes);
      ASSERT_TRUE(a.ok()) << a.problemas.front();
      EXPECT_EQ(a.vivos, static_cast<long>(Ultimo()));
      const unsigned siguiente = Alta();
      ASSERT_EQ(siguiente, Ultimo());
      EsAlta(siguiente);
      ASSERT_LT(n, 100000) << "the kind is never exhausted";
    }
    std::printf("reliability_engine: %s: %ld runs of %d additions, one failed call each\n", c.nombre, corridas,
                kAltas);
  }
}

}  // namespace
