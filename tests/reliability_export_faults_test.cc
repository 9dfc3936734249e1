// The whole gexpalm run over a sample company (gexgen), in a child process in
// which one call of the file layer fails: every open, read, write (and sync),
// lock and rename the run makes (the run lock, the company's files, the line
// file TempC.tmp, the databases, the HotSync copies, the registry and
// instala.ini), failed in turn through the fault switch. Whatever call fails,
// no database is queued cut short, nothing is left under a temporary name,
// the registry and instala.ini are as they were or as a whole run leaves them,
// a run that did not queue everything says why on standard error and ends
// with a failure code, and the next run queues everything.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/vel_app.h"
#include "base/vel_fil.h"
#include "palm/informe_corrida.h"
#include "palm/tray.h"
#include "platform/fault_injection.h"
#include "platform/file_handle.h"
#include "platform/message.h"
#include "resources/program_resources.h"
#include "testing/fallas_de_archivo.h"
#include "testing/test_dir.h"

namespace {

namespace fs = std::filesystem;

fs::path BinDir() {
  const char* bin = std::getenv("GEX_BIN_DIR");
  return fs::absolute(bin ? bin : "bin");
}

// Two queries, each with a few rows: customers with credit, and the orders of
// one customer (a walk whose range is searched in an index).
constexpr const char* kPalmGexCfg =
    "[Archivos]\r\nRutaGexwin=.\\\r\nDirDatos=datos\\\r\nNumCons=2\r\n"
    "Consulta1=GEX01001.C01,4\r\nConsulta2=GEX01004.C01,3\r\nMaxReg=200\r\nEmpresa=1\r\nUsuario=Ventas\r\n";

// How one run ended.
struct Corrida {
  int codigo = -1;   // exit code; -1 when it did not end by itself
  long llamadas = 0; // calls of the counted operation (when counting)
  std::string err;   // its standard error
};

class ReliabilityExportFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    raiz_ = dir_.path();
    const std::string cmd = (BinDir() / "gexgen").string() + " --out '" + raiz_.string() +
                            "' --scale 1 --seed 5 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    WriteBytes((raiz_ / "PalmGex.cfg").string(), kPalmGexCfg);
    registro_ = ReadBytes((raiz_ / "registry.reg").string());
    instala_ = ReadBytes((raiz_ / "instala.ini").string());
  }

  // The folders as gexgen left them, with nothing queued.
  void Restaura() const {
    WriteBytes((raiz_ / "registry.reg").string(), registro_);
    WriteBytes((raiz_ / "instala.ini").string(), instala_);
    for (const auto& e : fs::directory_iterator(raiz_))
      if (e.path().extension() == ".pdb") fs::remove(e.path());
    std::vector<fs::path> install;
    for (const auto& e : fs::recursive_directory_iterator(raiz_ / "Palm"))
      if (e.is_directory() && e.path().filename() == "install") install.push_back(e.path());
    for (const fs::path& p : install) fs::remove_all(p);
  }

  // One run of gexpalm in a child, as its main makes it; with a fault armed
  // at call n of op (n 0: none), or counting the calls of op.
  Corrida Corre(const FallaDeArchivo& falla, long n, bool cuenta = false) const {
    int tubo[2];
    if (::pipe(tubo) != 0) return {};
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(tubo[0]);
      if (::chdir(raiz_.c_str()) != 0) _exit(120);
      ::setenv("GEX_REGISTRY", (raiz_ / "registry.reg").c_str(), 1);
      if (!std::freopen("err.txt", "w", stderr) || !std::freopen("/dev/null", "w", stdout)) _exit(121);
      // A fresh program: nothing of the tests run before in this process.
      Informe.Reinicia();
      VelFil::Red = 1;
      plat::DiscardStandardOutput();
      gexres::InstallProgramResources();
      plat::SetReadOnlyFallback(true);
      if (cuenta) plat::CountCalls();
      else if (n > 0) plat::InjectFault(falla.op, n, falla.kind);
      int codigo;
      {
        VelApp app("GEXWEB 2.0", nullptr, nullptr, "0", 1);
        codigo = EjecutaGexPalm("0");
      }
      const long llamadas = plat::FaultCalls(falla.op);
      plat::ClearFaults();
      std::fflush(stderr);
      if (::write(tubo[1], &llamadas, sizeof llamadas) != sizeof llamadas) _exit(122);
      _exit(codigo);
    }
    ::close(tubo[1]);
    Corrida c;
    if (::read(tubo[0], &c.llamadas, sizeof c.llamadas) != sizeof c.llamadas) c.llamadas = -1;
    ::close(tubo[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) c.codigo = WEXITSTATUS(status);
    c.err = ReadBytes((raiz_ / "err.txt").string());
    return c;
  }

  // Every file queued in an install folder, by name.
  std::map<std::string, std::string> Encoladas() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(raiz_ / "Palm"))
      if (e.is_regular_file() && e.path().parent_path().filename() == "install")
        out[e.path().filename().string()] = ReadBytes(e.path().string());
    return out;
  }

  // Files under a temporary name (a leading full stop) left in the working
  // folder or an install folder. (The line file may stay when its removal
  // fails: the next run opens it anew, emptied.)
  std::string Restos() const {
    std::string out;
    for (const auto& e : fs::recursive_directory_iterator(raiz_)) {
      if (e.path().parent_path() != raiz_ && e.path().parent_path().filename() != "install") continue;
      if (e.path().filename().string()[0] == '.') out += e.path().string() + " ";
    }
    return out;
  }

  TestDir dir_;
  fs::path raiz_;
  std::string registro_, instala_;
};

