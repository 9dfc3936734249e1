// Server databases on PostgreSQL, opened as the library opens them: an alias
// of the engine configuration, the module loaded on first use. Each test
// works in a schema of its own on the program's throwaway server.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/motor/modulo_pg.h"
#include "base/motor/motor_gex.h"
#include "testing/relevo_pg.h"
#include "testing/servidor_pg.h"
#include "testing/tabla_motor.h"

namespace motor {
namespace {

// The columns' positions matter as much as their names: Fila1 fills the values by position, and
// index parts such as {0} or {1, kParteNumReg} count from 0 in this list. Adding or moving a
// column means changing Fila1 and the cases that pick a column by number.
DefTabla Clientes() {
  DefTabla d;
  d.nombre = "CLIE01";
  d.columnas = {{"CCLIE", TipoColumna::kTexto, 5},
                {"NOMBRE", TipoColumna::kTexto, 10},
                {"FECHA", TipoColumna::kFecha, 0},
                {"DIAS", TipoColumna::kEntero16, 0},
                {"SALDO", TipoColumna::kReal, 0},
                {"CUENTA", TipoColumna::kEntero32, 0}};
  return d;
}

// Builds a row that fits Clientes, with integers at the edge of what their columns take, so that
// each test using it also writes those limits. Callers vary the number, the key, the name and the
// balance.
Fila Fila1(std::uint32_t n, std::string clave, std::string nombre = "x", double saldo = 0) {
  Fila f;
  f.numReg = n;
  f.valores.resize(6);
  f.valores[0].bytes = std::move(clave);
  f.valores[1].bytes = std::move(nombre);
  // The date packs three numbers into one integer, 125 from bit 16 up, 12 in bits 8 to 15 and 31
  // in the low byte, which makes 8195103.
  f.valores[2].entero = 125 << 16 | 12 << 8 | 31;
  // The largest unsigned 16-bit value; a signed 16-bit column on the server could not hold it.
  f.valores[3].entero = 65535;
  f.valores[4].real = saldo;
  // The largest unsigned 32-bit value, 2^32 - 1, which needs an int8 column because int4 stops at
  // 2147483647.
  f.valores[5].entero = 4294967295LL;
  return f;
}

// Numbers the schemas made by this process. Joined to the process id it keeps tests, and runs side
// by side on one server, from sharing a schema; the fixture and the COMMIT test both draw from it.
int g_esquemas = 0;

// An engine configuration file with one server alias.
class ConfigMotor {
 public:
  // The stream is a temporary, so the file is flushed and closed at the end of its statement,
  // before the variable points to it. The variable belongs to the whole process: the configuration
  // made last is the one in force, and the destructor unsets it without putting back an earlier
  // path.
  ConfigMotor(const std::string& alias, const std::string& conexion, const std::string& esquema) {
    std::ofstream(dir_ / "motor.ini") << "[" << alias << "]\nTipo=POSTGRESQL\nConexion=" << conexion
                                      << "\nEsquema=" << esquema << "\n";
    ::setenv("GEX_ENGINE_CFG", (dir_ / "motor.ini").c_str(), 1);
  }
  ~ConfigMotor() { ::unsetenv("GEX_ENGINE_CFG"); }

