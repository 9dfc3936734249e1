// Motor: the database engine under the engine tables (VelDatBDE, VelIdxBDE,
// VelIdxMascBDE, ArchControl). It offers exactly what those classes need of
// an engine -- databases, tables described by a catalogue, rows by record
// number, keyset walks over indexes, locks, transactions and read-only SQL --
// and answers the engine result numbers the file classes expect:
//
//   0       success
//   8705    kInicio: before the first row (a walk ran off the beginning)
//   8706    kFin: past the last row (a walk ran off the end)
//   8709    kSinPosicion: the index was taken without keeping the row
//   8710    kNoHay: no row with that record number or key
//   9990    kNoUsable: the table cannot be made usable
//   10027   kIndiceExiste: an index over those columns exists already
//   0x28xx  lock conflict (kBloqueado = 0x2801; EsConflicto tells)
//   10014   kBaseDesconocida: neither a folder database nor a known alias
//   others  engine errors (kErrorMotor, kSoloLectura, kDiscoLleno, kExiste,
//           kNoExiste, kValorInvalido, kSqlInvalido); an error the backend
//           cannot map is kErrorMotor, never 0.
//
// One engine object (the library's own, or one installed for tests with
// BaseLib::PonMotorBDE) opens databases by name: a folder (kinds PARADOX and
// DBASE: one folder database each) or an alias of the engine configuration
// (GEX_ENGINE_CFG). A backend implements Motor::AbreBase and the classes
// Base and Tabla below; nothing above this header knows which backend runs.
//
// Values. A table's columns are typed (Columna::tipo); a row is a Fila, one
// Valor per column in the table's column order, plus the record number
// (NUM_REG) for tables that have it. Texts, memos: exact bytes (NUL bytes
// included), at most the column's length; dates: the integer
// yearbyte << 16 | month << 8 | day; integers and reals: values. How native
// record bytes become values is base/motor/codec.h, shared by all backends.
//
// Order. Texts compare as bytes (memcmp), numbers as numbers. Every index is
// walked in the order of its parts and then NUM_REG descending (duplicates
// newest first), a total order: a walk position is (key values, NUM_REG).
//
// Single-threaded, like the library. No exceptions cross this interface.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace motor {

// ---- Results ------------------------------------------------------------------
inline constexpr short kOk = 0;
inline constexpr short kInicio = 8705;
inline constexpr short kFin = 8706;
inline constexpr short kSinPosicion = 8709;
inline constexpr short kNoHay = 8710;
inline constexpr short kNoUsable = 9990;
inline constexpr short kBaseDesconocida = 10014;
inline constexpr short kIndiceExiste = 10027;
inline constexpr short kBloqueado = 0x2801;     // another process holds the lock
inline constexpr short kErrorMotor = 0x2C01;    // any error not mapped below
inline constexpr short kSoloLectura = 0x2C02;   // the database cannot be written
inline constexpr short kDiscoLleno = 0x2C03;    // no room left
inline constexpr short kExiste = 0x2C04;        // the table exists already
inline constexpr short kNoExiste = 0x2C05;      // no such table
inline constexpr short kValorInvalido = 0x2C06; // a value does not fit its column (or NaN)
inline constexpr short kSqlInvalido = 0x2C07;   // not exactly one read-only statement
inline constexpr short kDuplicado = 0x2C08;     // a unique index refused the row
inline constexpr short kAccesoNegado = 0x2C09;  // opened exclusively elsewhere

inline bool EsConflicto(short r) { return r >= 0x2800 && r <= 0x28FF; }

// ---- Tables ---------------------------------------------------------------------
enum class TipoColumna : std::uint8_t {
  kTexto,     // bytes, at most longitud
  kMemo,      // bytes, at most longitud
  kFecha,     // integer yearbyte << 16 | month << 8 | day
  kEntero16,  // integer -32768 .. 65535 (8- and 16-bit fields)
  kEntero32,  // integer -2^31 .. 2^32-1 (unsigned 16/32-bit fields, NUM_REG)
  kEntero64,  // integer
  kReal,      // double, stored exactly
};

struct Columna {
  std::string nombre;  // checked name ([A-Za-z0-9_]{1,63}), as created
  TipoColumna tipo = TipoColumna::kTexto;
  std::uint16_t longitud = 0;  // bytes of a text or memo
};

struct DefTabla {
  std::string nombre;             // checked name
  bool conNumReg = true;          // a NUM_REG column (the record number) first
  std::vector<Columna> columnas;  // the other columns, in order
};