TEST_F(ReliabilityExportFaultsTest, AnyFailedCallOfARunQueuesNothingCutShortAndSaysSo) {
  Restaura();
  const Corrida entera = Corre(kFallasDeArchivo[0], 0);
  ASSERT_EQ(entera.codigo, 0) << entera.err;
  const std::map<std::string, std::string> todas = Encoladas();
  ASSERT_EQ(todas.size(), 3u) << "two databases and the viewer";
  const std::string registroEntero = ReadBytes((raiz_ / "registry.reg").string());
  const std::string instalaEntero = ReadBytes((raiz_ / "instala.ini").string());
  ASSERT_NE(registroEntero, registro_) << "a whole run sets the install flag";
  ASSERT_NE(instalaEntero, instala_) << "a whole run marks the viewer as copied";

  long fallidas = 0, corridas = 1;
  for (const FallaDeArchivo& falla : kFallasDeArchivo) {
    Restaura();
    const Corrida contada = Corre(falla, 0, true);
    ASSERT_EQ(contada.codigo, 0) << falla.nombre << ": " << contada.err;
    ASSERT_GT(contada.llamadas, 0) << falla.nombre;
    RecordProperty(falla.nombre, std::to_string(contada.llamadas) + " calls");
    for (long n = 1; n <= contada.llamadas; ++n) {
      SCOPED_TRACE(std::string(falla.nombre) + " " + std::to_string(n) + " of " +
                   std::to_string(contada.llamadas) + " fails");
      Restaura();
      const Corrida c = Corre(falla, n);
      ++fallidas;
      ++corridas;
      ASSERT_GE(c.codigo, 0) << "the run ended by itself";
      const std::map<std::string, std::string> encoladas = Encoladas();
      for (const auto& [nombre, bytes] : encoladas) {
        auto it = todas.find(nombre);
        ASSERT_NE(it, todas.end()) << nombre << " is no file of the run";
        EXPECT_TRUE(bytes == it->second) << nombre << " queued with " << bytes.size() << " of "
                                         << it->second.size() << " bytes";
      }
      EXPECT_EQ(Restos(), "");
      const std::string registro = ReadBytes((raiz_ / "registry.reg").string());
      EXPECT_TRUE(registro == registro_ || registro == registroEntero) << registro;
      const std::string instala = ReadBytes((raiz_ / "instala.ini").string());
      EXPECT_TRUE(instala == instala_ || instala == instalaEntero) << instala;
      if (instala == instalaEntero) {
        EXPECT_TRUE(encoladas.count("velkodb.prc")) << "the viewer is marked copied only once it is";
      }
      const bool todo = encoladas == todas && registro == registroEntero && instala == instalaEntero;
      if (!todo) {
        EXPECT_NE(c.codigo, 0) << "a run that did not queue everything fails: " << c.err;
      }
      if (c.codigo != 0) {
        // One line that says what failed, besides the summary.
        EXPECT_NE(c.err.find("gexpalm: "), c.err.rfind("gexpalm: resumen")) << c.err;
      }
      Restaura();
      const Corrida siguiente = Corre(falla, 0);
      EXPECT_EQ(siguiente.codigo, 0) << "the next run works: " << siguiente.err;
      EXPECT_TRUE(Encoladas() == todas) << "the next run queues everything whole";
      ++corridas;
      if (HasFailure()) return;
    }
  }
  RecordProperty("runs", std::to_string(corridas) + " runs, " + std::to_string(fallidas) + " with a call failed");
}

}  // namespace
