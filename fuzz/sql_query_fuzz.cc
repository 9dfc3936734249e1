// Fuzz target: a query text of any content given to a folder database as a
// query of one's own (what EjecutaSQL, ValidaSQL and Ordena with a text pass
// on): described, then run with as many columns as it describes, and run
// again with the column count the input chooses. Whatever the text, the query
// reads and does nothing else: the database holds the same tables and rows,
// the folder the same files; the connection still sees what another one
// commits, still writes, and holds no lock that keeps another writer out.
//
// Input: byte 0 chooses the column count of the second run (0 ... 3); the
// rest is the text.
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/motor/motor.h"
#include "base/motor/sqlite_motor.h"
#include "fuzz/scratch_file.h"

namespace {

constexpr size_t kMaxInput = 1024;
constexpr int kMaxFilas = 200;
constexpr int kFilas = 5;
// A query of one's own may take long by itself (joins, recursion); the
// harness stops it after this, as a person would.
constexpr auto kTope = std::chrono::milliseconds(1500);

std::chrono::steady_clock::time_point g_limite;

int Corta(void*) { return std::chrono::steady_clock::now() > g_limite ? 1 : 0; }

// Every connection of the process gets the harness's time limit.
int PonTope(sqlite3* db, char**, const void*) {
  sqlite3_progress_handler(db, 1000, Corta, nullptr);
  return SQLITE_OK;
}

motor::DefTabla Tabla(const char* nombre) {
  motor::DefTabla d;
  d.nombre = nombre;
  d.columnas = {{"CCLIE", motor::TipoColumna::kTexto, 5},
                {"NOMBRE", motor::TipoColumna::kTexto, 12},
                {"SALDO", motor::TipoColumna::kReal, 0}};
  return d;
}

struct Mundo {
  std::string carpeta;
  std::shared_ptr<motor::Base> base;
  std::unique_ptr<motor::Tabla> clientes;
  sqlite3* otra = nullptr;  // another connection to the same database
  long marca = 0;           // what the other connection committed last
  std::string estado;       // tables and rows as they must stay
  std::set<std::string> archivos;
};

std::set<std::string> Archivos(const std::string& carpeta) {
  std::set<std::string> s;
  for (const auto& e : std::filesystem::directory_iterator(carpeta)) s.insert(e.path().filename().string());
  return s;
}

std::string Estado(sqlite3* db) {
  std::string out;
  auto Vuelca = [&](const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) __builtin_trap();
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_blob(st, i));
        out.append(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, i)));
        out += '\x1F';
      }
      out += '\n';
    }
    sqlite3_finalize(st);
  };
  Vuelca("PRAGMA main.user_version");
  Vuelca("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name");
  for (const char* t : {"CLIE01", "gex_tablas", "gex_columnas", "gex_indices"})
    Vuelca(std::string("SELECT * FROM \"") + t + "\" ORDER BY 1, 2");
  return out;
}

void Orden(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) __builtin_trap();
}

Mundo& ElMundo() {
  static Mundo* m = [] {
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(PonTope));
    sqlite3_hard_heap_limit64(256 << 20);
    g_limite = std::chrono::steady_clock::now() + std::chrono::hours(1);
    auto* w = new Mundo;
    w->carpeta = fuzz::ScratchFolder() + "db";
    std::filesystem::create_directory(w->carpeta);
    if (motor::AbreBaseSqlite(w->carpeta, w->base) != motor::kOk) __builtin_trap();
    const motor::DefTabla clie = Tabla("CLIE01");
    const motor::DefIndice porClave{{0}, false};
    if (w->base->CreaTabla(clie, std::span(&porClave, 1)) != motor::kOk ||
        w->base->AbreTabla("CLIE01", motor::ModoTabla{}, w->clientes) != motor::kOk)
      __builtin_trap();
    for (int i = 1; i <= kFilas; ++i) {
      motor::Fila f;
      f.numReg = static_cast<std::uint32_t>(i);
      f.valores.resize(3);
      f.valores[0].bytes = "C000" + std::to_string(i);
      f.valores[1].bytes = "Cliente " + std::to_string(i);
      f.valores[2].real = i * 10.5;
      if (w->clientes->Inserta(f) != motor::kOk) __builtin_trap();
    }
    const std::string archivo = w->carpeta + "/" + motor::kArchivoBase;
    if (sqlite3_open_v2(archivo.c_str(), &w->otra, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) __builtin_trap();
    Orden(w->otra, "CREATE TABLE marca(n INTEGER)");
    Orden(w->otra, "INSERT INTO marca VALUES(0)");
    w->estado = Estado(w->otra);
    w->archivos = Archivos(w->carpeta);
    return w;
  }();
  return *m;
}

// Runs the text with n result columns, reading at most kMaxFilas rows.
void Corre(motor::Base& base, std::string_view texto, size_t n) {
  const std::vector<motor::TipoColumna> tipos(n, motor::TipoColumna::kTexto);
  std::unique_ptr<motor::Resultado> res;
  if (base.Consulta(texto, {}, tipos, res) != motor::kOk) return;
  if (!res) __builtin_trap();
  motor::Fila fila;
  for (int i = 0; i < kMaxFilas && res->Siguiente(fila) == motor::kOk; ++i)
    if (fila.valores.size() != n) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > kMaxInput) return 0;
  Mundo& m = ElMundo();
  const std::string_view texto(reinterpret_cast<const char*>(data + 1), size - 1);

  g_limite = std::chrono::steady_clock::now() + kTope;
  std::vector<std::string> columnas;
  if (m.base->DescribeConsulta(texto, columnas) == motor::kOk) {
    if (columnas.empty()) __builtin_trap();
    Corre(*m.base, texto, columnas.size());
  }
  Corre(*m.base, texto, data[0] % 4);
  g_limite = std::chrono::steady_clock::now() + std::chrono::hours(1);

  // Another writer is not kept out, and what it commits is seen.
  sqlite3_busy_timeout(m.otra, 0);
  ++m.marca;
  Orden(m.otra, "UPDATE marca SET n = " + std::to_string(m.marca));
  std::unique_ptr<motor::Resultado> res;
  const motor::TipoColumna entero = motor::TipoColumna::kEntero64;
  motor::Fila fila;
  if (m.base->Consulta("SELECT n FROM marca", {}, std::span(&entero, 1), res) != motor::kOk ||
      res->Siguiente(fila) != motor::kOk || fila.valores[0].entero != m.marca)
    __builtin_trap();
  res.reset();
  // The connection still writes (the same row again: nothing changes).
  if (m.clientes->Lee(1, fila) != motor::kOk || m.clientes->Modifica(fila) != motor::kOk) __builtin_trap();
  // The same tables, rows and files.
  if (Estado(m.otra) != m.estado || Archivos(m.carpeta) != m.archivos) __builtin_trap();
  return 0;
}
