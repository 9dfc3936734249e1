// The folder databases of the engine tables on SQLite: one database file
// gexdb.sqlite per folder (kinds PARADOX and DBASE), opened once per process
// and shared by every table in it.
//
//   file               what it holds
//   gexdb.sqlite       the tables, their indexes and the catalogue:
//                        gex_tablas(id, nombre, con_num_reg)
//                        gex_columnas(tabla, pos, nombre, tipo, longitud)
//                        gex_indices(tabla, nombre, partes, unico)
//   gexdb.sqlite.lck   no data: the locks between processes, one byte per
//                      (table id, n) at offset id << 32 | n; the byte
//                      id << 32 | 0xFFFFFFFF is held by an exclusive open
//
// Journal WAL, synchronous FULL; a database busy in another process is waited
// for with short sleeps (kEsperaMaxMs at most, then kBloqueado). Texts are
// BLOB columns (exact bytes, memcmp order); NUM_REG is the INTEGER PRIMARY
// KEY. Every value is a bound parameter; identifiers are checked names,
// quoted as created.
#pragma once
#include <memory>
#include <string_view>

#include "base/motor/motor.h"

namespace motor {

inline constexpr const char* kArchivoBase = "gexdb.sqlite";
inline constexpr int kEsperaMaxMs = 60000;

// Opens (creating when missing and the folder allows it) the database of
// folder, which must exist. 0 with out set; kBaseDesconocida when the folder
// does not exist; kSoloLectura is not an open failure (a read-only database
// opens for reading and refuses writes).
short AbreBaseSqlite(std::string_view carpeta, std::shared_ptr<Base>& out);

// Lets a database of this backend grow by at most paginas more pages in this
// process (0: not at all), as a full disk would: writes that need room fail
// with kDiscoLleno. For tests of that failure.
short LimitaPaginas(Base& base, long paginas);

}  // namespace motor
