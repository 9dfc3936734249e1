// What the sqlite3 loaders of the benchmarks share: the program's one
// database, a statement run for its effect, and a prepared statement bound and
// stepped row after row.
#pragma once
#include <sqlite3.h>

#include <cstdio>
#include <string_view>

namespace carga {

inline sqlite3* g_db = nullptr;

inline bool Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(g_db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
  std::fprintf(stderr, "sqlite: %s: %s\n", sql, err ? err : "?");
  sqlite3_free(err);
  return false;
}

struct Stmt {
  sqlite3_stmt* s = nullptr;
  explicit Stmt(const char* sql) { sqlite3_prepare_v2(g_db, sql, -1, &s, nullptr); }
  ~Stmt() { sqlite3_finalize(s); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  void Text(int i, std::string_view t) { sqlite3_bind_text(s, i, t.data(), int(t.size()), SQLITE_TRANSIENT); }
  void Real(int i, double v) { sqlite3_bind_double(s, i, v); }
  void Int(int i, int v) { sqlite3_bind_int(s, i, v); }
  bool Step() {
    const bool ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_reset(s);
    return ok;
  }
};

}  // namespace carga
