// What holds between two processes on one file of fixed records: a record
// lock of another process is awaited, a private open is refused while another
// process has the file open. The other process is this program started again
// (testing/otro_proceso.h), so the cases run on Linux and on Windows alike.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/vel_fil.h"
#include "testing/otro_proceso.h"
#include "testing/test_dir.h"

namespace {

constexpr short kLen = 10;

class Registros : public VelFil {
 public:
  explicit Registros(const std::string& name) : VelFil(name.c_str()) {}
  short LongReg() override { return kLen; }
};

std::string Archivo(const Papel& p) { return p.Carpeta() + "/clie.d01"; }

// Holds the lock of record 2, and writes record 4 a while after, before it
// lets the lock go.
const bool kReservaYEscribe = RegistraPapel("reserva", [](const Papel& p) {
  Registros c(Archivo(p));
  if (c.Reserva(2, 1) != 1) return 1;
  p.Avisa("reservado");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  char mark[kLen];
  std::memset(mark, 'Z', sizeof mark);
  const int rc = c.Esc(4, mark);
  c.Reserva(2, 0);
  c.Cierra(0);
  return rc;
});

// Has the file open for reading until the test is done.
const bool kTieneAbierto = RegistraPapel("abierto", [](const Papel& p) {
  Registros c(Archivo(p));
  const bool ok = c.Abre(VelFil::ModoSoloLeer) == 0;
  p.Avisa("abierto");
  const bool seguir = p.Aguarda("sigue");
  c.Cierra(0);
  return ok && seguir ? 0 : 1;
});

class VelFilProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string records;
    for (int i = 0; i < 6; ++i) records += std::string(kLen, static_cast<char>('a' + i));
    WriteBytes(file, records);
  }
  short UltError() { return VelFil::MainMgr->UltError; }
  TestDir dir;
  std::string file = dir / "clie.d01";
};

TEST_F(VelFilProcessTest, RecordLockOfAnotherProcessIsAwaited) {
  OtroProceso otro("reserva", dir.path());
  ASSERT_TRUE(otro.Aguarda("reservado"));
  Registros a(file);
  EXPECT_EQ(a.Reserva(2, 1), 1);
  char buf[kLen];
  ASSERT_EQ(a.Lee(4, buf), 0);
  EXPECT_EQ(std::string(buf, kLen), std::string(kLen, 'Z')) << "granted only after the other released it";
  a.Reserva(2, 0);
  a.Cierra(0);
  EXPECT_EQ(otro.Fin(), 0);
}

TEST_F(VelFilProcessTest, PrivadoOpenFailsWhileAnotherProcessHasTheFileOpen) {
  OtroProceso otro("abierto", dir.path());
  ASSERT_TRUE(otro.Aguarda("abierto"));
  Registros a(file);
  EXPECT_EQ(a.Abre(VelFil::ModoPrivado), 1);
  EXPECT_EQ(UltError(), 0x203);
  EXPECT_EQ(a.Abre(VelFil::ModoCompartido), 0) << "other modes may join";
  a.Cierra(0);
  otro.Avisa("sigue");
  EXPECT_EQ(otro.Fin(), 0);
  EXPECT_EQ(a.Abre(VelFil::ModoPrivado), 0);
  a.Cierra(0);
}

}  // namespace
