// One connection to a PostgreSQL server.
#include "base/motor/pg/conexion_pg.h"

#include <cmath>
#include <cstring>

#include "platform/wipe.h"

namespace motor::pg {
namespace {

// Type oids of the server (fixed in its catalogue).
constexpr Oid kBytea = 17;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kText = 25;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;

// Fills out from its last byte back to its first, taking the low byte of v each time: 258 in 4
// bytes becomes 0, 0, 1, 2. Negative numbers arrive already cast to unsigned, so their two's
// complement bits are what is sent.
void BigEndian(std::uint64_t v, int n, char* out) {
  for (int i = n - 1; i >= 0; --i) {
    out[i] = static_cast<char>(v & 0xFF);
    v >>= 8;
  }
}

// The cast to unsigned char keeps a byte of 0x80 or more from spreading its sign over the higher
// bits. The answer is never sign-extended; the caller narrows it to the signed type of the right
// width.
std::uint64_t DeBigEndian(const char* p, int n) {
  std::uint64_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | static_cast<unsigned char>(p[i]);
  return v;
}

short MapeaEstado(const char* estado) {
  if (!estado) return kErrorMotor;
  const std::string_view e(estado);
  // Must come before the test of class 23 below, which would otherwise turn a duplicate key into
  // kValorInvalido.
  if (e == "23505") return kDuplicado;
  if (e == "42P01" || e == "3F000") return kNoExiste;
  if (e == "42P07") return kExiste;
  if (e == "25006" || e == "42501") return kSoloLectura;
  if (e == "53100") return kDiscoLleno;
  if (e == "55P03" || e == "40P01" || e == "40001") return kBloqueado;
  if (e.substr(0, 2) == "22" || e.substr(0, 2) == "23") return kValorInvalido;
  return kErrorMotor;
}

}  // namespace

// ---- Parameters ------------------------------------------------------------------

void Parametros::Limpia() {
  // punteros_ is left alone because Valores rebuilds it on each call.
  tipos_.clear();
  datos_.clear();
  longitudes_.clear();
  formatos_.clear();
}

// The four lists grow together, so the same index in each describes one parameter. The bytes are
// copied, which lets callers pass a local buffer. Format 1 is libpq's binary format.
void Parametros::Bytes(Oid tipo, const char* p, std::size_t n) {
  tipos_.push_back(tipo);
  datos_.emplace_back(p, n);
  longitudes_.push_back(static_cast<int>(n));
  formatos_.push_back(1);
}

void Parametros::AgregaEntero4(std::int32_t v) {
  char b[4];
  BigEndian(static_cast<std::uint32_t>(v), 4, b);
  Bytes(kInt4, b, 4);
}

void Parametros::AgregaEntero8(std::int64_t v) {
  char b[8];
  BigEndian(static_cast<std::uint64_t>(v), 8, b);
  Bytes(kInt8, b, 8);
}

// A refused value appends nothing, so the parameters already added stay as they were.
short Parametros::Agrega(const Columna& c, const Valor& v, bool sinLongitud) {
  switch (c.tipo) {
    case TipoColumna::kTexto:
    case TipoColumna::kMemo:
      if (!sinLongitud && v.bytes.size() > c.longitud) return kValorInvalido;
      // Holds even with sinLongitud: the length must fit the int that Bytes stores.
      if (v.bytes.size() > 0x3FFFFFFF) return kValorInvalido;
      // Texts travel as bytea, so SQL that needs a text must convert the parameter, as Conecta
      // does with convert_from.
      Bytes(kBytea, v.bytes.data(), v.bytes.size());
      return kOk;
    case TipoColumna::kReal: {
      if (std::isnan(v.real)) return kValorInvalido;
      std::uint64_t bits;
      std::memcpy(&bits, &v.real, 8);
      char b[8];
      BigEndian(bits, 8, b);
      Bytes(kFloat8, b, 8);
      return kOk;
    }
    case TipoColumna::kEntero16:
      // Takes both the signed and the unsigned reading of 16 bits. 65535 would not fit an int2,
      // hence the int4 parameter.
      if (v.entero < -32768 || v.entero > 65535) return kValorInvalido;
      AgregaEntero4(static_cast<std::int32_t>(v.entero));
      return kOk;
    case TipoColumna::kFecha:
      if (v.entero < 0 || v.entero > 0xFFFFFF) return kValorInvalido;
      AgregaEntero4(static_cast<std::int32_t>(v.entero));
      return kOk;
    case TipoColumna::kEntero32:
      // The same for 32 bits: 4294967295 does not fit an int4, so the value goes as an int8.
      if (v.entero < -2147483648LL || v.entero > 4294967295LL) return kValorInvalido;
      AgregaEntero8(v.entero);
      return kOk;
    case TipoColumna::kEntero64:
      AgregaEntero8(v.entero);
      return kOk;
  }
  return kValorInvalido;
}

// The pointers are rebuilt each time because adding a parameter can move the stored strings. They
// hold only until the list changes, so call this after the last Agrega.
const char* const* Parametros::Valores() {
  punteros_.clear();
  for (const std::string& d : datos_) punteros_.push_back(d.data());
  return punteros_.data();
}

// An int4 followed by a bytea gives "23,17,". The comma keeps neighbouring oids from running
// together.
std::string Parametros::Firma() const {
  std::string f;
  for (Oid t : tipos_) f += std::to_string(t) + ',';
  return f;
}

// ---- Values of a result --------------------------------------------------------------

short TomaValor(const PGresult* r, int fila, int col, const Columna& c, Valor& v) {
  if (PQgetisnull(r, fila, col)) return kValorInvalido;
  const char* p = PQgetvalue(r, fila, col);
  const int n = PQgetlength(r, fila, col);
  const Oid tipo = PQftype(r, col);
  if (n < 0) return kValorInvalido;
  switch (c.tipo) {
    case TipoColumna::kTexto:
    case TipoColumna::kMemo:
      if ((tipo != kBytea && tipo != kText) || static_cast<unsigned>(n) > c.longitud) return kValorInvalido;
      v.bytes.assign(p, static_cast<std::size_t>(n));
      return kOk;
    case TipoColumna::kReal:
      if (tipo == kFloat8 && n == 8) {
        const std::uint64_t bits = DeBigEndian(p, 8);
        std::memcpy(&v.real, &bits, 8);
        return kOk;
      }
      if (tipo == kFloat4 && n == 4) {
        const std::uint32_t bits = static_cast<std::uint32_t>(DeBigEndian(p, 4));
        float f;
        std::memcpy(&f, &bits, 4);
        v.real = f;
        return kOk;
      }
      break;
    default:
      break;
  }
  // A real column gets here when its value was not a float; it goes on only if the server sent an
  // integer, which is converted below.
  if (c.tipo == TipoColumna::kReal || c.tipo == TipoColumna::kTexto || c.tipo == TipoColumna::kMemo) {
    if (tipo == kInt2 || tipo == kInt4 || tipo == kInt8) {
      if (c.tipo != TipoColumna::kReal) return kValorInvalido;
    } else {
      return kValorInvalido;
    }
  }
  // The length must match the type. Narrowing to the signed type restores the sign: bytes FF FE
  // read as 65534 and become -2 as an int2.
  std::int64_t e = 0;
  if (tipo == kInt2 && n == 2)
    e = static_cast<std::int16_t>(DeBigEndian(p, 2));
  else if (tipo == kInt4 && n == 4)
    e = static_cast<std::int32_t>(DeBigEndian(p, 4));
  else if (tipo == kInt8 && n == 8)
    e = static_cast<std::int64_t>(DeBigEndian(p, 8));
  else
    return kValorInvalido;
  if (c.tipo == TipoColumna::kReal)
    v.real = static_cast<double>(e);
  else
    v.entero = e;
  return kOk;
}

// ---- The connection ------------------------------------------------------------------

bool LlevaClave(const std::string& conexion, bool& valida) {
  char* error = nullptr;
  PQconninfoOption* opciones = PQconninfoParse(conexion.c_str(), &error);
  if (error) PQfreemem(error);
  // A text that cannot be parsed also answers false, so the caller has to look at valida as well
  // as the result.
  valida = opciones != nullptr;
  bool lleva = false;
  // The array ends at a null keyword. An empty password counts as none.
  for (PQconninfoOption* o = opciones; o && o->keyword; ++o)
    if (std::strcmp(o->keyword, "password") == 0 && o->val && *o->val) lleva = true;
  if (opciones) PQconninfoFree(opciones);
  return lleva;
}

Conexion::Conexion(ConexionPg datos) : datos_(std::move(datos)) {}

Conexion::~Conexion() {
  if (conn_) PQfinish(conn_);
  plat::WipeBytes(datos_.clave.data(), datos_.clave.size());
}

short Conexion::Conecta() {
  if (conn_) PQfinish(conn_);
  conn_ = nullptr;
  // Prepared names die with their session; if kept, Ejecuta would run statements the new session
  // does not have.
  preparadas_.clear();
  // Raised before the attempt, so a failed connection changes the number too.
  ++sesion_;
  std::vector<const char*> claves{"dbname", "application_name", "client_encoding"};
  std::vector<const char*> valores{datos_.conexion.c_str(), "gex", "SQL_ASCII"};
  if (!datos_.usuario.empty()) {
    claves.push_back("user");
    valores.push_back(datos_.usuario.c_str());
  }
  if (!datos_.clave.empty()) {
    claves.push_back("password");
    valores.push_back(datos_.clave.c_str());
  }
  claves.push_back(nullptr);
  valores.push_back(nullptr);
  // The final 1 makes libpq expand the dbname value as a whole connection text. Later entries
  // override it, so usuario and clave win over what that text says.
  conn_ = PQconnectdbParams(claves.data(), valores.data(), 1);
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    return kErrorMotor;
  }
  // The server's notices (a shutdown, a warning) are not ours to print.
  PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
  if (!datos_.esquema.empty()) {
    // The schema's tables, the catalogue and gex_like are found by their bare names.
    Parametros p;
    // Quoted so that the server reads one name with its case kept, not a list to be split at
    // commas.
    Valor v;
    v.bytes = "\"" + datos_.esquema + "\"";
    Columna c{"", TipoColumna::kTexto, 0};
    p.Agrega(c, v, true);
    // The false sets the path for the whole session, not just a transaction, so every new
    // connection must do it again.
    ResultadoPq r(PQexecParams(conn_, "SELECT pg_catalog.set_config('search_path', convert_from($1, 'SQL_ASCII'), false)",
                               p.Cuantos(), p.Tipos(), p.Valores(), p.Longitudes(), p.Formatos(), 1));
    if (!r || PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
      PQfinish(conn_);
      conn_ = nullptr;
      return kErrorMotor;
    }
  }
  return kOk;
}

