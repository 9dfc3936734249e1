// Splitting a formula line into atoms: the command word and its arguments.
//
// A line is a command word followed by comma-separated arguments, such as
// "eva <Clie-Saldo>*2". `TomEval::Tokens` prepares the line in three steps:
//
//  1. Comma marking (`quita_comas`): a comma inside double quotes, or inside
//     parentheses or brackets, must not split the line; it is marked (0xFF in
//     quotes, 0xFE in a nesting) until the atom is cleaned. Nesting that goes
//     below 0 or does not come back to 0 is "Par\xE9ntesis desbalanceados".
//  2. Atom splitting (`tomos`): the line state machine of vel_tom.cc runs over
//     the upper-cased characters; each stretch that ends in an accepting state
//     is an atom. "COM..." and a leading backslash are comments (no atom); a
//     backslash outside quotes ends the line.
//  3. Cleaning (`inserta`): blanks, tabs, commas and line feeds outside quotes
//     are removed, the first "]" outside quotes becomes ")" (a text constant
//     keeps its brackets), marked commas become commas again, and the command
//     word is upper-cased. An atom left empty is no atom.
//
// The error code of `Tokens` is one more than the number of the message in the
// compiler's catalogue (interprete.h): 2 "Comando inv\xE1lido", 3 "Cadena
// inv\xE1lida", 9 "Expresi\xF3n inv\xE1lida", 38 "Par\xE9ntesis desbalanceados".
#pragma once
#include <cstdint>
#include <string_view>

// Working buffers of the language are 255 bytes.
constexpr int kLonBuffer = 255;

class VelTom {
 public:
  // Error codes of the splitter (catalogue number + 1).
  static constexpr std::int16_t kErrComando = 2;      // "Comando inv\xE1lido"
  static constexpr std::int16_t kErrCadena = 3;       // "Cadena inv\xE1lida"
  static constexpr std::int16_t kErrExpresion = 9;    // "Expresi\xF3n inv\xE1lida"
  static constexpr std::int16_t kErrParentesis = 38;  // "Par\xE9ntesis desbalanceados"

  // Marks the commas of line (NUL-terminated, changed in place) that must not
  // split it. Answers 0, or kErrParentesis for unbalanced nesting.
  static std::int16_t quita_comas(char* line);
  // Removes blanks, tabs, commas and line feeds outside quotes, in place.
  static void quita_bcos(char* text);
  // The first "]" outside quotes becomes ")", in place.
  static void cierra_corchete(char* text);
  // Marked commas (0xFF, 0xFE) become commas again, in place.
  static void pon_comas(char* text);
  // Upper-cases the ASCII letters, in place.
  static void mayus(char* text);
};

class TomEval : public VelTom {
 public:
  // At most this many atoms per line (a line of 255 bytes has no more).
  static constexpr int kMaxAtomos = 128;

  // Splits line (NUL-terminated, at most kLonBuffer bytes; a longer line or
  // one holding the bytes 0xFF or 0xFE is refused with kErrExpresion). Answers
  // the error code, also kept in Error(); the atoms of a failed line are gone.
  std::int16_t Tokens(const char* line);

  std::int16_t Error() const { return error_; }
  std::int16_t NumAtomos() const { return num_atomos_; }
  // The i-th atom, cleaned (NUL-terminated); "" out of range.
  const char* Atomo(std::int16_t i) const;

 private:
  // Runs the line state machine over work_ and stores the atoms.
  std::int16_t tomos();
  // Cleans the stretch [inicio, fin) of work_ and stores it as the next atom.
  void inserta(int inicio, int fin);

  char work_[kLonBuffer + 1] = {};
  // The atoms, each NUL-terminated, one after the other.
  char atomos_[kLonBuffer + kMaxAtomos + 1] = {};
  std::int16_t inicio_atomo_[kMaxAtomos] = {};
  std::int16_t lleno_ = 0;
  std::int16_t num_atomos_ = 0;
  std::int16_t error_ = 0;
};
