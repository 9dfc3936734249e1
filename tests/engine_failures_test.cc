// Engine tables when the engine fails: a walk, a write or a commit that fails
// answers failure, never the end of the table and never success, and leaves
// no partial row. The engine is the library's own behind a switch that fails
// one call of a kind (base/motor/motor_falla.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "testing/clientes_con_fallas.h"

namespace {

class FallasDelMotor : public ClientesConFallas {
 protected:
  FallasDelMotor() : ClientesConFallas(3) {}
};

TEST_F(FallasDelMotor, AWalkThatFailsAnswersFailureNotTheEnd) {
  VelFil::Red = 1;  // every step asks the engine
  unsigned r = 0;
  ASSERT_TRUE(idx_->Mueve(r, 1));
  fallas_->Arma(motor::Operacion::kLectura, 3, motor::kErrorMotor);
  int pasos = 0;
  while (idx_->Mueve(r, 1)) ++pasos;
  EXPECT_TRUE(fallas_->Golpeo());
  EXPECT_EQ(pasos, 2);
  EXPECT_EQ(idx_->GetStatus(), 1);  // a walk that ran off its end leaves 0
  fallas_->Desarma();
  r = 0;
  pasos = 0;
  while (idx_->Mueve(r, 1)) ++pasos;
  EXPECT_EQ(idx_->GetStatus(), 0);
  EXPECT_GT(pasos, 2);
}

TEST_F(FallasDelMotor, AnAdditionWhoseWriteFailsLeavesNothing) {
  const std::uint32_t antes = Ultimo();
  // The row's write, then the control record's write.
  for (long n : {1L, 2L}) {
    fallas_->Arma(motor::Operacion::kEscritura, n, motor::kDiscoLleno);
    EXPECT_EQ(Alta(), 0u) << n;
    EXPECT_TRUE(fallas_->Golpeo()) << n;
    fallas_->Desarma();
    EXPECT_EQ(Ultimo(), antes) << n;
    std::vector<char> rec(static_cast<std::size_t>(dat_->LongReg()));
    EXPECT_NE(dat_->Lee(antes + 1, rec.data()), 0) << n;
  }
  EXPECT_EQ(Alta(), antes + 1);
}

TEST_F(FallasDelMotor, AnAdditionWhoseCommitFailsIsAFailure) {
  const std::uint32_t antes = Ultimo();
  fallas_->Arma(motor::Operacion::kTransaccion, 2, motor::kDiscoLleno);  // Comienza, then Confirma
  EXPECT_EQ(Alta(), 0u);
  EXPECT_TRUE(fallas_->Golpeo());
  fallas_->Desarma();
  EXPECT_EQ(Ultimo(), antes);
  std::vector<char> rec(static_cast<std::size_t>(dat_->LongReg()));
  EXPECT_NE(dat_->Lee(antes + 1, rec.data()), 0);
}

TEST_F(FallasDelMotor, ALockThatFailsIsNotTaken) {
  VelFil::Red = 1;
  fallas_->Arma(motor::Operacion::kBloqueo, 1, motor::kErrorMotor);
  EXPECT_EQ(dat_->Reserva(0, 1), 0);
  EXPECT_TRUE(fallas_->Golpeo());
  // Nothing is held: an update takes the lock and ends.
  EXPECT_NE(Alta(), 0u);
  EXPECT_EQ(dat_->Reserva(0, 1), 1);
  EXPECT_EQ(dat_->Reserva(0, 0), 1);
}

}  // namespace