 private:
  TestDir dir_;
};

class BasePgTest : public testing::Test {
 protected:
  // The configuration has to be in place before AbreBase, which finds the alias through it. The
  // alias is written "Servidor" and opened as "SERVIDOR", so each test also depends on alias names
  // matching in any case.
  void SetUp() override {
    GEX_SERVIDOR_PG(srv);
    esquema_ = "prueba" + std::to_string(::getpid()) + "_" + std::to_string(++g_esquemas);
    cfg_ = std::make_unique<ConfigMotor>("Servidor", srv.Conexion(), esquema_);
    ASSERT_EQ(MotorPropio().AbreBase("SERVIDOR", false, base_), kOk);
    CreaYAbre(*base_, Clientes(), tabla_);
  }
  // Goes from the inside out: the table, then its database, then the engine, so that nothing still
  // open is left when Termina runs. The next SetUp opens its alias afresh under a new
  // configuration.
  void TearDown() override {
    tabla_.reset();
    base_.reset();
    MotorPropio().Termina();
  }
  // A second database object on the same schema, as another process has.
  std::shared_ptr<Base> Otra() {
    // Calls the module's function directly instead of going through the engine and its alias. The
    // new object has a session of its own, and since locks belong to sessions, it competes with
    // base_ as a separate process would. A failure is only recorded here, so the result can be
    // null.
    ConexionPg datos;
    datos.conexion = ServidorPg::DelProceso().Conexion();
    datos.esquema = esquema_;
    std::shared_ptr<Base> b;
    EXPECT_EQ(ModuloPg()(datos, b), kOk);
    return b;
  }
  std::string esquema_;
  std::unique_ptr<ConfigMotor> cfg_;
  std::shared_ptr<Base> base_;
  // Stays open during the test and so holds the table's shared lock; a test that needs the table
  // free for an exclusive open or a rename must reset it first.
  std::unique_ptr<Tabla> tabla_;
};

// Checks that no byte is dropped, padded or converted on the way to the server and back, and that
// numbers return bit for bit.
TEST_F(BasePgTest, RowsReadBackWithTheirExactBytes) {
  std::string todos;
  for (int b = 0; b < 256; ++b) todos += static_cast<char>(b);
  DefTabla d;
  d.nombre = "BYTES";
  d.columnas = {{"T", TipoColumna::kMemo, 256}};
  ASSERT_EQ(base_->CreaTabla(d, {}), kOk);
  std::unique_ptr<Tabla> t;
  ASSERT_EQ(base_->AbreTabla("BYTES", {}, t), kOk);
  Fila f;
  // The top of the int4 range, 2147483647, and so the highest number the NUM_REG column can store.
  f.numReg = 0x7FFFFFFF;
  f.valores.resize(1);
  f.valores[0].bytes = todos;
  ASSERT_EQ(t->Inserta(f), kOk);
  // The length 5 is given because the text holds a zero byte, where a plain literal would end
  // after "A"; the two trailing spaces must survive too. 0.1 + 0.2 is not the same double as 0.3,
  // so rounding through short decimal text would show.
  ASSERT_EQ(tabla_->Inserta(Fila1(7, std::string("A\0B  ", 5), "\xFF\x80", 0.1 + 0.2)), kOk);
  Fila g;
  ASSERT_EQ(t->Lee(0x7FFFFFFF, g), kOk);
  EXPECT_EQ(g.valores[0].bytes, todos);
  ASSERT_EQ(tabla_->Lee(7, g), kOk);
  EXPECT_EQ(g.numReg, 7u);
  EXPECT_EQ(g.valores[0].bytes, std::string("A\0B  ", 5));
  EXPECT_EQ(g.valores[1].bytes, "\xFF\x80");
  EXPECT_EQ(g.valores[2].entero, 125 << 16 | 12 << 8 | 31);
  EXPECT_EQ(g.valores[3].entero, 65535);
  EXPECT_EQ(g.valores[4].real, 0.1 + 0.2);
  EXPECT_EQ(g.valores[5].entero, 4294967295LL);
  EXPECT_EQ(tabla_->Lee(8, g), kNoHay);
}

// Each case starts from a valid row and spoils one column, so the refusal can only come from that
// column. The limits are passed by the smallest step: 6 bytes in a text of 5, 65536 in 16 bits,
// and -2147483649, one below the lowest signed 32-bit value.
TEST_F(BasePgTest, ValuesThatDoNotFitFailTheWrite) {
  struct Caso {
    const char* que;
    int columna;
    std::int64_t entero;
    double real;
    std::string bytes;
  } casos[] = {
      {"texto largo", 0, 0, 0, "123456"},
      {"16 bits", 3, 65536, 0, ""},
      {"32 bits", 5, -2147483649LL, 0, ""},
      {"NaN", 4, 0, std::nan(""), ""},
  };
  for (const Caso& c : casos) {
    Fila f = Fila1(1, "1");
    // Both number members are overwritten whatever the column's type; the write looks at the one
    // that belongs to the type, so the other does no harm.
    Valor& v = f.valores[static_cast<std::size_t>(c.columna)];
    v.entero = c.entero;
    v.real = c.real;
    if (!c.bytes.empty()) v.bytes = c.bytes;
    EXPECT_EQ(tabla_->Inserta(f), kValorInvalido) << c.que;
  }
  // Row number 0 is not a valid NUM_REG and is refused like a value that does not fit.
  Fila f = Fila1(0, "1");
  EXPECT_EQ(tabla_->Inserta(f), kValorInvalido);
  std::int64_t n = -1;
  ASSERT_EQ(tabla_->Cuenta(n), kOk);
  // None of the refused writes left a row behind.
  EXPECT_EQ(n, 0);
}

TEST_F(BasePgTest, TheCatalogueDescribesTablesAsCreatedAndNeverReplacesThem) {
  ASSERT_EQ(tabla_->Inserta(Fila1(1, "1")), kOk);
  // A unique index on NOMBRE followed by the row number; kParteNumReg stands in the list of parts
  // where a column position would.
  const DefIndice otro{{1, kParteNumReg}, true};
  ASSERT_EQ(base_->CreaIndice("CLIE01", otro), kOk);
  EXPECT_EQ(base_->CreaIndice("CLIE01", otro), kIndiceExiste);
  DefTabla d;
  std::vector<DefIndice> idx;
  ASSERT_EQ(base_->Describe("CLIE01", d, idx), kOk);
  ASSERT_EQ(d.columnas.size(), 6u);
  EXPECT_EQ(d.columnas[1].nombre, "NOMBRE");
  EXPECT_EQ(d.columnas[1].longitud, 10);
  EXPECT_EQ(d.columnas[4].tipo, TipoColumna::kReal);
  // The first index is the one on column 0 that came with the table, the second the one added
  // above: Describe gives them in order of creation.
  ASSERT_EQ(idx.size(), 2u);
  EXPECT_EQ(idx[0].partes, std::vector<int>{0});
  EXPECT_EQ(idx[1].partes, (std::vector<int>{1, kParteNumReg}));
  EXPECT_TRUE(idx[1].unico);
  // Creating a table that exists is refused even with the same definition, and the count that
  // follows shows its row is still there.
  EXPECT_EQ(base_->CreaTabla(Clientes(), {}), kExiste);
  std::int64_t n = 0;
  ASSERT_EQ(tabla_->Cuenta(n), kOk);
  EXPECT_EQ(n, 1);
  bool existe = false;
  EXPECT_EQ(base_->ExisteTabla("CLIE01", existe), kOk);
  EXPECT_TRUE(existe);
  EXPECT_EQ(base_->ExisteTabla("PROV01", existe), kOk);
  EXPECT_FALSE(existe);
  EXPECT_EQ(base_->Describe("PROV01", d, idx), kNoExiste);
  // Table names become part of SQL text, where they cannot be bound as values, so an empty name or
  // one with a space, a quote or a dot is answered with kValorInvalido.
  for (const char* nombre : {"", "A B", "X\"; DROP TABLE CLIE01; --", "gex.tablas"}) {
    DefTabla mala = Clientes();
    mala.nombre = nombre;
    EXPECT_EQ(base_->CreaTabla(mala, {}), kValorInvalido) << nombre;
  }
}

TEST_F(BasePgTest, WalksFollowTheKeyBytesWithDuplicatesNewestFirst) {
  // Keys with bytes above 0x7F order as memcmp; equal keys by NUM_REG descending.
  const std::vector<std::pair<std::uint32_t, std::string>> filas = {
      {1, "B"}, {2, "\xE1"}, {3, "A"}, {4, "B"}, {5, std::string("B\0", 2)}, {6, "\x7F"}, {7, "B"}, {8, "a"}};
  for (const auto& [n, k] : filas) ASSERT_EQ(tabla_->Inserta(Fila1(n, k)), kOk);
  std::vector<std::pair<std::string, std::uint32_t>> orden;
  for (const auto& [n, k] : filas) orden.emplace_back(k, n);
  // Builds the expected order apart from the server. std::string compares bytes as unsigned, and a
  // key that is a prefix of another comes first, so the rows come as 3, 7, 4, 1, 5, 8, 6, 2: "A",
  // the three "B" from the newest, "B" with a zero byte, "a", 0x7F and 0xE1.
  std::sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second > b.second;
  });
  std::vector<std::uint32_t> esperado;
  for (const auto& o : orden) esperado.push_back(o.second);
  // The batch size must not change the order. With 3, the first batch ends inside the run of equal
  // "B" keys (3, 7, 4), so the next has to go on from the key and the row number together; with
  // the key alone it would repeat or skip rows.
  for (int lote : {1, 3, 100}) {
    EXPECT_EQ(Recorre(*tabla_, true, lote), esperado) << lote;
    // Backwards is the exact reverse, so equal keys then come oldest first.
    std::vector<std::uint32_t> atras(esperado.rbegin(), esperado.rend());
    EXPECT_EQ(Recorre(*tabla_, false, lote), atras) << lote;
  }
  int idx;
  ASSERT_EQ(tabla_->UsaIndice({0}, idx), kOk);
  // A search on a key with duplicates stops at the first of them in walking order, which is the
  // highest row number, 7.
  Fila clave = Fila1(0, "B"), f;
  ASSERT_EQ(tabla_->Navega(idx, Paso::kBusca, &clave, f), kOk);
  EXPECT_EQ(f.numReg, 7u);
  // No key equals or follows 0xFF, so the search ends with kFin.
  clave.valores[0].bytes = "\xFF";
  EXPECT_EQ(tabla_->Navega(idx, Paso::kBusca, &clave, f), kFin);
  EXPECT_EQ(f.numReg, 7u);  // unchanged at the end
}

