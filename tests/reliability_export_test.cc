// The export of one query (PdbWriter and the HotSync queue) in a child
// process whose writes fail from some byte on (a file-size limit, the way a
// full disk stops a writer), whose opens fail past some number of open files,
// in which any one open, read, write, lock or rename of the file layer fails,
// or that is killed at a random point: no partial database is ever queued, the
// registry and instala.ini stay as they were or become what they should be,
// and the next export in the same folders works.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "palm/pdb_reader.h"
#include "palm/pdb_writer.h"
#include "platform/fault_injection.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "testing/fallas_de_archivo.h"
#include "testing/test_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 300;

std::string UsersDat() {
  std::string b(1, '\x01');
  b += std::string(12, '\0');
  b += std::string("\xD2\x04\0\0", 4);  // user id 1234
  b += "\x06" "Ventas" "\x07" "VentasU";
  b += std::string(12, '\0');
  return b;
}

std::string RegistryFile(const std::string& palm) {
  return "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Otro\\Programa]\r\n\"Clave\"=\"valor\"\r\n\r\n"
         "[HKEY_CURRENT_USER\\Software\\Palm Computing\\Pilot Desktop\\Core]\r\n\"Path\"=\"" +
         palm +
         "\"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Palm Computing\\Pilot Desktop\\HotSync Manager]\r\n"
         "\"Install99\"=dword:00000000\r\n";
}

std::string Value(int row, int field) {
  return "v" + std::to_string(row) + (field == 1 ? "|con barra" : "") + "-" + std::to_string(field);
}

// One query's export as the query run makes it: 0 when queued.
int ExportOnce() {
  PdbWriter w;
  w.fieldCount = 3;
  for (int f = 0; f < 3; ++f) std::snprintf(w.labels[f], PdbWriter::kLabelSize, "Campo%d", f);
  std::snprintf(w.name, PdbWriter::kNameSize, "Clientes");
  if (!w.OpenTemp()) return 10;
  std::snprintf(w.palmUser, PdbWriter::kUserSize, "Ventas");
  for (int j = 0; j < kRows; ++j) {
    for (int f = 0; f < 3; ++f) w.AppendValue(Value(j, f));
    w.EndLine();
    w.AddLine(nullptr);
  }
  w.CreateDatabase();
  w.CopyDataRecords();
  w.CloseDatabase();
  w.CloseTemp();
  w.RemoveTemp();
  return w.InstallForHotSync() == 1 ? 0 : 11;
}

// How the child's system stops it.
struct Limit {
  enum { kNone, kFileSize, kOpenFiles, kKilled, kFault } kind;
  long value;  // bytes, open files, microseconds before the kill, or the call that fails
  plat::FaultOp op = plat::FaultOp::kWrite;          // for kFault
  plat::FaultKind fault = plat::FaultKind::kError;  // for kFault
};

