// The SQLite folder databases: catalogue, exact bytes, keyset walks, locks
// between processes, transactions.
#include "base/motor/sqlite_motor.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/motor/codec.h"
#include "testing/tabla_motor.h"
#include "testing/test_dir.h"

namespace motor {
namespace {

namespace fs = std::filesystem;

// Runs the SQLite engine against real folders through its Base and Tabla interfaces. Most tests
// share a fixture that opens a database in a folder of its own and creates one table, CLIE01,
// whose rows come from a small builder. Writes that must come from outside are made in a forked
// child with its own connection, and the parent lets the child end before it takes the next step.
// A walk keeps its position in the row handed back, so each step passes the last row in again. The
// tests of a read-only and of a missing folder do without the fixture.
DefTabla Clientes() {
  DefTabla d;
  d.nombre = "CLIE01";
  d.columnas = {{"CCLIE", TipoColumna::kTexto, 5},
                {"NOMBRE", TipoColumna::kTexto, 10},
                {"FECHA", TipoColumna::kFecha, 0},
                {"DIAS", TipoColumna::kEntero16, 0},
                {"SALDO", TipoColumna::kReal, 0}};
  return d;
}

// Builds a whole row, one value per column in column order, so valores[3] is DIAS and valores[4]
// is SALDO. The date is packed as three bytes, 125, 12 and 31 from high to low, which gives
// 0x7D0C1F. No length is checked here, so a test can build a row that the engine must refuse.
Fila Fila1(std::uint32_t n, std::string clave, std::string nombre = "x", double saldo = 0) {
  Fila f;
  f.numReg = n;
  f.valores.resize(5);
  f.valores[0].bytes = std::move(clave);
  f.valores[1].bytes = std::move(nombre);
  f.valores[2].entero = 125 << 16 | 12 << 8 | 31;
  f.valores[3].entero = -5;
  f.valores[4].real = saldo;
  return f;
}

class SqliteMotorTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AbreBaseSqlite(dir_.path(), base_), kOk);
    CreaYAbre(*base_, Clientes(), tabla_);
  }
  // Another process opens the table and writes with escribe.
  void OtroProceso(const std::function<short(Tabla&)>& escribe) {
    // The child opens the folder anew instead of using base_, because an SQLite connection must
    // not be carried across a fork. It leaves through _exit, so the fixture's destructors do not
    // run in it. Code 2 means the table could not be opened, 1 that the write failed.
    const pid_t hijo = fork();
    if (hijo == 0) {
      std::shared_ptr<Base> b;
      std::unique_ptr<Tabla> t;
      if (AbreBaseSqlite(dir_.path(), b) != kOk || b->AbreTabla("CLIE01", {}, t) != kOk) _exit(2);
      _exit(escribe(*t) == kOk ? 0 : 1);
    }
    int st = -1;
    ASSERT_EQ(waitpid(hijo, &st, 0), hijo);
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  }
  TestDir dir_;
  std::shared_ptr<Base> base_;
  std::unique_ptr<Tabla> tabla_;
};

TEST_F(SqliteMotorTest, RowsReadBackWithTheirExactBytes) {
  std::string raro;
  // Gives ten bytes, 0x00 and then 0xF6 to 0xFE, which fill NOMBRE exactly. They are not valid
  // UTF-8, so storage that treated the column as text could change or cut them.
  for (int b = 0; b < 10; ++b) raro += static_cast<char>(b == 0 ? 0 : 0xF5 + b);
  // The explicit length 5 keeps the NUL inside the key and its two trailing blanks. 0.1 + 0.2 is
  // not the double nearest to 0.3, so a number that went through rounded decimal text would come
  // back different.
  ASSERT_EQ(tabla_->Inserta(Fila1(7, std::string("A\0B  ", 5), raro, 0.1 + 0.2)), kOk);
  Fila f;
  ASSERT_EQ(tabla_->Lee(7, f), kOk);
  EXPECT_EQ(f.numReg, 7u);
  EXPECT_EQ(f.valores[0].bytes, std::string("A\0B  ", 5));
  EXPECT_EQ(f.valores[1].bytes, raro);
  EXPECT_EQ(f.valores[2].entero, 125 << 16 | 12 << 8 | 31);
  EXPECT_EQ(f.valores[3].entero, -5);
  EXPECT_EQ(f.valores[4].real, 0.1 + 0.2);
  EXPECT_EQ(tabla_->Lee(8, f), kNoHay);
}