TEST_F(BasePgTest, AFetchedRowServesTheNextReadUntilAWrite) {
  for (std::uint32_t n = 1; n <= 3; ++n) ASSERT_EQ(tabla_->Inserta(Fila1(n, std::to_string(n), "antes")), kOk);
  int idx;
  ASSERT_EQ(tabla_->UsaIndice({0}, idx), kOk);
  Fila f;
  // The batch of 10 is larger than the table, so this one step brings all three rows; the later
  // checks depend on rows 2 and 3 already being held here.
  ASSERT_EQ(tabla_->Navega(idx, Paso::kPrimera, nullptr, f, 10), kOk);
  // Another process changes row 2; the prefetched rows still serve this walk...
  auto otra = Otra();
  std::unique_ptr<Tabla> t2;
  ASSERT_EQ(otra->AbreTabla("CLIE01", {}, t2), kOk);
  ASSERT_EQ(t2->Modifica(Fila1(2, "2", "despues")), kOk);
  // Navega takes the position to step from apart from the row it fills, so the current row is
  // copied before f is overwritten.
  const Fila at = f;
  ASSERT_EQ(tabla_->Navega(idx, Paso::kSiguiente, &at, f, 10), kOk);
  EXPECT_EQ(f.valores[1].bytes, "antes");
  Fila leida;
  ASSERT_EQ(tabla_->Lee(2, leida), kOk);
  EXPECT_EQ(leida.valores[1].bytes, "antes");
  // ...until this process writes: then every step asks the server again.
  ASSERT_EQ(tabla_->Modifica(Fila1(3, "3", "propia")), kOk);
  // The write was to row 3, yet row 2 is read again from the server: a write drops all the fetched
  // rows, not just the one it changed.
  ASSERT_EQ(tabla_->Lee(2, leida), kOk);
  EXPECT_EQ(leida.valores[1].bytes, "despues");
  const Fila at2 = f;
  ASSERT_EQ(tabla_->Navega(idx, Paso::kSiguiente, &at2, f, 10), kOk);
  EXPECT_EQ(f.valores[1].bytes, "propia");
}

