// gexpalm over a sample company (gexgen): killed with SIGKILL at random points
// of its run, or with its writes stopped at some byte (a file-size limit, as a
// full disk stops them) or its opens refused past some number of open files,
// it never leaves a database queued cut short, the registry and instala.ini
// stay sound, and the next run queues every database whole; run again and
// again while other processes add customers, every row it exports is a whole
// record, and every export holds each customer added before it started; in
// one process, customers added between two rows of the walk are exported.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/g_actualiza.h"
#include "base/vel_dat.h"
#include "base/vel_idx.h"
#include "palm/pdb_reader.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "tests/queryrun_fixture.h"

namespace {

namespace fs = std::filesystem;

fs::path BinDir() {
  const char* bin = std::getenv("GEX_BIN_DIR");
  return fs::absolute(bin ? bin : "bin");
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ReliabilityGexpalmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/gex_rel_gexpalm_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::string cmd = (BinDir() / "gexgen").string() + " --out '" + dir_.string() +
                      "' --scale 1 --seed 3 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    instala_ = Slurp(dir_ / "instala.ini");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Starts gexpalm in the company's folder; with a delay, kills it after it.
  // A limit of the kind given (RLIMIT_FSIZE or RLIMIT_NOFILE) holds in it.
  // Answers how it ended: its exit status, or -1 when it was killed.
  int Run(long killAfterUs, int limitKind = -1, long limit = 0) {
    // Every run is asked to queue the viewer too.
    std::ofstream(dir_ / "instala.ini", std::ios::binary) << instala_;
    std::string prog = (BinDir() / "gexpalm").string();
    pid_t pid = fork();
    if (pid == 0) {
      if (::chdir(dir_.c_str()) != 0) _exit(120);
      std::string reg = (dir_ / "registry.reg").string();
      ::setenv("GEX_REGISTRY", reg.c_str(), 1);
      if (!std::freopen("err.txt", "w", stderr) || !std::freopen("/dev/null", "w", stdout)) _exit(121);
      for (int fd = 3; fd < 1024; ++fd) ::close(fd);
      if (limitKind >= 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit r = {rlim_t(limit), rlim_t(limit)};
        if (::setrlimit(limitKind, &r) != 0) _exit(123);
      }
      ::execl(prog.c_str(), prog.c_str(), "0", static_cast<char*>(nullptr));
      _exit(122);
    }
    if (killAfterUs >= 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs));
      ::kill(pid, SIGKILL);
    }
    // Every run ends by itself (a missing PalmGex.cfg too); one that hangs is
    // told to quit ("&Salir") only after a minute, long enough for a loaded
    // machine, so that the test reports it instead of waiting forever.
    int status = 0;
    for (int waited = 0; ::waitpid(pid, &status, WNOHANG) == 0; ++waited) {
      if (waited == 6000) ::kill(pid, SIGTERM);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFSIGNALED(status)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
  }

  // Every file queued in an install folder, by name.
  std::map<std::string, std::string> Queued() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir_ / "Palm"))
      if (e.is_regular_file() && e.path().parent_path().filename() == "install")
        out[e.path().filename().string()] = Slurp(e.path());
    return out;
  }

  void EmptyInstallFolders() const {
    for (const auto& e : fs::recursive_directory_iterator(dir_ / "Palm"))
      if (e.is_directory() && e.path().filename() == "install") {
        for (const auto& f : fs::directory_iterator(e.path())) fs::remove(f.path());
      }
  }

  // The registry value of the Palm Desktop folder and the viewer's flag of
  // instala.ini: what a stopped run must leave readable.
  std::string DesktopPath() const {
    plat::HKEY h = nullptr;
    if (plat::RegOpenKeyEx(plat::HKEY_CURRENT_USER, "Software\\Palm Computing\\Pilot Desktop\\Core", 0,
                           plat::KEY_READ, &h) != plat::ERROR_SUCCESS)
      return "(no key)";
    unsigned char data[512];
    std::uint32_t type = 0, size = sizeof data;
    long rc = plat::RegQueryValueEx(h, "Path", nullptr, &type, data, &size);
    plat::RegCloseKey(h);
    return rc == plat::ERROR_SUCCESS ? std::string(reinterpret_cast<char*>(data)) : "(none)";
  }
  std::string SeCopia() const {
    char v[16];
    GetPrivateProfileString("Instala", "Se_copia", "(none)", v, sizeof v, (dir_ / "instala.ini").c_str());
    return v;
  }

  fs::path dir_;
  std::string instala_;
};