TEST_F(SqliteMotorTest, TheCatalogueDescribesTablesAsCreated) {
  DefTabla d;
  std::vector<DefIndice> idx;
  ASSERT_EQ(base_->Describe("CLIE01", d, idx), kOk);
  ASSERT_EQ(d.columnas.size(), 5u);
  EXPECT_EQ(d.columnas[1].nombre, "NOMBRE");
  EXPECT_EQ(d.columnas[1].longitud, 10);
  EXPECT_EQ(d.columnas[4].tipo, TipoColumna::kReal);
  ASSERT_EQ(idx.size(), 1u);
  EXPECT_EQ(idx[0].partes, std::vector<int>{0});
  bool existe = false;
  EXPECT_EQ(base_->ExisteTabla("CLIE01", existe), kOk);
  EXPECT_TRUE(existe);
  EXPECT_EQ(base_->ExisteTabla("PROV01", existe), kOk);
  EXPECT_FALSE(existe);
  EXPECT_EQ(base_->Describe("PROV01", d, idx), kNoExiste);
}

TEST_F(SqliteMotorTest, AnExistingTableIsNeverReplaced) {
  ASSERT_EQ(tabla_->Inserta(Fila1(1, "1")), kOk);
  EXPECT_EQ(base_->CreaTabla(Clientes(), {}), kExiste);
  std::int64_t n = 0;
  ASSERT_EQ(tabla_->Cuenta(n), kOk);
  EXPECT_EQ(n, 1);
  const DefIndice porClave{{0}, false};
  EXPECT_EQ(base_->CreaIndice("CLIE01", porClave), kIndiceExiste);
}

TEST_F(SqliteMotorTest, NamesOutsideTheCheckedSetAreRefused) {
  // SQL cannot bind a table name as a parameter, so the name itself has to be checked. Tried here
  // are an empty name, a blank, a quote followed by SQL, a letter outside ASCII and a very long
  // name.
  for (const char* nombre : {"", "A B", "X\"; DROP TABLE CLIE01; --", "ñ",
                             "A123456789012345678901234567890123456789012345678901234567890123"}) {
    DefTabla d = Clientes();
    d.nombre = nombre;
    EXPECT_EQ(base_->CreaTabla(d, {}), kValorInvalido) << nombre;
  }
  DefTabla d = Clientes();
  d.nombre = "OTRA";
  // NUM_REG is the column where the engine itself keeps the record number, as the queries further
  // down show, so no field may take that name.
  d.columnas[1].nombre = "NUM_REG";
  EXPECT_EQ(base_->CreaTabla(d, {}), kValorInvalido);
}

TEST_F(SqliteMotorTest, ValuesThatDoNotFitFailTheWrite) {
  struct Case {
    const char* what;
    Fila fila;
  };
  Fila largo = Fila1(1, "123456");
  // SQLite stores a NaN as NULL, so it could not be read back as the number written.
  Fila nan = Fila1(2, "1", "x", std::nan(""));
  Fila dias = Fila1(3, "1");
  // 70000 is above 32767, the most a signed 16-bit column holds.
  dias.valores[3].entero = 70000;
  Fila cero = Fila1(0, "1");
  for (const Case& c : {Case{"text", largo}, Case{"NaN", nan}, Case{"16-bit", dias}, Case{"record 0", cero}}) {
    EXPECT_EQ(tabla_->Inserta(c.fila), kValorInvalido) << c.what;
  }
  std::int64_t n = -1;
  ASSERT_EQ(tabla_->Cuenta(n), kOk);
  EXPECT_EQ(n, 0);
}

// Inserta refuses a number already taken and Modifica refuses one that is absent. A caller that
// wants either must try one and look at the result, as VelDatBDE::Esc does. Replacing may change
// the key too, here from C to E.
TEST_F(SqliteMotorTest, WritesReplaceAndDeleteByRecordNumber) {
  ASSERT_EQ(tabla_->Inserta(Fila1(3, "C")), kOk);
  EXPECT_EQ(tabla_->Inserta(Fila1(3, "D")), kDuplicado);
  ASSERT_EQ(tabla_->Modifica(Fila1(3, "E", "nuevo")), kOk);
  Fila f;
  ASSERT_EQ(tabla_->Lee(3, f), kOk);
  EXPECT_EQ(f.valores[1].bytes, "nuevo");
  EXPECT_EQ(tabla_->Modifica(Fila1(4, "E")), kNoHay);
  EXPECT_EQ(tabla_->Elimina(3), kOk);
  EXPECT_EQ(tabla_->Elimina(3), kNoHay);
}

// Keys order as bytes, duplicates newest first; both directions, with and
// without rows fetched ahead.
TEST_F(SqliteMotorTest, WalksFollowByteOrderAndDuplicatesNewestFirst) {
  // In byte order the keys run 0x00, 0x42, 0x61, 0x62 three times and 0xE9. The last one ends the
  // list only if bytes compare as unsigned. Among the three "b" rows the higher record number goes
  // first: 6, 4, 1.
  const std::vector<std::pair<std::uint32_t, std::string>> rows = {
      {1, "b"}, {2, "\xE9"}, {3, "B"}, {4, "b"}, {5, std::string("\0", 1)}, {6, "b"}, {7, "a"}};
  for (const auto& [n, k] : rows) ASSERT_EQ(tabla_->Inserta(Fila1(n, k)), kOk);
  const std::vector<std::uint32_t> forward = {5, 3, 7, 6, 4, 1, 2};
  // Rows are asked for singly, in batches smaller than the table and in one larger than it: the
  // order must not depend on where a batch ends.
  for (int lote : {1, 3, 100}) {
    EXPECT_EQ(Recorre(*tabla_, true, lote), forward) << lote;
    EXPECT_EQ(Recorre(*tabla_, false, lote), std::vector<std::uint32_t>(forward.rbegin(), forward.rend())) << lote;
  }
}

