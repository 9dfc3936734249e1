// Analysing one argument of a formula line into tokens, and turning them into
// a postfix program.
//
// `TokEval::Items` runs the expression state machine of vel_tok.cc over the
// argument (after the line splitter removed its blanks), classifies every
// token (`NewTokEval::analiza_item`), gives it a kind, a priority and a type
// code, and, when the whole argument is valid, converts the tokens into
// postfix order (`VelTok::posfija`). The result is the postfix program:
//
//   Codigo()  the token texts in postfix order, each followed by the byte 0xFF,
//             then one more 0xFF ("2\xFF" "3\xFF" "+\xFF" "\xFF")
//   Tipos()   one type code per token, in the same order, NUL-terminated
//
// The type codes are what the evaluator (evalua.h) runs on:
//
//   CODE  TOKEN
//   12    numeric constant ("3", "-2.5", ".5"), also the "-1" of a unary minus
//   22    date variable: a number token whose first or second character is F
//   6     string constant: the text between the quotes, \" read as "
//   n     a variable or field reference <name>: the type of its variable
//   25    "<=", ">=", "<>"
//   27    "<" after a numeric operand      33  "<" after a string constant
//   28    ">" after a numeric operand      34  ">" after a string constant
//   29    "+"; also "=" after a string constant
//   31    "-", "*", "/", "^", "&", "|", "," and the "*" of a unary minus
//   32    "="
//   35    "!"
//   26    "(" and ")"; an identifier that is the whole text (the command word)
//
// Codes 25-29 and 31-35 are operators; every other code is an operand.
#pragma once
#include <cstdint>
#include <string_view>

#include "query/tabla.h"
#include "query/tabla_vars.h"
#include "query/vel_tom.h"

// Type codes of the tokens.
constexpr std::uint8_t kTipoCadena = 6;
constexpr std::uint8_t kTipoFecha = 7;  // date variable (a variable's type)
constexpr std::uint8_t kTipoNumero = 12;
constexpr std::uint8_t kTipoCampoNumerico = 16;
constexpr std::uint8_t kTipoCampoCadena = 17;
constexpr std::uint8_t kTipoVarFecha = 22;
constexpr std::uint8_t kTipoRelacional = 25;
constexpr std::uint8_t kTipoParentesis = 26;
constexpr std::uint8_t kTipoMenorNum = 27;
constexpr std::uint8_t kTipoMayorNum = 28;
constexpr std::uint8_t kTipoMas = 29;
constexpr std::uint8_t kTipoOperador = 31;
constexpr std::uint8_t kTipoIgual = 32;
constexpr std::uint8_t kTipoMenorCad = 33;
constexpr std::uint8_t kTipoMayorCad = 34;
constexpr std::uint8_t kTipoNo = 35;

// Result types of a whole argument (getTipoRes).
constexpr std::int16_t kResTexto = 6;
constexpr std::int16_t kResFecha = 7;
constexpr std::int16_t kResNumero = 12;

// Finds the field whose reference name equals nombre (blanks around it
// removed; the name must start with "<"), without regard to case, searching
// the tables in order and each table's fields in order. Answers true with the
// table and field indexes of the first match; false with both -1.
bool EsCampo(std::string_view nombre, std::int16_t num_tablas, const tabla* tablas,
             std::int16_t& num_tabla, std::int16_t& num_campo);

// The token record of one argument and the postfix conversion.
class VelTok {
 public:
  // Error codes of the analysis.
  static constexpr std::int16_t kErrMemoria = 1;
  static constexpr std::int16_t kErrClasifica = 6;  // a token could not be classified
  static constexpr std::int16_t kErrLexico = 9;