// PQstatus tells the last known state without asking the server. A connection that has died
// unnoticed passes here and fails in the statement that follows.
short Conexion::Asegura() {
  if (conn_ && PQstatus(conn_) == CONNECTION_OK) return kOk;
  // A transaction lost with its connection is not continued on a new one.
  if (enTransaccion_) {
    rota_ = true;
    return kErrorMotor;
  }
  return Conecta();
}

short Conexion::Resultado(PGresult* r, ResultadoPq& out) {
  // out takes ownership first, so r is freed on every path and a failed result stays readable by
  // the caller.
  out.reset(r);
  if (r) {
    const ExecStatusType e = PQresultStatus(r);
    if (e == PGRES_COMMAND_OK || e == PGRES_TUPLES_OK) return kOk;
  }
  // Checked before the error code: a lost connection sets rota_, which blocks further statements,
  // while a failed statement only sets fallida_.
  if (PQstatus(conn_) != CONNECTION_OK) {
    // The server went away: this operation fails; the next one reconnects.
    if (enTransaccion_) rota_ = true;
    return kErrorMotor;
  }
  // The server aborts the transaction a failed statement was in: it can
  // only end in a rollback.
  if (enTransaccion_) fallida_ = true;
  const short m = r ? MapeaEstado(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : kErrorMotor;
  return m == kOk ? kErrorMotor : m;
}

short Conexion::Ejecuta(const std::string& sql, Parametros& parametros, ResultadoPq& out) {
  out.reset();
  if (rota_) return kErrorMotor;
  // Must precede the lookup, since reconnecting empties preparadas_.
  if (const short r = Asegura(); r != kOk) return r;
  // The types are part of the key: the same text with other parameter types is another statement.
  const std::string clave = parametros.Firma() + '|' + sql;
  auto it = preparadas_.find(clave);
  if (it == preparadas_.end()) {
    // Names run g1, g2 and so on. They cannot repeat within a session because entries are only
    // ever removed all together, in Conecta.
    const std::string nombre = "g" + std::to_string(preparadas_.size() + 1);
    ResultadoPq prep(PQprepare(conn_, nombre.c_str(), sql.c_str(), parametros.Cuantos(), parametros.Tipos()));
    if (const short r = Resultado(prep.release(), out); r != kOk) return r;
    // Recorded only once the server has accepted it, so a failed preparation is tried again next
    // time.
    it = preparadas_.emplace(clave, nombre).first;
  }
  return Resultado(PQexecPrepared(conn_, it->second.c_str(), parametros.Cuantos(), parametros.Valores(),
                                  parametros.Longitudes(), parametros.Formatos(), 1),
                   out);
}

short Conexion::EjecutaUnaVez(const std::string& sql, Parametros& parametros, ResultadoPq& out) {
  out.reset();
  if (rota_) return kErrorMotor;
  if (const short r = Asegura(); r != kOk) return r;
  // The unnamed statement is prepared apart from its execution: a text of
  // more than one statement cannot be prepared.
  ResultadoPq prep(PQprepare(conn_, "", sql.c_str(), parametros.Cuantos(), parametros.Tipos()));
  if (const short r = Resultado(prep.release(), out); r != kOk) return r;
  // Runs whatever was last prepared under the empty name, so nothing may be prepared between the
  // two calls.
  return Resultado(PQexecPrepared(conn_, "", parametros.Cuantos(), parametros.Valores(), parametros.Longitudes(),
                                  parametros.Formatos(), 1),
                   out);
}

short Conexion::Describe(const std::string& sql, ResultadoPq& out) {
  out.reset();
  if (rota_) return kErrorMotor;
  if (const short r = Asegura(); r != kOk) return r;
  ResultadoPq prep(PQprepare(conn_, "", sql.c_str(), 0, nullptr));
  if (const short r = Resultado(prep.release(), out); r != kOk) return r;
  // The result carries the columns' names and types but no rows.
  return Resultado(PQdescribePrepared(conn_, ""), out);
}

// Does not touch enTransaccion_: whoever sends BEGIN or COMMIT must also call EnTransaccion. While
// rota_ is set even a ROLLBACK is refused here, and only EnTransaccion clears it.
short Conexion::Orden(const char* sql) {
  if (rota_) return kErrorMotor;
  if (const short r = Asegura(); r != kOk) return r;
  ResultadoPq out;
  return Resultado(PQexec(conn_, sql), out);
}

}  // namespace motor::pg
