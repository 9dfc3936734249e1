// One suite of behaviours for every way a company keeps its files: native
// files, and engine tables of each kind. Each backend is a gexgen company of
// the same seed, written with the backend's options and opened through the
// company file list with the configuration giving the kind; every test
// compares what the backend answers with what the native files answer.
//
// Adding a backend is one line in kMotores.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "base/g_actualiza.h"
#include "base/motor/codec.h"
#include "base/motor/filtro_sql.h"
#include "base/motor/sqlite_motor.h"
#include "base/motor/vel_dat_bde.h"
#include "base/motor/vel_idx_bde.h"
#include "base/texts.h"
#include "base/vel_app.h"
#include "base/vel_dat.h"
#include "company/llaves.h"
#include "company/lst_vel_fil.h"
#include "resources/program_resources.h"
#include "testing/datos_corrida.h"
#include "testing/like_prueba.h"
#include "testing/servidor_pg.h"
#include "testing/test_dir.h"

namespace fs = std::filesystem;

namespace {

struct Motor {
  const char* nombre;
  const char* opciones;    // gexgen's options for this backend
  bool sqlite;             // a folder database on SQLite (its faults are tested)
  bool servidor = false;   // a server alias on the program's PostgreSQL server
};

void PrintTo(const Motor& m, std::ostream* os) { *os << m.nombre; }

const Motor kNativo{"Nativo", "", false};
const Motor kMotores[] = {
    kNativo,
    {"SqliteParadox", "--tipo paradox", true},
    {"SqliteDbase", "--tipo dbase", true},
    {"PostgreSQL", "", false, true},
};

constexpr int kSemilla = 7;
constexpr short kClientes = 22, kIdxClientes = 0;

int Corre(const std::string& cmd) {
  const int rc = std::system((cmd + " >/dev/null 2>&1").c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The folder of the run's companies, removed with what it holds when the
// program ends.
const std::string& Raiz() {
  static const struct Raiz {
    std::string dir;
    Raiz() {
      char plantilla[] = "/tmp/gexconfXXXXXX";
      const char* r = mkdtemp(plantilla);
      // Readable by the user of the read-only test.
      if (r) chmod(r, 0755);
      dir = r ? r : "";
    }
    ~Raiz() {
      std::error_code ec;
      if (!dir.empty()) fs::remove_all(dir, ec);
    }
  } raiz;
  return raiz.dir;
}

// gexgen's options for a company of m: a server backend gets an alias of its
// own in the engine configuration, a schema of its own on the server.
std::string Opciones(const Motor& m) {
  if (!m.servidor) return m.opciones;
  static int n = 0;
  const std::string alias = "GEXCONF" + std::to_string(++n);
  const std::string cfg = Raiz() + "/motor.ini";
  std::ofstream(cfg, std::ios::app) << "[" << alias << "]\nTipo=POSTGRESQL\nConexion="
                                    << ServidorPg::DelProceso().Conexion() << "\nEsquema=conf" << n << "\n";
  ::setenv("GEX_ENGINE_CFG", cfg.c_str(), 1);
  return "--tipo " + alias;
}

int Genera(const Motor& m, const std::string& dir) {
  return Corre("bin/gexgen --out " + dir + " --scale 1 --seed " + std::to_string(kSemilla) + " " + Opciones(m));
}

// The companies of the run, one per backend, written once.
const std::string& Carpeta(const Motor& m) {
  static std::map<std::string, std::string> carpetas;
  if (Raiz().empty()) return Raiz();
  auto it = carpetas.find(m.nombre);
  if (it != carpetas.end()) return it->second;
  const std::string dir = Raiz() + "/" + m.nombre;
  EXPECT_EQ(Genera(m, dir), 0);
  return carpetas[m.nombre] = dir;
}

// A copy of a backend's company that a test may change.
// (The database's shared index and lock file belong to the processes that
// have it open: the copy starts without them.)
// A server backend's copy is the same company written again, into a schema
// of its own.
std::string Copia(const Motor& m, const std::string& dir) {
  fs::remove_all(dir);
  if (m.servidor) {
    EXPECT_EQ(Genera(m, dir), 0);
    return dir;
  }
  fs::copy(Carpeta(m), dir, fs::copy_options::recursive);
  for (const char* propio : {"/datos/gexdb.sqlite-shm", "/datos/gexdb.sqlite.lck"}) fs::remove(dir + propio);
  return dir;
}

// The library set up as gexpalm sets it for one company folder, and as it
// was once the object goes.
class Empresa {
 public:
  explicit Empresa(const std::string& dir) {
    std::snprintf(subdir_, sizeof subdir_, "%s/datos/", dir.c_str());
    BaseLib::subdir = subdir_;
    std::snprintf(BaseLib::SubdirExe, sizeof BaseLib::SubdirExe, "%s/", dir.c_str());
    std::snprintf(BaseLib::ArchIni, sizeof BaseLib::ArchIni, "GEXWIN.INI");
    BaseLib::num_emp = 1;
    ok_ = BaseLib::LoadFileDescription(32235) && BaseLib::LoadConfig();
  }
  ~Empresa() {
    for (auto& [n, l] : listas_) l->CierraTodo(nullptr);
    BaseLib::UnLoadFileDescription();
  }
  bool ok() const { return ok_; }
  // The object of file n, opened through the company file list.
  VelFil* Archivo(short n) {
    auto& l = listas_[n];
    if (!l) {
      short numeros[] = {n, VelLstVelFil::kFinLista};
      VelLstVelFil* lista = nullptr;
      if (!CreaLstArch(&lista, numeros, BaseLib::arch_sys, 0)) return nullptr;
      l.reset(lista);
    }
    return l->SacaLst(static_cast<unsigned short>(n));
  }
  VelDat* Datos(short n) { return dynamic_cast<VelDat*>(Archivo(n)); }
  // The data file of index i: on engine tables the object the index walks
  // (opened with it); a native index opens none, and the file is opened apart.
  VelDat* DatosDe(short i) {
    if (!Archivo(i)) return nullptr;
    const short n = BaseLib::ArchivoDe(i);
    if (auto* d = dynamic_cast<VelDat*>(listas_[i]->SacaLst(static_cast<unsigned short>(n)))) return d;
    return Datos(n);
  }

 private:
  // First: BaseLib's run data are put back after everything else has gone.
  DatosCorridaGuardados guardados_;
  char subdir_[kLongSubdir];
  bool ok_ = false;
  std::map<short, std::unique_ptr<VelLstVelFil>> listas_;
};

// The data files and indexes compared.
const short kDatos[] = {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 34, 35, 36};
const short kIndices[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16, 17, 20, 21};
const short kMascaras[] = {14, 15, 19};

// Whether index i keeps native key bytes on every kind (texts, dates,
// one-byte numbers): then keys are compared too, not only records.
bool KeyComparable(short i) {
  static const std::vector<short> conNumeros = {3, 4, 6, 11, 12, 13};
  return std::find(conNumeros.begin(), conNumeros.end(), i) == conNumeros.end();
}

std::string Clave(short i) {
  const ARCHIVOS_SYS* e = BaseLib::Entrada(i);
  return std::string(VelFil::X_aixx, static_cast<std::size_t>(e->longitud));
}

// Starts this program again as another process that runs only the test
// ProcesoAparte with the action on the company in dir, answering on fd.
pid_t ProcesoAparte(const std::string& accion, const std::string& dir, int fd) {
  const std::string env = "GEX_CONFORMIDAD_HIJO=" + accion + ":" + dir + ":" + std::to_string(fd);
  const pid_t h = fork();
  if (h == 0) {
    putenv(const_cast<char*>(env.c_str()));
    if (FILE* nulo = std::fopen("/dev/null", "w")) dup2(fileno(nulo), 1);
    execl("/proc/self/exe", "cross_tests", "--gtest_filter=ProcesoAparte.*", static_cast<char*>(nullptr));
    _exit(127);
  }
  return h;
}

// The backend's answers are the native files', one by one.
void Iguales(const std::vector<std::string>& nativo, const std::vector<std::string>& motor) {
  ASSERT_EQ(nativo.size(), motor.size());
  for (std::size_t i = 0; i < nativo.size(); ++i) ASSERT_EQ(nativo[i], motor[i]) << i;
}

class Conformidad : public testing::TestWithParam<Motor> {
 protected:
  static void SetUpTestSuite() {
    gexres::InstallProgramResources();
    app_ = new VelApp("GEXPALM", nullptr, nullptr, "", 0);
  }
  static void TearDownTestSuite() {
    delete app_;
    app_ = nullptr;
  }
  void SetUp() override {
    if (GetParam().servidor) {
      GEX_SERVIDOR_PG(srv);
    }
    VelFil::Red = 1;
    ASSERT_FALSE(Carpeta(kNativo).empty());
    ASSERT_FALSE(Carpeta(GetParam()).empty());
  }
  // f over the native company and over the backend's: their answers.
  template <class F>
  auto Ambos(F f, const std::string& nativo, const std::string& motor) {
    decltype(f(std::declval<Empresa&>())) a, b;
    {
      Empresa e(nativo);
      EXPECT_TRUE(e.ok());
      a = f(e);
    }
    {
      Empresa e(motor);
      EXPECT_TRUE(e.ok());
      b = f(e);
    }
    return std::make_pair(a, b);
  }
  template <class F>
  auto Ambos(F f) {
    return Ambos(f, Carpeta(kNativo), Carpeta(GetParam()));
  }
  // Copies of the native company and of the backend's that a test may change:
  // the folders of the company with sufijo, and with sufijo and "_m".
  std::pair<std::string, std::string> Copias(const std::string& sufijo) {
    std::string nat = Copia(kNativo, Carpeta(kNativo) + sufijo);
    std::string mot = Copia(GetParam(), Carpeta(GetParam()) + sufijo + "_m");
    return {nat, mot};
  }
  // f(d, idx, out) over the customer table and its key index in copies of the
  // native company and of the backend's (Copias(sufijo)): their answers.
  template <class F>
  auto EnClientes(const std::string& sufijo, F f) {
    const auto [nat, mot] = Copias(sufijo);
    return Ambos(
        [&f](Empresa& e) {
          std::vector<std::string> out;
          VelDat* d = e.Datos(kClientes);
          VelFil* idx = e.Archivo(kIdxClientes);
          if (d && idx) f(d, idx, out);
          return out;
        },
        nat, mot);
  }
  static VelApp* app_;
};
VelApp* Conformidad::app_ = nullptr;

// 1. Every record reads back byte for byte; the control record's counters are equal.
TEST_P(Conformidad, EveryRecordReadsBackByteForByte) {
  auto [nativo, motor] = Ambos([](Empresa& e) {
    std::vector<std::string> out;
    for (short n : kDatos) {
      VelDat* d = e.Datos(n);
      if (!d) {
        out.push_back("sin archivo " + std::to_string(n));
        continue;
      }
      std::vector<char> rec(static_cast<std::size_t>(d->LongReg()));
      EXPECT_EQ(d->Lee(0, rec.data()), 0) << n;
      out.emplace_back(rec.data(), 8);
      const std::uint32_t ultimo = GetU32le(reinterpret_cast<unsigned char*>(rec.data()));
      for (std::uint32_t r = 1; r <= ultimo; ++r) {
        const short st = d->Lee(r, rec.data());
        out.push_back(st == 0 ? std::string(rec.data(), rec.size()) : "falla " + std::to_string(r));
      }
    }
    return out;
  });
  Iguales(nativo, motor);
}

// 2. A record past the last fails; a deleted one reads blank.
TEST_P(Conformidad, MissingAndDeletedRecordsAnswerAsTheNativeFile) {
  auto [nativo, motor] = EnClientes("_d8", [](VelDat* d, VelFil* idx, std::vector<std::string>& out) {
    std::vector<char> rec(static_cast<std::size_t>(d->LongReg()));
    d->Lee(0, rec.data());
    const std::uint32_t ultimo = GetU32le(reinterpret_cast<unsigned char*>(rec.data()));
    // Delete record 5 as the programs do.
    d->Lee(5, rec.data());
    char key[6] = {};
    std::memcpy(key, rec.data(), 5);
    out.push_back(std::to_string(g_actualiza(d, idx, 5, rec.data(), key, 5, 3, 0, nullptr)));
    std::fill(rec.begin(), rec.end(), 'x');
    const short borrado = d->Lee(5, rec.data());
    out.push_back(std::to_string(borrado) + std::string(rec.data(), rec.size()));
    std::fill(rec.begin(), rec.end(), 'x');
    const bool pasado = d->Lee(ultimo + 1, rec.data()) != 0;
    out.push_back(std::to_string(pasado) + std::string(rec.data(), rec.size()));
    unsigned reg = 0;
    out.push_back(std::to_string(idx->Busca(key, reg)) + " " + std::to_string(reg));
  });
  EXPECT_EQ(nativo, motor);
  ASSERT_EQ(motor.size(), 4u);
  EXPECT_EQ(motor[1], "0" + std::string(317, ' '));
  EXPECT_EQ(motor[2], "1" + std::string(317, 'x'));
}

// 3. Busca of every stored key, each key with its last byte one up and one
// down, and the all-blank and all-0xFF keys: the same (found, record, key).
TEST_P(Conformidad, SearchesFindTheSameRecords) {
  auto [nativo, motor] = Ambos([](Empresa& e) {
    std::vector<std::string> out;
    for (short i : kIndices) {
      VelFil* idx = e.Archivo(i);
      if (!idx) {
        out.push_back("sin indice " + std::to_string(i));
        continue;
      }
      const int lon = BaseLib::Entrada(i)->longitud;
      std::vector<std::string> claves;
      unsigned r = 0;
      while (idx->Mueve(r, 1)) claves.push_back(Clave(i));
      claves.push_back(std::string(static_cast<std::size_t>(lon), ' '));
      claves.push_back(std::string(static_cast<std::size_t>(lon), '\xFF'));
      // A key one byte off is the same search on every kind only where the
      // key bytes are the same.
      const std::vector<int> deltas = KeyComparable(i) ? std::vector<int>{0, 1, -1} : std::vector<int>{0};
      for (const std::string& base : claves)
        for (int delta : deltas) {
          std::string k = base;
          k.back() = static_cast<char>(k.back() + delta);
          unsigned reg = 0;
          const short hay = idx->Busca(k.data(), reg);
          // Past the last entry the current key is the key searched.
          const std::string actual = reg != 0 ? Clave(i) : std::string(idx->RetCve(), static_cast<std::size_t>(lon));
          out.push_back(std::to_string(i) + ":" + std::to_string(hay) + ":" + std::to_string(reg) +
                        (KeyComparable(i) ? ":" + actual : std::string()));
        }
    }
    return out;
  });
  Iguales(nativo, motor);
}

// 3 (movements). A walk bound built by the movement key builder for the
// index's kind finds the first movement of each product and warehouse.
TEST_P(Conformidad, MovementBoundsFindTheFirstMovementOfTheirProduct) {
  auto [nativo, motor] = Ambos([](Empresa& e) {
    std::vector<std::string> out;
    VelFil* idx = e.Archivo(6);
    VelDat* d = e.Datos(28);
    if (!idx || !d) return out;
    const short t = idx->TipoFile();
    const bool esMotor = t == VelFil::kTipoIdxBDE || t == VelFil::kTipoIdxBDEDup;
    std::vector<char> rec(static_cast<std::size_t>(d->LongReg()));
    unsigned r = 0;
    std::string anterior;
    while (idx->Mueve(r, 1)) {
      const std::string aqui = Clave(6);
      if (d->Lee(r, rec.data()) != 0) break;
      const std::string grupo(rec.data(), 17);
      if (grupo == anterior) continue;
      anterior = grupo;
      char llave[kLonLlaveMovin + 1];
      LlaveMovin(llave, rec.data(), static_cast<unsigned char>(rec[16]), 0, 0, esMotor);
      unsigned reg = 0;
      idx->Busca(llave, reg);
      out.push_back(std::to_string(reg));
      // Back to the walk's own position.
      idx->Busca(aqui.c_str(), reg);
      if (reg != r) break;
    }
    return out;
  });
  EXPECT_FALSE(nativo.empty());
  EXPECT_EQ(nativo, motor);
}

// 4. Full walks both ways, off each end and back: the same (record, key).
TEST_P(Conformidad, WalksGiveTheSameSequencesBothWays) {
  auto [nativo, motor] = Ambos([](Empresa& e) {
    std::vector<std::string> out;
    for (short i : kIndices) {
      VelFil* idx = e.Archivo(i);
      if (!idx) {
        out.push_back("sin indice " + std::to_string(i));
        continue;
      }
      auto paso = [&](unsigned& r, short dir) {
        const short ok = idx->Mueve(r, dir);
        out.push_back(std::to_string(i) + ":" + std::to_string(ok) + ":" + std::to_string(r) +
                      (ok && KeyComparable(i) ? ":" + Clave(i) : std::string()));
        return ok;
      };
      unsigned r = 0;
      while (paso(r, 1)) {
      }
      while (paso(r, 0)) {  // starts over from the last
      }
      paso(r, 1);  // and again from the first
      paso(r, 0);  // before the first: none
    }
    return out;
  });
  Iguales(nativo, motor);
}

// 5. The name-search indexes: the same (code, record) pairs in order, and
// the same first record for every code searched.
TEST_P(Conformidad, NameSearchIndexesHoldTheSamePairs) {
  auto [nativo, motor] = Ambos([](Empresa& e) {
    std::vector<std::string> out;
    for (short i : kMascaras) {
      VelFil* m = e.Archivo(i);
      if (!m) {
        out.push_back("sin mascara " + std::to_string(i));
        continue;
      }
      std::vector<std::string> codigos;
      unsigned r = 0;
      while (m->Mueve(r, 1)) {
        codigos.emplace_back(VelFil::X_aixx, 4);
        out.push_back(codigos.back() + ":" + std::to_string(r));
      }
      r = 0;
      while (m->Mueve(r, 0)) out.push_back(std::string(VelFil::X_aixx, 4) + "<" + std::to_string(r));
      codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
      for (const std::string& c : codigos) {
        unsigned reg = 0;
        m->Busca(c.c_str(), reg);
        out.push_back(c + "=" + std::to_string(reg) + std::string(VelFil::X_aixx, 4));
      }
    }
    return out;
  });
  Iguales(nativo, motor);
}

// 6. g_actualiza: additions with automatic numbers, a change, a deletion and
// an addition after it give the same numbers, keys, bytes and counters.
TEST_P(Conformidad, UpdatesGiveTheSameNumbersKeysAndBytes) {
  auto [nativo, motor] = EnClientes("_act", [](VelDat* d, VelFil* idx, std::vector<std::string>& out) {
    const std::size_t lon = static_cast<std::size_t>(d->LongReg());
    std::vector<char> rec(lon, ' '), ctl(lon);
    auto alta = [&](const char* nombre) {
      std::fill(rec.begin(), rec.end(), ' ');
      std::memcpy(rec.data() + 6, nombre, std::strlen(nombre));
      const unsigned n = g_actualiza(d, idx, 0, rec.data(), rec.data(), 5, 1, 1, nullptr);
      out.push_back(std::to_string(n) + ":" + std::string(rec.data(), 5) + ":" + g_mensaje);
      return n;
    };
    const unsigned a = alta("PRIMERO");
    alta("SEGUNDO");
    std::memcpy(rec.data() + 6, "CAMBIADO", 8);
    std::vector<char> original(lon);
    d->Lee(a, original.data());
    std::vector<char> cambio = original;
    std::memcpy(cambio.data() + 6, "CAMBIADO", 8);
    char clave[6] = {};
    std::memcpy(clave, cambio.data(), 5);
    out.push_back(std::to_string(g_actualiza(d, idx, a, cambio.data(), clave, 5, 4, 0, original.data())));
    out.push_back(std::to_string(g_actualiza(d, idx, a, cambio.data(), clave, 5, 3, 0, nullptr)));
    alta("TERCERO");
    d->Lee(0, ctl.data());
    out.emplace_back(ctl.data(), 8);
    unsigned r = 0;
    while (idx->Mueve(r, 0) && out.size() < 10) {
      d->Lee(r, rec.data());
      out.push_back(std::to_string(r) + std::string(rec.data(), lon));
    }
  });
  EXPECT_EQ(nativo, motor);
}

// 7. Locks between processes, the file-wide update lock (record 0) and a
// record's own lock: a second process waits while the first holds it, gets
// it once released, and gets it when its holder is killed.
TEST_P(Conformidad, LocksExcludeOtherProcessesAndDieWithTheirHolder) {
  Empresa e(Carpeta(GetParam()));
  VelDat* d = e.Datos(kClientes);
  ASSERT_NE(d, nullptr);
  for (unsigned reg : {0u, 5u}) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    ASSERT_EQ(d->Reserva(reg, 1), 1) << reg;
    const pid_t hijo = ProcesoAparte("bloquea" + std::to_string(reg), Carpeta(GetParam()), p[1]);
    ASSERT_GT(hijo, 0);
    usleep(300 * 1000);
    // It waits while the lock is held...
    fd_set set;
    FD_ZERO(&set);
    FD_SET(p[0], &set);
    timeval cero{0, 0};
    EXPECT_EQ(select(p[0] + 1, &set, nullptr, nullptr, &cero), 0) << reg;
    // ...and takes it once released.
    ASSERT_EQ(d->Reserva(reg, 0), 1) << reg;
    char c = 0;
    ASSERT_EQ(read(p[0], &c, 1), 1);
    EXPECT_EQ(c, 'G') << reg;
    // Killed while holding it, it frees it.
    kill(hijo, SIGKILL);
    waitpid(hijo, nullptr, 0);
    EXPECT_EQ(d->Reserva(reg, 1), 1) << reg;
    EXPECT_EQ(d->Reserva(reg, 0), 1) << reg;
    close(p[0]);
    close(p[1]);
  }
}

// 7b. A lock taken after a step reads the record as another process left it
// between the step and the lock: the record's own lock, then the update lock
// (record 0) that g_actualiza takes before it compares the record with the
// one the caller read.
TEST_P(Conformidad, ALockTakenAfterAStepReadsTheRecordAsAnotherProcessChangedIt) {
  const auto [nat, mot] = Copias("_paso");
  auto corre = [](const std::string& dir) {
    std::vector<std::string> out;
    Empresa e(dir);
    VelFil* idx = e.Archivo(kIdxClientes);
    VelDat* d = e.DatosDe(kIdxClientes);
    if (!d || !idx) return out;
    std::vector<char> rec(static_cast<std::size_t>(d->LongReg()));
    unsigned r = 0;
    for (bool propio : {true, false}) {
      if (!idx->Mueve(r, 1)) break;
      int p[2];
      if (pipe(p) != 0) break;
      const pid_t hijo = ProcesoAparte("cambia" + std::to_string(r), dir, p[1]);
      char c = 0;
      if (hijo <= 0 || read(p[0], &c, 1) != 1) c = '?';
      if (hijo > 0) waitpid(hijo, nullptr, 0);
      close(p[0]);
      close(p[1]);
      const unsigned bloqueo = propio ? r : 0;
      const short tomado = d->Reserva(bloqueo, 1);
      const short leido = d->Lee(r, rec.data());
      d->Reserva(bloqueo, 0);
      out.push_back(std::string(1, c) + std::to_string(tomado) + std::to_string(leido) + ":" + std::to_string(r) +
                    ":" + std::string(rec.data(), rec.size()));
    }
    return out;
  };
  const std::vector<std::string> nativo = corre(nat), motor = corre(mot);
  ASSERT_EQ(nativo.size(), 2u);
  for (const std::string& s : nativo) EXPECT_NE(s.find("OTRO PROCESO"), std::string::npos) << s;
  Iguales(nativo, motor);
}

// 8. Every byte 0x01-0xFF survives in a text, and keys with bytes from 0x80
// order as their bytes.
TEST_P(Conformidad, EveryByteSurvivesAndKeysOrderAsBytes) {
  auto [nativo, motor] = EnClientes("_bytes", [](VelDat* d, VelFil* idx, std::vector<std::string>& out) {
    const std::size_t lon = static_cast<std::size_t>(d->LongReg());
    std::vector<char> rec(lon);
    const char* claves[] = {"\x80    ", "\xFFZZZZ", "zzzzz", "\xE9xito", "\x01    "};
    int b = 1;
    for (const char* k : claves) {
      std::fill(rec.begin(), rec.end(), ' ');
      std::memcpy(rec.data(), k, 5);
      // Name (60 bytes at 6): bytes 1 to 255 over the records.
      for (int j = 0; j < 60 && b <= 255; ++j) rec[6 + static_cast<std::size_t>(j)] = static_cast<char>(b++);
      char key[6] = {};
      std::memcpy(key, k, 5);
      const unsigned n = g_actualiza(d, idx, 0, rec.data(), key, 5, 1, 0, nullptr);
      std::vector<char> leido(lon);
      d->Lee(n, leido.data());
      out.push_back(std::to_string(leido == rec));
    }
    unsigned r = 0;
    std::string anterior;
    while (idx->Mueve(r, 1)) {
      const std::string k = Clave(kIdxClientes);
      if (!anterior.empty()) out.push_back(std::to_string(std::memcmp(anterior.data(), k.data(), 5) < 0));
      anterior = k;
    }
  });
  EXPECT_EQ(nativo, motor);
  for (const std::string& s : motor) EXPECT_EQ(s, "1");
}

// 10. End to end: gexpalm writes the same databases from every backend.
TEST_P(Conformidad, GexpalmWritesTheSameDatabases) {
  const auto [nat, mot] = Copias("_e2e");
  for (const std::string& d : {nat, mot})
    ASSERT_EQ(Corre("cd " + d + " && GEX_REGISTRY=" + d + "/registry.reg " + fs::absolute("bin/gexpalm").string() +
                    " 0"),
              0);
  int vistos = 0;
  for (const auto& f : fs::directory_iterator(nat)) {
    if (f.path().extension() != ".pdb") continue;
    ++vistos;
    const fs::path otro = fs::path(mot) / f.path().filename();
    ASSERT_TRUE(fs::exists(otro)) << otro;
    EXPECT_EQ(ReadBytes(f.path()), ReadBytes(otro)) << f.path().filename();
  }
  EXPECT_GE(vistos, 7);
}

// 9. SQL reads: the filtered and sorted rows of an engine table are those of
// a plain filter and sort of the native records; hostile values select
// exactly their rows and change nothing; a query of one's own replaces the
// table's reading until the standard one is restored.
struct CondSql {
  const char* campo;
  E_OPERADOR op;
  std::string valor;  // native bytes of the field's type (texts: the text)
  bool o = false;
};

// Whether the native record passes c (see base/motor/filtro_sql.h).
bool CumpleNativo(const std::vector<motor::CampoBDE>& campos, const char* rec, const CondSql& c) {
  const motor::CampoBDE* campo = nullptr;
  for (const motor::CampoBDE& x : campos)
    if (x.nombre == c.campo) campo = &x;
  if (!campo) return false;
  motor::Valor v, k;
  EXPECT_EQ(motor::CampoAValor(*campo, reinterpret_cast<const unsigned char*>(rec) + campo->offset, v), motor::kOk);
  const bool texto = !v.bytes.empty() || campo->tipo == 1 || campo->tipo == 2;
  if (c.op == OP_LIKE) return prueba::Like(v.bytes, motor::FormateaValor(c.valor));
  int r;
  if (texto) {
    std::string k8 = c.valor;
    k8.resize(static_cast<std::size_t>(campo->longitud), ' ');
    r = v.bytes < k8 ? -1 : v.bytes > k8 ? 1 : 0;
  } else {
    EXPECT_EQ(motor::CampoAValor(*campo, reinterpret_cast<const unsigned char*>(c.valor.data()), k), motor::kOk);
    r = v.real != k.real ? (v.real < k.real ? -1 : 1) : v.entero < k.entero ? -1 : v.entero > k.entero ? 1 : 0;
  }
  switch (c.op) {
    case OP_IGUAL:
      return r == 0;
    case OP_MENOR:
      return r < 0;
    case OP_MAYOR:
      return r > 0;
    case OP_MENOR_IGUAL:
      return r <= 0;
    default:
      return r >= 0;
  }
}

TEST_P(Conformidad, SqlReadsGiveTheRowsOfAPlainFilterAndSort) {
  if (std::string(GetParam().nombre) == kNativo.nombre) GTEST_SKIP() << "only engine tables";
  const double cienMil = 100000;
  const std::int16_t quince = 15;
  const struct {
    const char* que;
    std::vector<CondSql> conds;
    const char* orden;
  } casos[] = {
      {"LIKE por nombre", {{"NOMBRE", OP_LIKE, "Panader??"}}, "NOMBRE"},
      {"OR agrupado y AND",
       {{"STATUS", OP_IGUAL, "S"}, {"STATUS", OP_IGUAL, "A", true},
        {"SALDO", OP_MAYOR, std::string(reinterpret_cast<const char*>(&cienMil), 8)}},
       "SALDO"},
      {"entero", {{"DIAS_CRE", OP_MENOR_IGUAL, std::string(reinterpret_cast<const char*>(&quince), 2)}}, "CCLIE"},
      {"comillas", {{"NOMBRE", OP_IGUAL, "'\";--"}}, nullptr},
      {"un % literal", {{"NOMBRE", OP_LIKE, "%??"}}, nullptr},
      {"un nombre de columna", {{"CCLIE", OP_IGUAL, "NOMBRE"}}, nullptr},
      {"byte 0xFF", {{"NOMBRE", OP_LIKE, "\xFF??"}}, nullptr},
  };
  // The native records of the customers, and the fields of the table.
  std::vector<std::string> nativos;
  std::vector<motor::CampoBDE> campos;
  {
    Empresa e(Carpeta(kNativo));
    VelDat* d = e.Datos(kClientes);
    ASSERT_NE(d, nullptr);
    std::vector<char> rec(static_cast<std::size_t>(d->LongReg()));
    ASSERT_EQ(d->Lee(0, rec.data()), 0);
    const std::uint32_t ultimo = GetU32le(reinterpret_cast<unsigned char*>(rec.data()));
    for (std::uint32_t r = 1; r <= ultimo; ++r) {
      ASSERT_EQ(d->Lee(r, rec.data()), 0);
      nativos.emplace_back(rec.data(), rec.size());
    }
  }
  Empresa e(Carpeta(GetParam()));
  auto* t = dynamic_cast<VelDatBDE*>(e.Datos(kClientes));
  ASSERT_NE(t, nullptr);
  campos = t->Campos();
  for (const auto& c : casos) {
    std::vector<DAT_FILTRO> f;
    std::vector<std::string> valores, nombres;
    valores.reserve(c.conds.size());
    nombres.reserve(c.conds.size());
    for (const CondSql& x : c.conds) {
      valores.push_back(x.valor);
      nombres.push_back(x.campo);
      f.push_back({nombres.back().data(), nullptr, nullptr, x.op, 0, valores.back().data(), 1,
                   static_cast<unsigned char>(x.o)});
    }
    std::string orden = c.orden ? c.orden : "";
    ASSERT_EQ(t->Ordena(f.data(), static_cast<short>(f.size()), c.orden ? orden.data() : nullptr), 1) << c.que;
    for (DAT_FILTRO& x : f) VelFarFree(x.texto);
    std::vector<std::pair<std::string, std::uint32_t>> leidas;
    std::vector<char> rec(static_cast<std::size_t>(t->LongReg()));
    while (t->LeeSigSort(rec.data()) == 1) leidas.emplace_back(std::string(rec.data(), rec.size()), t->RegistroSQL());
    EXPECT_EQ(t->RegistroSQL(), -1) << c.que;
    // The reference: filter (groups of OR on one field, joined by AND), then
    // order by the column's value and the record number.
    std::vector<std::pair<std::string, std::uint32_t>> esperadas;
    for (std::size_t i = 0; i < nativos.size(); ++i) {
      bool todo = true, grupo = false, hay = false;
      for (std::size_t k = 0; k < c.conds.size(); ++k) {
        const bool une = c.conds[k].o && k > 0 && std::strcmp(c.conds[k - 1].campo, c.conds[k].campo) == 0;
        const bool v = CumpleNativo(campos, nativos[i].data(), c.conds[k]);
        if (une && hay) {
          grupo = grupo || v;
        } else {
          if (hay) todo = todo && grupo;
          grupo = v;
          hay = true;
        }
      }
      if (hay) todo = todo && grupo;
      if (todo) esperadas.emplace_back(nativos[i], static_cast<std::uint32_t>(i + 1));
    }
    const motor::CampoBDE* porCampo = nullptr;
    for (const motor::CampoBDE& x : campos)
      if (c.orden && x.nombre == c.orden) porCampo = &x;
    std::stable_sort(esperadas.begin(), esperadas.end(), [&](const auto& a, const auto& b) {
      if (porCampo) {
        motor::Valor va, vb;
        motor::CampoAValor(*porCampo, reinterpret_cast<const unsigned char*>(a.first.data()) + porCampo->offset, va);
        motor::CampoAValor(*porCampo, reinterpret_cast<const unsigned char*>(b.first.data()) + porCampo->offset, vb);
        if (va.bytes != vb.bytes) return va.bytes < vb.bytes;
        if (va.real != vb.real) return va.real < vb.real;
        if (va.entero != vb.entero) return va.entero < vb.entero;
      }
      return a.second < b.second;
    });
    EXPECT_EQ(leidas.size(), esperadas.size()) << c.que;
    EXPECT_TRUE(leidas == esperadas) << c.que << "\n" << t->TextoConsulta();
    if (c.orden) {
      EXPECT_FALSE(esperadas.empty()) << c.que;  // the ordered cases select rows
    }
  }
  // Nothing changed: every record reads as before.
  std::vector<char> rec(static_cast<std::size_t>(t->LongReg()));
  for (std::size_t i = 0; i < nativos.size(); ++i) {
    ASSERT_EQ(t->Lee(static_cast<unsigned>(i + 1), rec.data()), 0);
    EXPECT_EQ(std::string(rec.data(), rec.size()), nativos[i]) << i + 1;
  }

  // A query of one's own: Lee reads its rows (the fields it does not give
  // are empty) until the table's reading is restored.
  // (A number: texts are bytes, and the backends spell byte literals apart.)
  char sql[] = "SELECT \"NUM_REG\", \"NOMBRE\" FROM \"CLIE01\" WHERE \"DIAS_CRE\" <= 15";
  const motor::CampoBDE* dias = nullptr;
  for (const motor::CampoBDE& x : campos)
    if (x.nombre == "DIAS_CRE") dias = &x;
  ASSERT_NE(dias, nullptr);
  ASSERT_EQ(t->ValidaSQL(sql), 1);
  ASSERT_EQ(t->EjecutaSQL(sql), 1);
  EXPECT_EQ(t->IsSQL(), 1);
  std::size_t vistos = 0;
  for (std::size_t i = 0; i < nativos.size(); ++i) {
    motor::Valor d;
    ASSERT_EQ(motor::CampoAValor(*dias, reinterpret_cast<const unsigned char*>(nativos[i].data()) + dias->offset, d),
              motor::kOk);
    const bool corto = d.entero <= 15;
    const short st = t->Lee(static_cast<unsigned>(i + 1), rec.data());
    ASSERT_EQ(st, corto ? 0 : 1) << i + 1;
    if (!corto) continue;
    ++vistos;
    const motor::CampoBDE* nombre = nullptr;
    for (const motor::CampoBDE& x : campos)
      if (x.nombre == "NOMBRE") nombre = &x;
    ASSERT_NE(nombre, nullptr);
    EXPECT_EQ(std::string(rec.data() + nombre->offset, static_cast<std::size_t>(nombre->longitud)),
              nativos[i].substr(static_cast<std::size_t>(nombre->offset), static_cast<std::size_t>(nombre->longitud)));
    EXPECT_EQ(rec[0], '\0');  // CCLIE is not delivered
  }
  EXPECT_GT(vistos, 0u);
  char restablece[] = "";
  ASSERT_EQ(t->OperaSQL(2, restablece), 1);
  EXPECT_EQ(t->IsSQL(), 0);
  ASSERT_EQ(t->Lee(1, rec.data()), 0);
  EXPECT_EQ(std::string(rec.data(), rec.size()), nativos[0]);
  // Not one read-only statement of the table's columns: refused with the message.
  testing::internal::CaptureStderr();
  char borra[] = "DELETE FROM \"CLIE01\"", dos[] = "SELECT \"NUM_REG\" FROM \"CLIE01\"; DELETE FROM \"CLIE01\"",
       otra[] = "SELECT count(*) AS n FROM \"CLIE01\"";
  for (char* malo : {borra, dos, otra}) {
    EXPECT_EQ(t->ValidaSQL(malo), 0) << malo;
    EXPECT_EQ(t->EjecutaSQL(malo), 0) << malo;
    EXPECT_EQ(t->IsSQL(), 0) << malo;
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Sentencia SQL Inv"), std::string::npos) << err;
  EXPECT_NE(err.find("No se puede ejecutar la sentencia SQL"), std::string::npos) << err;
  ASSERT_EQ(t->Lee(static_cast<unsigned>(nativos.size()), rec.data()), 0);
  EXPECT_EQ(std::string(rec.data(), rec.size()), nativos.back());
}

// 10. The statistics of the company (level 1 of each, through cifras) are
// the same on every kind.
TEST_P(Conformidad, StatisticsGiveTheSameResults) {
  const std::string cifras = fs::absolute("bin/cifras").string();
  auto corre = [&](const std::string& dir, int n) {
    const std::string salida = dir + "/estadistica" + std::to_string(n) + ".txt";
    const int rc = Corre("(cd " + dir + " && " + cifras + " exporta " + std::to_string(n) + " --texto --bytes >" +
                         salida + ")");
    return std::to_string(rc) + "\n" + ReadBytes(salida);
  };
  int vistas = 0;
  for (int n = 1; n <= 16; ++n) {
    const std::string nativo = corre(Carpeta(kNativo), n);
    if (nativo.rfind("0\n", 0) != 0) continue;  // no such statistic
    ++vistas;
    EXPECT_EQ(corre(Carpeta(GetParam()), n), nativo) << "estad\xEDstica " << n;
  }
  EXPECT_GE(vistas, 10);
}

// 11. Faults of the folder database: a full disk and a read-only database
// fail the write, never succeed, and leave no partial row.
TEST_P(Conformidad, AFullDiskOrAReadOnlyDatabaseFailsTheWrite) {
  if (!GetParam().sqlite) GTEST_SKIP() << "only folder databases";
  const std::string dir = Copia(GetParam(), Carpeta(GetParam()) + "_fallas");
  {
    Empresa e(dir);
    auto* d = dynamic_cast<VelDatBDE*>(e.Datos(kClientes));
    VelFil* idx = e.Archivo(kIdxClientes);
    ASSERT_TRUE(d && idx);
    std::vector<char> rec(static_cast<std::size_t>(d->LongReg()), 'A'), ctl(rec.size());
    ASSERT_EQ(d->Lee(0, ctl.data()), 0);
    const std::uint32_t antes = GetU32le(reinterpret_cast<unsigned char*>(ctl.data()));
    ASSERT_EQ(motor::LimitaPaginas(*d->GetBase(), 0), motor::kOk);
    unsigned n = 1;
    for (int i = 0; i < 200 && n != 0; ++i) {
      std::snprintf(rec.data(), 6, "Z%04u", static_cast<unsigned>(i) % 10000u);
      n = g_actualiza(d, idx, 0, rec.data(), rec.data(), 5, 1, 0, nullptr);
    }
    EXPECT_EQ(n, 0u);
    ASSERT_EQ(d->Lee(0, ctl.data()), 0);
    const std::uint32_t despues = GetU32le(reinterpret_cast<unsigned char*>(ctl.data()));
    EXPECT_NE(d->Lee(despues + 1, rec.data()), 0);
    EXPECT_GE(despues, antes);
  }
  ASSERT_EQ(chmod((dir + "/datos/gexdb.sqlite").c_str(), 0444), 0);
  ASSERT_EQ(chmod((dir + "/datos").c_str(), 0555), 0);
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  const pid_t hijo = ProcesoAparte("solo-lectura", dir, p[1]);
  ASSERT_GT(hijo, 0);
  close(p[1]);
  char c = 0;
  EXPECT_EQ(read(p[0], &c, 1), 1);
  EXPECT_EQ(c, 'K');
  waitpid(hijo, nullptr, 0);
  close(p[0]);
  chmod((dir + "/datos").c_str(), 0755);
}

// The other process of the tests above: this program again, running only
// this test with the action, folder and pipe in GEX_CONFORMIDAD_HIJO.
// Anywhere else it has nothing to do.
TEST(ProcesoAparte, TakesTheLockOrWritesAReadOnlyDatabase) {
  const char* env = std::getenv("GEX_CONFORMIDAD_HIJO");
  if (!env) GTEST_SKIP() << "runs only as the other process of the conformance suite";
  const std::string arg = env;
  const std::size_t a = arg.find(':'), b = arg.rfind(':');
  const std::string accion = arg.substr(0, a), dir = arg.substr(a + 1, b - a - 1);
  const int fd = std::atoi(arg.c_str() + b + 1);
  auto di = [&](char c) { (void)!write(fd, &c, 1); };
  if (accion == "solo-lectura" && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return di('u');
  gexres::InstallProgramResources();
  VelApp app("GEXPALM", nullptr, nullptr, "", 0);
  VelFil::Red = 1;
  Empresa e(dir);
  VelDat* d = e.Datos(kClientes);
  VelFil* idx = e.Archivo(kIdxClientes);
  if (!d || !idx) return di('a');
  if (accion.rfind("cambia", 0) == 0) {
    const unsigned reg = static_cast<unsigned>(std::atoi(accion.c_str() + 6));
    std::vector<char> rec(static_cast<std::size_t>(d->LongReg()));
    if (d->Lee(reg, rec.data()) != 0) return di('l');
    std::memcpy(rec.data() + 6, "OTRO PROCESO", 12);
    return di(g_actualiza(d, idx, reg, rec.data(), rec.data(), 5, 4, 0, nullptr) == reg ? 'K' : 'e');
  }
  if (accion.rfind("bloquea", 0) == 0) {
    const unsigned reg = static_cast<unsigned>(std::atoi(accion.c_str() + 7));
    di(d->Reserva(reg, 1) == 1 ? 'G' : 'x');
    pause();
    return;
  }
  std::vector<char> rec(static_cast<std::size_t>(d->LongReg()), 'B');
  if (d->Lee(1, rec.data()) != 0) return di('l');
  if (g_actualiza(d, idx, 0, rec.data(), rec.data(), 5, 1, 0, nullptr) != 0) return di('e');
  di('K');
}

INSTANTIATE_TEST_SUITE_P(Motores, Conformidad, testing::ValuesIn(kMotores),
                         [](const testing::TestParamInfo<Motor>& i) { return std::string(i.param.nombre); });

}  // namespace