  // Token kinds.
  static constexpr std::uint8_t kClaseReferencia = 1;
  static constexpr std::uint8_t kClaseNumero = 3;
  static constexpr std::uint8_t kClaseCadena = 4;
  static constexpr std::uint8_t kClaseOperador = 5;
  static constexpr std::uint8_t kClaseOperador2 = 6;
  static constexpr std::uint8_t kClaseAbre = 7;
  static constexpr std::uint8_t kClaseCierra = 8;

  // Priority of the operator starting with c (followed by sig):
  //   8 "(" ")"   7 "@"   6 "^"   5 "*" "/"   4 "+" "-"   3 "<=" ">="
  //   2 "=" "<>"  1 "&" "|" "<" ">" "!" "," and any other character.
  static std::int16_t Prioridad(char c, char sig);

  // Empties the token record and the program.
  void ini();
  // Converts the tokens into the postfix program. Answers 0, or kErrClasifica
  // for a ")" without its "(" or a "(" without its ")".
  std::int16_t posfija();

  const char* Codigo() const { return codigo_; }
  const char* Tipos() const { return tipos_; }
  std::int16_t NumTokens() const { return num_tokens_; }
  std::int16_t Error() const { return error_; }
  std::int16_t PosError() const { return pos_error_; }

 protected:
  // Appends a token; false (and kErrLexico) when the program would not fit
  // its 255-byte buffer.
  bool agrega(std::string_view texto, std::uint8_t clase, std::uint8_t tipo);

  static constexpr int kMaxTokens = kLonBuffer / 2;

  char textos_[kLonBuffer] = {};  // token texts, each followed by 0xFF
  std::int16_t lleno_ = 0;
  std::uint8_t inicio_[kMaxTokens] = {};
  std::uint8_t prior_[kMaxTokens] = {};
  std::uint8_t clases_[kMaxTokens] = {};
  std::uint8_t tipos_tok_[kMaxTokens] = {};
  std::int16_t num_tokens_ = 0;
  std::int16_t error_ = 0;
  std::int16_t pos_error_ = 0;

  char codigo_[kLonBuffer] = {};
  char tipos_[kLonBuffer] = {};
};

class TokEval : public VelTok {
 public:
  virtual ~TokEval() = default;

  // Analyses one argument (NUL-terminated). The variables (inf, vars) and the
  // tables may be null. When usadas is given, usadas[t] becomes 1 for every
  // table t in which a referenced field was found (one byte per table).
  // Answers the error code: 0, kErrMemoria, kErrClasifica or kErrLexico.
  std::int16_t Items(const char* texto, const InfTablaVars* inf, const TablaVars* vars,
                     std::int16_t num_tablas, const tabla* tablas, char* usadas);

  // 6 when a type code is 6 or 17 (text), else 7 when one is 7 (date), else 12.
  std::int16_t getTipoRes() const { return tipo_res_; }
  // Type code of the program's last token; 0 when a reference named no
  // variable or field.
  std::int16_t TipoUltimo() const { return tipo_ultimo_; }

 protected:
  // Classifies the token that ended in the accepting state `estado` and
  // appends it. Answers false with error_ set when it cannot.
  virtual bool analiza_item(int estado, std::string_view token) = 0;

  const InfTablaVars* inf_ = nullptr;
  const TablaVars* vars_ = nullptr;
  std::int16_t num_tablas_ = 0;
  const tabla* tablas_ = nullptr;
  char* usadas_ = nullptr;
  std::int16_t tipo_ultimo_ = 0;

 private:
  // Runs the expression state machine over texto.
  std::int16_t tomos(std::string_view texto);
  void calcula_tipo_res();

  std::int16_t tipo_res_ = kResNumero;
};

class NewTokEval : public TokEval {
 protected:
  bool analiza_item(int estado, std::string_view token) override;

 private:
  bool agrega_numero(std::string_view token, std::uint8_t tipo);
  bool agrega_referencia(std::string_view token);
  bool agrega_cadena(std::string_view token);
  // A leading "-" before an operand becomes the constant -1 and "*".
  bool agrega_menos_uno();
};