// Inner Comienza and Confirma or Deshace calls only count levels; the outermost end decides. After
// an inner rollback the outer commit must answer failure, or the caller would believe that row 1
// was stored.
TEST_F(BasePgTest, TransactionsCommitOnlyAtTheOutermostEnd) {
  ASSERT_EQ(base_->Comienza(), kOk);
  ASSERT_EQ(tabla_->Inserta(Fila1(1, "1")), kOk);
  ASSERT_EQ(base_->Comienza(), kOk);
  ASSERT_EQ(tabla_->Inserta(Fila1(2, "2")), kOk);
  ASSERT_EQ(base_->Deshace(), kOk);
  EXPECT_NE(base_->Confirma(), kOk);  // an inner rollback undoes the whole
  std::int64_t n = -1;
  ASSERT_EQ(tabla_->Cuenta(n), kOk);
  EXPECT_EQ(n, 0);

  // A failed statement aborts the server's transaction: it cannot commit.
  ASSERT_EQ(base_->Comienza(), kOk);
  ASSERT_EQ(tabla_->Inserta(Fila1(1, "1")), kOk);
  // PostgreSQL answers a COMMIT in an aborted transaction with a rollback and no error, so
  // Confirma has to notice this itself and report the failure.
  EXPECT_EQ(tabla_->Inserta(Fila1(1, "otra")), kDuplicado);
  EXPECT_NE(base_->Confirma(), kOk);
  ASSERT_EQ(tabla_->Cuenta(n), kOk);
  EXPECT_EQ(n, 0);

  // The same row goes in and commits now, which shows that the failed transactions left neither a
  // row nor a state that spoils the next one.
  ASSERT_EQ(base_->Comienza(), kOk);
  ASSERT_EQ(tabla_->Inserta(Fila1(1, "1")), kOk);
  ASSERT_EQ(base_->Confirma(), kOk);
  ASSERT_EQ(tabla_->Cuenta(n), kOk);
  EXPECT_EQ(n, 1);
}

