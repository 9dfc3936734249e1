// What the SQL backends of the engine layer share: quoting of checked names,
// the catalogue's text of index parts, and the statements of a keyset walk
// over an index. Parameters are numbered with the backend's mark: "?1" on
// SQLite, "$1" on PostgreSQL.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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
// The place of fila in an index over partes (its key parts and record
// number) into pos; pos's other values are left as they are.
void CopiaPosicion(const Fila& fila, const std::vector<int>& partes, Fila& pos);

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

// Which of those statements a step runs: with the key parts (kBusca and
// after), and NUM_REG too (kSigIgual, kAntIgual).
enum class Tramo : std::uint8_t { kPrimera, kUltima, kBusca, kSigIgual, kAntIgual, kSigMayor, kAntMenor };
inline bool ConClave(Tramo t) { return t != Tramo::kPrimera && t != Tramo::kUltima; }
inline bool ConNumero(Tramo t) { return t == Tramo::kSigIgual || t == Tramo::kAntIgual; }

// The rows a walk fetched ahead (lote > 1), and what they follow. The rows'
// buffers are kept from batch to batch (a row served goes to the caller,
// which leaves its own buffers in its place): lleno counts the valid ones.
struct Adelante {
  std::vector<Fila> filas;
  std::size_t lleno = 0;
  std::size_t usado = 0;
  Fila servida;  // the place of the last row served (key parts, record number)
  bool haciaAdelante = true;
  std::uint64_t generacion = 0;  // of the database's writes when fetched
};

// One step of Tabla::Navega over an index (partes, unico): from the rows
// fetched ahead when the step follows the last one served and nothing was
// written since (generacion), else by corre(tramo, cuantos), which puts up to
// cuantos rows of that statement into a.filas from a.filas[a.lleno] on
// (counting them in a.lleno) and answers the engine result. Never a partial
// answer: a failure drops what was fetched.
template <class Corre>
short DaPaso(Adelante& a, const std::vector<int>& partes, bool unico, std::uint64_t generacion, Paso paso,
             const Fila* desde, Fila& fila, int lote, Corre&& corre) {
  if (lote < 1) lote = 1;
  const bool adelante = paso != Paso::kAnterior && paso != Paso::kUltima;
  if ((paso == Paso::kSiguiente || paso == Paso::kAnterior) && desde && a.usado < a.lleno &&
      a.haciaAdelante == adelante && a.generacion == generacion && a.usado > 0 &&
      MismaPosicion(a.servida, *desde, partes)) {
    CopiaPosicion(a.filas[a.usado], partes, a.servida);
    std::swap(fila, a.filas[a.usado++]);
    return kOk;
  }
  a.lleno = 0;
  a.usado = 0;
  if ((paso == Paso::kSiguiente || paso == Paso::kAnterior || paso == Paso::kBusca) && !desde) return kNoUsable;
  short res = kOk;
  switch (paso) {
    case Paso::kPrimera:
      res = corre(Tramo::kPrimera, lote);
      break;
    case Paso::kUltima:
      res = corre(Tramo::kUltima, lote);
      break;
    case Paso::kBusca:
      res = corre(Tramo::kBusca, lote);
      break;
    case Paso::kSiguiente:
    case Paso::kAnterior: {
      const bool sig = paso == Paso::kSiguiente;
      if (!unico) res = corre(sig ? Tramo::kSigIgual : Tramo::kAntIgual, lote);
      if (res == kOk && a.lleno < static_cast<std::size_t>(lote))
        res = corre(sig ? Tramo::kSigMayor : Tramo::kAntMenor, lote - static_cast<int>(a.lleno));
      break;
    }
  }
  if (res != kOk) {
    a.lleno = 0;
    return res;
  }
  if (a.lleno == 0) return adelante ? kFin : kInicio;
  a.haciaAdelante = adelante;
  a.generacion = generacion;
  a.usado = 1;
  CopiaPosicion(a.filas[0], partes, a.servida);
  std::swap(fila, a.filas[0]);
  return kOk;
}

}  // namespace motor
