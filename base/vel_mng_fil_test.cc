#include "base/vel_mng_fil.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/vel_dat.h"
#include "testing/test_dir.h"

namespace {

// A program may end with exit() while file objects of its own are alive: on
// the stack, inside another object, or made with new and never deleted. The
// manager, destroyed at the end, deletes none of them (it owns none), so the
// program ends with the status it gave.
TEST(VelMngFilTest, ProgramEndingWithFileObjectsAliveEndsCleanly) {
  TestDir dir;
  const std::string name = dir / "clie.d01";
  {
    VelDat crea(name.c_str(), 10);
    ASSERT_EQ(crea.Crea(VelFil::ModoCompartido), 0);
    crea.Cierra(0);
  }
  struct Dueno {
    explicit Dueno(const char* n) : dat(n, 10) {}
    VelDat dat;
  };
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    VelDat enPila(name.c_str(), 10);
    Dueno dueno(name.c_str());
    static VelDat* suelto = new VelDat(name.c_str(), 10);
    const bool ok = enPila.Abre(VelFil::ModoCompartido) == 0 && dueno.dat.Abre(VelFil::ModoCompartido) == 0 &&
                    suelto->Abre(VelFil::ModoCompartido) == 0;
    std::exit(ok ? 7 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

}  // namespace