TEST_F(BasePgTest, OnlyOneReadOnlyStatementRunsAndValuesAreBound) {
  ASSERT_EQ(tabla_->Inserta(Fila1(1, "'\";--")), kOk);
  ASSERT_EQ(tabla_->Inserta(Fila1(2, "%_\\")), kOk);
  // The caller states the types of the columns it expects, and the query must return exactly that
  // many; this array also serves the refused statements below.
  const TipoColumna tipos[] = {TipoColumna::kEntero32};
  std::unique_ptr<Resultado> res;
  Fila f;
  // The values hold a quote, a comment mark and LIKE wildcards. Each finds exactly its own row, so
  // they travel as data and never as part of the statement.
  for (const auto& [valor, num] : std::vector<std::pair<std::string, std::int64_t>>{{"'\";--", 1}, {"%_\\", 2}}) {
    Parametro v;
    v.valor.bytes = valor;
    ASSERT_EQ(base_->Consulta("SELECT \"NUM_REG\" FROM \"CLIE01\" WHERE \"CCLIE\" = ?", std::span(&v, 1), tipos, res),
              kOk);
    ASSERT_EQ(res->Siguiente(f), kOk);
    EXPECT_EQ(f.valores[0].entero, num);
    EXPECT_EQ(res->Siguiente(f), kFin);
  }
  Parametro patron;
  // The pattern's bytes are \%\_% : a literal percent sign, a literal underscore, then anything.
  // It matches row 2, whose last % takes the backslash, and not row 1.
  patron.valor.bytes = "\\%\\_%";
  ASSERT_EQ(base_->Consulta("SELECT \"NUM_REG\" FROM \"CLIE01\" WHERE gex_like(\"CCLIE\", ?)", std::span(&patron, 1),
                            tipos, res),
            kOk);
  ASSERT_EQ(res->Siguiente(f), kOk);
  EXPECT_EQ(f.valores[0].entero, 2);
  EXPECT_EQ(res->Siguiente(f), kFin);
  // Every refused statement runs once outside a transaction and once inside one. Inside, an error
  // would normally abort the server's transaction, so a refusal must leave it able to go on and
  // commit.
  for (int dentro = 0; dentro < 2; ++dentro) {
    if (dentro) {
      ASSERT_EQ(base_->Comienza(), kOk);
    }
    // In order: a write, two statements, more columns than types, a read that locks rows, a write
    // hidden in a WITH, a syntax error, and a parameter with no value given.
    for (const char* sql : {"DELETE FROM \"CLIE01\"", "SELECT 1; DELETE FROM \"CLIE01\"",
                            "SELECT \"NUM_REG\", \"CCLIE\" FROM \"CLIE01\"", "SELECT 1 FROM \"CLIE01\" FOR UPDATE",
                            "WITH x AS (DELETE FROM \"CLIE01\" RETURNING 1) SELECT 1 FROM x", "SELEC 1",
                            "SELECT $1::int8"}) {
      EXPECT_EQ(base_->Consulta(sql, {}, tipos, res), kSqlInvalido) << sql;
    }
    if (dentro) {
      // The transaction goes on after the refused queries.
      ASSERT_EQ(tabla_->Inserta(Fila1(3, "3")), kOk);
      ASSERT_EQ(base_->Confirma(), kOk);
    }
  }
  std::int64_t n = 0;
  ASSERT_EQ(tabla_->Cuenta(n), kOk);
  // The two rows from the start and the one written inside the transaction: no DELETE took effect.
  EXPECT_EQ(n, 3);
}

TEST_F(BasePgTest, AQueryOfManyRowsComesInBatchesWhileOtherWorkGoesOn) {
  ASSERT_EQ(base_->Comienza(), kOk);
  // Keys repeat every 97 rows, so the query below orders by NUM_REG to have a single expected
  // sequence.
  for (std::uint32_t n = 1; n <= 2500; ++n) ASSERT_EQ(tabla_->Inserta(Fila1(n, std::to_string(n % 97))), kOk);
  ASSERT_EQ(base_->Confirma(), kOk);
  const TipoColumna tipos[] = {TipoColumna::kEntero32, TipoColumna::kTexto};
  std::unique_ptr<Resultado> res;
  ASSERT_EQ(base_->Consulta("SELECT \"NUM_REG\", \"CCLIE\" FROM \"CLIE01\" ORDER BY \"NUM_REG\"", {}, tipos, res),
            kOk);
  Fila f;
  std::int64_t esperado = 1;
  short r;
  while ((r = res->Siguiente(f)) == kOk) {
    ASSERT_EQ(f.valores[0].entero, esperado);
    EXPECT_EQ(f.valores[1].bytes, std::to_string(esperado % 97));
    // Reads and writes of the same connection between the rows.
    if (esperado % 700 == 0) {
      Fila otra;
      ASSERT_EQ(tabla_->Lee(static_cast<std::uint32_t>(esperado), otra), kOk);
      ASSERT_EQ(tabla_->Inserta(Fila1(static_cast<std::uint32_t>(10000 + esperado), "n")), kOk);
    }
    ++esperado;
  }
  EXPECT_EQ(r, kFin);
  EXPECT_EQ(esperado, 2501);  // the rows as they were when the query ran
  // Columns other than those asked fail where the query is made.
  const TipoColumna una[] = {TipoColumna::kEntero32};
  // Two columns against one type: Consulta itself fails, so the caller need not read a row to find
  // out.
  EXPECT_EQ(base_->Consulta("SELECT \"NUM_REG\", \"CCLIE\" FROM \"CLIE01\"", {}, una, res), kSqlInvalido);
}