// Runs ExportOnce in a child under the limit; answers its exit status.
int ExportInChild(Limit limit) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen("/dev/null", "w", stderr)) _exit(120);
    if (limit.kind == Limit::kFileSize) {
      ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit r = {rlim_t(limit.value), rlim_t(limit.value)};
      if (::setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(121);
    } else if (limit.kind == Limit::kOpenFiles) {
      for (int fd = 3; fd < 1024; ++fd) ::close(fd);
      struct rlimit r = {rlim_t(3 + limit.value), rlim_t(3 + limit.value)};
      if (::setrlimit(RLIMIT_NOFILE, &r) != 0) _exit(121);
    }
    if (limit.kind == Limit::kFault) plat::InjectFault(limit.op, limit.value, limit.fault);
    if (limit.kind == Limit::kKilled) {
      // Export after export, each asking for the viewer too, until killed.
      for (;;) {
        if (!WritePrivateProfileString("Instala", "Se_copia", "Si", "instala.ini")) _exit(122);
        if (int rc = ExportOnce()) _exit(rc);
      }
    }
    _exit(ExportOnce());
  }
  if (limit.kind == Limit::kKilled) {
    std::this_thread::sleep_for(std::chrono::microseconds(limit.value));
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (limit.kind == Limit::kKilled) return WIFSIGNALED(status) ? 0 : -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ReliabilityExportTest : public TestFolder {
 protected:
  void SetUp() override {
    TestFolder::SetUp();
    reg_ = dir_ + "/registry.reg";
    ::setenv("GEX_REGISTRY", reg_.c_str(), 1);
    palm_ = dir_ + "/Palm";
    Reset();
  }
  void TearDown() override {
    ::unsetenv("GEX_REGISTRY");
    TestFolder::TearDown();
  }

  // The folders as they are before the first export.
  void Reset() {
    fs::remove_all(palm_);
    fs::remove("Clientes.pdb");
    fs::remove("TempC.tmp");
    fs::create_directories(palm_ + "/VentasU");
    Spit(palm_ + "/users.dat", UsersDat());
    Spit(reg_, RegistryFile(palm_));
    // The viewer is larger than the database, so that some limits stop its copy.
    Spit("velkodb.prc", std::string(40000, 'p'));
    Spit("instala.ini", "; visor\r\n[Instala]\r\nSe_copia=Si\r\n[Otra]\r\nx=1\r\n");
  }

  std::string Install() const { return palm_ + "/VentasU/install/"; }

  static std::string Profile(const char* section, const char* key) {
    char v[64];
    GetPrivateProfileString(section, key, "(none)", v, sizeof v, "instala.ini");
    return v;
  }

  // The value of a registry entry as text ("(none)" when missing).
  static std::string Reg(const char* key, const char* name) {
    plat::HKEY h = nullptr;
    if (plat::RegOpenKeyEx(plat::HKEY_CURRENT_USER, key, 0, plat::KEY_READ, &h) != plat::ERROR_SUCCESS)
      return "(no key)";
    unsigned char data[300];
    std::uint32_t type = 0, size = sizeof data;
    long rc = plat::RegQueryValueEx(h, name, nullptr, &type, data, &size);
    plat::RegCloseKey(h);
    if (rc != plat::ERROR_SUCCESS) return "(none)";
    if (type == plat::REG_DWORD) {
      std::uint32_t v;
      std::memcpy(&v, data, 4);
      return "dword " + std::to_string(v);
    }
    return std::string(reinterpret_cast<char*>(data), size ? size - 1 : 0);
  }

  static bool Same(const std::string& a, const std::string& b) { return Slurp(a) == Slurp(b); }

  // A database file that exists is whole: every row, value for value.
  static void ExpectWholeIfThere(const std::string& path) {
    if (!fs::exists(path)) return;
    std::string bytes = Slurp(path);
    PdbImage image;
    std::string error;
    ASSERT_TRUE(ReadPdb({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, &image, &error))
        << path << ": " << error;
    ASSERT_EQ(image.dataRows(), std::size_t(kRows)) << path;
    EXPECT_EQ(image.row(kRows - 1).items[1].second, Value(kRows - 1, 1)) << path;
  }

  // What any export, failed or not, may leave; killed is when it was killed
  // (its database in the working folder may then be cut short: it is not
  // queued, and the next export writes it anew).
  void ExpectSound(bool killed = false) {
    if (!killed) ExpectWholeIfThere("Clientes.pdb");
    ExpectWholeIfThere(Install() + "Clientes.pdb");
    if (fs::exists(Install() + "Clientes.pdb")) {
      EXPECT_EQ(Reg("Software\\Palm Computing\\Pilot Desktop\\HotSync Manager", "Install1234"), "dword 1")
          << "a queued database has its flag";
    }
    if (fs::exists(Install() + "velkodb.prc")) {
      EXPECT_TRUE(Same(Install() + "velkodb.prc", "velkodb.prc")) << "the viewer is whole";
    }
    // The registry: everything else as it was, the flag absent or set.
    EXPECT_EQ(Reg("Software\\Palm Computing\\Pilot Desktop\\Core", "Path"), palm_);
    EXPECT_EQ(Reg("Software\\Otro\\Programa", "Clave"), "valor");
    EXPECT_EQ(Reg("Software\\Palm Computing\\Pilot Desktop\\HotSync Manager", "Install99"), "dword 0");
    std::string flag = Reg("Software\\Palm Computing\\Pilot Desktop\\HotSync Manager", "Install1234");
    EXPECT_TRUE(flag == "(none)" || flag == "dword 1") << flag;
    // instala.ini: the viewer is marked as copied only once it is.
    std::string copia = Profile("Instala", "Se_copia");
    EXPECT_TRUE(copia == "Si" || copia == "No") << copia;
    if (copia == "No") {
      EXPECT_TRUE(fs::exists(Install() + "velkodb.prc"));
    }
    EXPECT_EQ(Profile("Otra", "x"), "1");
  }

  // The next export, without limits, queues everything.
  void ExpectNextExportWorks() {
    ASSERT_EQ(ExportInChild({Limit::kNone, 0}), 0);
    ExpectSound();
    ASSERT_TRUE(fs::exists(Install() + "Clientes.pdb"));
    EXPECT_TRUE(Same(Install() + "Clientes.pdb", "Clientes.pdb"));
    EXPECT_TRUE(fs::exists(Install() + "velkodb.prc"));
    EXPECT_EQ(Profile("Instala", "Se_copia"), "No");
  }

  std::string reg_, palm_;
};

TEST_F(ReliabilityExportTest, WritesStoppedAtAnyByteQueueNoPartialDatabase) {
  ASSERT_EQ(ExportInChild({Limit::kNone, 0}), 0);
  const long size = long(fs::file_size("Clientes.pdb"));
  std::vector<long> limits = {0, 1, 77, 78, 79, 500, size - 1, size, size + 1};
  for (long l = 0; l < 41000; l += 331) limits.push_back(l);
  for (long l : limits) {
    SCOPED_TRACE("writes stop at byte " + std::to_string(l));
    Reset();
    int rc = ExportInChild({Limit::kFileSize, l});
    ASSERT_TRUE(rc == 0 || rc == 10 || rc == 11) << rc;
    ExpectSound();
    ExpectNextExportWorks();
    if (HasFailure()) return;
  }
}

TEST_F(ReliabilityExportTest, OpensRefusedPastAnyCountQueueNoPartialDatabase) {
  for (long n = 0; n <= 6; ++n) {
    SCOPED_TRACE(std::to_string(n) + " files may be open");
    Reset();
    int rc = ExportInChild({Limit::kOpenFiles, n});
    ASSERT_TRUE(rc == 0 || rc == 10 || rc == 11) << rc;
    ExpectSound();
    ExpectNextExportWorks();
    if (HasFailure()) return;
  }
}

TEST_F(ReliabilityExportTest, ExportKilledAtARandomPointQueuesNoPartialDatabase) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Reset();
    ASSERT_EQ(ExportInChild({Limit::kKilled, long(1000 + random() % 30000)}), 0) << "not killed";
    ExpectSound(true);
    ExpectNextExportWorks();
    if (HasFailure()) return;
  }
}