TEST_F(SqliteMotorTest, SearchFindsTheFirstRowNotBelowTheKey) {
  for (const auto& [n, k] : std::vector<std::pair<std::uint32_t, std::string>>{{1, "b"}, {2, "d"}, {3, "b"}})
    ASSERT_EQ(tabla_->Inserta(Fila1(n, k)), kOk);
  int idx;
  ASSERT_EQ(tabla_->UsaIndice({0}, idx), kOk);
  struct Case {
    std::string key;
    short result;
    std::uint32_t reg;
  };
  // The index holds b (3), b (1) and d (2). Key "a" is below them all and gives record 3, the
  // newest "b". "b " with its blank sorts above "b", so record 2 answers. No key reaches 0xFF,
  // hence kFin.
  for (const Case& c : {Case{"a", kOk, 3}, Case{"b", kOk, 3}, Case{"b ", kOk, 2}, Case{"d", kOk, 2},
                        Case{"\xFF", kFin, 0}}) {
    Fila clave = Fila1(0, c.key), f;
    EXPECT_EQ(tabla_->Navega(idx, Paso::kBusca, &clave, f), c.result) << c.key;
    if (c.result == kOk) {
      EXPECT_EQ(f.numReg, c.reg) << c.key;
    }
  }
  EXPECT_EQ(tabla_->UsaIndice({1}, idx), kNoHay);
}

// A step reads what other writers did in between when rows are not fetched ahead.
TEST_F(SqliteMotorTest, AWalkSeesRowsAddedBehindAndAhead) {
  ASSERT_EQ(tabla_->Inserta(Fila1(1, "a")), kOk);
  ASSERT_EQ(tabla_->Inserta(Fila1(2, "c")), kOk);
  int idx;
  ASSERT_EQ(tabla_->UsaIndice({0}, idx), kOk);
  Fila f;
  ASSERT_EQ(tabla_->Navega(idx, Paso::kPrimera, nullptr, f, 10), kOk);
  std::unique_ptr<Tabla> otra;
  ASSERT_EQ(base_->AbreTabla("CLIE01", {}, otra), kOk);
  ASSERT_EQ(otra->Inserta(Fila1(3, "b")), kOk);
  // The position is copied because Navega writes its answer into f while it takes the place to go
  // on from through the pointer.
  const Fila at = f;
  ASSERT_EQ(tabla_->Navega(idx, Paso::kSiguiente, &at, f, 10), kOk);
  EXPECT_EQ(f.numReg, 3u);
}

// A walk that must see every change (lote 1) reads rows ahead, yet each step
// answers as the database stands: what another process committed between two
// steps -- a row added ahead, a row ahead changed or deleted -- is what the
// next step gives, in both directions.
TEST_F(SqliteMotorTest, AWalkThatSeesEveryChangeSeesOtherProcessesCommitsBetweenSteps) {
  // Record numbers follow the letters, a as 1 and i as 9, and leave the even ones free, so that b
  // and d can be added later as 2 and 4.
  for (const char* k : {"a", "c", "e", "g", "i"})
    ASSERT_EQ(tabla_->Inserta(Fila1(static_cast<std::uint32_t>(k[0] - 'a' + 1), k)), kOk);
  int idx;
  ASSERT_EQ(tabla_->UsaIndice({0}, idx), kOk);
  // Another process writes: d added, g renamed, i deleted.
  auto paso = [&](Paso p, Fila& f) {
    const Fila at = f;
    return tabla_->Navega(idx, p, &at, f, 1);
  };
  Fila f;
  ASSERT_EQ(tabla_->Navega(idx, Paso::kPrimera, nullptr, f, 1), kOk);
  ASSERT_EQ(paso(Paso::kSiguiente, f), kOk);  // c: reads the rows after it
  ASSERT_EQ(f.valores[0].bytes, "c");
  OtroProceso([](Tabla& t) { return t.Inserta(Fila1(4, "d")); });
  ASSERT_EQ(paso(Paso::kSiguiente, f), kOk);
  EXPECT_EQ(f.valores[0].bytes, "d");
  ASSERT_EQ(paso(Paso::kSiguiente, f), kOk);
  EXPECT_EQ(f.valores[0].bytes, "e");
  OtroProceso([](Tabla& t) { return t.Modifica(Fila1(7, "g", "nuevo")); });
  ASSERT_EQ(paso(Paso::kSiguiente, f), kOk);
  EXPECT_EQ(f.valores[0].bytes, "g");
  EXPECT_EQ(f.valores[1].bytes, "nuevo");
  // Record 9 is "i", the only row after "g", so the step must find the end and not a row read
  // ahead.
  OtroProceso([](Tabla& t) { return t.Elimina(9); });
  EXPECT_EQ(paso(Paso::kSiguiente, f), kFin);
  // Back from the last: g, e, d; then a is deleted and b added behind.
  ASSERT_EQ(tabla_->Navega(idx, Paso::kUltima, nullptr, f, 1), kOk);
  ASSERT_EQ(paso(Paso::kAnterior, f), kOk);
  EXPECT_EQ(f.valores[0].bytes, "e");
  // The walk stands on "e". Record 3 is "c", so with it gone and "b" added as record 2 the rows
  // behind are d, b and a, the string checked below.
  OtroProceso([](Tabla& t) {
    const short r = t.Elimina(3);
    return r != kOk ? r : t.Inserta(Fila1(2, "b"));
  });
  std::string resto;
  while (paso(Paso::kAnterior, f) == kOk) resto += f.valores[0].bytes;
  EXPECT_EQ(resto, "dba");
}