TEST_F(BasePgTest, APasswordInTheConnectionTextIsRefused) {
  // This configuration replaces the fixture's for the rest of the test, so only the alias
  // "ConClave" can be found from here on.
  ConfigMotor cfg("ConClave", ServidorPg::DelProceso().Conexion() + " password=secreta", esquema_);
  std::shared_ptr<Base> b;
  testing::internal::CaptureStderr();
  EXPECT_EQ(MotorPropio().AbreBase("conclave", false, b), kAccesoNegado);
  const std::string err = testing::internal::GetCapturedStderr();
  // The message names the alias as the file spells it, so the user can find the section, but must
  // not repeat the password.
  EXPECT_NE(err.find("ConClave"), std::string::npos) << err;
  EXPECT_EQ(err.find("secreta"), std::string::npos) << err;
  EXPECT_FALSE(b);
  char tipo[32];
  // The alias's type can still be asked for although opening it was refused.
  EXPECT_TRUE(MotorPropio().TipoAlias("CONCLAVE", tipo, sizeof tipo));
  EXPECT_STREQ(tipo, "POSTGRESQL");
  EXPECT_EQ(MotorPropio().AbreBase("NOHAY", false, b), kBaseDesconocida);
}

// The login hook's user is the one the server sees.
void LoginGex(char* usuario, char* clave) {
  // The size passed includes the terminator, so at most 79 characters reach the caller's buffer.
  std::snprintf(usuario, 80, "gex");
  clave[0] = '\0';
}

TEST_F(BasePgTest, TheLoginHookGivesTheUser) {
  std::string conexion = ServidorPg::DelProceso().Conexion();
  // 8 is the length of "user=gex". The server's connection text has to contain it; otherwise
  // replace throws for a position out of range.
  conexion.replace(conexion.find("user=gex"), 8, "user=nadie");
  ConfigMotor cfg("Gancho", conexion, esquema_);
  std::shared_ptr<Base> b;
  // Without the hook the configured user does not exist: no connection.
  EXPECT_NE(MotorPropio().AbreBase("GANCHO", false, b), kOk);
  PonLogin(LoginGex);
  EXPECT_EQ(MotorPropio().AbreBase("GANCHO", false, b), kOk);
  // The hook applies to the whole process, so it is removed before any check that could end the
  // test early and leave it to the tests that follow.
  PonLogin(nullptr);
  bool existe = false;
  ASSERT_TRUE(b);
  EXPECT_EQ(b->ExisteTabla("CLIE01", existe), kOk);
  EXPECT_TRUE(existe);
}

// A real second process is needed, because what matters is that the locks go when their holder is
// killed with no chance to release them. The pipe tells the parent when the child has them.
TEST_F(BasePgTest, LocksExcludeOtherProcessesAndDieWithTheirHolder) {
  int tubo[2];
  ASSERT_EQ(::pipe(tubo), 0);
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    ::close(tubo[0]);
    // The child makes its own connection, as two processes cannot share the socket inherited
    // through fork. It leaves by _exit or by the signal, so no destructor runs there and closes
    // the parent's session.
    auto otra = Otra();
    const char ok = otra && otra->Bloquea(tabla_->Id(), 0) == kOk && otra->Bloquea(tabla_->Id(), 9) == kOk ? 1 : 0;
    if (::write(tubo[1], &ok, 1) != 1) ::_exit(2);
    ::pause();
    ::_exit(0);
  }
  ::close(tubo[1]);
  char ok = 0;
  // With the parent's writing end closed, a child that dies early makes this read return 0 instead
  // of waiting for ever.
  ASSERT_EQ(::read(tubo[0], &ok, 1), 1);
  ::close(tubo[0]);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(base_->Bloquea(tabla_->Id(), 0), kBloqueado);
  EXPECT_EQ(base_->Bloquea(tabla_->Id(), 9), kBloqueado);
  // Locks on other numbers of the same table do not collide: 0 and 9 are taken, 10 is free.
  EXPECT_EQ(base_->Bloquea(tabla_->Id(), 10), kOk);
  // The holder dies: the server frees its locks; the waiter sleeps and retries.
  ::kill(hijo, SIGKILL);
  ::waitpid(hijo, nullptr, 0);
  short r = kBloqueado;
  // The server notices the lost client a little after it dies, so the lock is tried for up to 500
  // times 10 ms, about 5 seconds.
  for (int i = 0; i < 500 && r == kBloqueado; ++i) {
    r = base_->Bloquea(tabla_->Id(), 0);
    if (r == kBloqueado) ::usleep(10000);
  }
  EXPECT_EQ(r, kOk);
  EXPECT_EQ(base_->Libera(tabla_->Id(), 0), kOk);
  EXPECT_EQ(base_->Libera(tabla_->Id(), 10), kOk);
  EXPECT_NE(base_->Libera(tabla_->Id(), 10), kOk);  // not held any more
}