TEST_F(ReliabilityGexpalmTest, RunKilledAtRandomPointsQueuesNoPartialDatabase) {
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Run(-1), 0) << Slurp(dir_ / "err.txt");
  const long full = long(std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now() - start).count());
  const std::map<std::string, std::string> whole = Queued();
  ASSERT_GE(whole.size(), 2u) << "databases and the viewer";
  for (const auto& [name, bytes] : whole) {
    if (name.size() < 4 || name.substr(name.size() - 4) != ".pdb") continue;
    PdbImage image;
    std::string error;
    ASSERT_TRUE(ReadPdb({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, &image, &error))
        << name << ": " << error;
  }

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    EmptyInstallFolders();
    Run(long(random() % std::uint32_t(full + 1)));
    for (const auto& [name, bytes] : Queued()) {
      if (name[0] == '.') continue;  // a copy in progress, under a name the HotSync skips
      auto it = whole.find(name);
      ASSERT_NE(it, whole.end()) << name << " is no file of the run";
      EXPECT_TRUE(bytes == it->second) << name << " queued with " << bytes.size() << " of "
                                       << it->second.size() << " bytes";
    }
    EmptyInstallFolders();
    ASSERT_EQ(Run(-1), 0) << "the next run works: " << Slurp(dir_ / "err.txt");
    std::map<std::string, std::string> again = Queued();
    for (const auto& [name, bytes] : whole) {
      ASSERT_TRUE(again.count(name)) << name << " not queued by the next run";
      EXPECT_TRUE(again[name] == bytes) << name << " differs after the next run";
    }
    if (HasFailure()) return;
  }
}

TEST_F(ReliabilityGexpalmTest, RunWhoseWritesOrOpensFailQueuesNoPartialDatabase) {
  ::setenv("GEX_REGISTRY", (dir_ / "registry.reg").c_str(), 1);
  ASSERT_EQ(Run(-1), 0) << Slurp(dir_ / "err.txt");
  const std::map<std::string, std::string> whole = Queued();
  const std::string path = DesktopPath();
  std::size_t largest = 0;
  for (const auto& [name, bytes] : whole) largest = std::max(largest, bytes.size());
  struct Limit {
    int kind;
    long value;
  };
  std::vector<Limit> limits;
  for (long l = 0; l < long(largest) + 4096; l += long(largest) / 9 + 1) limits.push_back({RLIMIT_FSIZE, l});
  for (long n = 3; n <= 14; ++n) limits.push_back({RLIMIT_NOFILE, n});
  for (const Limit& l : limits) {
    SCOPED_TRACE((l.kind == RLIMIT_FSIZE ? "writes stop at byte " : "open files ") + std::to_string(l.value));
    EmptyInstallFolders();
    Run(-1, l.kind, l.value);
    for (const auto& [name, bytes] : Queued()) {
      if (name[0] == '.') continue;
      auto it = whole.find(name);
      ASSERT_NE(it, whole.end()) << name << " is no file of the run";
      EXPECT_TRUE(bytes == it->second) << name << " queued with " << bytes.size() << " of "
                                       << it->second.size() << " bytes";
    }
    EXPECT_EQ(DesktopPath(), path) << "the registry keeps its values";
    const std::string copia = SeCopia();
    EXPECT_TRUE(copia == "Si" || (copia == "No" && Queued().count("velkodb.prc"))) << copia;
    EmptyInstallFolders();
    ASSERT_EQ(Run(-1), 0) << "the next run works: " << Slurp(dir_ / "err.txt");
    EXPECT_TRUE(Queued() == whole) << "the next run queues every database whole";
    if (HasFailure()) break;
  }
  ::unsetenv("GEX_REGISTRY");
}

// The customers' data file and index of the sample company.
constexpr short kClieLen = 317;
constexpr short kClieCve = 5;