// The key parts of an index: positions in DefTabla::columnas, or kParteNumReg.
inline constexpr int kParteNumReg = -1;
struct DefIndice {
  std::vector<int> partes;
  bool unico = false;  // unique on the parts (server kinds and mask tables)
  bool operator==(const DefIndice& o) const { return partes == o.partes; }
};

// One column value. Only the member of the column's type is used.
struct Valor {
  std::int64_t entero = 0;  // kFecha, kEntero16/32/64
  double real = 0;          // kReal
  std::string bytes;        // kTexto, kMemo
};

// A value bound into a query, with the column type it is bound as.
struct Parametro {
  TipoColumna tipo = TipoColumna::kTexto;
  Valor valor;
};

// One row: values in column order; numReg for tables with NUM_REG. From a
// table that gives native records (Tabla::DaRegistros), registro holds the
// row's record and valores only the key parts of the index walked (none
// after Lee); its other values are then not the row's.
struct Fila {
  std::uint32_t numReg = 0;
  std::vector<Valor> valores;
  std::vector<unsigned char> registro;
};

// How rows become native records (base/motor/codec.h).
struct FormaRegistro;

// How a table is opened.
struct ModoTabla {
  bool escritura = true;   // read-write (else read-only)
  bool exclusivo = false;  // nobody else (another process or object) may open it
};

// A walk step over an index.
enum class Paso : std::uint8_t {
  kPrimera,    // the first row in index order
  kUltima,     // the last row
  kSiguiente,  // the row after the position given
  kAnterior,   // the row before the position given
  kBusca,      // the first row whose key parts are not below the key given
};

// An open table of a database. Rows are addressed by their record number
// (tables with NUM_REG) or, for tables without it, by their whole key.
class Tabla {
 public:
  virtual ~Tabla() = default;
  virtual const DefTabla& Definicion() const = 0;
  // The table's number in the catalogue (stable for its life; locks use it).
  virtual std::uint32_t Id() const = 0;

  // The row of record numReg into fila: 0, or kNoHay.
  virtual short Lee(std::uint32_t numReg, Fila& fila) = 0;
  // Adds fila (fila.numReg for tables with NUM_REG): 0, kDuplicado when that
  // record number or a unique key exists, kValorInvalido when a value does
  // not fit its column.
  virtual short Inserta(const Fila& fila) = 0;
  // Replaces the row of fila.numReg: 0, kNoHay, kDuplicado, kValorInvalido.
  virtual short Modifica(const Fila& fila) = 0;
  // Deletes the row of record numReg: 0, kNoHay.
  virtual short Elimina(std::uint32_t numReg) = 0;
  // Tables without NUM_REG: deletes the row equal to fila in every column.
  virtual short EliminaFila(const Fila& fila) = 0;
  // Deletes every row.
  virtual short Vacia() = 0;

  // Makes the index over partes usable for Navega: its number in indice.
  // kNoHay when the table has no index over exactly those parts; the parts
  // {kParteNumReg} name the record-number key of a table with NUM_REG.
  virtual short UsaIndice(const std::vector<int>& partes, int& indice) = 0;
  // One step over index indice (from UsaIndice). desde is the position for
  // kSiguiente/kAnterior (its key-part values and numReg; other values are
  // not read) and the key for kBusca (its key-part values). The row reached
  // goes to fila. 0, or kFin (kSiguiente, kBusca past the last, kPrimera of
  // an empty table), kInicio (kAnterior before the first, kUltima of an
  // empty table); fila is then unchanged. Callers take either end of an
  // empty table as "none". With lote > 1 a backend may fetch that
  // many rows at once and serve the following steps from them; lote 1 asks
  // the database again (other processes' changes are seen).
  virtual short Navega(int indice, Paso paso, const Fila* desde, Fila& fila, int lote = 1) = 0;
  // Number of rows into n.
  virtual short Cuenta(std::int64_t& n) = 0;

  // Asks the rows that Lee and Navega give from now on as native records of
  // that form, decoded straight from what the engine holds (see Fila): true
  // when this table does so, false when it gives values only.
  virtual bool DaRegistros(const FormaRegistro& forma) {
    (void)forma;
    return false;
  }
};

// Rows of a read-only SQL query.
class Resultado {
 public:
  virtual ~Resultado() = default;
  // The next row into fila (all values as the columns of tipos, in order):
  // 0, kFin after the last, another result on failure.
  virtual short Siguiente(Fila& fila) = 0;
};

