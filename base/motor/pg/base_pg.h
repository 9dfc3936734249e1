// Server databases on PostgreSQL: one connection per alias, tables in the
// alias's schema (Esquema=, else the server's default), described by the
// same catalogue as the folder databases.
//
//   table          what it holds
//   gex_tablas     id (the table's server oid), nombre, con_num_reg
//   gex_columnas   tabla, pos, nombre, tipo, longitud
//   gex_indices    tabla, nombre, partes, unico
//   gex_like       a function: LIKE over bytes (base/motor/patron_like.h)
//
// Columns: texts and memos bytea (exact bytes, memcmp order), NUM_REG int4
// PRIMARY KEY, dates and 8/16-bit integers int4, unsigned 16/32-bit integers
// and 64-bit ones int8, reals float8; all NOT NULL. Values travel in the
// binary format, so bytes and doubles arrive exactly.
//
// Locks are the server's advisory locks on (table oid, n), held by the
// session: a process that dies, or loses its connection, loses them. An open
// table holds the shared lock (oid, -1); an exclusive open, a rename or a
// drop needs it exclusively.
#pragma once
#include <memory>

#include "base/motor/modulo_pg.h"

namespace motor::pg {

// Opens the database of datos: see FnAbreBasePg.
short AbreBasePg(const ConexionPg& datos, std::shared_ptr<Base>& out);

}  // namespace motor::pg

// The module's entry point (kSimboloAbreBasePg).
extern "C" short GexAbreBasePg(const motor::ConexionPg& datos, std::shared_ptr<motor::Base>& out);
