// Server databases on PostgreSQL.
#include "base/motor/pg/base_pg.h"

#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/motor/pg/conexion_pg.h"
#include "base/motor/sql_comun.h"
#include "platform/path.h"

namespace motor::pg {
namespace {

// Bloquea and Libera accept n from 0 to 0x7FFFFFFF, so -1 cannot meet a record's lock on the same
// table.
constexpr std::int32_t kClaveAbierta = -1;  // n of the lock an open table holds

// Text and memo columns are bytea, so the server stores their bytes without reading them in any
// character set. Both integer kinds named here take 8 bytes, and kinds without a case of their own
// fall to int4.
const char* TipoSql(TipoColumna t) {
  switch (t) {
    case TipoColumna::kTexto:
    case TipoColumna::kMemo:
      return "bytea";
    case TipoColumna::kReal:
      return "float8";
    case TipoColumna::kEntero32:
    case TipoColumna::kEntero64:
      return "int8";
    default:
      return "int4";
  }
}

// A text bound as a parameter (catalogue names).
Valor Texto(std::string_view s) {
  Valor v;
  v.bytes.assign(s.data(), s.size());
  return v;
}
// The zero length does no harm because Sql binds with the length check turned off (the true it
// passes to Agrega).
const Columna kColTexto{"", TipoColumna::kTexto, 0};
const Columna kColEntero{"", TipoColumna::kEntero64, 0};

// Advisory locks with two keys take signed 4-byte integers, while a table id is an unsigned oid.
// The cast keeps the bits, so ids stay distinct: 3000000000 becomes -1294967296.
std::int32_t Clave4(std::uint32_t n) { return static_cast<std::int32_t>(n); }

// Expects one row holding a boolean in binary form, a single byte of 1. False, SQL NULL (length 0)
// and an empty result all answer false.
bool EsSi(const PGresult* r) {
  return PQntuples(r) == 1 && PQgetlength(r, 0, 0) == 1 && PQgetvalue(r, 0, 0)[0] == 1;
}

class BasePg;

// An open table: its SQL is built once in the constructor, and each operation clears p_, binds its
// values in the order the text numbers them and runs through Corre. The object also holds one use
// of the table in BasePg, given back by the destructor, and read-ahead rows whose validity is
// judged by the base's generation.
class TablaPg final : public Tabla {
 public:
  TablaPg(std::shared_ptr<BasePg> base, DefTabla def, std::vector<DefIndice> indices, std::uint32_t id,
          bool exclusivo);
  ~TablaPg() override;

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

 private:
  // What a walk over one index needs: the key parts, the statement for each kind of step and the
  // rows read ahead. Each index has its own, so alternating between two of them does not mix their
  // rows.
  struct Recorrido {
    std::vector<int> partes;
    bool unico = false;
    SentenciasRecorrido sql;
    Adelante adelante;
    const std::string& De(Tramo t) const {
      switch (t) {
        case Tramo::kPrimera:
          return sql.primera;
        case Tramo::kUltima:
          return sql.ultima;
        case Tramo::kBusca:
          return sql.busca;
        case Tramo::kSigIgual:
          return sql.sigIgual;
        case Tramo::kAntIgual:
          return sql.antIgual;
        case Tramo::kSigMayor:
          return sql.sigMayor;
        default:
          return sql.antMenor;
      }
    }
  };
  Conexion& Con() const;
  // The rows of result r into out from out[n] on (n counts them; buffers are reused).
  short LeeFilas(const PGresult* r, std::vector<Fila>& out, std::size_t& n) const;
  short LeeFila(const PGresult* r, int i, Fila& fila) const;
  short AgregaFila(const Fila& fila);
  short AgregaClave(const Recorrido& r, const Fila& desde);
  // Runs sql with p_ into res; a write (escribe) marks the change.
  short Corre(const std::string& sql, ResultadoPq& res, bool escribe);

  // Shared ownership keeps the connection alive while a table is open, even if the engine has let
  // go of the database; the destructor still needs it to release the lock.
  std::shared_ptr<BasePg> base_;
  DefTabla def_;
  std::vector<DefIndice> indices_;
  std::uint32_t id_;
  bool exclusivo_;
  std::string columnas_, lee_, inserta_, modifica_, elimina_, eliminaFila_, vacia_, cuenta_;
  // The position here is the number UsaIndice hands out. Entries are added at the end and not
  // removed, so a number stays good until the table closes.
  std::vector<std::unique_ptr<Recorrido>> recorridos_;
  // Shared by the operations of this table, so each must call Limpia before binding; otherwise
  // values of the previous statement would shift the numbering.
  Parametros p_;
  // The last row a walk gave: it serves the next Lee of its record.
  Fila ultima_;
  // The base's counter starts at 1, so this 0 marks ultima_ as holding no usable row yet.
  std::uint64_t generacionUltima_ = 0;
};

// One server database over one connection. Tables are found through three catalogue tables
// (gex_tablas, gex_columnas, gex_indices), keyed by the table's oid. Changes to structure run
// inside EnTransaccion, so the real table and its catalogue rows change together. Advisory locks
// tell other sessions what is open or locked, and usos_ tells the same within this object. A
// change counter combined with the session number lets tables know when rows they hold are stale.
class BasePg final : public Base, public std::enable_shared_from_this<BasePg> {
 public:
  explicit BasePg(ConexionPg datos) : con_(std::move(datos)) {}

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

  Conexion& con() { return con_; }
  // The shift binds tighter than the xor, so the session lands in the top 16 bits and the counter
  // below: session 2 with counter 5 gives 0x0002000000000005. A reconnection thus makes kept rows
  // stale without a call to Cambio.
  std::uint64_t generacion() const { return generacion_ ^ con_.Sesion() << 48; }
  void Cambio() { ++generacion_; }
  void Cierra(std::uint32_t id, bool exclusivo);

 private:
  short Catalogo(bool crear);  // kNoExiste when missing and !crear
  short IdDe(std::string_view nombre, std::uint32_t& id);
  template <class F>
  short EnTransaccion(F&& f);
  // Advisory locks of this session: (oid, n) → times taken.
  short TomaBloqueo(std::uint32_t id, std::int32_t n, bool compartido);
  short SueltaBloqueo(std::uint32_t id, std::int32_t n, bool compartido);
  short Sql(const std::string& sql, std::initializer_list<std::pair<Columna, Valor>> params, ResultadoPq& res,
            bool unaVez = false);
  // Runs f (a statement of someone else's text) where it can write nothing:
  // a read-only transaction of its own, or inside ours a savepoint made
  // read-only and undone after. f answers the engine result and leaves in
  // r what the server said. A refused statement is kSqlInvalido.
  template <class F>
  short SoloLectura(F&& f, ResultadoPq& r);