// An open database: a folder database or an alias. Shared by every table of
// the process on it (see base/motor/bases.h).
class Base {
 public:
  virtual ~Base() = default;
  // The database's driver type: "" for a folder database, else the alias
  // type ("POSTGRESQL").
  virtual const std::string& TipoDriver() const = 0;

  // Whether the catalogue holds the table (never a test open): 0 with existe
  // set, or an error (a lock, a permission, a server error is not "missing").
  virtual short ExisteTabla(std::string_view nombre, bool& existe) = 0;
  // Creates a table with the unique NUM_REG key (conNumReg) and the given
  // indexes; kExiste when it exists (it is never replaced).
  virtual short CreaTabla(const DefTabla& def, std::span<const DefIndice> indices) = 0;
  // The table's description and indexes as created: 0, kNoExiste.
  virtual short Describe(std::string_view nombre, DefTabla& def, std::vector<DefIndice>& indices) = 0;
  // Adds an index: 0, kIndiceExiste when one over the same parts exists.
  virtual short CreaIndice(std::string_view tabla, const DefIndice& indice) = 0;
  // Rebuilds the indexes of a table.
  virtual short Reindexa(std::string_view tabla) = 0;
  virtual short BorraTabla(std::string_view nombre) = 0;
  // kExiste when nuevo exists; kNoExiste when nombre does not.
  virtual short RenombraTabla(std::string_view nombre, std::string_view nuevo) = 0;
  // Opens a table: 0 with out set, kNoExiste, kAccesoNegado (an exclusive
  // open elsewhere, or exclusive asked while it is open elsewhere).
  virtual short AbreTabla(std::string_view nombre, ModoTabla modo, std::unique_ptr<Tabla>& out) = 0;

  // Transactions, counted: only the outermost Confirma commits; a Deshace at
  // any depth makes the outermost end roll back.
  virtual short Comienza() = 0;
  virtual short Confirma() = 0;
  virtual short Deshace() = 0;

  // Locks between processes, on (table id, n): n 0 is the table's update
  // lock, n > 0 record n. A process that dies loses its locks. Does not
  // wait: 0 granted (a lock already held by this process is counted),
  // kBloqueado when another holds it, another result on failure.
  virtual short Bloquea(std::uint32_t tabla, std::uint32_t n) = 0;
  virtual short Libera(std::uint32_t tabla, std::uint32_t n) = 0;

  // A read-only query: exactly one SELECT statement, values bound from
  // parametros in order (each as its type; texts and memos as bytes),
  // result columns typed as tipos. kSqlInvalido for anything else. Written
  // with "?" for the parameters and names as created; gex_like(text,
  // pattern) is LIKE over bytes: the text without its trailing blanks, "_"
  // one byte, "%" any bytes, "\" makes the next byte literal.
  virtual short Consulta(std::string_view sql, std::span<const Parametro> parametros,
                         std::span<const TipoColumna> tipos, std::unique_ptr<Resultado>& out) = 0;
  // The names of the columns such a query (without parameters) gives, as the
  // database spells them, without running it: 0, or kSqlInvalido when the
  // text is not exactly one statement that reads.
  virtual short DescribeConsulta(std::string_view sql, std::vector<std::string>& columnas) {
    (void)sql;
    columnas.clear();
    return kSqlInvalido;
  }
};

// The engine: opens databases. Installed with BaseLib::PonMotorBDE.
class Motor {
 public:
  virtual ~Motor() = default;
  // Starts the engine (working folder, language): true on success.
  virtual bool Inicia(const char* carpeta, const char* idioma) = 0;
  // Shuts it down: every database is closed.
  virtual void Termina() = 0;
  // The driver type of an engine alias into out[size]; false when there is
  // no such alias.
  virtual bool TipoAlias(const char* alias, char* out, std::size_t size) = 0;
  // The aliases of the engine configuration, separated by tabs.
  virtual std::string Alias() { return {}; }
  // Opens the database nombre: a folder for kinds PARADOX and DBASE
  // (porCarpeta), an alias otherwise. 0 with out set; kBaseDesconocida.
  virtual short AbreBase(std::string_view nombre, bool porCarpeta, std::shared_ptr<Base>& out) = 0;
};

// Whether nombre may name a table, column or index: [A-Za-z0-9_]{1,63}.
bool NombreValido(std::string_view nombre);

}  // namespace motor