TEST_F(BasePgTest, AnExclusiveOpenShutsOutOtherProcesses) {
  auto otra = Otra();
  std::unique_ptr<Tabla> t;
  // The fixture's ordinary open in base_ is enough to refuse both the exclusive open and the
  // rename; neither waits for the lock.
  EXPECT_EQ(otra->AbreTabla("CLIE01", {true, true}, t), kAccesoNegado);
  EXPECT_EQ(otra->RenombraTabla("CLIE01", "CLIE02"), kAccesoNegado);
  tabla_.reset();
  ASSERT_EQ(otra->AbreTabla("CLIE01", {true, true}, t), kOk);
  // It works the other way too: while one session has the table exclusively, even an ordinary open
  // is refused.
  EXPECT_EQ(base_->AbreTabla("CLIE01", {}, tabla_), kAccesoNegado);
  t.reset();
  EXPECT_EQ(base_->RenombraTabla("CLIE01", "CLIE02"), kOk);
  bool existe = true;
  EXPECT_EQ(base_->ExisteTabla("CLIE01", existe), kOk);
  EXPECT_FALSE(existe);
  EXPECT_EQ(base_->AbreTabla("CLIE02", {}, tabla_), kOk);
}

TEST_F(BasePgTest, BytesSurviveInAUtf8Database) {
  // Made through a connection of the test itself: the library never creates databases.
  PGconn* c = PQconnectdb(ServidorPg::DelProceso().Conexion().c_str());
  ASSERT_EQ(PQstatus(c), CONNECTION_OK);
  // template0 is named because PostgreSQL accepts an encoding different from the template's only
  // when copying that one.
  PGresult* r = PQexec(c, "CREATE DATABASE gexutf8 ENCODING 'UTF8' TEMPLATE template0");
  const bool creada = PQresultStatus(r) == PGRES_COMMAND_OK;
  PQclear(r);
  PQfinish(c);
  ASSERT_TRUE(creada);
  ConexionPg datos;
  datos.conexion = ServidorPg::DelProceso().Conexion("gexutf8");
  datos.esquema = "utf";
  std::shared_ptr<Base> b;
  ASSERT_EQ(ModuloPg()(datos, b), kOk);
  std::unique_ptr<Tabla> t;
  ASSERT_NO_FATAL_FAILURE(CreaYAbre(*b, Clientes(), t));
  std::vector<std::uint32_t> esperado;
  // From 0x80 up a single byte is not valid UTF-8, so a text column would refuse these keys. Each
  // row number equals its key's byte, so the walk must give 1 to 255 in order.
  for (int x = 1; x < 256; ++x) {
    std::string k(1, static_cast<char>(x));
    ASSERT_EQ(t->Inserta(Fila1(static_cast<std::uint32_t>(x), k, std::string(10, static_cast<char>(x)))), kOk);
    esperado.push_back(static_cast<std::uint32_t>(x));
  }
  EXPECT_EQ(Recorre(*t, true, 50), esperado);
  Fila f;
  ASSERT_EQ(t->Lee(0xF1, f), kOk);
  EXPECT_EQ(f.valores[1].bytes, std::string(10, '\xF1'));
}

