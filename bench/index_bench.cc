// Index speed against SQLite on the same keys, in one run.
//
// For each key set (5-byte right-justified numeric keys, ten entries to a
// key as a document index by customer has them, in a VelIdxDup; and 16-byte
// product codes, unique, in a VelIdx) it times, with our index and with an
// indexed SQLite table:
//   insert   every key in random order (SQLite: one transaction, prepared
//            statement, the index created before the rows);
//   search   every key in another random order (Busca / SELECT ... = ?);
//   walk     every entry in key order (Mueve / SELECT ... ORDER BY).
// The SQLite table holds the record number as its row id and the key, with
// an index on the key (unique for the product codes). Neither side forces
// data to disk or takes locks: SQLite runs with synchronous OFF and an
// exclusive lock held throughout, our files are local (Red clear). A second
// run of ours with Red set (files on a shared drive: every search and every
// walk start rereads the header, and nothing read before is reused) is shown
// beside it. The ratio is SQLite's time over ours:
// above 1 we are faster.
//
// usage: bench_index_bench [--keys N] [--dir FOLDER]   (N defaults to 1000000)
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "base/vel_idx.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

struct KeySet {
  const char* name;
  int k;
  bool dup;
  std::vector<std::string> keys;  // key of record i + 1
};

KeySet NumericKeys(size_t n) {
  KeySet s{"5-byte numeric (10 per key)", 5, true, {}};
  const size_t distinct = std::max<size_t>(1, std::min<size_t>(99999, n / 10));
  char buf[32];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%5u", unsigned(1 + i % distinct));
    s.keys.emplace_back(buf, 5);
  }
  return s;
}

KeySet ProductKeys(size_t n, std::mt19937_64& rng) {
  KeySet s{"16-byte product codes", 16, false, {}};
  static const char kFamilies[][4] = {"TOR", "TUE", "ARA", "CLA", "BRO", "PIN", "LAM", "CAB"};
  std::vector<uint64_t> ids(n);
  std::iota(ids.begin(), ids.end(), 0);
  std::shuffle(ids.begin(), ids.end(), rng);
  char buf[64];
  for (size_t i = 0; i < n; ++i) {
    // Family, size and a serial: many keys share long prefixes, as codes do.
    const uint64_t id = ids[i];
    std::snprintf(buf, sizeof buf, "%s-%03u-%07llu ", kFamilies[id % 8], unsigned(id / 8 % 1000),
                  (unsigned long long)(id / 8000));
    s.keys.emplace_back(buf, 16);
  }
  return s;
}

struct Times {
  double insert = 0, search = 0, walk = 0;
  uint64_t check = 0;  // sums of the records seen, so that both sides did the work
};

Times RunOurs(const KeySet& s, const std::string& path, const std::vector<size_t>& ins,
              const std::vector<size_t>& look, unsigned char red) {
  Times t;
  VelFil::Red = red;
  std::unique_ptr<VelIdx> x;
  if (s.dup)
    x = std::make_unique<VelIdxDup>(path.c_str(), short(s.k));
  else
    x = std::make_unique<VelIdx>(path.c_str(), short(s.k));
  if (x->Crea(VelFil::ModoCompartido) != 0) {
    std::fprintf(stderr, "index_bench: cannot create %s\n", path.c_str());
    std::exit(1);
  }
  auto t0 = Clock::now();
  for (size_t i : ins)
    if (!x->Alta(s.keys[i].data(), unsigned(i + 1))) {
      std::fprintf(stderr, "index_bench: Alta failed\n");
      std::exit(1);
    }
  t.insert = Seconds(t0);
  t0 = Clock::now();
  for (size_t i : look) {
    unsigned r = 0;
    x->Busca(s.keys[i].data(), r);
    t.check += r != 0;
  }
  t.search = Seconds(t0);
  t0 = Clock::now();
  unsigned r = 0;
  while (x->Mueve(r, 1)) t.check += r;
  t.walk = Seconds(t0);
  x->Cierra(0);
  return t;
}

void Must(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "index_bench: sqlite %s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
  }
}

