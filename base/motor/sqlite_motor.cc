// Folder databases on SQLite.
#include "base/motor/sqlite_motor.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/motor/codec.h"
#include "base/motor/patron_like.h"
#include "base/motor/sql_comun.h"
#include "platform/file_handle.h"
#include "platform/path.h"

namespace motor {
namespace {

constexpr std::int64_t kByteExclusivo = 0xFFFFFFFFLL;
// Rows a walk that sees every change reads ahead in one direction.
constexpr int kPasosVigilados = 64;
// Searches of one index a walk that sees every change keeps, with their
// answers, while nothing changes (the joins search the same keys again).
constexpr std::size_t kBuscadas = 4096;
// The WAL index (the -shm file of a WAL database): its first region is
// 32 KiB; it starts with two copies of the 48-byte index header, which a
// commit writes (the change counter and the last frame among them).
constexpr int kRegionWal = 32768;
constexpr std::size_t kPalabrasCabeceraWal = 96 / sizeof(std::uint32_t);

bool EqualsNumReg(std::string_view n) { return plat::EqualNoCase(n, "NUM_REG"); }

short Mapea(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW:
      return kOk;
    case SQLITE_FULL:
      return kDiscoLleno;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return kSoloLectura;
    case SQLITE_CONSTRAINT:
      return kDuplicado;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kBloqueado;
    default:
      return kErrorMotor;
  }
}

// A prepared statement, reset after each use.
class Sentencia {
 public:
  Sentencia() = default;
  Sentencia(const Sentencia&) = delete;
  Sentencia& operator=(const Sentencia&) = delete;
  ~Sentencia() { sqlite3_finalize(st_); }
  int Prepara(sqlite3* db, const std::string& sql) {
    sqlite3_finalize(st_);
    st_ = nullptr;
    return sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st_,
                              nullptr);
  }
  sqlite3_stmt* get() const { return st_; }
  explicit operator bool() const { return st_ != nullptr; }

 private:
  sqlite3_stmt* st_ = nullptr;
};

