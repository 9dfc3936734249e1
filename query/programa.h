// Compiled formula lines.
//
// A compiled line (`Codigo`) is a chain of stretches (`Arb_item`), each a chain
// of compiled atoms (`Lis_item`). An atom keeps its postfix program as the
// analyser gave it (code and type string, vel_tok.h) and, beside it, the same
// program decoded once into steps (`Programa`): constants converted, operators
// split into their characters and field references found in the tables, so
// that an evaluation neither parses nor searches.
#pragma once
#include <cstdint>
#include <memory>

#include "query/tabla.h"
#include "query/vel_tom.h"

// One step of a decoded program.
struct Paso {
  enum Clase : std::uint8_t {
    kConstante,  // push numero
    kCadena,     // push the text of the token
    kCampo,      // push the field's value
    kNada,       // date variables: nothing is pushed
    kOperador,   // apply op (op2: second character, or NUL)
  };
  Clase clase;
  char op;
  char op2;
  std::uint8_t inicio;           // the token's text: codigo + inicio, lon bytes
  std::uint8_t lon;
  std::int16_t posicion;         // field: slot of its file's record buffer, -1 none
  const CampoDesc* campo;        // field: found in the tables, null when not
  double numero;                 // constant: its value
};

// A postfix program decoded into steps.
struct Programa {
  static constexpr int kMaxPasos = kLonBuffer / 2;

  const char* codigo = nullptr;      // the code the steps' texts lie in
  std::int16_t num_pasos = 0;
  const tabla* tablas = nullptr;     // tables the fields were found in
  std::int16_t num_tablas = -1;
  Paso pasos[kMaxPasos];
};

// Decodes the code and type string (one type code per token) into prog; the
// fields are found in the tables (Resuelve). Tokens without a type code are
// left out.
void Decodifica(const char* codigo, const char* tipos, const tabla* tablas,
                std::int16_t num_tablas, Programa& prog);

// Finds the program's fields in these tables and remembers the tables.
void BuscaCampos(Programa& prog, const tabla* tablas, std::int16_t num_tablas);

// Finds the program's fields in these tables, unless they were found in them
// already (the check is made on every evaluation).
inline void Resuelve(Programa& prog, const tabla* tablas, std::int16_t num_tablas) {
  if (prog.tablas != tablas || prog.num_tablas != num_tablas) BuscaCampos(prog, tablas, num_tablas);
}

// One compiled atom.
struct Lis_item {
  char* codigo = nullptr;  // postfix code: token texts each followed by 0xFF,
                           // one more 0xFF and a NUL
  char* tipos = nullptr;   // postfix type string, NUL-terminated
  std::int16_t tipo = 0;   // type code of the atom's last token
  Lis_item* sig = nullptr;
  std::unique_ptr<Programa> programa;  // the code decoded
  ~Lis_item();
};

// One stretch of atoms.
struct Arb_item {
  Lis_item* item = nullptr;
  Arb_item* sig = nullptr;
  ~Arb_item();
};

// One compiled line.
struct Codigo {
  Arb_item* arbol = nullptr;
  ~Codigo();
};
