// The field codec of the engine tables: native record bytes (the layout a
// field description gives, Part of the dictionary) to column values and back,
// and native key bytes to the key-part values of a row and back. Shared by
// every backend: what a backend stores is the Valor these functions give.
//
//   field type                     column      native bytes <-> value
//   1, 2, 15-21, 23, 24, 31, 33,   kTexto      the field's bytes exactly, all
//   34                                          of them (NUL and blanks kept)
//   37 (memo)                      kMemo       the same
//   3 (date)                       kFecha      fech (day, month, year byte)
//                                              <-> year << 16 | month << 8 | day
//   4 / 6                          kEntero16   unsigned / signed 8-bit
//   7                              kEntero16   signed 16-bit, little-endian
//   5                              kEntero32   unsigned 16-bit, little-endian
//   36                             kEntero32   signed 32-bit, little-endian
//   35                             kEntero64   unsigned 32-bit, little-endian
//   8                              kReal       32-bit float, exactly
//   9-14, 22, 30, 32               kReal       64-bit double, exactly
//   0, 25-29, 38 and above         none        not allowed in a table
//
// Reading a value back saturates to the field's range (a value written by
// another tool that does not fit); a text longer than the field is cut, a
// shorter one is followed by zero bytes.
//
// Native key bytes: the key parts in order, each the native bytes of its
// field over the field's length, except a date, given as year byte, month,
// day (so that the bytes order like the dates), and NUM_REG, 4 bytes, most
// significant first.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/motor/motor.h"

namespace motor {

// One stored field of a table: its place in the native record.
struct CampoBDE {
  std::string nombre;  // upper case, the column's name
  short tipo = 0;
  short longitud = 0;
  int offset = 0;      // in the native record
};

// The record of a table's rows: its fields, for each field its column
// (negative: none, the field takes its empty value) and the record length.
struct FormaRegistro {
  std::vector<CampoBDE> campos;
  std::vector<int> columnaDe;
  int longReg = 0;
};

// A column value as a backend holds it while it stands on a row: only the
// member of the column's type is read; bytes point into the backend's buffer.
struct VistaValor {
  std::int64_t entero = 0;
  double real = 0;
  std::string_view bytes;
};

// The column type of a field type; false for the types no column holds.
bool ColumnaDeCampo(short tipo, TipoColumna& out);

// The columns of a table of those fields: one each, named and typed by it.
std::vector<Columna> ColumnasDe(std::span<const CampoBDE> campos);

// The field's native bytes (campo.longitud of them at nativo) as a value.
// kValorInvalido for a NaN (it cannot be stored) or a type without column.
short CampoAValor(const CampoBDE& campo, const unsigned char* nativo, Valor& v);
// The value as the field's native bytes (campo.longitud of them at nativo).
void ValorACampo(const CampoBDE& campo, const Valor& v, unsigned char* nativo);
void ValorACampo(const CampoBDE& campo, const VistaValor& v, unsigned char* nativo);

// A native record of longReg bytes as a row (values of every field, in
// order); a text the record cuts keeps the bytes inside it (zero bytes after
// them), another field past longReg is its empty value. The first failing
// field's result.
short RegistroAFila(std::span<const CampoBDE> campos, const unsigned char* reg, int longReg, Fila& fila);
// A row as a native record of longReg bytes: bytes no field covers are zero;
// fields are cut at longReg.
void FilaARegistro(std::span<const CampoBDE> campos, const Fila& fila, unsigned char* reg, int longReg);
// The same for a row in column order: field i takes the value of column
// columnaDe[i] (a field without column, negative, takes its empty value).
void FilaARegistro(std::span<const CampoBDE> campos, const Fila& fila, std::span<const int> columnaDe,
                   unsigned char* reg, int longReg);
// The same from the column values a backend holds (columnas, in column
// order) into forma.longReg bytes at reg.
void FilaARegistro(const FormaRegistro& forma, std::span<const VistaValor> columnas, unsigned char* reg);

// The key parts of a key expression ("CLAVE+FECHA", a DBASE expression after
// a tab is not read): for each part joined by "+", NUM_REG (kParteNumReg) or
// the position of the field of that name (without case); a part that names
// no field takes no place.
std::vector<int> PartesDeExpresion(std::string_view expresion, std::span<const CampoBDE> campos);

// The native key length of the parts (positions in campos or kParteNumReg).
int LongitudClave(std::span<const int> partes, std::span<const CampoBDE> campos);
// The key bytes clave (lon bytes; bytes past lon read as zero) into the part
// values of fila (valores sized to campos first). A NaN part is
// kValorInvalido.
short ClaveAFila(std::span<const int> partes, std::span<const CampoBDE> campos, const unsigned char* clave,
                 int lon, Fila& fila);
// The key bytes of a row's parts into clave (LongitudClave bytes).
void FilaAClave(std::span<const int> partes, std::span<const CampoBDE> campos, const Fila& fila,
                unsigned char* clave);

}  // namespace motor
