// Loads the rows the export comparisons read into an SQLite database, so that
// the sqlite3 program can run the same selections: every customer, salesman
// and sales document header of a company, in key order, with the fields the
// queries show, as the records hold them: keys and texts keep their bytes
// (blanks included, so that SQLite's byte order on keys is the order of our
// indexes, and the query trims the texts as the export does); a date is the
// integer day + 100 * month + 10000 * (year - 1900), 0 for none; amounts are
// reals. The formatting is the query's work, as it is the export's.
//
//   clie(clave PRIMARY KEY, nombre, poblacion, saldo, fech_ult_vta)
//   vend(clave PRIMARY KEY, nombre)
//   fact(tip_doc, cve_doc, cliente, vendedor, fecha, subtotal,
//        PRIMARY KEY(tip_doc, cve_doc))
//
// usage: bench_sqlite_load DATAFOLDER DBFILE   (the database is made anew)
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/ref_files.h"
#include "bench/sqlite_carga.h"

namespace {

using carga::Exec;
using carga::g_db;
using carga::Stmt;

// Walks the whole index of a file and hands every record to f.
template <class F>
bool Load(const std::string& dir, const char* name, int len, int k, F&& f) {
  const int dat = ::open((dir + "/" + name + ".D01").c_str(), O_RDONLY | O_CLOEXEC);
  const int idx = ::open((dir + "/" + name + ".X01").c_str(), O_RDONLY | O_CLOEXEC);
  if (dat < 0 || idx < 0) return false;
  std::vector<unsigned char> rec(static_cast<std::size_t>(len));
  bool ok = true;
  const bool walked = ref::WalkIndex(ref::PreadFile(idx), k, nullptr, nullptr, [&](const unsigned char*, uint32_t r) {
    if (::pread(dat, rec.data(), rec.size(), off_t(r) * len) != len) return ok = false;
    return ok = f(rec.data());
  });
  ::close(dat);
  ::close(idx);
  return walked && ok;
}

int DateNumber(const unsigned char* d) { return d[0] + 100 * d[1] + 10000 * d[2]; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATAFOLDER DBFILE\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  ::unlink(argv[2]);
  if (sqlite3_open(argv[2], &g_db) != SQLITE_OK) return 1;
  if (!Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
            "CREATE TABLE clie(clave TEXT PRIMARY KEY, nombre TEXT, poblacion TEXT, saldo REAL, fech_ult_vta INTEGER);"
            "CREATE TABLE vend(clave TEXT PRIMARY KEY, nombre TEXT);"
            "CREATE TABLE fact(tip_doc TEXT, cve_doc TEXT, cliente TEXT, vendedor TEXT, fecha INTEGER, subtotal REAL,"
            " PRIMARY KEY(tip_doc, cve_doc));"))
    return 1;
  using namespace ref;
  const unsigned char* r = nullptr;  // the record being loaded
  auto raw = [&](Field x) { return std::string_view(reinterpret_cast<const char*>(r) + x.off, std::size_t(x.len)); };
  bool ok;
  {
    Stmt c("INSERT INTO clie VALUES(?,?,?,?,?)");
    ok = Load(dir, "CLIE", clie::kLen, clie::kKey, [&](const unsigned char* rec) {
      r = rec;
      c.Text(1, raw(clie::kClave));
      c.Text(2, raw(clie::kNombre));
      c.Text(3, raw(clie::kPoblacion));
      c.Real(4, Real(r, clie::kSaldo));
      c.Int(5, DateNumber(r + clie::kFechUltVta.off));
      return c.Step();
    });
  }
  if (ok) {
    Stmt v("INSERT INTO vend VALUES(?,?)");
    ok = Load(dir, "VEND", vend::kLen, vend::kKey, [&](const unsigned char* rec) {
      r = rec;
      v.Text(1, raw(vend::kClave));
      v.Text(2, raw(vend::kNombre));
      return v.Step();
    });
  }
  if (ok) {
    Stmt f("INSERT INTO fact VALUES(?,?,?,?,?,?)");
    ok = Load(dir, "FACT", fact::kLen, fact::kKey, [&](const unsigned char* rec) {
      r = rec;
      f.Text(1, raw(fact::kTipDoc));
      f.Text(2, raw(fact::kDoc));
      f.Text(3, raw(fact::kCliente));
      f.Text(4, raw(fact::kVendedor));
      f.Int(5, DateNumber(r + fact::kFecha.off));
      f.Real(6, Real(r, fact::kSubtotal));
      return f.Step();
    });
  }
  if (!ok || !Exec("COMMIT; ANALYZE;")) {
    std::fprintf(stderr, "%s: the company could not be loaded\n", argv[0]);
    return 1;
  }
  sqlite3_close(g_db);
  return 0;
}
