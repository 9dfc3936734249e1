// What the SQL backends of the engine layer share: quoting of checked names,
// the catalogue's text of index parts, and the statements of a keyset walk
// over an index. Parameters are numbered with the backend's mark: "?1" on
// SQLite, "$1" on PostgreSQL.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "base/motor/motor.h"

namespace motor {

// A checked name between double quotes.
std::string Cita(std::string_view nombre);
// The name of part p of def (a column, or NUM_REG).
std::string NombreColumna(const DefTabla& def, int p);
// Whether every part names a column of def (NUM_REG only when it has it).
bool PartesValidas(const DefTabla& def, const std::vector<int>& partes);
// Index parts as the catalogue keeps them ("0,3,-1") and back; false for a
// text that is no list of parts.
std::string TextoPartes(const std::vector<int>& partes);
bool LeePartes(std::string_view texto, std::vector<int>& partes);
// Whether two rows stand at the same place of an index over partes (their
// key parts and record numbers are equal).
bool MismaPosicion(const Fila& a, const Fila& b, const std::vector<int>& partes);

// The statements of a walk over an index. Parameters: the key parts from 1;
// sigIgual/antIgual then NUM_REG, then the row count; the others then the
// row count (primera/ultima: the row count alone, as 1). A unique index
// orders by its parts alone; otherwise NUM_REG descending follows, so that
// the rows of one key are walked newest first.
struct SentenciasRecorrido {
  std::string primera, ultima, sigIgual, antIgual, sigMayor, antMenor, busca;
};
// seleccion: "SELECT <columns> FROM <table>"; marca '?' or '$'.
SentenciasRecorrido SqlRecorrido(const std::string& seleccion, const DefTabla& def, const std::vector<int>& partes,
                                 bool unico, char marca);

}  // namespace motor