// The items of the data rows of a database (those whose first item, the
// customer number, is a number), each row joined into one text.
std::vector<std::vector<std::string>> DataRows(const std::string& bytes) {
  std::vector<std::vector<std::string>> rows;
  PdbImage image;
  std::string error;
  if (!ReadPdb({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, &image, &error)) return rows;
  for (std::size_t j = 0; j < image.dataRows(); ++j) {
    const auto& items = image.row(j).items;
    if (items.empty() || items[0].second.empty() ||
        items[0].second.find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::vector<std::string> row;
    for (const auto& it : items) row.push_back(it.second);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string CustomerKey(unsigned n) {
  char k[kClieCve + 1];
  std::snprintf(k, sizeof k, "%*u", kClieCve, n);
  return k;
}

// Adds count customers from number first on, each a copy of the record of
// template customer, and tells in done how many are in the files; the exit
// status counts the failed additions.
[[noreturn]] void AddCustomers(const fs::path& datos, unsigned modelo, unsigned first, unsigned count,
                               std::atomic<unsigned>* done) {
  VelDat dat((datos / "CLIE.D01").c_str(), kClieLen);
  VelIdx idx((datos / "CLIE.X01").c_str(), kClieCve);
  if (dat.Abre(VelFil::ModoCompartido) != 0 || idx.Abre(VelFil::ModoCompartido) != 0) _exit(100);
  unsigned reg = 0;
  char rec[kClieLen];
  if (!idx.Busca(CustomerKey(modelo).c_str(), reg) || dat.Lee(reg, rec) != 0) _exit(101);
  int failed = 0;
  for (unsigned i = 0; i < count; ++i) {
    std::string key = CustomerKey(first + i);
    std::memcpy(rec, key.data(), kClieCve);
    if (g_actualiza(&dat, &idx, 0, rec, rec, kClieCve, 1, 0, nullptr) == 0)
      ++failed;
    else
      done->store(i + 1, std::memory_order_release);
  }
  _exit(failed > 99 ? 99 : failed);
}

TEST_F(ReliabilityGexpalmTest, ExportsWhileCustomersAreAddedShowWholeRecordsAndLoseNone) {
  // One query, the customers with credit, without a row limit.
  std::ofstream(dir_ / "PalmGex.cfg", std::ios::binary)
      << "[Archivos]\r\nRutaGexwin=.\\\r\nDirDatos=datos\\\r\nNumCons=1\r\n"
         "Consulta1=GEX01001.C01\r\nMaxReg=-1\r\nEmpresa=1\r\nUsuario=Ventas\r\n";
  ASSERT_EQ(Run(-1), 0) << Slurp(dir_ / "err.txt");
  auto database = [this] {
    for (const auto& [name, bytes] : Queued())
      if (name.size() > 4 && name.substr(name.size() - 4) == ".pdb") return bytes;
    return std::string();
  };
  const std::vector<std::vector<std::string>> before = DataRows(database());
  ASSERT_GE(before.size(), 10u);
  const std::set<std::vector<std::string>> old(before.begin(), before.end());
  // New customers are copies of the first one exported, under new numbers.
  const std::vector<std::string> modelo = before.front();
  constexpr int kWriters = 2;
  constexpr unsigned kEach = 3000, kFirst = 50000;

  // How many customers each writer has added, shared with them.
  void* shared = ::mmap(nullptr, sizeof(std::atomic<unsigned>) * kWriters, PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* done = static_cast<std::atomic<unsigned>*>(shared);
  for (int w = 0; w < kWriters; ++w) new (&done[w]) std::atomic<unsigned>(0);
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
      AddCustomers(dir_ / "datos", unsigned(std::stoul(modelo[0])), kFirst + unsigned(w) * kEach, kEach, &done[w]);
    writers.push_back(pid);
  }
  // Exports while the writers work, then one more once they are done.
  std::set<std::string> added;
  int exports = 0;
  std::vector<int> status(writers.size(), -1);
  for (bool last = false; !last; ++exports) {
    last = true;
    for (std::size_t w = 0; w < writers.size(); ++w) {
      if (status[w] == -1 && ::waitpid(writers[w], &status[w], WNOHANG) == 0) status[w] = -1;
      last = last && status[w] != -1;
    }
    EmptyInstallFolders();
    // Every customer added before the export starts is in it.
    unsigned before[kWriters];
    for (int w = 0; w < kWriters; ++w) before[w] = done[w].load(std::memory_order_acquire);
    ASSERT_EQ(Run(-1), 0) << Slurp(dir_ / "err.txt");
    std::set<unsigned> exported;
    for (const std::vector<std::string>& row : DataRows(database())) {
      if (old.count(row)) continue;
      std::vector<std::string> like = row;
      like[0] = modelo[0];
      ASSERT_TRUE(like == modelo) << "customer " << row[0] << " exported unlike the record written";
      const unsigned n = unsigned(std::stoul(row[0]));
      ASSERT_TRUE(n >= kFirst && n < kFirst + kWriters * kEach) << "customer " << row[0];
      exported.insert(n);
      if (last) added.insert(row[0]);
    }
    for (int w = 0; w < kWriters; ++w)
      for (unsigned i = 0; i < before[w]; ++i)
        ASSERT_TRUE(exported.count(kFirst + unsigned(w) * kEach + i))
            << "export " << exports << " lost customer " << kFirst + unsigned(w) * kEach + i
            << ", added before it started";
  }
  for (int st : status) EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "writer status " << st;
  EXPECT_EQ(added.size(), std::size_t(kWriters) * kEach) << "the last export holds every addition";
  EXPECT_GE(exports, 2);
  ::munmap(shared, sizeof(std::atomic<unsigned>) * kWriters);
}

// Customers added between two rows of one walk, in this process: the peek at
// the tray's messages after each row is where the test adds them.
class AltasDuranteElRecorrido : public CompaniaPrueba {
 protected:
  void Cliente(const std::string& clave) {
    static const Tabla t(21200);
    Registro r(t, Longitud(22));
    r.Texto("CClie", clave).Texto("Nombre", "Cliente " + clave).Texto("Status", "A");
    Alta(22, r, 0, clave);
  }

  // After the row given, adds customers through files of its own, as
  // another workstation would.
  struct AltasTrasUnaFila : plat::OutsideSource {
    int tras = 0, vistas = 0;
    std::vector<std::string> claves;
    bool Pending() const override { return true; }
    void Wait() override {}
    void Deliver() override {
      if (++vistas != tras) return;
      char dat[512], idx[512];
      BaseLib::DameNombreCompleto(dat, DirDatos, 22);
      BaseLib::DameNombreCompleto(idx, DirDatos, 0);
      VelDat d(dat, Longitud(22));
      VelIdx x(idx, Longitud(0));
      ASSERT_EQ(d.Abre(VelFil::ModoCompartido), 0);
      ASSERT_EQ(x.Abre(VelFil::ModoCompartido), 0);
      static const Tabla t(21200);
      for (const std::string& clave : claves) {
        Registro r(t, Longitud(22));
        r.Texto("CClie", clave).Texto("Nombre", "Cliente " + clave).Texto("Status", "A");
        char llave[8] = {};
        std::memcpy(llave, clave.data(), clave.size());
        EXPECT_NE(g_actualiza(&d, &x, 0, r.data(), llave, Longitud(0), 1, 0, nullptr), 0u) << g_mensaje;
      }
      x.Cierra(0);
      d.Cierra(0);
    }
  };
};

TEST_F(AltasDuranteElRecorrido, CustomersAddedWhileRowsAreReadAreExported) {
  for (const char* c : {"    1", "    2", "   10"}) Cliente(c);
  Escribe("datos/GEX01001.C01",
          Definicion("Id=21200\r\nArchivo=22\r\nIndice=0\r\nTitulo=Clientes\r\n",
                     {"Titulo=Clave\r\nFormula=<Clie-Clave>\r\nTipodato=2\r\nMasc=5\r\nloncampo=5\r\nAncho=20\r\n"}));
  // Other workstations may write: the walk reads the index as it is now.
  VelFil::Red = 1;
  // Two more customers once the second row is out, after the walk has read
  // the file's count of three: their keys come before the last one, so the
  // walk meets more records than the file held when it started.
  AltasTrasUnaFila altas;
  altas.tras = 2;
  altas.claves = {"    4", "    5"};
  plat::SetOutsideSource(&altas);
  // No Palm Desktop: the database stays in the working folder.
  ::setenv("GEX_REGISTRY", (dir_ + "/registry.reg").c_str(), 1);
  Exporta({"GEX01001.C01"}, -1);
  ::unsetenv("GEX_REGISTRY");
  plat::SetOutsideSource(nullptr);
  ASSERT_GE(altas.vistas, altas.tras) << "the customers were added";
  PdbImage img;
  ASSERT_TRUE(Lee("Clientes", &img));
  std::vector<std::string> claves;
  for (std::size_t j = 0; j < img.dataRows(); ++j) claves.push_back(Fila(img, j)[0]);
  EXPECT_EQ(claves, (std::vector<std::string>{"1", "2", "4", "5", "10"}));
}

}  // namespace