// Resets a statement at the end of a scope.
struct Reinicia {
  sqlite3_stmt* st;
  ~Reinicia() {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
};

// Binds v as a value of column c at parameter i; kValorInvalido when it does
// not fit.
short Liga(sqlite3_stmt* st, int i, const Columna& c, const Valor& v) {
  int rc = SQLITE_OK;
  switch (c.tipo) {
    case TipoColumna::kTexto:
    case TipoColumna::kMemo:
      if (v.bytes.size() > c.longitud) return kValorInvalido;
      rc = sqlite3_bind_blob(st, i, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
      break;
    case TipoColumna::kReal:
      if (std::isnan(v.real)) return kValorInvalido;
      rc = sqlite3_bind_double(st, i, v.real);
      break;
    case TipoColumna::kEntero16:
      if (v.entero < -32768 || v.entero > 65535) return kValorInvalido;
      rc = sqlite3_bind_int64(st, i, v.entero);
      break;
    case TipoColumna::kEntero32:
      if (v.entero < -2147483648LL || v.entero > 4294967295LL) return kValorInvalido;
      rc = sqlite3_bind_int64(st, i, v.entero);
      break;
    case TipoColumna::kFecha:
      if (v.entero < 0 || v.entero > 0xFFFFFF) return kValorInvalido;
      rc = sqlite3_bind_int64(st, i, v.entero);
      break;
    case TipoColumna::kEntero64:
      rc = sqlite3_bind_int64(st, i, v.entero);
      break;
  }
  return rc == SQLITE_OK ? kOk : Mapea(rc);
}

// Reads result column i of st as a value of column c, its bytes left in
// SQLite's buffer (valid while the statement stands on the row). The column
// is taken once as a value and read with the value functions: the
// connection is used by one thread (it is opened without mutexes).
short Vista(sqlite3_stmt* st, int i, const Columna& c, VistaValor& v) {
  sqlite3_value* m = sqlite3_column_value(st, i);
  const int t = sqlite3_value_type(m);
  switch (c.tipo) {
    case TipoColumna::kTexto:
    case TipoColumna::kMemo: {
      const void* p = sqlite3_value_blob(m);
      const int n = sqlite3_value_bytes(m);
      if (t == SQLITE_NULL || n < 0 || static_cast<unsigned>(n) > c.longitud) return kValorInvalido;
      v.bytes = std::string_view(static_cast<const char*>(p ? p : ""), static_cast<std::size_t>(n));
      return kOk;
    }
    case TipoColumna::kReal:
      if (t != SQLITE_FLOAT && t != SQLITE_INTEGER) return kValorInvalido;
      v.real = sqlite3_value_double(m);
      return kOk;
    default:
      if (t != SQLITE_INTEGER) return kValorInvalido;
      v.entero = sqlite3_value_int64(m);
      return kOk;
  }
}

// The same as a value of the row.
short Toma(sqlite3_stmt* st, int i, const Columna& c, Valor& v) {
  VistaValor w;
  if (const short r = Vista(st, i, c, w); r != kOk) return r;
  if (c.tipo == TipoColumna::kTexto || c.tipo == TipoColumna::kMemo) v.bytes.assign(w.bytes);
  else if (c.tipo == TipoColumna::kReal) v.real = w.real;
  else v.entero = w.entero;
  return kOk;
}

class BaseSqlite;

class TablaSqlite final : public Tabla {
 public:
  TablaSqlite(std::shared_ptr<BaseSqlite> base, DefTabla def, std::vector<DefIndice> indices, std::uint32_t id,
              bool exclusivo)
      : base_(std::move(base)), def_(std::move(def)), indices_(std::move(indices)), id_(id),
        exclusivo_(exclusivo) {}
  ~TablaSqlite() override;

  const DefTabla& Definicion() const override { return def_; }
  std::uint32_t Id() const override { return id_; }
  short Lee(std::uint32_t numReg, Fila& fila) override;
  short Inserta(const Fila& fila) override;
  short Modifica(const Fila& fila) override;
  short Elimina(std::uint32_t numReg) override;
  short EliminaFila(const Fila& fila) override;
  short Vacia() override;
  short UsaIndice(const std::vector<int>& partes, int& indice) override;
  short Navega(int indice, Paso paso, const Fila* desde, Fila& fila, int lote) override;
  short Cuenta(std::int64_t& n) override;
  bool DaRegistros(const FormaRegistro& forma) override;

 private:
  // The statements of one index's walk.
  struct Recorrido {
    std::vector<int> partes;
    bool unico = false;
    // The statement of each step kind (by Tramo), prepared when first run.
    static constexpr std::size_t kTramos = 7;
    Sentencia sentencias[kTramos];
    std::string textos[kTramos];
    Adelante adelante;
    // A search's answer (res, the row found) while the database's writes
    // stay at generacion (0: none); the slot is chosen by the key's hash.
    struct Buscada {
      std::uint64_t generacion = 0;
      std::string clave;
      short res = kOk;
      Fila fila;
    };
    std::vector<Buscada> buscadas;
    Sentencia& De(Tramo t) { return sentencias[static_cast<std::size_t>(t)]; }
    const std::string& Texto(Tramo t) const { return textos[static_cast<std::size_t>(t)]; }
  };
  sqlite3* Db() const;
  std::string Columnas() const;  // NUM_REG (when present) and the columns, quoted
  short Prepara(Sentencia& s, const std::string& sql);
  // The row at the statement's current result into fila: as a record with
  // the values of partes (none when null) when the rows are given as
  // records, else every value.
  short LeeFila(sqlite3_stmt* st, Fila& fila, const std::vector<int>* partes) const;
  short LigaFila(sqlite3_stmt* st, int primero, const Fila& fila) const;
  // Binds the key parts of desde from parameter primero; answers the next.
  short LigaClave(sqlite3_stmt* st, int& i, const Recorrido& r, const Fila& desde) const;
  // A search of a walk that sees every change: from the searches kept while
  // nothing changed, else from the database (and kept).
  short BuscaVigilada(Recorrido& r, const Fila& desde, Fila& fila);
  // One step of r's walk (DaPaso) with its statements.
  short DaPasoDe(Recorrido& r, Paso paso, const Fila* desde, Fila& fila, int lote);
  // The row a step gave into out: the values a caller reads of it (every
  // value, or the key parts and the record) and its record number.
  void CopiaFila(const Fila& de, const std::vector<int>& partes, Fila& out) const;
  // Runs st and puts up to lote rows into out from out[n] on (n counts
  // them), with the values of partes.
  short Ejecuta(sqlite3_stmt* st, std::size_t lote, const std::vector<int>& partes, std::vector<Fila>& out,
                std::size_t& n) const;
  void Cambio();

  std::shared_ptr<BaseSqlite> base_;
  DefTabla def_;
  std::vector<DefIndice> indices_;
  std::uint32_t id_;
  bool exclusivo_;
  Sentencia lee_, inserta_, modifica_, elimina_, eliminaFila_, vacia_, cuenta_;
  std::vector<std::unique_ptr<Recorrido>> recorridos_;
  std::vector<Fila> lote_;
  // Rows given as records (DaRegistros): their form, the columns a record
  // takes, and those columns' values at the row being read.
  bool conRegistro_ = false;
  FormaRegistro forma_;
  std::vector<int> usadas_;
  mutable std::vector<VistaValor> vistas_;
  std::string claveBuscada_;  // work key of BuscaVigilada
};

class BaseSqlite final : public Base, public std::enable_shared_from_this<BaseSqlite> {
 public:
  BaseSqlite(sqlite3* db, std::string ruta, int lck, bool soloLectura)
      : db_(db), ruta_(std::move(ruta)), lck_(lck), soloLectura_(soloLectura) {}
  ~BaseSqlite() override {
    sqlite3_close_v2(db_);
    if (lck_) plat::FileClose(lck_, nullptr);
  }

  const std::string& TipoDriver() const override { return tipo_; }
  short ExisteTabla(std::string_view nombre, bool& existe) override;
  short CreaTabla(const DefTabla& def, std::span<const DefIndice> indices) override;
  short Describe(std::string_view nombre, DefTabla& def, std::vector<DefIndice>& indices) override;
  short CreaIndice(std::string_view tabla, const DefIndice& indice) override;
  short Reindexa(std::string_view tabla) override;
  short BorraTabla(std::string_view nombre) override;
  short RenombraTabla(std::string_view nombre, std::string_view nuevo) override;
  short AbreTabla(std::string_view nombre, ModoTabla modo, std::unique_ptr<Tabla>& out) override;
  short Comienza() override;
  short Confirma() override;
  short Deshace() override;
  short Bloquea(std::uint32_t tabla, std::uint32_t n) override;
  short Libera(std::uint32_t tabla, std::uint32_t n) override;
  short Consulta(std::string_view sql, std::span<const Parametro> parametros, std::span<const TipoColumna> tipos,
                 std::unique_ptr<Resultado>& out) override;
  short DescribeConsulta(std::string_view sql, std::vector<std::string>& columnas) override;

  sqlite3* db() const { return db_; }
  std::uint64_t generacion() const { return generacion_; }
  // Whether Vigila costs no more than a look at memory (a WAL database).
  bool VigilaSinLeer() {
    if (!walBuscado_) MapeaIndiceWal();
    return indiceWal_ != nullptr;
  }
  void Cambio() { ++generacion_; }
  // Counts as a change (generacion) whatever another connection or process
  // committed to the database since the last call: rows read before that no
  // longer stand for what the database holds.
  short Vigila();
  void Cierra(std::uint32_t id, bool exclusivo);
  // Runs a statement without result rows.
  int Exec(const std::string& sql);

 private:
  short Catalogo();  // creates the catalogue when missing
  short IdDe(std::string_view nombre, std::uint32_t& id);
  short EnTransaccion(const std::function<short()>& f);

  sqlite3* db_;
  std::string ruta_;
  std::string tipo_;
  int lck_;
  bool soloLectura_;
  bool catalogo_ = false;
  int profundidad_ = 0;
  bool deshacer_ = false;
  std::uint64_t generacion_ = 1;
  // The header of the WAL index, in the memory SQLite shares between the
  // connections to the database (null until a walk asks, or when the
  // database has none): every commit rewrites it.
  void MapeaIndiceWal();
  bool walBuscado_ = false;
  const volatile std::uint32_t* indiceWal_ = nullptr;
  std::uint32_t cabeceraVista_[kPalabrasCabeceraWal] = {};
  Sentencia version_;             // PRAGMA data_version, without a WAL index
  std::int64_t versionVista_ = -1;
  struct Uso {
    int abiertas = 0;
    bool exclusivo = false;
  };
  std::map<std::uint32_t, Uso> usos_;
};


// ---- The database ---------------------------------------------------------------

int BaseSqlite::Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

short BaseSqlite::Catalogo() {
  if (catalogo_) return kOk;
  bool hay = false;
  {
    Sentencia s;
    if (s.Prepara(db_, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='gex_tablas'") != SQLITE_OK)
      return Mapea(sqlite3_errcode(db_));
    const int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Mapea(rc);
    hay = rc == SQLITE_ROW;
  }
  if (!hay) {
    if (soloLectura_) return kSoloLectura;
    const int rc = Exec(
        "CREATE TABLE IF NOT EXISTS gex_tablas(id INTEGER PRIMARY KEY, nombre TEXT NOT NULL UNIQUE, "
        "con_num_reg INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS gex_columnas(tabla INTEGER NOT NULL, pos INTEGER NOT NULL, nombre TEXT NOT NULL, "
        "tipo INTEGER NOT NULL, longitud INTEGER NOT NULL, PRIMARY KEY(tabla, pos));"
        "CREATE TABLE IF NOT EXISTS gex_indices(tabla INTEGER NOT NULL, nombre TEXT NOT NULL UNIQUE, "
        "partes TEXT NOT NULL, unico INTEGER NOT NULL, PRIMARY KEY(tabla, partes));");
    if (rc != SQLITE_OK) return Mapea(rc);
  }
  catalogo_ = true;
  return kOk;
}

short BaseSqlite::IdDe(std::string_view nombre, std::uint32_t& id) {
  if (const short r = Catalogo(); r != kOk) return r == kSoloLectura ? kNoExiste : r;
  Sentencia s;
  if (s.Prepara(db_, "SELECT id FROM gex_tablas WHERE nombre = ?1") != SQLITE_OK) return Mapea(sqlite3_errcode(db_));
  sqlite3_bind_text(s.get(), 1, nombre.data(), static_cast<int>(nombre.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(s.get());
  if (rc == SQLITE_DONE) return kNoExiste;
  if (rc != SQLITE_ROW) return Mapea(rc);
  id = static_cast<std::uint32_t>(sqlite3_column_int64(s.get(), 0));
  return kOk;
}

short BaseSqlite::ExisteTabla(std::string_view nombre, bool& existe) {
  existe = false;
  std::uint32_t id;
  const short r = IdDe(nombre, id);
  if (r == kNoExiste) return kOk;
  existe = r == kOk;
  return r;
}

short BaseSqlite::EnTransaccion(const std::function<short()>& f) {
  if (const short r = Comienza(); r != kOk) return r;
  const short r = f();
  if (r != kOk) {
    Deshace();
    return r;
  }
  return Confirma();
}

namespace {

const char* TipoSql(TipoColumna t) {
  switch (t) {
    case TipoColumna::kTexto:
    case TipoColumna::kMemo:
      return "BLOB";
    case TipoColumna::kReal:
      return "REAL";
    default:
      return "INTEGER";
  }
}

}  // namespace

short BaseSqlite::CreaTabla(const DefTabla& def, std::span<const DefIndice> indices) {
  if (!NombreValido(def.nombre)) return kValorInvalido;
  for (const Columna& c : def.columnas)
    if (!NombreValido(c.nombre) || (def.conNumReg && EqualsNumReg(c.nombre))) return kValorInvalido;
  for (const DefIndice& i : indices)
    if (!PartesValidas(def, i.partes)) return kValorInvalido;
  if (soloLectura_) return kSoloLectura;
  return EnTransaccion([&]() -> short {
    if (const short r = Catalogo(); r != kOk) return r;
    std::uint32_t id;
    if (const short r = IdDe(def.nombre, id); r != kNoExiste) return r == kOk ? kExiste : r;
    std::string sql = "CREATE TABLE " + Cita(def.nombre) + "(";
    if (def.conNumReg) sql += "\"NUM_REG\" INTEGER PRIMARY KEY NOT NULL";
    for (std::size_t i = 0; i < def.columnas.size(); ++i) {
      if (i || def.conNumReg) sql += ", ";
      sql += Cita(def.columnas[i].nombre) + " " + TipoSql(def.columnas[i].tipo) + " NOT NULL";
    }
    sql += ")";
    if (int rc = Exec(sql); rc != SQLITE_OK) return rc == SQLITE_ERROR ? kExiste : Mapea(rc);
    Sentencia t, c;
    if (t.Prepara(db_, "INSERT INTO gex_tablas(nombre, con_num_reg) VALUES(?1, ?2)") != SQLITE_OK)
      return Mapea(sqlite3_errcode(db_));
    sqlite3_bind_text(t.get(), 1, def.nombre.data(), static_cast<int>(def.nombre.size()), SQLITE_STATIC);
    sqlite3_bind_int(t.get(), 2, def.conNumReg ? 1 : 0);
    if (int rc = sqlite3_step(t.get()); rc != SQLITE_DONE) return Mapea(rc);
    id = static_cast<std::uint32_t>(sqlite3_last_insert_rowid(db_));
    if (c.Prepara(db_, "INSERT INTO gex_columnas VALUES(?1, ?2, ?3, ?4, ?5)") != SQLITE_OK)
      return Mapea(sqlite3_errcode(db_));
    for (std::size_t i = 0; i < def.columnas.size(); ++i) {
      const Columna& col = def.columnas[i];
      sqlite3_bind_int64(c.get(), 1, id);
      sqlite3_bind_int64(c.get(), 2, static_cast<sqlite3_int64>(i));
      sqlite3_bind_text(c.get(), 3, col.nombre.data(), static_cast<int>(col.nombre.size()), SQLITE_STATIC);
      sqlite3_bind_int(c.get(), 4, static_cast<int>(col.tipo));
      sqlite3_bind_int(c.get(), 5, col.longitud);
      const int rc = sqlite3_step(c.get());
      sqlite3_reset(c.get());
      if (rc != SQLITE_DONE) return Mapea(rc);
    }
    for (const DefIndice& i : indices)
      if (const short r = CreaIndice(def.nombre, i); r != kOk && r != kIndiceExiste) return r;
    Cambio();
    return kOk;
  });
}

short BaseSqlite::Describe(std::string_view nombre, DefTabla& def, std::vector<DefIndice>& indices) {
  std::uint32_t id;
  if (const short r = IdDe(nombre, id); r != kOk) return r;
  def = DefTabla{};
  indices.clear();
  def.nombre = std::string(nombre);
  {
    Sentencia s;
    if (s.Prepara(db_, "SELECT con_num_reg FROM gex_tablas WHERE id = ?1") != SQLITE_OK)
      return Mapea(sqlite3_errcode(db_));
    sqlite3_bind_int64(s.get(), 1, id);
    if (int rc = sqlite3_step(s.get()); rc != SQLITE_ROW) return Mapea(rc);
    def.conNumReg = sqlite3_column_int(s.get(), 0) != 0;
  }
  {
    Sentencia s;
    if (s.Prepara(db_, "SELECT nombre, tipo, longitud FROM gex_columnas WHERE tabla = ?1 ORDER BY pos") != SQLITE_OK)
      return Mapea(sqlite3_errcode(db_));
    sqlite3_bind_int64(s.get(), 1, id);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
      Columna c;
      const unsigned char* n = sqlite3_column_text(s.get(), 0);
      c.nombre = n ? reinterpret_cast<const char*>(n) : "";
      const int tipo = sqlite3_column_int(s.get(), 1);
      const int lon = sqlite3_column_int(s.get(), 2);
      if (!NombreValido(c.nombre) || tipo < 0 || tipo > static_cast<int>(TipoColumna::kReal) || lon < 0 ||
          lon > 65535)
        return kErrorMotor;
      c.tipo = static_cast<TipoColumna>(tipo);
      c.longitud = static_cast<std::uint16_t>(lon);
      def.columnas.push_back(std::move(c));
    }
    if (rc != SQLITE_DONE) return Mapea(rc);
  }
  Sentencia s;
  if (s.Prepara(db_, "SELECT partes, unico FROM gex_indices WHERE tabla = ?1 ORDER BY rowid") != SQLITE_OK)
    return Mapea(sqlite3_errcode(db_));
  sqlite3_bind_int64(s.get(), 1, id);
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    DefIndice i;
    const unsigned char* t = sqlite3_column_text(s.get(), 0);
    if (!t || !LeePartes(reinterpret_cast<const char*>(t), i.partes) || !PartesValidas(def, i.partes))
      return kErrorMotor;
    i.unico = sqlite3_column_int(s.get(), 1) != 0;
    indices.push_back(std::move(i));
  }
  return rc == SQLITE_DONE ? kOk : Mapea(rc);
}

short BaseSqlite::CreaIndice(std::string_view tabla, const DefIndice& indice) {
  DefTabla def;
  std::vector<DefIndice> hay;
  if (const short r = Describe(tabla, def, hay); r != kOk) return r;
  if (!PartesValidas(def, indice.partes)) return kValorInvalido;
  for (const DefIndice& i : hay)
    if (i == indice) return kIndiceExiste;
  if (soloLectura_) return kSoloLectura;
  std::uint32_t id;
  if (const short r = IdDe(tabla, id); r != kOk) return r;
  return EnTransaccion([&]() -> short {
    // Names are the table's, a number; never looked up by callers.
    std::string nombre = def.nombre + "_i" + std::to_string(hay.size() + 1);
    for (int n = 2; n < 1000; ++n) {
      Sentencia s;
      if (s.Prepara(db_, "SELECT 1 FROM sqlite_master WHERE name = ?1") != SQLITE_OK)
        return Mapea(sqlite3_errcode(db_));
      sqlite3_bind_text(s.get(), 1, nombre.data(), static_cast<int>(nombre.size()), SQLITE_STATIC);
      if (sqlite3_step(s.get()) != SQLITE_ROW) break;
      nombre = def.nombre + "_i" + std::to_string(hay.size() + n);
    }
    if (!NombreValido(nombre)) return kValorInvalido;
    std::string cols;
    for (int p : indice.partes) {
      if (!cols.empty()) cols += ", ";
      cols += Cita(NombreColumna(def, p));
    }
    std::string sql = std::string(indice.unico ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + Cita(nombre) + " ON " +
                      Cita(def.nombre) + "(" + cols;
    if (!indice.unico && def.conNumReg) sql += ", \"NUM_REG\" DESC";
    sql += ")";
    if (int rc = Exec(sql); rc != SQLITE_OK) return Mapea(rc);
    Sentencia s;
    if (s.Prepara(db_, "INSERT INTO gex_indices VALUES(?1, ?2, ?3, ?4)") != SQLITE_OK)
      return Mapea(sqlite3_errcode(db_));
    const std::string partes = TextoPartes(indice.partes);
    sqlite3_bind_int64(s.get(), 1, id);
    sqlite3_bind_text(s.get(), 2, nombre.data(), static_cast<int>(nombre.size()), SQLITE_STATIC);
    sqlite3_bind_text(s.get(), 3, partes.data(), static_cast<int>(partes.size()), SQLITE_STATIC);
    sqlite3_bind_int(s.get(), 4, indice.unico ? 1 : 0);
    if (int rc = sqlite3_step(s.get()); rc != SQLITE_DONE) return Mapea(rc);
    Cambio();
    return kOk;
  });
}

short BaseSqlite::Reindexa(std::string_view tabla) {
  std::uint32_t id;
  if (const short r = IdDe(tabla, id); r != kOk) return r;
  if (!NombreValido(tabla)) return kValorInvalido;
  return Mapea(Exec("REINDEX " + Cita(tabla)));
}

short BaseSqlite::BorraTabla(std::string_view nombre) {
  std::uint32_t id;
  if (const short r = IdDe(nombre, id); r != kOk) return r;
  if (!NombreValido(nombre)) return kValorInvalido;
  if (usos_.count(id) && usos_[id].abiertas > 0) return kAccesoNegado;
  return EnTransaccion([&]() -> short {
    if (int rc = Exec("DROP TABLE " + Cita(nombre)); rc != SQLITE_OK) return Mapea(rc);
    for (const char* t : {"gex_columnas", "gex_indices"}) {
      Sentencia s;
      if (s.Prepara(db_, std::string("DELETE FROM ") + t + " WHERE tabla = ?1") != SQLITE_OK)
        return Mapea(sqlite3_errcode(db_));
      sqlite3_bind_int64(s.get(), 1, id);
      if (int rc = sqlite3_step(s.get()); rc != SQLITE_DONE) return Mapea(rc);
    }
    Sentencia s;
    if (s.Prepara(db_, "DELETE FROM gex_tablas WHERE id = ?1") != SQLITE_OK) return Mapea(sqlite3_errcode(db_));
    sqlite3_bind_int64(s.get(), 1, id);
    if (int rc = sqlite3_step(s.get()); rc != SQLITE_DONE) return Mapea(rc);
    Cambio();
    return kOk;
  });
}

short BaseSqlite::RenombraTabla(std::string_view nombre, std::string_view nuevo) {
  if (!NombreValido(nombre) || !NombreValido(nuevo)) return kValorInvalido;
  std::uint32_t id, otro;
  if (const short r = IdDe(nombre, id); r != kOk) return r;
  if (const short r = IdDe(nuevo, otro); r != kNoExiste) return r == kOk ? kExiste : r;
  // The rename takes the table exclusively: no other process may have it open so.
  if (usos_.count(id) && usos_[id].abiertas > 0) return kAccesoNegado;
  const std::int64_t byte = static_cast<std::int64_t>(id) << 32 | kByteExclusivo;
  if (lck_ && plat::FileLock(lck_, byte, 1, nullptr) != plat::LockResult::kGranted) return kAccesoNegado;
  const short r = EnTransaccion([&]() -> short {
    if (int rc = Exec("ALTER TABLE " + Cita(nombre) + " RENAME TO " + Cita(nuevo)); rc != SQLITE_OK) return Mapea(rc);
    Sentencia s;
    if (s.Prepara(db_, "UPDATE gex_tablas SET nombre = ?1 WHERE id = ?2") != SQLITE_OK)
      return Mapea(sqlite3_errcode(db_));
    sqlite3_bind_text(s.get(), 1, nuevo.data(), static_cast<int>(nuevo.size()), SQLITE_STATIC);
    sqlite3_bind_int64(s.get(), 2, id);
    if (int rc = sqlite3_step(s.get()); rc != SQLITE_DONE) return Mapea(rc);
    Cambio();
    return kOk;
  });
  if (lck_) plat::FileUnlock(lck_, byte, 1, nullptr);
  return r;
}

short BaseSqlite::AbreTabla(std::string_view nombre, ModoTabla modo, std::unique_ptr<Tabla>& out) {
  out.reset();
  DefTabla def;
  std::vector<DefIndice> indices;
  if (const short r = Describe(nombre, def, indices); r != kOk) return r;
  std::uint32_t id;
  if (const short r = IdDe(nombre, id); r != kOk) return r;
  Uso& uso = usos_[id];
  if (uso.exclusivo || (modo.exclusivo && uso.abiertas > 0)) return kAccesoNegado;
  if (modo.exclusivo && lck_) {
    const std::int64_t byte = static_cast<std::int64_t>(id) << 32 | kByteExclusivo;
    if (plat::FileLock(lck_, byte, 1, nullptr) != plat::LockResult::kGranted) return kAccesoNegado;
  }
  ++uso.abiertas;
  uso.exclusivo = modo.exclusivo;
  out = std::make_unique<TablaSqlite>(shared_from_this(), std::move(def), std::move(indices), id, modo.exclusivo);
  return kOk;
}

void BaseSqlite::Cierra(std::uint32_t id, bool exclusivo) {
  auto it = usos_.find(id);
  if (it == usos_.end()) return;
  if (exclusivo) {
    it->second.exclusivo = false;
    if (lck_) plat::FileUnlock(lck_, static_cast<std::int64_t>(id) << 32 | kByteExclusivo, 1, nullptr);
  }
  if (--it->second.abiertas <= 0) usos_.erase(it);
}

short BaseSqlite::Comienza() {
  if (profundidad_ == 0) {
    if (int rc = Exec("BEGIN IMMEDIATE"); rc != SQLITE_OK) return Mapea(rc);
    deshacer_ = false;
  }
  ++profundidad_;
  return kOk;
}

short BaseSqlite::Confirma() {
  if (profundidad_ == 0) return kErrorMotor;
  if (--profundidad_ > 0) return kOk;
  if (deshacer_) {
    Exec("ROLLBACK");
    deshacer_ = false;
    Cambio();
    return kErrorMotor;
  }
  const int rc = Exec("COMMIT");
  if (rc == SQLITE_OK) return kOk;
  // A commit that fails (disk full, I/O) leaves nothing half written.
  if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
  Cambio();
  return Mapea(rc);
}

short BaseSqlite::Deshace() {
  if (profundidad_ == 0) return kErrorMotor;
  deshacer_ = true;
  if (--profundidad_ > 0) return kOk;
  Exec("ROLLBACK");
  deshacer_ = false;
  Cambio();
  return kOk;
}

short BaseSqlite::Bloquea(std::uint32_t tabla, std::uint32_t n) {
  if (!lck_) return kSoloLectura;
  plat::FileCause causa{};
  switch (plat::FileLock(lck_, static_cast<std::int64_t>(tabla) << 32 | n, 1, &causa)) {
    case plat::LockResult::kGranted:
      return kOk;
    case plat::LockResult::kBusy:
      return kBloqueado;
    default:
      return kErrorMotor;
  }
}

short BaseSqlite::Libera(std::uint32_t tabla, std::uint32_t n) {
  if (!lck_) return kSoloLectura;
  return plat::FileUnlock(lck_, static_cast<std::int64_t>(tabla) << 32 | n, 1, nullptr) ? kOk : kErrorMotor;
}

// ---- Read-only SQL ------------------------------------------------------------------

namespace {

class ResultadoSqlite final : public Resultado {
 public:
  ResultadoSqlite(std::shared_ptr<Base> base, sqlite3_stmt* st, std::vector<TipoColumna> tipos,
                  std::span<const Parametro> parametros)
      : base_(std::move(base)), st_(st), tipos_(std::move(tipos)) {
    for (const Parametro& p : parametros) valores_.push_back(p.valor);
  }
  const Valor& Ligado(std::size_t i) const { return valores_[i]; }
  ~ResultadoSqlite() override { sqlite3_finalize(st_); }
  short Siguiente(Fila& fila) override {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_DONE) return kFin;
    if (rc != SQLITE_ROW) return Mapea(rc) == kOk ? kErrorMotor : Mapea(rc);
    fila.numReg = 0;
    fila.valores.resize(tipos_.size());
    for (std::size_t i = 0; i < tipos_.size(); ++i) {
      Columna c;
      c.tipo = tipos_[i];
      c.longitud = 65535;
      if (const short r = Toma(st_, static_cast<int>(i), c, fila.valores[i]); r != kOk) return r;
    }
    return kOk;
  }

 private:
  std::shared_ptr<Base> base_;
  sqlite3_stmt* st_;
  std::vector<TipoColumna> tipos_;
  std::vector<Valor> valores_;  // bound without copies: they live as long as the statement
};

}  // namespace

namespace {

// What a query may do while it is prepared: select and read, call functions
// and recurse. A pragma, ATTACH, a transaction or a savepoint also counts as
// "read-only" for SQLite, yet changes what the connection does afterwards
// (query_only, locking_mode, a transaction left open, a file made): refused.
int SoloConsulta(void*, int accion, const char*, const char*, const char*, const char*) {
  switch (accion) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    default:
      return SQLITE_DENY;
  }
}

// One statement that reads and only reads, prepared: st, or null.
sqlite3_stmt* PreparaLectura(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* st = nullptr;
  const char* resto = nullptr;
  sqlite3_set_authorizer(db, SoloConsulta, nullptr);
  const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &st, &resto);
  sqlite3_set_authorizer(db, nullptr, nullptr);
  if (rc != SQLITE_OK || !st) {
    sqlite3_finalize(st);
    return nullptr;
  }
  const bool soloUna = !resto || std::string_view(resto, static_cast<std::size_t>(sql.data() + sql.size() - resto))
                                         .find_first_not_of(" \t\r\n;") == std::string_view::npos;
  if (!soloUna || !sqlite3_stmt_readonly(st)) {
    sqlite3_finalize(st);
    return nullptr;
  }
  return st;
}

}  // namespace

short BaseSqlite::DescribeConsulta(std::string_view sql, std::vector<std::string>& columnas) {
  columnas.clear();
  sqlite3_stmt* st = PreparaLectura(db_, sql);
  if (!st) return kSqlInvalido;
  const bool conParametros = sqlite3_bind_parameter_count(st) != 0;
  for (int i = 0; i < sqlite3_column_count(st) && !conParametros; ++i) {
    const char* n = sqlite3_column_name(st, i);
    columnas.emplace_back(n ? n : "");
  }
  sqlite3_finalize(st);
  if (conParametros) columnas.clear();
  return conParametros ? kSqlInvalido : kOk;
}

short BaseSqlite::Consulta(std::string_view sql, std::span<const Parametro> parametros,
                           std::span<const TipoColumna> tipos, std::unique_ptr<Resultado>& out) {
  out.reset();
  // Exactly one statement, and one that reads.
  sqlite3_stmt* st = PreparaLectura(db_, sql);
  if (!st) return kSqlInvalido;
  if (sqlite3_column_count(st) != static_cast<int>(tipos.size()) ||
      sqlite3_bind_parameter_count(st) != static_cast<int>(parametros.size())) {
    sqlite3_finalize(st);
    return kSqlInvalido;
  }
  auto res = std::make_unique<ResultadoSqlite>(shared_from_this(), st,
                                               std::vector<TipoColumna>(tipos.begin(), tipos.end()), parametros);
  for (std::size_t i = 0; i < parametros.size(); ++i) {
    // Each parameter as its type; the result keeps the values it binds.
    Columna c;
    c.tipo = parametros[i].tipo;
    c.longitud = 65535;
    if (const short r = Liga(st, static_cast<int>(i + 1), c, res->Ligado(i)); r != kOk) return r;
  }
  out = std::move(res);
  return kOk;
}

// ---- A table ---------------------------------------------------------------------------

TablaSqlite::~TablaSqlite() { base_->Cierra(id_, exclusivo_); }

sqlite3* TablaSqlite::Db() const { return base_->db(); }

void TablaSqlite::Cambio() { base_->Cambio(); }

std::string TablaSqlite::Columnas() const {
  std::string s = def_.conNumReg ? "\"NUM_REG\"" : "";
  for (const Columna& c : def_.columnas) {
    if (!s.empty()) s += ", ";
    s += Cita(c.nombre);
  }
  return s;
}

short TablaSqlite::Prepara(Sentencia& s, const std::string& sql) {
  if (s) return kOk;
  const int rc = s.Prepara(Db(), sql);
  return rc == SQLITE_OK ? kOk : Mapea(rc) == kOk ? kErrorMotor : Mapea(rc);
}

short TablaSqlite::LeeFila(sqlite3_stmt* st, Fila& fila, const std::vector<int>* partes) const {
  const int primera = def_.conNumReg ? 1 : 0;
  if (def_.conNumReg) {
    const sqlite3_int64 n = sqlite3_column_int64(st, 0);
    if (n < 0 || n > 0xFFFFFFFFLL) return kErrorMotor;
    fila.numReg = static_cast<std::uint32_t>(n);
  } else {
    fila.numReg = 0;
  }
  fila.valores.resize(def_.columnas.size());
  if (!conRegistro_) {
    for (std::size_t c = 0; c < def_.columnas.size(); ++c)
      if (const short r = Toma(st, primera + static_cast<int>(c), def_.columnas[c], fila.valores[c]); r != kOk)
        return r;
    return kOk;
  }
  for (int c : usadas_)
    if (const short r = Vista(st, primera + c, def_.columnas[static_cast<std::size_t>(c)],
                              vistas_[static_cast<std::size_t>(c)]);
        r != kOk)
      return r;
  fila.registro.resize(static_cast<std::size_t>(forma_.longReg));
  FilaARegistro(forma_, vistas_, fila.registro.data());
  if (partes)
    for (int p : *partes)
      if (p != kParteNumReg)
        if (const short r = Toma(st, primera + p, def_.columnas[static_cast<std::size_t>(p)],
                                 fila.valores[static_cast<std::size_t>(p)]);
            r != kOk)
          return r;
  return kOk;
}

bool TablaSqlite::DaRegistros(const FormaRegistro& forma) {
  if (forma.longReg <= 0 || forma.columnaDe.size() != forma.campos.size()) return false;
  std::vector<int> usadas;
  for (int c : forma.columnaDe) {
    if (c >= static_cast<int>(def_.columnas.size())) return false;
    if (c >= 0 && std::find(usadas.begin(), usadas.end(), c) == usadas.end()) usadas.push_back(c);
  }
  forma_ = forma;
  usadas_ = std::move(usadas);
  vistas_.assign(def_.columnas.size(), VistaValor{});
  conRegistro_ = true;
  return true;
}

short TablaSqlite::LigaFila(sqlite3_stmt* st, int primero, const Fila& fila) const {
  if (fila.valores.size() != def_.columnas.size()) return kValorInvalido;
  for (std::size_t c = 0; c < def_.columnas.size(); ++c)
    if (const short r = Liga(st, primero + static_cast<int>(c), def_.columnas[c], fila.valores[c]); r != kOk)
      return r;
  return kOk;
}

short TablaSqlite::Lee(std::uint32_t numReg, Fila& fila) {
  if (!def_.conNumReg) return kNoHay;
  if (const short r = Prepara(lee_, "SELECT " + Columnas() + " FROM " + Cita(def_.nombre) + " WHERE \"NUM_REG\" = ?1");
      r != kOk)
    return r;
  sqlite3_stmt* st = lee_.get();
  Reinicia fin{st};
  sqlite3_bind_int64(st, 1, numReg);
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_DONE) return kNoHay;
  if (rc != SQLITE_ROW) return Mapea(rc);
  return LeeFila(st, fila, nullptr);
}

short TablaSqlite::Inserta(const Fila& fila) {
  std::string marcas;
  const std::size_t n = def_.columnas.size() + (def_.conNumReg ? 1 : 0);
  for (std::size_t i = 1; i <= n; ++i) marcas += (i > 1 ? ", ?" : "?") + std::to_string(i);
  if (const short r =
          Prepara(inserta_, "INSERT INTO " + Cita(def_.nombre) + "(" + Columnas() + ") VALUES(" + marcas + ")");
      r != kOk)
    return r;
  sqlite3_stmt* st = inserta_.get();
  Reinicia fin{st};
  int primero = 1;
  if (def_.conNumReg) {
    if (fila.numReg == 0 || fila.numReg > 0x7FFFFFFFu) return kValorInvalido;
    sqlite3_bind_int64(st, primero++, fila.numReg);
  }
  if (const short r = LigaFila(st, primero, fila); r != kOk) return r;
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) return Mapea(rc) == kOk ? kErrorMotor : Mapea(rc);
  Cambio();
  return kOk;
}

