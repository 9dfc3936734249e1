// One connection to a PostgreSQL server, as the engine tables use it:
// statements prepared once per session and run with binary parameters and
// results, reconnection after a lost connection, and the mapping of server
// errors onto the engine's result numbers.
//
// A lost connection fails the operation that met it (kErrorMotor); the next
// operation connects again, unless a transaction was open: then every
// operation fails until the outermost Confirma/Deshace ends it (the server
// rolled it back). The login's password is kept in memory only, to
// reconnect; it is never logged or shown.
#pragma once
#include <libpq-fe.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/motor/modulo_pg.h"
#include "base/motor/motor.h"

namespace motor::pg {

// A result, freed with its owner.
struct LiberaResultado {
  void operator()(PGresult* r) const { PQclear(r); }
};
using ResultadoPq = std::unique_ptr<PGresult, LiberaResultado>;

// The parameters of one statement, in the binary format.
class Parametros {
 public:
  void Limpia();
  // A value of column c (texts longer than the column refused unless
  // sinLongitud): kValorInvalido when it does not fit.
  short Agrega(const Columna& c, const Valor& v, bool sinLongitud = false);
  void AgregaEntero4(std::int32_t v);
  void AgregaEntero8(std::int64_t v);
  int Cuantos() const { return static_cast<int>(tipos_.size()); }
  const Oid* Tipos() const { return tipos_.data(); }
  const char* const* Valores();
  const int* Longitudes() const { return longitudes_.data(); }
  const int* Formatos() const { return formatos_.data(); }
  // The types as text, to key prepared statements.
  std::string Firma() const;

 private:
  void Bytes(Oid tipo, const char* p, std::size_t n);
  std::vector<Oid> tipos_;
  std::vector<std::string> datos_;
  std::vector<const char*> punteros_;
  std::vector<int> longitudes_;
  std::vector<int> formatos_;
};

class Conexion {
 public:
  explicit Conexion(ConexionPg datos);
  ~Conexion();
  Conexion(const Conexion&) = delete;
  Conexion& operator=(const Conexion&) = delete;

  // Connects when there is no live connection: 0, or kErrorMotor.
  short Asegura();
  // Runs sql (prepared once per session) with parametros; the result into
  // out. 0 for a successful command or query.
  short Ejecuta(const std::string& sql, Parametros& parametros, ResultadoPq& out);
  // Runs sql once, without preparing it (unnamed statement): 0 on success.
  short EjecutaUnaVez(const std::string& sql, Parametros& parametros, ResultadoPq& out);
  // Prepares sql (unnamed statement, no parameters) and describes its
  // result columns into out, without running it.
  short Describe(const std::string& sql, ResultadoPq& out);
  // A command without parameters nor rows (BEGIN, COMMIT...).
  short Orden(const char* sql);

  // Transactions are counted by the database object; the connection only
  // knows whether one is open, so that a lost connection is not silently
  // replaced in the middle of it.
  void EnTransaccion(bool si) {
    enTransaccion_ = si;
    rota_ = fallida_ = false;
  }
  // Whether the open transaction was lost with its connection, or aborted by
  // the server after a failed statement: either way it ends in a rollback.
  bool Fallida() const { return rota_ || fallida_; }
  // A savepoint rolled back to undoes the failure of what ran after it.
  void VueltaASavepoint(bool fallidaAntes) { fallida_ = fallidaAntes; }
  // Number of the session: changes with every new connection (locks and
  // prepared statements belong to one session).
  std::uint64_t Sesion() const { return sesion_; }
  const std::string& Esquema() const { return datos_.esquema; }

 private:
  short Resultado(PGresult* r, ResultadoPq& out);
  short Conecta();

  ConexionPg datos_;
  PGconn* conn_ = nullptr;
  std::uint64_t sesion_ = 0;
  bool enTransaccion_ = false;
  bool rota_ = false;
  bool fallida_ = false;
  std::unordered_map<std::string, std::string> preparadas_;
};

// Whether conexion (a libpq connection text) carries a password: it is refused.
bool LlevaClave(const std::string& conexion, bool& valida);

// Binary values of a result: 0, or kValorInvalido when the column is null or
// not of a kind the column type can take.
short TomaValor(const PGresult* r, int fila, int col, const Columna& c, Valor& v);

}  // namespace motor::pg