// Every call of the file layer that one export makes (the line file, the
// database, the HotSync copies, the registry and instala.ini), failed in turn
// through the fault switch, each kind of failure on its own.
TEST_F(ReliabilityExportTest, AnyFailedFileCallQueuesNoPartialDatabase) {
  // How many calls of each kind a whole export makes, counted in a child.
  for (const FallaDeArchivo& sweep : kFallasDeArchivo) {
    Reset();
    std::fflush(nullptr);
    int pipefd[2];
    ASSERT_EQ(::pipe(pipefd), 0);
    pid_t pid = fork();
    if (pid == 0) {
      if (!std::freopen("/dev/null", "w", stderr)) _exit(120);
      plat::CountCalls();
      const int rc = ExportOnce();
      const long calls = plat::FaultCalls(sweep.op);
      if (::write(pipefd[1], &calls, sizeof calls) != sizeof calls) _exit(123);
      _exit(rc);
    }
    ::close(pipefd[1]);
    long calls = 0;
    const bool got = ::read(pipefd[0], &calls, sizeof calls) == sizeof calls;
    ::close(pipefd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(got && WIFEXITED(status) && WEXITSTATUS(status) == 0) << sweep.nombre;
    ASSERT_GT(calls, 0) << sweep.nombre;
    for (long n = 1; n <= calls; ++n) {
      SCOPED_TRACE(std::string(sweep.nombre) + " " + std::to_string(n) + " of " + std::to_string(calls) + " fails");
      Reset();
      int rc = ExportInChild({Limit::kFault, n, sweep.op, sweep.kind});
      ASSERT_TRUE(rc == 0 || rc == 10 || rc == 11) << rc;
      ExpectSound();
      // Nothing is left under a temporary name beside the databases.
      for (const std::string& folder : {std::string("."), Install()}) {
        if (!fs::exists(folder)) continue;
        for (const auto& e : fs::directory_iterator(folder))
          EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
      }
      ExpectNextExportWorks();
      if (HasFailure()) return;
    }
  }
}

}  // namespace