short TablaSqlite::Modifica(const Fila& fila) {
  if (!def_.conNumReg) return kNoHay;
  std::string sets;
  for (std::size_t i = 0; i < def_.columnas.size(); ++i) {
    if (i) sets += ", ";
    sets += Cita(def_.columnas[i].nombre) + " = ?" + std::to_string(i + 2);
  }
  if (sets.empty()) sets = "\"NUM_REG\" = ?1";
  if (const short r = Prepara(modifica_, "UPDATE " + Cita(def_.nombre) + " SET " + sets + " WHERE \"NUM_REG\" = ?1");
      r != kOk)
    return r;
  sqlite3_stmt* st = modifica_.get();
  Reinicia fin{st};
  sqlite3_bind_int64(st, 1, fila.numReg);
  if (const short r = LigaFila(st, 2, fila); r != kOk) return r;
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) return Mapea(rc) == kOk ? kErrorMotor : Mapea(rc);
  if (sqlite3_changes(Db()) == 0) return kNoHay;
  Cambio();
  return kOk;
}

short TablaSqlite::Elimina(std::uint32_t numReg) {
  if (!def_.conNumReg) return kNoHay;
  if (const short r = Prepara(elimina_, "DELETE FROM " + Cita(def_.nombre) + " WHERE \"NUM_REG\" = ?1"); r != kOk)
    return r;
  sqlite3_stmt* st = elimina_.get();
  Reinicia fin{st};
  sqlite3_bind_int64(st, 1, numReg);
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) return Mapea(rc) == kOk ? kErrorMotor : Mapea(rc);
  if (sqlite3_changes(Db()) == 0) return kNoHay;
  Cambio();
  return kOk;
}

