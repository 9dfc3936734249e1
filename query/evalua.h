// Evaluating compiled formulas against the current records.
//
// The evaluator keeps one process-wide state (`EvalState`), made current by
// `IniVarsEval`: the variables table, the work area of field reads and the
// stack with its texts. The operator table is constant data. Evaluations
// run on one thread, one at a time.
//
// A program runs on a stack of values, each a number or a text (at most
// kMaxTexto bytes; longer texts are cut):
//  - a numeric constant pushes its value, a string constant its text;
//  - a field reference pushes the field of the current record of its table's
//    file by its storage (lee_campo.h): a text field its bytes (at most 99,
//    up to the first zero byte), a number field its value, a date field its
//    day number;
//  - date variables push nothing;
//  - an operator takes the two top values, when the operator table has an
//    entry for its character and their types, and pushes the result; with no
//    such entry (or fewer than two values) the stack stays as it is.
// The value at the bottom of the stack is the result: a number gives the
// number, its text laid in the mask "##,###,###,###,###.###" and the type 0; a
// text gives the text, its length and the type 1. A program of one token gives
// that token's value directly: a field gives its text, its number and the
// field's data type as the type.
//
//   LEFT RIGHT OP  RESULT  OPERATION
//   num  num   + - * / ^  num   arithmetic; x/0 is 0; "^" is the power
//   num  num   < > = & |  num   1 or 0: "<=" "<" ">=" ">" compare, "=" is exact,
//                               "<>" is 1 unless Iguales; "&" and, "|" or
//   text num   +    text  the text and the number in its mask, in operand order
//   text text  < > =  num text comparison (below)
//   text text  +    text  concatenation
//
// Text comparison of a (below) and b (top), lengths la and lb, m the smaller
// and M the larger, c(n) the byte-wise comparison of the first n characters:
// "<=" c(m) <= 0; "<>" c(m) != 0; "<" c(m) < 0; "=" la = lb and c(M) = 0;
// ">=" c(M) >= 0; ">" c(m) > 0.
#pragma once
#include <cstdint>

#include "query/programa.h"
#include "query/tabla.h"
#include "query/tabla_vars.h"

// The result of one evaluation.
struct Resultado {
  char* texto;         // at least kLonResultado bytes, filled by ejecuta
  double numero;
  std::uint8_t tipo;   // 0 number, 1 text, or a field's data type
};
constexpr int kLonResultado = 100;

// Mask of the text of a numeric result.
inline constexpr char kMascNumero[] = "##,###,###,###,###.###";

// Longest text value, and the result text buffer.
constexpr int kLonTextoEval = 1016;
constexpr int kMaxTexto = kLonTextoEval - 1;

// Operand types of the operator table.
constexpr std::uint8_t kValNumero = 3;
constexpr std::uint8_t kValTexto = 4;

struct OperatorEntry {
  enum Operacion : std::uint8_t { kAritmetica, kTextoNumero, kLogica, kComparaTexto, kConcatena };
  std::uint8_t izq;
  std::uint8_t der;
  char op;
  std::uint8_t res;
  Operacion operacion;
};

// Makes vars the current variables table and prepares the evaluation state
// (once). Answers 1, or -1 (and no state) when memory runs out.
int IniVarsEval(TablaVars* vars);

// The evaluation state stops using vars when it is the current variables table
// (its owner is freeing it).
void SueltaVarsEval(const TablaVars* vars);

// Releases the evaluation state; a later evaluation answers failure until
// IniVarsEval runs again.
void LiberaEvalState();

// Evaluates the postfix program (code and type string) against the records:
// an array of kNumRegistros buffers (posicion.h), records[Posicion(file)]
// being the current record of a file (kLonRegistro bytes, or null: a record
// of zero bytes). The code's tokens end at 0xFF (a token that reaches a NUL
// first ends the program). texto receives the result text (kLonTextoEval
// bytes). Answers 1, or -1 without an evaluation state.
int evalua(const char* codigo, const char* tipos, double& numero, char* texto,
           std::uint8_t& tipo, const tabla* tablas, char** records, std::int16_t num_tablas);

// Evaluates the formula of a compiled EVA line (its second atom; a missing
// atom evaluates as the number 0) against the records, as evalua does. The
// program's fields are found in the tables once, when the program is first
// given these tables (the address and count): tables must not change while
// they are in use. Answers 0 and fills res (number, type and
// the first kLonResultado - 1 bytes of the text, NUL-terminated); -48 without
// an evaluation state, res then holding 0 and an empty text. The state stays
// valid for the next evaluation in every case.
int ejecuta(Resultado& res, Codigo* codigo, const tabla* tablas, char** records,
            std::int16_t num_tablas);

// The result of EvaluaLinea before its text is laid out: the text of a number
// is made only when TextoResultado asks for it.
struct ResultadoEval {
  const char* texto;   // texto_lon bytes, not terminated; valid until the next
  int texto_lon;       // evaluation (they lie in the evaluation state or a record)
  double numero;
  std::uint8_t tipo;   // as Resultado::tipo
  bool texto_numero;   // the text is numero laid in kMascNumero (texto unused)
};

// ejecuta without the copy of the text: the same evaluation, the same number,
// type and (through TextoResultado) text; -48 without an evaluation state
// (number 0, type 0, empty text).
int EvaluaLinea(ResultadoEval& res, Codigo* codigo, const tabla* tablas, char** records,
                std::int16_t num_tablas);

// The decoded program of the formula of a compiled EVA line (its second atom),
// for a caller that evaluates the line many times; null when the line has no
// such atom or it was not decoded (EvaluaLinea then decodes it each time).
Programa* ProgramaDe(Codigo* codigo);
// EvaluaLinea of the line whose program ProgramaDe gave.
int EvaluaPrograma(ResultadoEval& res, Programa& prog, const tabla* tablas, char** records,
                   std::int16_t num_tablas);

// The field step of a program of one field token found in these tables (the
// fields are found in them first, as EvaluaPrograma does), or null for any
// other program. While the evaluation state exists (EstadoEval), EvaluaPrograma
// gives for such a program the field of its file's current record as LeeCampo
// reads it: the text, the number and the field's data type cut to 8 bits.
const Paso* CampoUnico(Programa& prog, const tabla* tablas, std::int16_t num_tablas);
// Whether the evaluation state exists (IniVarsEval ran and LiberaEvalState did
// not follow it): without it every evaluation answers -48.
bool EstadoEval();

// The text of res, at most max bytes, into destino followed by a NUL (max + 1
// bytes); answers its length.
int TextoResultado(const ResultadoEval& res, char* destino, int max);

// True when |a - b| <= 0.000001.
bool Iguales(double a, double b);

// The code and the type string of the n-th atom of a chain (from 0). When it
// does not exist, encontrado is 0 and the defaults are given: code "0.0"
// followed by 0xFF, type string of the single code 4.
const char* da_cad(std::int16_t n, const Lis_item* item, std::int16_t& encontrado);
const char* da_tip(std::int16_t n, const Lis_item* item, std::int16_t& encontrado);

// 1 for an operand type code, 2 for an operator type code (25-29, 31-35).
std::int16_t da_tip(char tipo);