  Conexion con_;
  std::string tipo_ = "POSTGRESQL";
  // Remembers that the catalogue was found or made. A rollback clears it, since the catalogue may
  // have been created in the very transaction that was undone.
  bool catalogo_ = false;
  // Open Comienza calls not yet matched by Confirma or Deshace. The server sees one transaction,
  // begun when this leaves 0 and ended when it comes back to 0.
  int profundidad_ = 0;
  // Set when any level calls Deshace; the outermost Confirma then rolls back instead of
  // committing.
  bool deshacer_ = false;
  std::uint64_t generacion_ = 1;
  // The session that the counts in bloqueos_ belong to. Advisory locks end with their session, so
  // counts from another one mean nothing.
  std::uint64_t sesionBloqueos_ = 0;
  std::uint64_t cursores_ = 0;
  // The second key packs n and the mode as n * 2 + 1 for shared and n * 2 for exclusive: the open
  // lock, n = -1, gives -1 shared and -2 exclusive. It is 64 bits wide so that doubling 0x7FFFFFFF
  // does not overflow.
  std::map<std::pair<std::uint32_t, std::int64_t>, int> bloqueos_;
  // How many tables this object has open on one id. The server cannot tell us this, because
  // advisory locks held by one session do not conflict with each other.
  struct Uso {
    int abiertas = 0;
    bool exclusivo = false;
  };
  std::map<std::uint32_t, Uso> usos_;
};

// ---- The database ---------------------------------------------------------------

short BasePg::Sql(const std::string& sql, std::initializer_list<std::pair<Columna, Valor>> params,
                  ResultadoPq& res, bool unaVez) {
  // Parameters are numbered $1, $2 and so on in list order. A value that cannot be bound stops the
  // call before anything is sent.
  Parametros p;
  for (const auto& [c, v] : params)
    if (const short r = p.Agrega(c, v, true); r != kOk) return r;
  return unaVez ? con_.EjecutaUnaVez(sql, p, res) : con_.Ejecuta(sql, p, res);
}

// Runs f between Comienza and Confirma and undoes everything when it answers other than kOk. It
// may nest: an inner failure sends no ROLLBACK but dooms the outer transaction, so f must not
// report as an error something the caller means to ignore.
template <class F>
short BasePg::EnTransaccion(F&& f) {
  if (const short r = Comienza(); r != kOk) return r;
  const short r = f();
  if (r != kOk) {
    Deshace();
    return r;
  }
  return Confirma();
}

short BasePg::Catalogo(bool crear) {
  if (catalogo_) return kOk;
  ResultadoPq r;
  // to_regclass answers NULL for a missing table instead of raising an error, which matters
  // because an error would abort a transaction already open.
  if (const short e = Sql("SELECT to_regclass('gex_tablas') IS NOT NULL", {}, r); e != kOk) return e;
  if (EsSi(r.get())) {
    catalogo_ = true;
    return kOk;
  }
  if (!crear) return kNoExiste;
  // Two processes creating the catalogue at once: the second waits, then
  // finds it made.
  return EnTransaccion([&]() -> short {
    ResultadoPq x;
    // This lock belongs to the transaction and goes away with its COMMIT or ROLLBACK, so no
    // release is written. The second process then passes over each IF NOT EXISTS.
    if (const short e = Sql("SELECT pg_advisory_xact_lock(hashtext('gex_catalogo'))", {}, x); e != kOk) return e;
    std::string sql;
    if (!con_.Esquema().empty()) sql += "CREATE SCHEMA IF NOT EXISTS " + Cita(con_.Esquema()) + ";";
    // gex_tablas has one row per table, gex_columnas one per column in pos order, and gex_indices
    // one per set of parts, with a serial that keeps creation order. gex_like follows the rule of
    // CoincideLike: trailing blanks of the text are dropped, those of the pattern are not, so 'ABC
    // ' matches 'ABC'.
    sql +=
        "CREATE TABLE IF NOT EXISTS gex_tablas(id int8 PRIMARY KEY, nombre text NOT NULL UNIQUE, "
        "con_num_reg int4 NOT NULL);"
        "CREATE TABLE IF NOT EXISTS gex_columnas(tabla int8 NOT NULL, pos int4 NOT NULL, nombre text NOT NULL, "
        "tipo int4 NOT NULL, longitud int4 NOT NULL, PRIMARY KEY(tabla, pos));"
        "CREATE TABLE IF NOT EXISTS gex_indices(tabla int8 NOT NULL, nombre text NOT NULL UNIQUE, "
        "partes text NOT NULL, unico int4 NOT NULL, pos serial, PRIMARY KEY(tabla, partes));"
        "CREATE OR REPLACE FUNCTION gex_like(bytea, bytea) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT "
        "AS $$ SELECT pg_catalog.rtrim($1, '\\x20'::bytea) LIKE $2 $$;";
    // Several statements in one string need the simple protocol; a statement sent with parameters
    // may hold one command alone.
    if (const short e = con_.Orden(sql.c_str()); e != kOk) return e;
    // Set before the commit is known to have worked; Confirma clears it again if the commit fails.
    catalogo_ = true;
    return kOk;
  });
}

// Turns a name into the oid kept in the catalogue. A database without a catalogue answers
// kNoExiste, the same as a missing table, so reading does not create anything.
short BasePg::IdDe(std::string_view nombre, std::uint32_t& id) {
  if (const short r = Catalogo(false); r != kOk) return r;
  ResultadoPq r;
  if (const short e = Sql("SELECT id FROM gex_tablas WHERE nombre = convert_from($1, 'SQL_ASCII')",
                          {{kColTexto, Texto(nombre)}}, r);
      e != kOk)
    return e;
  if (PQntuples(r.get()) == 0) return kNoExiste;
  Valor v;
  // The column is int8 but an oid has 32 bits and is not 0; a value outside that range would be
  // cut to another table's id, so it is reported as an engine error.
  if (TomaValor(r.get(), 0, 0, kColEntero, v) != kOk || v.entero <= 0 || v.entero > 0xFFFFFFFFLL) return kErrorMotor;
  id = static_cast<std::uint32_t>(v.entero);
  return kOk;
}

// A missing table is an answer and not a failure: existe is false with kOk. Other errors are
// passed on with existe false.
short BasePg::ExisteTabla(std::string_view nombre, bool& existe) {
  existe = false;
  std::uint32_t id;
  const short r = IdDe(nombre, id);
  if (r == kNoExiste) return kOk;
  existe = r == kOk;
  return r;
}

short BasePg::CreaTabla(const DefTabla& def, std::span<const DefIndice> indices) {
  // Names and parts are checked before the server is touched, because they are placed in the SQL
  // text, where parameters cannot stand. NUM_REG, in any case of letters, is refused as a column
  // when the table gets its own.
  if (!NombreValido(def.nombre)) return kValorInvalido;
  for (const Columna& c : def.columnas)
    if (!NombreValido(c.nombre) || (def.conNumReg && plat::EqualNoCase(c.nombre, "NUM_REG"))) return kValorInvalido;
  for (const DefIndice& i : indices)
    if (!PartesValidas(def, i.partes)) return kValorInvalido;
  if (const short r = Catalogo(true); r != kOk) return r;
  return EnTransaccion([&]() -> short {
    std::uint32_t id;
    // Asked inside the transaction. The test is against kNoExiste, so a real error is passed on
    // and only a name that was found becomes kExiste.
    if (const short r = IdDe(def.nombre, id); r != kNoExiste) return r == kOk ? kExiste : r;
    std::string sql = "CREATE TABLE " + Cita(def.nombre) + "(";
    if (def.conNumReg) sql += "\"NUM_REG\" int4 PRIMARY KEY NOT NULL";
    for (std::size_t i = 0; i < def.columnas.size(); ++i) {
      if (i || def.conNumReg) sql += ", ";
      sql += Cita(def.columnas[i].nombre) + " " + TipoSql(def.columnas[i].tipo) + " NOT NULL";
    }
    sql += ")";
    ResultadoPq r;
    if (const short e = Sql(sql, {}, r, true); e != kOk) return e;
    // The new table's oid becomes its id. It stays the same through a rename, so columns, indexes
    // and locks need no update then. RETURNING hands it back for the rows below.
    if (const short e = Sql("INSERT INTO gex_tablas(id, nombre, con_num_reg) SELECT c.oid::int8, "
                            "convert_from($1, 'SQL_ASCII'), $2 FROM pg_class c "
                            "WHERE c.oid = to_regclass(quote_ident(convert_from($1, 'SQL_ASCII'))) RETURNING id",
                            {{kColTexto, Texto(def.nombre)}, {kColEntero, Valor{def.conNumReg ? 1 : 0, 0, {}}}}, r);
        e != kOk)
      return e;
    Valor v;
    if (PQntuples(r.get()) != 1 || TomaValor(r.get(), 0, 0, kColEntero, v) != kOk) return kErrorMotor;
    for (std::size_t i = 0; i < def.columnas.size(); ++i) {
      const Columna& col = def.columnas[i];
      // The number of the TipoColumna value is stored and Describe casts it back, so renumbering
      // that enum would misread tables that already exist. pos keeps the order that rows and key
      // parts count by.
      if (const short e = Sql("INSERT INTO gex_columnas VALUES($1, $2, convert_from($3, 'SQL_ASCII'), $4, $5)",
                              {{kColEntero, v},
                               {kColEntero, Valor{static_cast<std::int64_t>(i), 0, {}}},
                               {kColTexto, Texto(col.nombre)},
                               {kColEntero, Valor{static_cast<int>(col.tipo), 0, {}}},
                               {kColEntero, Valor{col.longitud, 0, {}}}},
                              r);
          e != kOk)
        return e;
    }
    // A repeated index is skipped without harm: CreaIndice answers kIndiceExiste before it opens
    // its nested transaction, so the outer one is not marked for undoing.
    for (const DefIndice& i : indices)
      if (const short e = CreaIndice(def.nombre, i); e != kOk && e != kIndiceExiste) return e;
    Cambio();
    return kOk;
  });
}

// Rebuilds the definition from three catalogue reads. def and indices are left alone when the
// table is not found, but a failure after that can leave them partly filled, so they are to be
// used on kOk alone.
short BasePg::Describe(std::string_view nombre, DefTabla& def, std::vector<DefIndice>& indices) {
  std::uint32_t id;
  if (const short r = IdDe(nombre, id); r != kOk) return r;
  def = DefTabla{};
  indices.clear();
  def.nombre = std::string(nombre);
  const Valor vid{static_cast<std::int64_t>(id), 0, {}};
  ResultadoPq r;
  if (const short e = Sql("SELECT con_num_reg FROM gex_tablas WHERE id = $1", {{kColEntero, vid}}, r); e != kOk)
    return e;
  Valor v;
  if (PQntuples(r.get()) != 1 || TomaValor(r.get(), 0, 0, kColEntero, v) != kOk) return kErrorMotor;
  def.conNumReg = v.entero != 0;
  if (const short e = Sql("SELECT convert_to(nombre, 'SQL_ASCII'), tipo, longitud FROM gex_columnas "
                          "WHERE tabla = $1 ORDER BY pos",
                          {{kColEntero, vid}}, r);
      e != kOk)
    return e;
  for (int i = 0; i < PQntuples(r.get()); ++i) {
    Columna c;
    Valor n, t, l;
    const Columna texto{"", TipoColumna::kTexto, 63};
    if (TomaValor(r.get(), i, 0, texto, n) != kOk || TomaValor(r.get(), i, 1, kColEntero, t) != kOk ||
        TomaValor(r.get(), i, 2, kColEntero, l) != kOk)
      return kErrorMotor;
    c.nombre = n.bytes;
    // The catalogue can be changed from outside, so its values are checked before the casts: a
    // type past kReal would be no enumerator, and a length of 65536 would become 0 in 16 bits.
    if (!NombreValido(c.nombre) || t.entero < 0 || t.entero > static_cast<int>(TipoColumna::kReal) ||
        l.entero < 0 || l.entero > 65535)
      return kErrorMotor;
    c.tipo = static_cast<TipoColumna>(t.entero);
    c.longitud = static_cast<std::uint16_t>(l.entero);
    def.columnas.push_back(std::move(c));
  }
  if (const short e = Sql("SELECT convert_to(partes, 'SQL_ASCII'), unico FROM gex_indices WHERE tabla = $1 "
                          "ORDER BY pos",
                          {{kColEntero, vid}}, r);
      e != kOk)
    return e;
  for (int i = 0; i < PQntuples(r.get()); ++i) {
    DefIndice d;
    Valor t, u;
    const Columna texto{"", TipoColumna::kTexto, 4096};
    // Parts are stored as text; they must parse and also fit the columns just read, since later
    // code uses them as positions in def.columnas.
    if (TomaValor(r.get(), i, 0, texto, t) != kOk || TomaValor(r.get(), i, 1, kColEntero, u) != kOk ||
        !LeePartes(t.bytes, d.partes) || !PartesValidas(def, d.partes))
      return kErrorMotor;
    d.unico = u.entero != 0;
    indices.push_back(std::move(d));
  }
  return kOk;
}

// Creates the server's index and its catalogue row together. The checks come first, outside the
// transaction, so a duplicate or an invalid part does not doom a transaction the caller has open.
short BasePg::CreaIndice(std::string_view tabla, const DefIndice& indice) {
  DefTabla def;
  std::vector<DefIndice> hay;
  if (const short r = Describe(tabla, def, hay); r != kOk) return r;
  if (!PartesValidas(def, indice.partes)) return kValorInvalido;
  for (const DefIndice& i : hay)
    if (i == indice) return kIndiceExiste;
  std::uint32_t id;
  if (const short r = IdDe(tabla, id); r != kOk) return r;
  return EnTransaccion([&]() -> short {
    // Names are the table's and a number; never looked up by callers.
    std::string nombre;
    // Counting starts after the known indexes: a table VENTAS with two tries VENTAS_i3 first. The
    // name is still tested because a renamed table leaves its old index names behind, and a new
    // table may take the old name. At most 999 names are tried.
    for (std::size_t n = hay.size() + 1; n < hay.size() + 1000; ++n) {
      nombre = def.nombre + "_i" + std::to_string(n);
      ResultadoPq r;
      if (const short e = Sql("SELECT to_regclass(quote_ident(convert_from($1, 'SQL_ASCII'))) IS NULL",
                              {{kColTexto, Texto(nombre)}}, r);
          e != kOk)
        return e;
      if (EsSi(r.get())) break;
    }
    // The suffix lengthens the name, so a table name that was valid may give an index name that is
    // not.
    if (!NombreValido(nombre)) return kValorInvalido;
    std::string cols;
    for (int p : indice.partes) {
      if (!cols.empty()) cols += ", ";
      cols += Cita(NombreColumna(def, p));
    }
    std::string sql = std::string(indice.unico ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + Cita(nombre) + " ON " +
                      Cita(def.nombre) + "(" + cols;
    // Rows with equal keys are walked by NUM_REG descending (see UsaIndice), and this last column
    // lets the index supply that order. A unique key has no ties to settle.
    if (!indice.unico && def.conNumReg) sql += ", \"NUM_REG\" DESC";
    sql += ")";
    ResultadoPq r;
    if (const short e = Sql(sql, {}, r, true); e != kOk) return e;
    // TextoPartes writes the form that LeePartes reads in Describe; the two must stay in step.
    if (const short e = Sql("INSERT INTO gex_indices(tabla, nombre, partes, unico) VALUES($1, convert_from($2, 'SQL_ASCII'), "
                            "convert_from($3, 'SQL_ASCII'), $4)",
                            {{kColEntero, Valor{static_cast<std::int64_t>(id), 0, {}}},
                             {kColTexto, Texto(nombre)},
                             {kColTexto, Texto(TextoPartes(indice.partes))},
                             {kColEntero, Valor{indice.unico ? 1 : 0, 0, {}}}},
                            r);
        e != kOk)
      return e;
    Cambio();
    return kOk;
  });
}

// No Cambio here: rebuilding indexes alters no row, so rows held by open tables stay good. The
// name is checked before it goes into the text.
short BasePg::Reindexa(std::string_view tabla) {
  std::uint32_t id;
  if (const short r = IdDe(tabla, id); r != kOk) return r;
  if (!NombreValido(tabla)) return kValorInvalido;
  ResultadoPq r;
  return Sql("REINDEX TABLE " + Cita(tabla), {}, r, true);
}

short BasePg::BorraTabla(std::string_view nombre) {
  std::uint32_t id;
  if (const short r = IdDe(nombre, id); r != kOk) return r;
  if (!NombreValido(nombre)) return kValorInvalido;
  // The count is asked before the brackets, which would otherwise add an empty entry. This test
  // covers our own open tables, whose shared lock would not stop us from taking the exclusive one.
  if (usos_.count(id) && usos_[id].abiertas > 0) return kAccesoNegado;
  // Nobody else may have it open.
  if (TomaBloqueo(id, kClaveAbierta, false) != kOk) return kAccesoNegado;
  const short res = EnTransaccion([&]() -> short {
    ResultadoPq r;
    if (const short e = Sql("DROP TABLE " + Cita(nombre), {}, r, true); e != kOk) return e;
    const Valor vid{static_cast<std::int64_t>(id), 0, {}};
    for (const char* t : {"gex_columnas", "gex_indices"})
      if (const short e = Sql(std::string("DELETE FROM ") + t + " WHERE tabla = $1", {{kColEntero, vid}}, r);
          e != kOk)
        return e;
    if (const short e = Sql("DELETE FROM gex_tablas WHERE id = $1", {{kColEntero, vid}}, r); e != kOk) return e;
    Cambio();
    return kOk;
  });
  // The lock belongs to the session and not to the transaction, so neither COMMIT nor ROLLBACK
  // drops it; it is released here whether or not the table was removed.
  SueltaBloqueo(id, kClaveAbierta, false);
  return res;
}

// Changes the server's name and the catalogue's name together. The id stays, so columns and
// indexes still belong to the table. A new name already in the catalogue answers kExiste, and so
// does renaming a table to its own name.
short BasePg::RenombraTabla(std::string_view nombre, std::string_view nuevo) {
  if (!NombreValido(nombre) || !NombreValido(nuevo)) return kValorInvalido;
  std::uint32_t id, otro;
  if (const short r = IdDe(nombre, id); r != kOk) return r;
  if (const short r = IdDe(nuevo, otro); r != kNoExiste) return r == kOk ? kExiste : r;
  if (usos_.count(id) && usos_[id].abiertas > 0) return kAccesoNegado;
  if (TomaBloqueo(id, kClaveAbierta, false) != kOk) return kAccesoNegado;
  const short res = EnTransaccion([&]() -> short {
    ResultadoPq r;
    if (const short e = Sql("ALTER TABLE " + Cita(nombre) + " RENAME TO " + Cita(nuevo), {}, r, true); e != kOk)
      return e;
    if (const short e = Sql("UPDATE gex_tablas SET nombre = convert_from($1, 'SQL_ASCII') WHERE id = $2",
                            {{kColTexto, Texto(nuevo)}, {kColEntero, Valor{static_cast<std::int64_t>(id), 0, {}}}},
                            r);
        e != kOk)
      return e;
    Cambio();
    return kOk;
  });
  SueltaBloqueo(id, kClaveAbierta, false);
  return res;
}

// The definition is read once and handed to the table, which keeps it as a snapshot: an index
// created later is not seen until the table is opened again.
short BasePg::AbreTabla(std::string_view nombre, ModoTabla modo, std::unique_ptr<Tabla>& out) {
  out.reset();
  DefTabla def;
  std::vector<DefIndice> indices;
  if (const short r = Describe(nombre, def, indices); r != kOk) return r;
  std::uint32_t id;
  if (const short r = IdDe(nombre, id); r != kOk) return r;
  // The brackets add an entry when the table was not open, so each failing path below erases it if
  // its count is still 0.
  Uso& uso = usos_[id];
  if (uso.exclusivo || (modo.exclusivo && uso.abiertas > 0)) {
    if (uso.abiertas == 0) usos_.erase(id);
    return kAccesoNegado;
  }
  // Other processes: an open holds the table's lock shared, an exclusive
  // open holds it alone.
  if (const short r = TomaBloqueo(id, kClaveAbierta, !modo.exclusivo); r != kOk) {
    if (uso.abiertas == 0) usos_.erase(id);
    // A lock held elsewhere is reported as access denied, the same answer as a conflict inside
    // this object; other errors, such as a lost connection, keep their own code.
    return EsConflicto(r) ? kAccesoNegado : r;
  }
  // Counted once the lock is held, and undone by Cierra from the table's destructor.
  ++uso.abiertas;
  uso.exclusivo = modo.exclusivo;
  out = std::make_unique<TablaPg>(shared_from_this(), std::move(def), std::move(indices), id, modo.exclusivo);
  return kOk;
}

// exclusivo must be what the table was opened with, since the two modes are counted and unlocked
// apart. The use is discounted even when the unlock fails, for instance because the session that
// held it is gone.
void BasePg::Cierra(std::uint32_t id, bool exclusivo) {
  auto it = usos_.find(id);
  if (it == usos_.end()) return;
  SueltaBloqueo(id, kClaveAbierta, !exclusivo);
  if (exclusivo) it->second.exclusivo = false;
  if (--it->second.abiertas <= 0) usos_.erase(it);
}

// A nested call just adds a level. The level is counted after BEGIN has worked, so a failed call
// must not be paired with Confirma or Deshace.
short BasePg::Comienza() {
  if (profundidad_ == 0) {
    if (const short r = con_.Orden("BEGIN"); r != kOk) return r;
    con_.EnTransaccion(true);
    deshacer_ = false;
  }
  ++profundidad_;
  return kOk;
}

short BasePg::Confirma() {
  if (profundidad_ == 0) return kErrorMotor;
  // An inner level answers kOk without committing anything; its work stands or falls with the
  // outermost one.
  if (--profundidad_ > 0) return kOk;
  // The failed state is read before the next line tells the connection that the transaction is
  // over.
  const bool fallida = con_.Fallida();
  con_.EnTransaccion(false);
  // Either an inner level asked to undo or a statement failed on the way. The caller gets
  // kErrorMotor, and by then the rollback has been sent, so there is nothing left to undo.
  if (deshacer_ || fallida) {
    con_.Orden("ROLLBACK");
    deshacer_ = false;
    catalogo_ = false;
    Cambio();
    return kErrorMotor;
  }
  // COMMIT of a transaction the server aborted answers ROLLBACK, not an
  // error: the command's tag tells.
  ResultadoPq r;
  Parametros p;
  const short e = con_.EjecutaUnaVez("COMMIT", p, r);
  if (e == kOk && r && std::string_view(PQcmdStatus(r.get())) == "COMMIT") return kOk;
  catalogo_ = false;
  Cambio();
  return e == kOk ? kErrorMotor : e;
}

// Without an open level this is an error. An inner call sends nothing and answers kOk, but leaves
// deshacer_ set, so a later Confirma of the outer level fails.
short BasePg::Deshace() {
  if (profundidad_ == 0) return kErrorMotor;
  deshacer_ = true;
  if (--profundidad_ > 0) return kOk;
  con_.EnTransaccion(false);
  con_.Orden("ROLLBACK");
  deshacer_ = false;
  catalogo_ = false;
  // Rows kept by open tables may hold values that were just undone; the new generation makes them
  // be read again.
  Cambio();
  return kOk;
}

// Takes an advisory lock without waiting, or counts one more hold if this session has it in the
// same mode. The server is asked for the first hold alone: two calls give a count of 2 and one
// server lock, and the second release frees it.
short BasePg::TomaBloqueo(std::uint32_t id, std::int32_t n, bool compartido) {
  if (sesionBloqueos_ != con_.Sesion()) {
    // A new session holds none of the old one's locks.
    bloqueos_.clear();
    sesionBloqueos_ = con_.Sesion();
  }
  const auto clave = std::make_pair(id, static_cast<std::int64_t>(n) * 2 + (compartido ? 1 : 0));
  if (auto it = bloqueos_.find(clave); it != bloqueos_.end()) {
    ++it->second;
    return kOk;
  }
  Parametros p;
  p.AgregaEntero4(Clave4(id));
  p.AgregaEntero4(n);
  ResultadoPq r;
  const short e = con_.Ejecuta(compartido ? "SELECT pg_try_advisory_lock_shared($1, $2)"
                                          : "SELECT pg_try_advisory_lock($1, $2)",
                               p, r);
  if (e != kOk) return e;
  // The server answered, and the answer is that another session holds it in a conflicting mode.
  if (!EsSi(r.get())) return kBloqueado;
  // Running the statement may have opened a new session. The lock just taken belongs to that one,
  // so the older counts are dropped before it is recorded.
  if (sesionBloqueos_ != con_.Sesion()) {
    bloqueos_.clear();
    sesionBloqueos_ = con_.Sesion();
  }
  bloqueos_[clave] = 1;
  return kOk;
}

// Undoes one hold. Releasing something that is not held, or that was lost with its session,
// answers kErrorMotor without asking the server.
short BasePg::SueltaBloqueo(std::uint32_t id, std::int32_t n, bool compartido) {
  if (sesionBloqueos_ != con_.Sesion()) return kErrorMotor;  // lost with its session
  const auto clave = std::make_pair(id, static_cast<std::int64_t>(n) * 2 + (compartido ? 1 : 0));
  auto it = bloqueos_.find(clave);
  if (it == bloqueos_.end()) return kErrorMotor;
  if (--it->second > 0) return kOk;
  // Forgotten before the server is asked, so an unlock that fails does not leave a count that a
  // later TomaBloqueo would take for a lock held.
  bloqueos_.erase(it);
  Parametros p;
  p.AgregaEntero4(Clave4(id));
  p.AgregaEntero4(n);
  ResultadoPq r;
  const short e = con_.Ejecuta(compartido ? "SELECT pg_advisory_unlock_shared($1, $2)"
                                          : "SELECT pg_advisory_unlock($1, $2)",
                               p, r);
  if (e != kOk) return e;
  return EsSi(r.get()) ? kOk : kErrorMotor;
}

short BasePg::Bloquea(std::uint32_t tabla, std::uint32_t n) {
  // Larger values would turn negative in the cast, and 0xFFFFFFFF would become the key that marks
  // an open table.
  if (n > 0x7FFFFFFFu) return kValorInvalido;
  const short e = TomaBloqueo(tabla, static_cast<std::int32_t>(n), false);
  // What is read under the lock is the row as the server holds it once the
  // lock is taken, not one a walk brought before.
  if (e == kOk) Cambio();
  return e;
}

// Takes the same range and mode as Bloquea, so the key matches the one recorded there. It does not
// call Cambio: releasing a lock makes no row stale.
short BasePg::Libera(std::uint32_t tabla, std::uint32_t n) {
  if (n > 0x7FFFFFFFu) return kValorInvalido;
  return SueltaBloqueo(tabla, static_cast<std::int32_t>(n), false);
}

// ---- Read-only SQL ------------------------------------------------------------------

// Rows of a read-only query: all of them at once (a query inside a
// transaction of ours), or a cursor held on the server, fetched a batch at a
// time (kLoteCursor rows), so that a walk of millions of rows holds one batch.
constexpr int kLoteCursor = 1000;

// An empty cursor_ means the rows are all in r_ already. Otherwise r_ holds the current batch and
// Siguiente asks Carga for another when fila_ reaches its end.
class ResultadoPg final : public Resultado {
 public:
  ResultadoPg(std::shared_ptr<BasePg> base, ResultadoPq r, std::vector<TipoColumna> tipos, std::string cursor)
      : base_(std::move(base)), r_(std::move(r)), tipos_(std::move(tipos)), cursor_(std::move(cursor)),
        sesion_(base_->con().Sesion()) {}
  // A held cursor outlives its transaction and would keep its rows on the server until the session
  // ends. It is closed only in the session that declared it, as a newer session does not know the
  // name.
  ~ResultadoPg() override {
    if (!cursor_.empty() && !cerrado_ && base_->con().Sesion() == sesion_)
      base_->con().Orden(("CLOSE " + cursor_).c_str());
  }
  // The next batch of the cursor: 0, kFin when it has no more rows.
  short Carga() {
    if (cursor_.empty() || cerrado_) return kFin;
    // A new session has not the cursor: its rows are lost, never ended.
    if (base_->con().Sesion() != sesion_) return kErrorMotor;
    Parametros p;
    ResultadoPq r;
    const short e =
        base_->con().EjecutaUnaVez("FETCH FORWARD " + std::to_string(kLoteCursor) + " FROM " + cursor_, p, r);
    if (e != kOk) return e;
    // The count of columns is known once rows are fetched; Primera brings this check forward to
    // the moment the query is made.
    if (PQnfields(r.get()) != static_cast<int>(tipos_.size())) return kSqlInvalido;
    r_ = std::move(r);
    fila_ = 0;
    // A short batch means the end, so the cursor is closed at once. 2500 rows come as 1000, 1000
    // and 500, closing on the third; exactly 2000 need a third, empty fetch that closes it and
    // answers kFin.
    if (PQntuples(r_.get()) < kLoteCursor) {
      base_->con().Orden(("CLOSE " + cursor_).c_str());
      cerrado_ = true;
    }
    return PQntuples(r_.get()) > 0 ? kOk : kFin;
  }
  short Siguiente(Fila& fila) override {
    // Also true before the first batch and after an empty one. With no cursor left Carga answers
    // kFin, so further calls past the end keep answering kFin.
    if (!r_ || fila_ >= PQntuples(r_.get())) {
      if (const short e = Carga(); e != kOk) return e;
    }
    fila.numReg = 0;
    fila.valores.resize(tipos_.size());
    for (std::size_t i = 0; i < tipos_.size(); ++i) {
      // 65535 is the greatest length the 16-bit field holds, since a query's column has no
      // declared length of its own here.
      const Columna c{"", tipos_[i], 65535};
      if (const short e = TomaValor(r_.get(), fila_, static_cast<int>(i), c, fila.valores[i]); e != kOk) return e;
    }
    ++fila_;
    return kOk;
  }
  // A cursor's first batch, read at once so that a query whose columns are
  // not those asked fails where it is made.
  short Primera() { return cursor_.empty() ? kOk : Carga(); }

 private:
  std::shared_ptr<BasePg> base_;
  ResultadoPq r_;
  std::vector<TipoColumna> tipos_;
  std::string cursor_;
  std::uint64_t sesion_;
  bool cerrado_ = false;
  int fila_ = 0;
};

// The text with its "?" outside quotes numbered $1, $2, ...: false when
// their count is not cuantos.
bool Numera(std::string_view sql, std::size_t cuantos, std::string& out) {
  out.clear();
  std::size_t n = 0;
  char comilla = 0;
  // With one parameter, a = ? AND b = '?' becomes a = $1 AND b = '?'. A doubled quote inside a
  // literal closes it and opens it again at once, so the state is right after it.
  for (char c : sql) {
    if (comilla) {
      if (c == comilla) comilla = 0;
      out += c;
    } else if (c == '\'' || c == '"') {
      comilla = c;
      out += c;
    } else if (c == '?') {
      out += '$' + std::to_string(++n);
    } else if (c == '$') {
      return false;  // the text's own parameters or quoting: not ours
    } else {
      out += c;
    }
  }
  return n == cuantos;
}

template <class F>
short BasePg::SoloLectura(F&& f, ResultadoPq& r) {
  // At depth 0 the read-only transaction is our own; otherwise the caller's must survive, so the
  // work goes inside a savepoint.
  const bool propia = profundidad_ == 0;
  const bool fallidaAntes = con_.Fallida();
  if (const short e = con_.Orden(propia ? "BEGIN READ ONLY" : "SAVEPOINT gex_consulta; SET TRANSACTION READ ONLY");
      e != kOk)
    return e;
  if (propia) con_.EnTransaccion(true);
  const short e = f();
  // The field points into the result's memory, so the code is copied to a string before anything
  // else is run.
  const char* estado = e != kOk && r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
  const std::string error = estado ? estado : "";
  // A failure without an SQLSTATE did not come from the server's answer and is taken as a lost
  // connection; no closing command is sent then.
  const bool perdida = e != kOk && error.empty();
  if (propia) {
    con_.EnTransaccion(false);
    // The COMMIT is needed even though nothing was written: it is what lets a cursor declared WITH
    // HOLD live on after the transaction.
    if (!perdida) con_.Orden(e == kOk ? "COMMIT" : "ROLLBACK");
  } else if (!perdida && con_.Orden("ROLLBACK TO SAVEPOINT gex_consulta; RELEASE SAVEPOINT gex_consulta") == kOk) {
    // Going back to the savepoint also lifts the read-only mode and the error state, so the
    // connection's failed mark returns to what it was before the query.
    con_.VueltaASavepoint(fallidaAntes);
  }
  if (e == kOk) return kOk;
  // What the server refused as a statement (syntax, names, a write, more
  // than one statement) is an invalid query; a lost connection or a
  // failure while running stays an engine error.
  if (perdida) return kErrorMotor;
  const std::string_view clase = std::string_view(error).substr(0, 2);
  // A missing table (42P01) or a write (25006) becomes kSqlInvalido, while a division by zero
  // (22012) keeps the code f gave.
  if (clase == "42" || clase == "0A" || error == "25006") return kSqlInvalido;
  return e;
}

short BasePg::Consulta(std::string_view sql, std::span<const Parametro> parametros,
                       std::span<const TipoColumna> tipos, std::unique_ptr<Resultado>& out) {
  out.reset();
  std::string texto;
  // libpq takes the text as a C string, so a zero byte would cut the query short and run something
  // other than what was given.
  if (sql.find('\0') != std::string_view::npos || !Numera(sql, parametros.size(), texto)) return kSqlInvalido;
  Parametros p;
  for (const Parametro& x : parametros)
    if (const short e = p.Agrega(Columna{"", x.tipo, 65535}, x.valor, true); e != kOk) return e;
  ResultadoPq r;
  std::vector<TipoColumna> t(tipos.begin(), tipos.end());
  if (profundidad_ > 0) {
    // Inside a transaction of ours the query's read-only savepoint is undone
    // after it, which would close a cursor: the rows come at once.
    if (const short e = SoloLectura([&] { return con_.EjecutaUnaVez(texto, p, r); }, r); e != kOk) return e;
    // A command that returns no rows, or a query with another number of columns than tipos, is
    // refused before a result is handed out.
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQnfields(r.get()) != static_cast<int>(tipos.size()))
      return kSqlInvalido;
    out = std::make_unique<ResultadoPg>(shared_from_this(), std::move(r), std::move(t), std::string());
    return kOk;
  }
  // A cursor held past its read-only transaction: only a query can be
  // declared (a write, more than one statement or a writing WITH cannot).
  const std::string cursor = "gex_c" + std::to_string(++cursores_);
  if (const short e = SoloLectura(
          [&] { return con_.EjecutaUnaVez("DECLARE " + cursor + " NO SCROLL CURSOR WITH HOLD FOR " + texto, p, r); },
          r);
      e != kOk)
    return e;
  auto res = std::make_unique<ResultadoPg>(shared_from_this(), ResultadoPq(), std::move(t), cursor);
  // kFin is a query with no rows, which is still a good result. On another error res is destroyed,
  // and its destructor closes the cursor.
  if (const short e = res->Primera(); e != kOk && e != kFin) return e;
  out = std::move(res);
  return kOk;
}

short BasePg::DescribeConsulta(std::string_view sql, std::vector<std::string>& columnas) {
  columnas.clear();
  std::string texto;
  // A count of 0 means that a text with a "?" outside quotes is refused.
  if (sql.find('\0') != std::string_view::npos || !Numera(sql, 0, texto)) return kSqlInvalido;
  // Prepared, not run: more than one statement cannot be prepared; a write
  // is refused when the query runs (read-only).
  ResultadoPq r;
  if (const short e = SoloLectura([&] { return con_.Describe(texto, r); }, r); e != kOk) return e;
  // A statement that gives no columns is not a query.
  if (PQnfields(r.get()) == 0) return kSqlInvalido;
  for (int i = 0; i < PQnfields(r.get()); ++i) columnas.emplace_back(PQfname(r.get(), i));
  return kOk;
}

// ---- A table ---------------------------------------------------------------------------

TablaPg::TablaPg(std::shared_ptr<BasePg> base, DefTabla def, std::vector<DefIndice> indices, std::uint32_t id,
                 bool exclusivo)
    : base_(std::move(base)), def_(std::move(def)), indices_(std::move(indices)), id_(id), exclusivo_(exclusivo) {
  // NUM_REG comes first when the table has it. LeeFila reads the columns in this order and Inserta
  // binds in it, so the three must change together.
  columnas_ = def_.conNumReg ? "\"NUM_REG\"" : "";
  for (const Columna& c : def_.columnas) {
    if (!columnas_.empty()) columnas_ += ", ";
    columnas_ += Cita(c.nombre);
  }
  const std::string t = Cita(def_.nombre);
  lee_ = "SELECT " + columnas_ + " FROM " + t + " WHERE \"NUM_REG\" = $1";
  std::string marcas, sets, conds;
  const std::size_t n = def_.columnas.size() + (def_.conNumReg ? 1 : 0);
  for (std::size_t i = 1; i <= n; ++i) marcas += (i > 1 ? ", $" : "$") + std::to_string(i);
  inserta_ = "INSERT INTO " + t + "(" + columnas_ + ") VALUES(" + marcas + ")";
  for (std::size_t i = 0; i < def_.columnas.size(); ++i) {
    if (i) {
      sets += ", ";
      conds += " AND ";
    }
    // In the UPDATE $1 is NUM_REG, so column i is $i+2; in the DELETE by content NUM_REG is not
    // bound, so it is $i+1. For columns A and B this gives A = $2, B = $3 against A = $1 AND B =
    // $2.
    sets += Cita(def_.columnas[i].nombre) + " = $" + std::to_string(i + 2);
    conds += Cita(def_.columnas[i].nombre) + " = $" + std::to_string(i + 1);
  }
  // A table with NUM_REG alone still needs a valid SET. This one changes nothing, yet the count of
  // rows tells whether the record exists.
  if (sets.empty()) sets = "\"NUM_REG\" = $1";
  modifica_ = "UPDATE " + t + " SET " + sets + " WHERE \"NUM_REG\" = $1";
  elimina_ = "DELETE FROM " + t + " WHERE \"NUM_REG\" = $1";
  // Without columns there is no condition, and the text would delete the whole table; the empty
  // string makes EliminaFila answer kNoHay instead.
  eliminaFila_ = conds.empty() ? "" : "DELETE FROM " + t + " WHERE " + conds;
  vacia_ = "DELETE FROM " + t;
  cuenta_ = "SELECT count(*) FROM " + t;
}

TablaPg::~TablaPg() { base_->Cierra(id_, exclusivo_); }

Conexion& TablaPg::Con() const { return base_->con(); }

short TablaPg::Corre(const std::string& sql, ResultadoPq& res, bool escribe) {
  const short e = Con().Ejecuta(sql, p_, res);
  // Marked even when the statement fails, which costs at most an extra read; a kept row that is
  // out of date would be worse.
  if (escribe) base_->Cambio();
  return e;
}

// c0 is the position in the result, one ahead of the column number when NUM_REG comes first. fila
// is filled as it goes, so an error leaves it partly changed.
short TablaPg::LeeFila(const PGresult* r, int i, Fila& fila) const {
  int c0 = 0;
  if (def_.conNumReg) {
    Valor n;
    if (TomaValor(r, i, c0++, kColEntero, n) != kOk || n.entero < 0 || n.entero > 0xFFFFFFFFLL) return kErrorMotor;
    fila.numReg = static_cast<std::uint32_t>(n.entero);
  } else {
    fila.numReg = 0;
  }
  fila.valores.resize(def_.columnas.size());
  for (std::size_t c = 0; c < def_.columnas.size(); ++c)
    if (const short e = TomaValor(r, i, c0++, def_.columnas[c], fila.valores[c]); e != kOk) return e;
  return kOk;
}

short TablaPg::LeeFilas(const PGresult* r, std::vector<Fila>& out, std::size_t& n) const {
  if (PQnfields(r) != static_cast<int>(def_.columnas.size()) + (def_.conNumReg ? 1 : 0)) return kErrorMotor;
  for (int i = 0; i < PQntuples(r); ++i) {
    // out may be longer than n: rows past n are left from an earlier batch and are overwritten in
    // place, which reuses their buffers. The vector grows when they run out.
    if (n == out.size()) out.emplace_back();
    if (const short e = LeeFila(r, i, out[n]); e != kOk) return e;
    ++n;
  }
  return kOk;
}

// Binds after whatever the caller has put in p_, so NUM_REG must already be there for statements
// that use it. Lengths are checked here, unlike in AgregaClave, because these values are stored or
// matched whole.
short TablaPg::AgregaFila(const Fila& fila) {
  if (fila.valores.size() != def_.columnas.size()) return kValorInvalido;
  for (std::size_t c = 0; c < def_.columnas.size(); ++c)
    if (const short e = p_.Agrega(def_.columnas[c], fila.valores[c]); e != kOk) return e;
  return kOk;
}

short TablaPg::Lee(std::uint32_t numReg, Fila& fila) {
  if (!def_.conNumReg) return kNoHay;
  // The row a walk has just given, with nothing written since.
  if (generacionUltima_ == base_->generacion() && ultima_.numReg == numReg && numReg != 0) {
    // The generation matches, so neither a write through this database, a rollback, a lock taken
    // nor a new session has come since the walk gave this row, and the server need not be asked.
    fila = ultima_;
    return kOk;
  }
  p_.Limpia();
  p_.AgregaEntero4(static_cast<std::int32_t>(numReg));
  if (numReg > 0x7FFFFFFFu) return kNoHay;
  ResultadoPq r;
  if (const short e = Corre(lee_, r, false); e != kOk) return e;
  if (PQntuples(r.get()) == 0) return kNoHay;
  // Read into a row apart, so that fila keeps its old content when a value cannot be taken.
  Fila leida;
  if (const short e = LeeFila(r.get(), 0, leida); e != kOk) return e;
  fila = std::move(leida);
  return kOk;
}

short TablaPg::Inserta(const Fila& fila) {
  p_.Limpia();
  if (def_.conNumReg) {
    // NUM_REG is a signed int4 on the server, and 0 is the mark of a row without a number.
    if (fila.numReg == 0 || fila.numReg > 0x7FFFFFFFu) return kValorInvalido;
    p_.AgregaEntero4(static_cast<std::int32_t>(fila.numReg));
  }
  if (const short e = AgregaFila(fila); e != kOk) return e;
  ResultadoPq r;
  return Corre(inserta_, r, true);
}

short TablaPg::Modifica(const Fila& fila) {
  if (!def_.conNumReg) return kNoHay;
  if (fila.numReg == 0 || fila.numReg > 0x7FFFFFFFu) return kNoHay;
  p_.Limpia();
  p_.AgregaEntero4(static_cast<std::int32_t>(fila.numReg));
  if (const short e = AgregaFila(fila); e != kOk) return e;
  ResultadoPq r;
  if (const short e = Corre(modifica_, r, true); e != kOk) return e;
  // PQcmdTuples gives the count of affected rows as text; "0" means that no record has that
  // number.
  return std::string_view(PQcmdTuples(r.get())) == "0" ? kNoHay : kOk;
}

short TablaPg::Elimina(std::uint32_t numReg) {
  if (!def_.conNumReg || numReg == 0 || numReg > 0x7FFFFFFFu) return kNoHay;
  p_.Limpia();
  p_.AgregaEntero4(static_cast<std::int32_t>(numReg));
  ResultadoPq r;
  if (const short e = Corre(elimina_, r, true); e != kOk) return e;
  return std::string_view(PQcmdTuples(r.get())) == "0" ? kNoHay : kOk;
}

// Deletes by content, comparing all columns, so it also serves tables without NUM_REG.
short TablaPg::EliminaFila(const Fila& fila) {
  if (eliminaFila_.empty()) return kNoHay;
  p_.Limpia();
  if (const short e = AgregaFila(fila); e != kOk) return e;
  ResultadoPq r;
  if (const short e = Corre(eliminaFila_, r, true); e != kOk) return e;
  return std::string_view(PQcmdTuples(r.get())) == "0" ? kNoHay : kOk;
}

short TablaPg::Vacia() {
  p_.Limpia();
  ResultadoPq r;
  return Corre(vacia_, r, true);
}

short TablaPg::Cuenta(std::int64_t& n) {
  p_.Limpia();
  ResultadoPq r;
  if (const short e = Corre(cuenta_, r, false); e != kOk) return e;
  Valor v;
  if (PQntuples(r.get()) != 1 || TomaValor(r.get(), 0, 0, kColEntero, v) != kOk) return kErrorMotor;
  n = v.entero;
  return kOk;
}

// Finds the walk for these exact parts, in this order, or builds it on first use; asking again
// gives the same number. No index with those parts answers kNoHay and leaves indice alone.
short TablaPg::UsaIndice(const std::vector<int>& partes, int& indice) {
  for (std::size_t i = 0; i < recorridos_.size(); ++i)
    if (recorridos_[i]->partes == partes) {
      indice = static_cast<int>(i);
      return kOk;
    }
  const DefIndice* def = nullptr;
  for (const DefIndice& d : indices_)
    if (d.partes == partes) def = &d;
  if (!def) return kNoHay;
  auto r = std::make_unique<Recorrido>();
  r->partes = partes;
  // A unique index is a total order by itself; otherwise NUM_REG descending
  // orders the rows of one key.
  r->unico = def->unico || !def_.conNumReg;
  // The '$' asks for numbered parameters. Navega binds in the order this text expects.
  r->sql = SqlRecorrido("SELECT " + columnas_ + " FROM " + Cita(def_.nombre), def_, partes, r->unico, '$');
  recorridos_.push_back(std::move(r));
  indice = static_cast<int>(recorridos_.size() - 1);
  return kOk;
}

// Binds the key of desde part by part, in index order. A row with too few values is refused before
// it is read out of range.
short TablaPg::AgregaClave(const Recorrido& r, const Fila& desde) {
  for (int p : r.partes) {
    if (p == kParteNumReg) {
      p_.AgregaEntero4(static_cast<std::int32_t>(desde.numReg));
      continue;
    }
    const std::size_t c = static_cast<std::size_t>(p);
    if (c >= desde.valores.size()) return kValorInvalido;
    // A key compares with the column's own type; a longer text still orders
    // correctly, so its length is not checked here.
    if (const short e = p_.Agrega(def_.columnas[c], desde.valores[c], true); e != kOk) return e;
  }
  return kOk;
}

short TablaPg::Navega(int indice, Paso paso, const Fila* desde, Fila& fila, int lote) {
  if (indice < 0 || static_cast<std::size_t>(indice) >= recorridos_.size()) return kNoUsable;
  Recorrido& r = *recorridos_[static_cast<std::size_t>(indice)];
  // DaPaso serves the step from the rows read ahead when it can and calls the function below when
  // it needs more. The generation goes in so that rows read before a change are not served after
  // it.
  const short res = DaPaso(r.adelante, r.partes, r.unico, base_->generacion(), paso, desde, fila, lote,
                           [&](Tramo t, int cuantos) -> short {
                             p_.Limpia();
                             // The order of binding is fixed: the key if this stretch has one,
                             // then NUM_REG if it breaks ties, and the row limit last. A stretch
                             // with a key reads desde, which must not be null then.
                             if (ConClave(t))
                               if (const short e = AgregaClave(r, *desde); e != kOk) return e;
                             if (ConNumero(t)) p_.AgregaEntero4(static_cast<std::int32_t>(desde->numReg));
                             p_.AgregaEntero8(cuantos);
                             ResultadoPq q;
                             if (const short e = Corre(r.De(t), q, false); e != kOk) return e;
                             return LeeFilas(q.get(), r.adelante.filas, r.adelante.lleno);
                           });
  if (res == kOk) {
    // The row reached serves the next Lee of its record.
    ultima_ = fila;
    // Taken after the step, since running a statement may have changed the session and so the
    // generation.
    generacionUltima_ = base_->generacion();
  }
  return res;
}

}  // namespace

short AbreBasePg(const ConexionPg& datos, std::shared_ptr<Base>& out) {
  out.reset();
  bool valida = false;
  // Both answers come from one reading of the text: a connection string that carries a password is
  // refused before anything is opened, and then one that does not parse.
  if (LlevaClave(datos.conexion, valida)) return kAccesoNegado;
  if (!valida) return kValorInvalido;
  if (!datos.esquema.empty() && !NombreValido(datos.esquema)) return kValorInvalido;
  auto base = std::make_shared<BasePg>(datos);
  // Connects now, so a server that cannot be reached fails here and not at the first use of a
  // table; out stays empty in that case.
  if (const short r = base->con().Asegura(); r != kOk) return r;
  out = std::move(base);
  return kOk;
}

}  // namespace motor::pg

// C linkage gives the function a plain name that can be looked up in a loaded module. Its
// arguments are still C++ types, so the module and the program must agree on their layout and on
// the standard library.
extern "C" short GexAbreBasePg(const motor::ConexionPg& datos, std::shared_ptr<motor::Base>& out) {
  return motor::pg::AbreBasePg(datos, out);
}