short TablaSqlite::EliminaFila(const Fila& fila) {
  std::string cond;
  for (std::size_t i = 0; i < def_.columnas.size(); ++i) {
    if (i) cond += " AND ";
    cond += Cita(def_.columnas[i].nombre) + " = ?" + std::to_string(i + 1);
  }
  if (cond.empty()) return kNoHay;
  if (const short r = Prepara(eliminaFila_, "DELETE FROM " + Cita(def_.nombre) + " WHERE " + cond); r != kOk) return r;
  sqlite3_stmt* st = eliminaFila_.get();
  Reinicia fin{st};
  if (const short r = LigaFila(st, 1, fila); r != kOk) return r;
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) return Mapea(rc) == kOk ? kErrorMotor : Mapea(rc);
  if (sqlite3_changes(Db()) == 0) return kNoHay;
  Cambio();
  return kOk;
}

short TablaSqlite::Vacia() {
  if (const short r = Prepara(vacia_, "DELETE FROM " + Cita(def_.nombre)); r != kOk) return r;
  Reinicia fin{vacia_.get()};
  const int rc = sqlite3_step(vacia_.get());
  if (rc != SQLITE_DONE) return Mapea(rc) == kOk ? kErrorMotor : Mapea(rc);
  Cambio();
  return kOk;
}