Times RunSqlite(const KeySet& s, const std::string& path, const std::vector<size_t>& ins,
                const std::vector<size_t>& look) {
  Times t;
  ::unlink(path.c_str());
  sqlite3* db = nullptr;
  Must(sqlite3_open(path.c_str(), &db), db, "open");
  Must(sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr), db,
       "pragma");
  // The record number is the row id, so the index on k (which holds k and
  // the row id) answers searches and walks by itself, as ours does.
  Must(sqlite3_exec(db, "CREATE TABLE t(r INTEGER PRIMARY KEY, k BLOB NOT NULL)", nullptr, nullptr, nullptr), db,
       "create");
  Must(sqlite3_exec(db, s.dup ? "CREATE INDEX t_k ON t(k)" : "CREATE UNIQUE INDEX t_k ON t(k)", nullptr,
                    nullptr, nullptr),
       db, "index");
  sqlite3_stmt* st = nullptr;
  auto t0 = Clock::now();
  Must(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
  Must(sqlite3_prepare_v2(db, "INSERT INTO t(k, r) VALUES(?, ?)", -1, &st, nullptr), db, "prepare");
  for (size_t i : ins) {
    sqlite3_bind_blob(st, 1, s.keys[i].data(), s.k, SQLITE_STATIC);
    sqlite3_bind_int64(st, 2, int64_t(i + 1));
    Must(sqlite3_step(st), db, "insert");
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  Must(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
  t.insert = Seconds(t0);

  t0 = Clock::now();
  Must(sqlite3_prepare_v2(db, "SELECT r FROM t WHERE k = ? LIMIT 1", -1, &st, nullptr), db, "prepare");
  for (size_t i : look) {
    sqlite3_bind_blob(st, 1, s.keys[i].data(), s.k, SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW) t.check += 1;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  t.search = Seconds(t0);

  t0 = Clock::now();
  Must(sqlite3_prepare_v2(db, "SELECT k, r FROM t ORDER BY k", -1, &st, nullptr), db, "prepare");
  while (sqlite3_step(st) == SQLITE_ROW) t.check += uint64_t(sqlite3_column_int64(st, 1));
  sqlite3_finalize(st);
  t.walk = Seconds(t0);
  sqlite3_close(db);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  size_t n = 1000000;
  std::string dir = "/tmp";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--keys") == 0 && i + 1 < argc) {
      n = std::strtoull(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
      dir = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--keys N] [--dir FOLDER]\n", argv[0]);
      return 2;
    }
  }
  if (n == 0) n = 1;
  std::mt19937_64 rng(20261218);
  std::vector<KeySet> sets;
  sets.push_back(NumericKeys(n));
  sets.push_back(ProductKeys(n, rng));

  const std::string tag = dir + "/index_bench_" + std::to_string(::getpid());
  std::printf("%zu keys a set; times in seconds; ratio = SQLite / ours (above 1: ours faster)\n\n", n);
  std::printf("%-28s %-7s %9s %9s %7s %12s %7s\n", "keys", "step", "ours", "sqlite", "ratio", "ours, Red=1",
              "ratio");
  for (const KeySet& s : sets) {
    std::vector<size_t> ins(n), look(n);
    std::iota(ins.begin(), ins.end(), 0);
    std::shuffle(ins.begin(), ins.end(), rng);
    std::iota(look.begin(), look.end(), 0);
    std::shuffle(look.begin(), look.end(), rng);
    const Times ours = RunOurs(s, tag + ".i01", ins, look, 0);
    const Times shared = RunOurs(s, tag + ".i01", ins, look, 1);
    const Times lite = RunSqlite(s, tag + ".sqlite", ins, look);
    if (ours.check != lite.check || shared.check != lite.check) {
      std::fprintf(stderr, "index_bench: the two sides disagree (%llu, %llu)\n", (unsigned long long)ours.check,
                   (unsigned long long)lite.check);
      return 1;
    }
    const struct { const char* step; double a, b, c; } rows[] = {
        {"insert", ours.insert, lite.insert, shared.insert},
        {"search", ours.search, lite.search, shared.search},
        {"walk", ours.walk, lite.walk, shared.walk}};
    for (const auto& r : rows)
      std::printf("%-28s %-7s %9.3f %9.3f %7.2f %12.3f %7.2f\n", s.name, r.step, r.a, r.b, r.a > 0 ? r.b / r.a : 0.0,
                  r.c, r.c > 0 ? r.b / r.c : 0.0);
    ::unlink((tag + ".i01").c_str());
    ::unlink((tag + ".sqlite").c_str());
  }
  return 0;
}