TEST_F(SqliteMotorTest, AWalkThatSeesEveryChangeSeesCommitsThatFollowACheckpointOfTheLog) {
  for (const char* k : {"a", "b", "c", "d", "e"})
    ASSERT_EQ(tabla_->Inserta(Fila1(static_cast<std::uint32_t>(k[0] - 'a' + 1), k)), kOk);
  int idx;
  ASSERT_EQ(tabla_->UsaIndice({0}, idx), kOk);
  // Another process empties the log into the database and writes one row:
  // each time the log starts over and ends as long as the time before.
  const std::string ruta = dir_.path() + "/" + kArchivoBase;
  auto otroProceso = [&](std::uint32_t n, const char* clave) {
    const pid_t hijo = fork();
    if (hijo == 0) {
      sqlite3* db = nullptr;
      if (sqlite3_open_v2(ruta.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) _exit(2);
      // Values are written as blobs because SQLite never finds a blob equal to a text, so CCLIE =
      // 'c' would match no row. 0x63 and 0x64 are c and d, and the new name is the "nuevo"
      // expected below.
      const std::string sql = "PRAGMA wal_checkpoint(TRUNCATE); UPDATE CLIE01 SET NOMBRE = x'6E7565766F' WHERE "
                              "NUM_REG = " + std::to_string(n) + " AND CCLIE = x'" +
                              (clave[0] == 'c' ? "63" : "64") + "'";
      const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
      // An UPDATE that matches no row still returns SQLITE_OK, so the count of changed rows is
      // checked too.
      const bool cambiada = sqlite3_changes(db) == 1;
      sqlite3_close(db);
      _exit(rc == SQLITE_OK && cambiada ? 0 : 1);
    }
    int st = -1;
    ASSERT_EQ(waitpid(hijo, &st, 0), hijo);
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  };
  Fila f;
  ASSERT_EQ(tabla_->Navega(idx, Paso::kPrimera, nullptr, f, 1), kOk);
  Fila at = f;
  ASSERT_EQ(tabla_->Navega(idx, Paso::kSiguiente, &at, f, 1), kOk);  // b: reads the rows after it
  otroProceso(3, "c");
  at = f;
  ASSERT_EQ(tabla_->Navega(idx, Paso::kSiguiente, &at, f, 1), kOk);
  EXPECT_EQ(f.valores[0].bytes, "c");
  EXPECT_EQ(f.valores[1].bytes, "nuevo");
  otroProceso(4, "d");
  at = f;
  ASSERT_EQ(tabla_->Navega(idx, Paso::kSiguiente, &at, f, 1), kOk);
  EXPECT_EQ(f.valores[0].bytes, "d");
  EXPECT_EQ(f.valores[1].bytes, "nuevo");
}

// Other processes write as any tool may: in exclusive locking mode (its
// index of the log would live in its own memory, never in the shared one the
// walk looks at), leaving the log for a rollback journal, after restarting
// the log. Whatever one of them commits, the next step sees; what cannot be
// done while the walk's connection is open is refused, not done unseen.
TEST_F(SqliteMotorTest, AWalkThatSeesEveryChangeSeesWhatAWriterOfAnyModeCommits) {
  for (const char* k : {"a", "b", "c", "d", "e", "f"})
    ASSERT_EQ(tabla_->Inserta(Fila1(static_cast<std::uint32_t>(k[0] - 'a' + 1), k)), kOk);
  int idx;
  ASSERT_EQ(tabla_->UsaIndice({0}, idx), kOk);
  const std::string ruta = dir_.path() + "/" + kArchivoBase;
  struct Caso {
    const char* como;  // what the other process runs before its change
    const char* clave;
  };
  // The order of the cases is the order of the walk: each child tries to change the row that the
  // very next step must return.
  const Caso casos[] = {
      {"PRAGMA locking_mode=EXCLUSIVE;", "b"},
      {"PRAGMA journal_mode=DELETE;", "c"},
      {"PRAGMA wal_checkpoint(RESTART);", "d"},
      {"PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=DELETE;", "e"},
  };
  Fila f;
  ASSERT_EQ(tabla_->Navega(idx, Paso::kPrimera, nullptr, f, 1), kOk);
  for (const Caso& c : casos) {
    const pid_t hijo = fork();
    if (hijo == 0) {
      sqlite3* db = nullptr;
      if (sqlite3_open_v2(ruta.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) _exit(2);
      char clave[3];
      std::snprintf(clave, sizeof clave, "%02X", static_cast<unsigned char>(c.clave[0]));
      const std::string sql =
          std::string(c.como) + " UPDATE CLIE01 SET NOMBRE = x'6E7565766F' WHERE CCLIE = x'" + clave + "'";
      const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
      const bool cambiada = rc == SQLITE_OK && sqlite3_changes(db) == 1;
      sqlite3_close(db);
      // Code 3 tells a refusal for a lock from other failures. The parent accepts 0 and 3, and the
      // code decides which name it then expects: "nuevo" after a commit, "x" after a refusal.
      _exit(cambiada ? 0 : rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? 3 : 1);
    }
    int st = -1;
    ASSERT_EQ(waitpid(hijo, &st, 0), hijo);
    ASSERT_TRUE(WIFEXITED(st) && (WEXITSTATUS(st) == 0 || WEXITSTATUS(st) == 3)) << c.como;
    Fila at = f;
    ASSERT_EQ(tabla_->Navega(idx, Paso::kSiguiente, &at, f, 1), kOk) << c.como;
    EXPECT_EQ(f.valores[0].bytes, c.clave);
    EXPECT_EQ(f.valores[1].bytes, WEXITSTATUS(st) == 0 ? "nuevo" : "x") << c.como;
  }
}

TEST_F(SqliteMotorTest, SearchesThatSeeEveryChangeAnswerWhatTheDatabaseHoldsEachTime) {
  for (const char* k : {"a", "c", "e"})
    ASSERT_EQ(tabla_->Inserta(Fila1(static_cast<std::uint32_t>(k[0] - 'a' + 1), k)), kOk);
  int idx;
  ASSERT_EQ(tabla_->UsaIndice({0}, idx), kOk);
  // Each key searched twice, a write between: the second answer is what
  // the database holds then (the key found and its name; "" for none).
  auto busca = [&](const char* k) {
    Fila clave, f;
    clave.valores.resize(5);
    clave.valores[0].bytes = k;
    const short r = tabla_->Navega(idx, Paso::kBusca, &clave, f, 1);
    EXPECT_TRUE(r == kOk || r == kFin) << r;
    return r == kOk ? f.valores[0].bytes + ":" + f.valores[1].bytes : std::string();
  };
  struct Caso {
    const char* clave;
    std::function<void()> escribe;
    std::string antes, despues;
  };
  // Each case starts from what the earlier ones left. "b" first gives c:nuevo, the row the first
  // case renamed; "d" gives e:x and, once record 5 is deleted, z:fin. The last two write through
  // tabla_ itself, so changes made by the same connection must show as well.
  const Caso casos[] = {
      {"c", [&] { OtroProceso([](Tabla& t) { return t.Modifica(Fila1(3, "c", "nuevo")); }); }, "c:x", "c:nuevo"},
      {"b", [&] { OtroProceso([](Tabla& t) { return t.Inserta(Fila1(2, "b", "dos")); }); }, "c:nuevo", "b:dos"},
      {"z", [&] { OtroProceso([](Tabla& t) { return t.Inserta(Fila1(26, "z", "fin")); }); }, "", "z:fin"},
      {"d", [&] { OtroProceso([](Tabla& t) { return t.Elimina(5); }); }, "e:x", "z:fin"},
      {"a", [&] { EXPECT_EQ(tabla_->Modifica(Fila1(1, "a", "propio")), kOk); }, "a:x", "a:propio"},
      {"z", [&] { EXPECT_EQ(tabla_->Elimina(26), kOk); }, "z:fin", ""},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(busca(c.clave), c.antes) << c.clave;
    // Searched again before the write, so that an answer kept from the first search is in play
    // when the database changes.
    EXPECT_EQ(busca(c.clave), c.antes) << c.clave;
    c.escribe();
    EXPECT_EQ(busca(c.clave), c.despues) << c.clave;
  }
}

TEST_F(SqliteMotorTest, RowsGivenAsRecordsAreTheRecordsOfTheirValues) {
  // A field without column, a text cut by the record's length, fields out
  // of column order.
  FormaRegistro forma;
  // Each field ends with its length and offset. The fields lie end to end, so NOMBRE starts at 21
  // and would run to 31.
  forma.campos = {{"CCLIE", 1, 5, 0},  {"SALDO", 9, 8, 5}, {"OTRO", 1, 3, 13},
                  {"FECHA", 3, 3, 16}, {"DIAS", 7, 2, 19}, {"NOMBRE", 1, 10, 21}};
  // Indexed by field and giving a column: field 1, SALDO, takes column 4, and field 2, OTRO, has
  // -1 for none.
  forma.columnaDe = {0, 4, -1, 2, 3, 1};
  // With 26 bytes just five of NOMBRE's ten fit, so "nombre muy" ends as "nombr".
  forma.longReg = 26;
  const std::vector<Fila> filas = {Fila1(3, "b", "nombre muy", -1.5), Fila1(1, "a", std::string(10, '\xFF'), 1e300),
                                   Fila1(2, "b", "", 0.25), Fila1(4, std::string("c\0", 2), "x", 7)};
  for (const Fila& f : filas) ASSERT_EQ(tabla_->Inserta(f), kOk);
  // A second handle that keeps giving values. DaRegistros is called on tabla_ alone, so the
  // expected record can be built from deValores with the ordinary conversion and compared byte for
  // byte.
  std::unique_ptr<Tabla> deValores;
  ASSERT_EQ(base_->AbreTabla("CLIE01", {}, deValores), kOk);
  ASSERT_TRUE(tabla_->DaRegistros(forma));
  auto esperado = [&](std::uint32_t n) {
    Fila v;
    EXPECT_EQ(deValores->Lee(n, v), kOk);
    std::vector<unsigned char> r(static_cast<std::size_t>(forma.longReg));
    FilaARegistro(forma.campos, v, forma.columnaDe, r.data(), forma.longReg);
    return r;
  };
  Fila f;
  for (std::uint32_t n = 1; n <= 4; ++n) {
    ASSERT_EQ(tabla_->Lee(n, f), kOk);
    EXPECT_EQ(f.registro, esperado(n)) << "record " << n;
  }
  // Walks give the record and the key's values, from rows read one by one
  // or ahead, both ways.
  int idx;
  ASSERT_EQ(tabla_->UsaIndice({0}, idx), kOk);
  for (int lote : {1, 64})
    for (bool adelante : {true, false}) {
      std::vector<std::uint32_t> vistos;
      short r = tabla_->Navega(idx, adelante ? Paso::kPrimera : Paso::kUltima, nullptr, f, lote);
      // Lets at most five rows through, one more than the table holds, so a walk that never ends
      // stops here and still fails the comparison.
      while (r == kOk && vistos.size() <= filas.size()) {
        vistos.push_back(f.numReg);
        EXPECT_EQ(f.registro, esperado(f.numReg)) << "record " << f.numReg;
        for (const Fila& g : filas)
          if (g.numReg == f.numReg) {
            // The key's value must come along with the record, because the next step takes its
            // position from this same row.
            EXPECT_EQ(f.valores[0].bytes, g.valores[0].bytes);
          }
        const Fila at = f;
        r = tabla_->Navega(idx, adelante ? Paso::kSiguiente : Paso::kAnterior, &at, f, lote);
      }
      const std::vector<std::uint32_t> orden = {1, 3, 2, 4};  // the rows of one key newest first
      EXPECT_EQ(vistos, adelante ? orden : std::vector<std::uint32_t>(orden.rbegin(), orden.rend()));
    }
}

TEST_F(SqliteMotorTest, ARolledBackTransactionLeavesNothing) {
  // Transactions nest. Undoing the inner one dooms the whole, so the outer Confirma fails and the
  // row is gone; a new transaction afterwards commits normally.
  ASSERT_EQ(base_->Comienza(), kOk);
  ASSERT_EQ(base_->Comienza(), kOk);
  ASSERT_EQ(tabla_->Inserta(Fila1(1, "a")), kOk);
  ASSERT_EQ(base_->Deshace(), kOk);
  EXPECT_NE(base_->Confirma(), kOk);  // the outer end rolls back
  Fila f;
  EXPECT_EQ(tabla_->Lee(1, f), kNoHay);
  ASSERT_EQ(base_->Comienza(), kOk);
  ASSERT_EQ(tabla_->Inserta(Fila1(1, "a")), kOk);
  ASSERT_EQ(base_->Confirma(), kOk);
  EXPECT_EQ(tabla_->Lee(1, f), kOk);
}

TEST_F(SqliteMotorTest, LocksExcludeOtherProcessesAndDieWithTheirHolder) {
  ASSERT_EQ(base_->Bloquea(tabla_->Id(), 0), kOk);
  ASSERT_EQ(base_->Bloquea(tabla_->Id(), 0), kOk);  // counted in this process
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  const pid_t hijo = fork();
  if (hijo == 0) {
    std::shared_ptr<Base> b;
    char r[3] = {'?', '?', '?'};
    if (AbreBaseSqlite(dir_.path(), b) == kOk) {
      // The child names the table by the literal 1, which has to be the id of CLIE01, the only
      // table created in the folder. The record the parent holds answers B and the free one L.
      r[0] = b->Bloquea(1, 0) == kBloqueado ? 'B' : 'x';
      r[1] = b->Bloquea(1, 9) == kOk ? 'L' : 'x';  // another record is free
      // Hold record 9 and die.
      (void)!write(pipefd[1], r, 2);
      pause();
    }
    _exit(1);
  }
  char r[2] = {};
  // Waiting for the two bytes makes sure the child holds record 9 before the parent tries it.
  ASSERT_EQ(read(pipefd[0], r, 2), 2);
  EXPECT_EQ(r[0], 'B');
  EXPECT_EQ(r[1], 'L');
  EXPECT_EQ(base_->Bloquea(tabla_->Id(), 9), kBloqueado);
  // SIGKILL gives the child no chance to release anything, so the lock has to fall with the
  // process. waitpid returns once it has ended, and only then is record 9 tried again.
  kill(hijo, SIGKILL);
  waitpid(hijo, nullptr, 0);
  EXPECT_EQ(base_->Bloquea(tabla_->Id(), 9), kOk);
  EXPECT_EQ(base_->Libera(tabla_->Id(), 9), kOk);
  EXPECT_EQ(base_->Libera(tabla_->Id(), 0), kOk);
  EXPECT_EQ(base_->Libera(tabla_->Id(), 0), kOk);
  close(pipefd[0]);
  close(pipefd[1]);
}

TEST_F(SqliteMotorTest, AnExclusiveOpenExcludesOthers) {
  std::unique_ptr<Tabla> otra;
  // The fixture's ordinary handle is enough to refuse an exclusive open. Once it is dropped the
  // open succeeds, and then shuts out ordinary opens and renames in turn.
  EXPECT_EQ(base_->AbreTabla("CLIE01", {true, true}, otra), kAccesoNegado);
  tabla_.reset();
  ASSERT_EQ(base_->AbreTabla("CLIE01", {true, true}, otra), kOk);
  std::unique_ptr<Tabla> tercera;
  EXPECT_EQ(base_->AbreTabla("CLIE01", {}, tercera), kAccesoNegado);
  EXPECT_EQ(base_->RenombraTabla("CLIE01", "CLIE02"), kAccesoNegado);
  otra.reset();
  EXPECT_EQ(base_->RenombraTabla("CLIE01", "CLIE02"), kOk);
  bool existe = true;
  EXPECT_EQ(base_->ExisteTabla("CLIE01", existe), kOk);
  EXPECT_FALSE(existe);
}

TEST_F(SqliteMotorTest, OnlyOneReadOnlyStatementRuns) {
  ASSERT_EQ(tabla_->Inserta(Fila1(1, "'\";--")), kOk);
  const TipoColumna tipos[] = {TipoColumna::kEntero32};
  std::unique_ptr<Resultado> res;
  Parametro v;
  v.valor.bytes = "'\";--";
  // The key with its quotes and comment mark travels as a bound parameter, so it is compared as
  // data and not parsed as SQL.
  ASSERT_EQ(base_->Consulta("SELECT NUM_REG FROM CLIE01 WHERE CCLIE = ?", std::span(&v, 1), tipos, res), kOk);
  Fila f;
  ASSERT_EQ(res->Siguiente(f), kOk);
  EXPECT_EQ(f.valores[0].entero, 1);
  EXPECT_EQ(res->Siguiente(f), kFin);
  for (const char* sql : {"DELETE FROM CLIE01", "SELECT NUM_REG FROM CLIE01; DELETE FROM CLIE01",
                          "SELECT NUM_REG, CCLIE FROM CLIE01", "PRAGMA journal_mode=DELETE"}) {
    EXPECT_EQ(base_->Consulta(sql, {}, tipos, res), kSqlInvalido) << sql;
  }
  std::int64_t n = 0;
  ASSERT_EQ(tabla_->Cuenta(n), kOk);
  EXPECT_EQ(n, 1);
}

// Statements SQLite counts as read-only that are no query: each would change
// what the connection does after it (no more writes, a lock that keeps other
// processes out, a transaction left open that hides their commits, a file
// made). None is described or run, with any number of result columns.
TEST_F(SqliteMotorTest, AStatementThatIsNoQueryIsRefusedEvenWhenSqliteCallsItReadOnly) {
  ASSERT_EQ(tabla_->Inserta(Fila1(1, "A")), kOk);
  const std::string otra = dir_.path() + "/otra.sqlite";
  const std::string attach = "ATTACH '" + otra + "' AS otra";
  const char* textos[] = {"PRAGMA query_only=1", "PRAGMA locking_mode=EXCLUSIVE", "PRAGMA busy_timeout=0",
                          "BEGIN", "SAVEPOINT s", attach.c_str(), "PRAGMA writable_schema=ON"};
  const TipoColumna tipos[] = {TipoColumna::kTexto};
  for (const char* sql : textos) {
    std::vector<std::string> columnas;
    EXPECT_EQ(base_->DescribeConsulta(sql, columnas), kSqlInvalido) << sql;
    for (std::size_t n : {0u, 1u}) {
      std::unique_ptr<Resultado> res;
      EXPECT_EQ(base_->Consulta(sql, {}, std::span(tipos, n), res), kSqlInvalido) << sql << " " << n;
      EXPECT_EQ(res, nullptr);
    }
  }
  EXPECT_FALSE(fs::exists(otra));
  // The connection is as it was: it writes, and its queries of one's own run.
  ASSERT_EQ(tabla_->Modifica(Fila1(1, "B")), kOk);
  std::vector<std::string> columnas;
  // A query may begin with WITH, so the refusal cannot rest on the first word being SELECT.
  ASSERT_EQ(base_->DescribeConsulta("WITH t AS (SELECT CCLIE FROM CLIE01) SELECT CCLIE FROM t", columnas), kOk);
  EXPECT_EQ(columnas, std::vector<std::string>{"CCLIE"});
  std::unique_ptr<Resultado> res;
  ASSERT_EQ(base_->Consulta("SELECT CCLIE FROM CLIE01 WHERE gex_like(CCLIE, 'B%')", {}, tipos, res), kOk);
  Fila f;
  ASSERT_EQ(res->Siguiente(f), kOk);
  EXPECT_EQ(f.valores[0].bytes, "B");
}

TEST_F(SqliteMotorTest, AFullDiskFailsTheWriteAndKeepsTheRows) {
  ASSERT_EQ(tabla_->Inserta(Fila1(1, "a")), kOk);
  // The database may not grow by another page: the disk is full.
  ASSERT_EQ(LimitaPaginas(*base_, 0), kOk);
  short r = kOk;
  std::uint32_t n = 2;
  const std::string largo(10, 'x');
  // The first inserts may still fit in pages already there, so the loop goes on until one fails.
  // If the limit had no effect, r would still be kOk at 5000 and the test would fail.
  for (; n < 5000 && r == kOk; ++n) r = tabla_->Inserta(Fila1(n, "b", largo));
  EXPECT_EQ(r, kDiscoLleno);
  Fila uno;
  EXPECT_EQ(tabla_->Lee(1, uno), kOk);
}

TEST(SqliteMotorFolder, AReadOnlyDatabaseReadsAndRefusesWrites) {
  TestDir dir;
  {
    std::shared_ptr<Base> b;
    ASSERT_EQ(AbreBaseSqlite(dir.path(), b), kOk);
    ASSERT_EQ(b->CreaTabla(Clientes(), {}), kOk);
    std::unique_ptr<Tabla> t;
    ASSERT_EQ(b->AbreTabla("CLIE01", {}, t), kOk);
    ASSERT_EQ(t->Inserta(Fila1(1, "a")), kOk);
  }
  // The block above has closed the database by now. The folder loses its write permission too,
  // because SQLite creates its log and journal beside the database file.
  ASSERT_EQ(chmod((dir / kArchivoBase).c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  // In a process of its own, as a user that may not write (root may).
  const pid_t hijo = fork();
  if (hijo == 0) {
    // The group goes first, since after setuid the process may no longer change it. Each step has
    // its own exit code, 10 to 15, so the parent's message tells which one failed.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    std::shared_ptr<Base> b;
    if (AbreBaseSqlite(dir.path(), b) != kOk) _exit(11);
    std::unique_ptr<Tabla> t;
    if (b->AbreTabla("CLIE01", {}, t) != kOk) _exit(12);
    Fila f;
    if (t->Lee(1, f) != kOk || f.valores[0].bytes != "a") _exit(13);
    if (t->Inserta(Fila1(2, "b")) == kOk) _exit(14);
    if (t->Lee(2, f) != kNoHay) _exit(15);
    _exit(0);
  }
  int st = -1;
  ASSERT_EQ(waitpid(hijo, &st, 0), hijo);
  EXPECT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
  // Gives the folder back its write permission, without which its contents could not be removed.
  chmod(dir.path().c_str(), 0755);
}

TEST(SqliteMotorFolder, AMissingFolderIsNoDatabase) {
  std::shared_ptr<Base> b;
  EXPECT_EQ(AbreBaseSqlite("/no/such/folder", b), kBaseDesconocida);
}

}  // namespace
}  // namespace motor