short TablaSqlite::Cuenta(std::int64_t& n) {
  if (const short r = Prepara(cuenta_, "SELECT count(*) FROM " + Cita(def_.nombre)); r != kOk) return r;
  Reinicia fin{cuenta_.get()};
  const int rc = sqlite3_step(cuenta_.get());
  if (rc != SQLITE_ROW) return Mapea(rc) == kOk ? kErrorMotor : Mapea(rc);
  n = sqlite3_column_int64(cuenta_.get(), 0);
  return kOk;
}

short TablaSqlite::UsaIndice(const std::vector<int>& partes, int& indice) {
  for (std::size_t i = 0; i < recorridos_.size(); ++i)
    if (recorridos_[i]->partes == partes) {
      indice = static_cast<int>(i);
      return kOk;
    }
  // The record number is the table's own unique key.
  const DefIndice porNumReg{{kParteNumReg}, true};
  const DefIndice* def = def_.conNumReg && partes == porNumReg.partes ? &porNumReg : nullptr;
  for (const DefIndice& d : indices_)
    if (d.partes == partes) def = &d;
  if (!def) return kNoHay;
  auto r = std::make_unique<Recorrido>();
  r->partes = partes;
  // A unique index is a total order by itself; otherwise NUM_REG descending
  // orders the rows of one key (tables without NUM_REG have unique indexes).
  r->unico = def->unico || !def_.conNumReg;
  const SentenciasRecorrido q =
      SqlRecorrido("SELECT " + Columnas() + " FROM " + Cita(def_.nombre), def_, partes, r->unico, '?');
  const std::pair<Tramo, const std::string*> textos[] = {
      {Tramo::kPrimera, &q.primera}, {Tramo::kUltima, &q.ultima},     {Tramo::kBusca, &q.busca},
      {Tramo::kSigIgual, &q.sigIgual}, {Tramo::kAntIgual, &q.antIgual}, {Tramo::kSigMayor, &q.sigMayor},
      {Tramo::kAntMenor, &q.antMenor}};
  for (const auto& [t, texto] : textos) r->textos[static_cast<std::size_t>(t)] = *texto;
  // The search reads every column and key part: a table that cannot serve
  // the walk fails here; the other statements are prepared when first run.
  const short res = Prepara(r->De(Tramo::kBusca), r->Texto(Tramo::kBusca));
  if (res != kOk) return res;
  recorridos_.push_back(std::move(r));
  indice = static_cast<int>(recorridos_.size() - 1);
  return kOk;
}

