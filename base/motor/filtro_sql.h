// The filtered and sorted reads of the engine tables: a list of simple
// conditions (DAT_FILTRO) becomes one SELECT over the table, the same text
// on every backend, with every value a bound parameter and every name a
// checked column name.
//
//   SELECT "T"."NUM_REG", "T"."C1", ... FROM "T" [, "T2"]
//     [WHERE ["T"."F" = "T2"."G" AND] group AND group ...]
//     ORDER BY ["T"."O" ASC,] "T"."NUM_REG" ASC
//
// Conditions are taken in order; an active condition with the or flag whose
// predecessor in the array is active and names the same field joins that
// predecessor's group with OR, and each group of more than one is written in
// parentheses (so "A = 1 OR A = 2 AND B = 3" means what the list says).
// Inactive conditions are left out. Nothing is cut or dropped: a condition
// that cannot be expressed (a field no table has, a type without an SQL
// value, LIKE on a number) fails the whole query.
//
// Values (DAT_FILTRO::valor, in the native form of the condition's type):
//   one-character types 1, 15, 16, 17, 34   the byte at valor
//   texts 2, 18-21, 23, 24, 31, 33          the text up to its NUL
//   date 3                                  a fech
//   numbers 4-14, 22, 30, 32, 35, 36        the field's native bytes
// A text compares as the field's native bytes: it is filled with blanks to
// the field's length (for = < > <= >= IN). LIKE matches the stored text
// without its trailing blanks (gex_like), byte by byte; the user's "?"
// wildcards become "_" and "%" (FormateaValor) and a literal "%", "_" or "\"
// in the value is escaped. IN takes the one value given.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/motor/codec.h"
#include "base/motor/motor.h"

enum E_OPERADOR : std::int32_t {
  OP_IGUAL = 0,
  OP_MENOR = 1,
  OP_MAYOR = 2,
  OP_MENOR_IGUAL = 3,
  OP_MAYOR_IGUAL = 4,
  OP_LIKE = 5,
  OP_IN = 6,
};

// One condition; callers pass an array and its count.
struct DAT_FILTRO {
  char* campo;            // the column's name
  char* tabla2;           // null, or a second table to join
  char* texto;            // owned (VelStrDup/VelFarFree): the condition's fragment
  E_OPERADOR oper;
  short tipo;             // the field type, set by AsignaTipoCampos
  void* valor;            // the value, in the native form of its type
  unsigned char activo;   // 1: the condition is used
  unsigned char o;        // 1: joined to the previous condition with OR
};

namespace motor {

// A query built from conditions: its text ("?" for each parameter), the
// parameters in order, and the types of its result columns (NUM_REG, then
// the table's columns).
struct ConsultaArmada {
  std::string texto;
  std::vector<Parametro> parametros;
  std::vector<TipoColumna> tipos;
};

// The type of each condition: that of the field of the same name (without
// case); unchanged when there is none.
void AsignaTipoCampos(DAT_FILTRO* filtros, short n, std::span<const CampoBDE> campos);
// "=", "<", ">", "<=", ">=", "LIKE", "IN"; null for another operator.
const char* DameOperador(E_OPERADOR op);
// "OR" when condition i joins its predecessor (see above), else "AND".
const char* DameOperadorUnion(const DAT_FILTRO* filtros, short i);
// The value of a condition as a parameter; lonCampo: the field's length
// (texts are filled to it). kValorInvalido when its type has no SQL value.
short DameValor(const DAT_FILTRO& f, int lonCampo, Parametro& out);
// The LIKE pattern of a text with the user's "?" wildcards: the last "?" is
// one byte, and going left a "?" before a one-byte wildcard makes with it a
// run ("%"), further "?" before that run are absorbed, any other "?" is one
// byte (AB?? -> AB%, A?B?? -> A_B%, ?A? -> _A_, A??B?? -> A__B%). Literal
// "%", "_" and "\" are escaped with "\".
std::string FormateaValor(std::string_view valor);

// The WHERE part of the conditions (and the join with the second table t2,
// when not empty) appended to out.texto, their values to out.parametros;
// each condition's fragment goes to its texto. 0, kSqlInvalido or
// kValorInvalido as ArmaStrQuery.
short AddFiltros(const DefTabla& tabla, std::span<const CampoBDE> campos, DAT_FILTRO* filtros, short n,
                 const std::string& t2, ConsultaArmada& out);

// The query over tabla (its definition as the engine describes it; campos
// its fields) for the conditions and the order column (null: none). Each
// condition's fragment goes to its texto. 0, or kSqlInvalido (a name that is
// no column, a join without the condition before it) or kValorInvalido (a
// value without SQL form).
short ArmaStrQuery(const DefTabla& tabla, std::span<const CampoBDE> campos, DAT_FILTRO* filtros, short n,
                   const char* orden, ConsultaArmada& out);

}  // namespace motor
