// Loads the sales documents of a company, headers and lines, for the
// statistics comparisons: into an SQLite database for the sqlite3 program,
// and as two CSV files for DuckDB, so that both run their GROUP BY over the
// same rows the statistics engine walks. Every record of the documents file
// is taken in record order, as the record holds it: keys keep their bytes
// (blanks included), a date is the integer day + 100 * month + 10000 *
// (year - 1900), amounts are reals; a discount (stored as a float) is the
// decimal value the engine reads from it (rounded to its 0.00001 and shown
// with six decimals). What the statistic computes from them is the query's
// work.
//
//   doc(tip, cve, cliente, status, fecha)         the headers (tip_reg E)
//   par(tip, cve, tipo_prod, cant, prec, d1, d2, d3)   the lines (tip_reg P)
//
// usage: bench_stats_load DATAFOLDER DBFILE CSVPREFIX
//   (the database is made anew; CSVPREFIX.doc.csv and CSVPREFIX.par.csv)
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/ref_files.h"
#include "bench/sqlite_carga.h"

namespace {

using carga::Exec;
using carga::g_db;
using carga::Stmt;

// The documents file's records (their fields from the table descriptions
// of sales document headers and lines).
constexpr int kLen = ref::fact::kLen;
constexpr ref::Field kTipReg{0, 1}, kTip{1, 1}, kCve{2, 7}, kCliente{9, 5}, kStatus{15, 1}, kFecha{28, 3};
constexpr ref::Field kCant{25, 8}, kPrec{41, 8}, kTipoProd{138, 1};
constexpr int kDescuentos[] = {65, 69, 73};

int DateNumber(const unsigned char* d) { return d[0] + 100 * d[1] + 10000 * d[2]; }

// A stored float as the engine reads it: rounded to 0.00001, then the value
// of its text with six decimals.
double Descuento(const unsigned char* rec, int off) {
  float f;
  std::memcpy(&f, rec + off, sizeof f);
  const double x = std::floor(static_cast<double>(f) / 0.00001 + 0.5) * 0.00001;
  char texto[64];
  std::snprintf(texto, sizeof texto, "%.6f", x);
  return std::strtod(texto, nullptr);
}

std::string_view Raw(const unsigned char* rec, ref::Field f) {
  return {reinterpret_cast<const char*>(rec) + f.off, static_cast<std::size_t>(f.len)};
}

// A CSV text field: quoted, its quotes doubled.
void Csv(std::FILE* f, std::string_view t) {
  std::fputc('"', f);
  for (char c : t) {
    if (c == '"') std::fputc('"', f);
    std::fputc(c, f);
  }
  std::fputc('"', f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s DATAFOLDER DBFILE CSVPREFIX\n", argv[0]);
    return 2;
  }
  const std::string dat = std::string(argv[1]) + "/FACT.D01";
  const int fd = ::open(dat.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    std::fprintf(stderr, "%s: %s cannot be read\n", argv[0], dat.c_str());
    return 1;
  }
  ::unlink(argv[2]);
  if (sqlite3_open(argv[2], &g_db) != SQLITE_OK) return 1;
  if (!Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
            "CREATE TABLE doc(tip TEXT, cve TEXT, cliente TEXT, status TEXT, fecha INTEGER, PRIMARY KEY(tip, cve));"
            "CREATE TABLE par(tip TEXT, cve TEXT, tipo_prod TEXT, cant REAL, prec REAL, d1 REAL, d2 REAL, d3 REAL);"))
    return 1;
  const std::string prefijo = argv[3];
  std::FILE* cdoc = std::fopen((prefijo + ".doc.csv").c_str(), "w");
  std::FILE* cpar = std::fopen((prefijo + ".par.csv").c_str(), "w");
  if (cdoc == nullptr || cpar == nullptr) return 1;

  // Record 0 is the control record; the records follow it.
  const std::size_t registros = static_cast<std::size_t>(st.st_size) / kLen;
  std::vector<unsigned char> bloque(static_cast<std::size_t>(kLen) * 4096);
  Stmt d("INSERT INTO doc VALUES(?,?,?,?,?)");
  Stmt p("INSERT INTO par VALUES(?,?,?,?,?,?,?,?)");
  bool ok = true;
  for (std::size_t primero = 1; ok && primero < registros; primero += 4096) {
    const std::size_t n = std::min<std::size_t>(4096, registros - primero);
    const auto bytes = static_cast<ssize_t>(n * kLen);
    if (::pread(fd, bloque.data(), static_cast<std::size_t>(bytes), static_cast<off_t>(primero * kLen)) != bytes) {
      ok = false;
      break;
    }
    for (std::size_t i = 0; ok && i < n; ++i) {
      const unsigned char* r = bloque.data() + i * kLen;
      if (r[kTipReg.off] == 'E') {
        d.Text(1, Raw(r, kTip));
        d.Text(2, Raw(r, kCve));
        d.Text(3, Raw(r, kCliente));
        d.Text(4, Raw(r, kStatus));
        d.Int(5, DateNumber(r + kFecha.off));
        ok = d.Step();
        for (ref::Field f : {kTip, kCve, kCliente, kStatus}) {
          Csv(cdoc, Raw(r, f));
          std::fputc(',', cdoc);
        }
        std::fprintf(cdoc, "%d\n", DateNumber(r + kFecha.off));
      } else if (r[kTipReg.off] == 'P') {
        const double v[] = {ref::Real(r, kCant), ref::Real(r, kPrec), Descuento(r, kDescuentos[0]),
                            Descuento(r, kDescuentos[1]), Descuento(r, kDescuentos[2])};
        p.Text(1, Raw(r, kTip));
        p.Text(2, Raw(r, kCve));
        p.Text(3, Raw(r, kTipoProd));
        for (int k = 0; k < 5; ++k) p.Real(k + 4, v[k]);
        ok = p.Step();
        for (ref::Field f : {kTip, kCve, kTipoProd}) {
          if (f.off != kTip.off) std::fputc(',', cpar);
          Csv(cpar, Raw(r, f));
        }
        // Seventeen digits give the double back exactly.
        for (double x : v) std::fprintf(cpar, ",%.17g", x);
        std::fputc('\n', cpar);
      }
    }
  }
  ::close(fd);
  const bool escrito = std::fclose(cdoc) == 0 && std::fclose(cpar) == 0;
  if (!ok || !escrito || !Exec("COMMIT; ANALYZE;")) {
    std::fprintf(stderr, "%s: the documents could not be loaded\n", argv[0]);
    return 1;
  }
  sqlite3_close(g_db);
  return 0;
}