short TablaSqlite::LigaClave(sqlite3_stmt* st, int& i, const Recorrido& r, const Fila& desde) const {
  for (int p : r.partes) {
    if (p == kParteNumReg) {
      sqlite3_bind_int64(st, i++, desde.numReg);
      continue;
    }
    const std::size_t c = static_cast<std::size_t>(p);
    if (c >= desde.valores.size()) return kValorInvalido;
    // A key compares with the column's own type; a text longer than the
    // column still orders correctly, so its length is not checked here.
    Columna col = def_.columnas[c];
    col.longitud = 65535;
    if (const short res = Liga(st, i++, col, desde.valores[c]); res != kOk) return res;
  }
  return kOk;
}

short TablaSqlite::Ejecuta(sqlite3_stmt* st, std::size_t lote, const std::vector<int>& partes, std::vector<Fila>& out,
                          std::size_t& n) const {
  int rc = SQLITE_DONE;
  while (n < lote && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (n == out.size()) out.emplace_back();
    if (const short r = LeeFila(st, out[n], &partes); r != kOk) return r;
    ++n;
  }
  if (n < lote && rc != SQLITE_DONE) return Mapea(rc) == kOk ? kErrorMotor : Mapea(rc);
  return kOk;
}

short TablaSqlite::Navega(int indice, Paso paso, const Fila* desde, Fila& fila, int lote) {
  if (indice < 0 || static_cast<std::size_t>(indice) >= recorridos_.size()) return kNoUsable;
  Recorrido& r = *recorridos_[static_cast<std::size_t>(indice)];
  // A walk that must see every change (lote 1) still steps over rows read
  // ahead, but only while nothing was committed to the database since they
  // were read: each step answers what asking again would. A search or a
  // first step reads one row (a search is often the only step) and leaves
  // none ahead, so it asks the database anyway.
  if (lote <= 1) {
    if (paso == Paso::kBusca && desde && base_->VigilaSinLeer()) return BuscaVigilada(r, *desde, fila);
    const bool paso1 = paso == Paso::kSiguiente || paso == Paso::kAnterior;
    if (paso1)
      if (const short res = base_->Vigila(); res != kOk) return res;
    lote = paso1 ? kPasosVigilados : 1;
  }
  return DaPasoDe(r, paso, desde, fila, lote);
}