// Stops and restarts the server at three moments: in the middle of a walk, of a query and of a
// transaction. A walk can go on, since its position is held by the caller; the other two live in
// the lost session and must fail.
TEST_F(BasePgTest, ALostConnectionIsAnErrorAndTheNextOperationReconnects) {
  // A server of its own, to stop and start.
  ServidorPg propio;
  ASSERT_TRUE(propio.Listo()) << propio.Motivo();
  ConexionPg datos;
  datos.conexion = propio.Conexion();
  datos.esquema = "caida";
  std::shared_ptr<Base> b;
  ASSERT_EQ(ModuloPg()(datos, b), kOk);
  std::unique_ptr<Tabla> t;
  ASSERT_NO_FATAL_FAILURE(CreaYAbre(*b, Clientes(), t));
  // The keys run from "11" to "30", all two digits long, so byte order agrees with the row numbers
  // and the row after the first is "12".
  for (std::uint32_t n = 1; n <= 20; ++n) ASSERT_EQ(t->Inserta(Fila1(n, std::to_string(n + 10))), kOk);
  int idx;
  ASSERT_EQ(t->UsaIndice({0}, idx), kOk);
  Fila f;
  // A batch of 1 leaves no fetched row to serve the next step, which therefore has to reach the
  // stopped server.
  ASSERT_EQ(t->Navega(idx, Paso::kPrimera, nullptr, f, 1), kOk);
  const Fila antes = f;
  ASSERT_TRUE(propio.Para());
  // Mid-walk: an error, never the end of the table nor a row.
  Fila g = f;
  const short r = t->Navega(idx, Paso::kSiguiente, &antes, g, 1);
  EXPECT_NE(r, kOk);
  EXPECT_NE(r, kFin);
  EXPECT_EQ(g.numReg, antes.numReg);
  EXPECT_NE(t->Lee(5, g), kOk);
  ASSERT_TRUE(propio.Arranca());
  // The next operation connects again, and the walk goes on from its position.
  ASSERT_EQ(t->Navega(idx, Paso::kSiguiente, &antes, g, 1), kOk);
  EXPECT_EQ(g.valores[0].bytes, "12");
  // A query walked across a lost connection is an error, never its end.
  for (std::uint32_t n = 21; n <= 1500; ++n) ASSERT_EQ(t->Inserta(Fila1(n, std::to_string(n + 10))), kOk);
  const TipoColumna tipos[] = {TipoColumna::kEntero32};
  std::unique_ptr<Resultado> res;
  ASSERT_EQ(b->Consulta("SELECT \"NUM_REG\" FROM \"CLIE01\"", {}, tipos, res), kOk);
  Fila q;
  ASSERT_EQ(res->Siguiente(q), kOk);
  ASSERT_TRUE(propio.Para());
  ASSERT_TRUE(propio.Arranca());
  short rq = kOk;
  // One row was already read. Rows received before the stop may still be delivered, so the exact
  // count is open, but it must fall short of 1500.
  int leidas = 1;
  while ((rq = res->Siguiente(q)) == kOk) ++leidas;
  EXPECT_NE(rq, kFin);
  EXPECT_LT(leidas, 1500);
  res.reset();
  // A transaction lost with its connection never commits, even after a reconnect.
  ASSERT_EQ(b->Comienza(), kOk);
  ASSERT_EQ(t->Inserta(Fila1(2000, "x")), kOk);
  ASSERT_TRUE(propio.Para());
  ASSERT_TRUE(propio.Arranca());
  // If this insert reconnected and ran, row 2001 would be stored by itself outside the
  // transaction, so it must fail until the transaction has been ended.
  EXPECT_NE(t->Inserta(Fila1(2001, "y")), kOk);
  EXPECT_NE(b->Confirma(), kOk);
  EXPECT_EQ(t->Lee(2000, g), kNoHay);
  EXPECT_EQ(t->Lee(2001, g), kNoHay);
  std::int64_t n = 0;
  ASSERT_EQ(t->Cuenta(n), kOk);
  EXPECT_EQ(n, 1500);
}

// A connection cut at a COMMIT: after the server ran it (its answer lost),
// or before the server had it. Either way the client cannot know what the
// server did, and the commit answers failure, never success; the row is
// there exactly when the server had the COMMIT. The next transaction works
// on a new connection.
TEST(ConfirmacionPgTest, ACommitCutFromItsAnswerNeverAnswersSuccess) {
  GEX_SERVIDOR_PG(srv);
  RelevoPg relevo(srv.Carpeta());
  ASSERT_TRUE(relevo.Listo());
  // The library connects to the relay, which passes the traffic on and can cut it at a chosen
  // moment.
  ConfigMotor cfg("Relevo", relevo.Conexion(), "relevo" + std::to_string(::getpid()) + "_" + std::to_string(++g_esquemas));
  std::shared_ptr<Base> base;
  ASSERT_EQ(MotorPropio().AbreBase("RELEVO", false, base), kOk);
  std::unique_ptr<Tabla> t;
  CreaYAbre(*base, Clientes(), t);
  std::vector<std::uint32_t> hay;
  std::uint32_t n = 0;
  // Rows 1 and 3 reach the server's COMMIT and row 2 does not, so hay ends the loop as {1, 3}. The
  // third round shows that a cut still works on the connection made after the earlier ones.
  for (const bool llega : {true, false, true}) {
    SCOPED_TRACE(llega ? "el COMMIT llega" : "el COMMIT no llega");
    ++n;
    ASSERT_EQ(base->Comienza(), kOk);
    ASSERT_EQ(t->Inserta(Fila1(n, "A000" + std::to_string(n))), kOk);
    relevo.CortaEnElProximoCommit(llega);
    EXPECT_NE(base->Confirma(), kOk);
    if (llega) hay.push_back(n);
    EXPECT_EQ(Recorre(*t, true), hay);
  }
  // Confirms that the relay did cut, so the failures above are not put down to a cut that never
  // happened.
  EXPECT_TRUE(relevo.Cortada());
  ASSERT_EQ(base->Comienza(), kOk);
  ASSERT_EQ(t->Inserta(Fila1(++n, "A0009")), kOk);
  EXPECT_EQ(base->Confirma(), kOk);
  hay.push_back(n);
  EXPECT_EQ(Recorre(*t, true), hay);
  t.reset();
  base.reset();
  MotorPropio().Termina();
}

}  // namespace
}  // namespace motor