short TablaSqlite::DaPasoDe(Recorrido& r, Paso paso, const Fila* desde, Fila& fila, int lote) {
  return DaPaso(r.adelante, r.partes, r.unico, base_->generacion(), paso, desde, fila, lote,
                [&](Tramo t, int cuantos) -> short {
                  if (const short res = Prepara(r.De(t), r.Texto(t)); res != kOk) return res;
                  sqlite3_stmt* st = r.De(t).get();
                  Reinicia fin{st};
                  int i = 1;
                  if (ConClave(t))
                    if (const short res = LigaClave(st, i, r, *desde); res != kOk) return res;
                  if (ConNumero(t)) sqlite3_bind_int64(st, i++, desde->numReg);
                  sqlite3_bind_int(st, i, cuantos);
                  return Ejecuta(st, r.adelante.lleno + static_cast<std::size_t>(cuantos), r.partes,
                                 r.adelante.filas, r.adelante.lleno);
                });
}

void TablaSqlite::CopiaFila(const Fila& de, const std::vector<int>& partes, Fila& out) const {
  out.numReg = de.numReg;
  if (!conRegistro_) {
    out.valores = de.valores;
    return;
  }
  out.registro = de.registro;
  out.valores.resize(de.valores.size());
  for (int p : partes)
    if (p != kParteNumReg) out.valores[static_cast<std::size_t>(p)] = de.valores[static_cast<std::size_t>(p)];
}

short TablaSqlite::BuscaVigilada(Recorrido& r, const Fila& desde, Fila& fila) {
  if (const short res = base_->Vigila(); res != kOk) return res;
  // The key as bound: each part's value (NUM_REG, an integer, a real, the
  // bytes after their length).
  std::string& k = claveBuscada_;
  k.clear();
  auto pon = [&](const void* p, std::size_t n) { k.append(static_cast<const char*>(p), n); };
  for (int p : r.partes) {
    if (p == kParteNumReg) {
      pon(&desde.numReg, sizeof desde.numReg);
      continue;
    }
    if (static_cast<std::size_t>(p) >= desde.valores.size()) return kValorInvalido;
    const Valor& v = desde.valores[static_cast<std::size_t>(p)];
    const std::uint32_t n = static_cast<std::uint32_t>(v.bytes.size());
    pon(&v.entero, sizeof v.entero);
    pon(&v.real, sizeof v.real);
    pon(&n, sizeof n);
    pon(v.bytes.data(), v.bytes.size());
  }
  if (r.buscadas.empty()) r.buscadas.resize(kBuscadas);
  Recorrido::Buscada& b = r.buscadas[std::hash<std::string_view>{}(k) % kBuscadas];
  const std::uint64_t g = base_->generacion();
  if (b.generacion == g && b.clave == k) {
    if (b.res == kOk) CopiaFila(b.fila, r.partes, fila);
    return b.res;
  }
  const short res = DaPasoDe(r, Paso::kBusca, &desde, fila, 1);
  if (res != kOk && res != kFin) return res;
  b.generacion = g;
  b.clave = k;
  b.res = res;
  if (res == kOk) CopiaFila(fila, r.partes, b.fila);
  return res;
}

// The connection has read the database (a walk asked it before it polls), so
// a WAL database has its WAL index open and mapped: its first region is taken
// as SQLite maps it, never opened anew. Any other database (another journal
// mode, a read-only one without a usable index) is polled with PRAGMA
// data_version, which starts a read transaction each time.
void BaseSqlite::MapeaIndiceWal() {
  walBuscado_ = true;
  Sentencia modo;
  if (modo.Prepara(db_, "PRAGMA journal_mode") != SQLITE_OK || sqlite3_step(modo.get()) != SQLITE_ROW) return;
  const unsigned char* m = sqlite3_column_text(modo.get(), 0);
  if (!m || std::strcmp(reinterpret_cast<const char*>(m), "wal") != 0) return;
  sqlite3_file* f = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods ||
      f->pMethods->iVersion < 2 || !f->pMethods->xShmMap)
    return;
  void volatile* region = nullptr;
  if (f->pMethods->xShmMap(f, 0, kRegionWal, 0, &region) != SQLITE_OK || !region) return;
  indiceWal_ = static_cast<const volatile std::uint32_t*>(region);
}

short BaseSqlite::Vigila() {
  if (!walBuscado_) MapeaIndiceWal();
  if (indiceWal_) {
    // Both copies of the header, as another process's commit leaves them
    // (it writes the second copy, then the first): unchanged means nothing
    // was committed since they were read last.
    std::atomic_thread_fence(std::memory_order_acquire);
    bool igual = true;
    for (std::size_t i = 0; i < kPalabrasCabeceraWal; ++i) {
      const std::uint32_t w = indiceWal_[i];
      if (w != cabeceraVista_[i]) {
        cabeceraVista_[i] = w;
        igual = false;
      }
    }
    if (!igual) Cambio();
    return kOk;
  }
  if (!version_ && version_.Prepara(db_, "PRAGMA data_version") != SQLITE_OK) return kErrorMotor;
  sqlite3_stmt* st = version_.get();
  Reinicia fin{st};
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) return Mapea(rc) == kOk ? kErrorMotor : Mapea(rc);
  const std::int64_t v = sqlite3_column_int64(st, 0);
  if (v != versionVista_) {
    versionVista_ = v;
    Cambio();
  }
  return kOk;
}

// ---- Opening ---------------------------------------------------------------------------------

// gex_like(text, pattern): LIKE over the bytes (patron_like.h); SQLite's own
// folds ASCII case and reads texts as characters.
void GexLike(sqlite3_context* ctx, int, sqlite3_value** v) {
  if (sqlite3_value_type(v[0]) == SQLITE_NULL || sqlite3_value_type(v[1]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const void* t = sqlite3_value_blob(v[0]);
  const std::size_t nt = static_cast<std::size_t>(sqlite3_value_bytes(v[0]));
  const void* p = sqlite3_value_blob(v[1]);
  const std::size_t np = static_cast<std::size_t>(sqlite3_value_bytes(v[1]));
  sqlite3_result_int(ctx, CoincideLike(std::string_view(static_cast<const char*>(t ? t : ""), nt),
                                       std::string_view(static_cast<const char*>(p ? p : ""), np)));
}

int Espera(void*, int intentos) {
  // Short sleeps, longer as the wait goes on, up to about kEsperaMaxMs in all.
  if (intentos < 20) {
    plat::SleepMs(1);
    return 1;
  }
  if (20 + (intentos - 20) * 10 >= kEsperaMaxMs) return 0;
  plat::SleepMs(10);
  return 1;
}

}  // namespace

short AbreBaseSqlite(std::string_view carpeta, std::shared_ptr<Base>& out) {
  out.reset();
  std::string ruta(carpeta);
  if (!ruta.empty() && !plat::EndsWithSep(ruta)) ruta += '/';
  ruta += kArchivoBase;
  const std::string sys = plat::SysPath(ruta);
  const std::string dir = plat::SysPath(std::string(carpeta).empty() ? "." : std::string(carpeta));
  if (!plat::Exists(dir)) return kBaseDesconocida;

  // SQLite's count of the memory it holds is read by nobody here, and it
  // costs a global mutex on every allocation (a statement allocates for its
  // values each time it runs). Only possible before SQLite starts: a later
  // call is refused and changes nothing.
  static const int sinCuenta = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)sinCuenta;
  sqlite3* db = nullptr;
  bool soloLectura = false;
  int rc = sqlite3_open_v2(sys.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  // Opening is lazy: the first statement tells whether the file can be written.
  if (rc == SQLITE_OK && sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
    rc = SQLITE_READONLY;
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db);
    db = nullptr;
    rc = sqlite3_open_v2(sys.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_close_v2(db);
      return Mapea(rc) == kOk ? kErrorMotor : Mapea(rc);
    }
    soloLectura = true;
    // A WAL database in a folder we may not write cannot keep its shared
    // index: it is read as it stands.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(db);
      db = nullptr;
      std::string uri = "file:";
      for (char c : sys) {
        if (c == '%' || c == '?' || c == '#') {
          char hex[4];
          std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
          uri += hex;
        } else {
          uri += c;
        }
      }
      uri += "?immutable=1";
      rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
      if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        return Mapea(rc) == kOk ? kErrorMotor : Mapea(rc);
      }
    }
  }
  sqlite3_extended_result_codes(db, 0);
  sqlite3_busy_handler(db, Espera, nullptr);
  sqlite3_create_function(db, "gex_like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                          GexLike, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  // Pages are read through a read-only mapping of the database file (as the
  // native files are read), not copied in with one read call each.
  sqlite3_exec(db, "PRAGMA mmap_size=2147418112", nullptr, nullptr, nullptr);
  if (sqlite3_db_readonly(db, "main") == 1) soloLectura = true;

  plat::FileCause causa{};
  int lck = plat::FileOpen(ruta + ".lck", plat::kDosReadWrite | plat::kDosDenyNone | plat::kDosCreate, &causa);
  if (!lck) lck = plat::FileOpen(ruta + ".lck", plat::kDosRead | plat::kDosDenyNone, &causa);
  out = std::make_shared<BaseSqlite>(db, ruta, lck, soloLectura);
  return kOk;
}

short LimitaPaginas(Base& base, long paginas) {
  auto* b = dynamic_cast<BaseSqlite*>(&base);
  if (!b || paginas < 0) return kValorInvalido;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(b->db(), "PRAGMA page_count", -1, &st, nullptr) != SQLITE_OK) return kErrorMotor;
  const long hay = sqlite3_step(st) == SQLITE_ROW ? static_cast<long>(sqlite3_column_int64(st, 0)) : -1;
  sqlite3_finalize(st);
  if (hay < 0) return kErrorMotor;
  return Mapea(b->Exec("PRAGMA max_page_count = " + std::to_string(hay + paginas)));
}

bool NombreValido(std::string_view nombre) {
  if (nombre.empty() || nombre.size() > 63) return false;
  for (char c : nombre)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace motor
