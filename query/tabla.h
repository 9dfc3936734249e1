// The data dictionary of fields that formulas name: one `tabla` per table a
// query can read, each with its array of `CampoDesc`.
//
// A formula names a field by its reference name, such as "<Clie-Nombre>"
// (compared without regard to case). The evaluator finds the field's bytes in
// the current record of the table's data file: `off` bytes from the start of
// the record, `lon` bytes long, stored as its data type `tipo` says.
#pragma once
#include <cstdint>

// One field of a table.
struct CampoDesc {
  char nombre[30];      // reference name, NUL-terminated, starting with "<"
  std::int16_t lon;     // length in bytes
  std::int16_t tipo;    // data type of the dictionary (storage, see lee_campo.h)
  std::int16_t tipo2;   // second field attribute of the dictionary
  std::int16_t off;     // offset of the field in the file's record
  std::int16_t liga;    // resource number of the table the field names, 0 = none
};

// One table of the data dictionary.
struct tabla {
  CampoDesc* campos;       // its fields (num_campos of them)
  char titulo[31];         // display name, 30 characters and a NUL
  std::int16_t archivo;    // dictionary number of the table's data file
  std::int16_t indice;     // second table attribute: its main index entry
  std::int16_t num_campos; // number of fields
  std::int16_t recurso;    // resource number of the table's description
};
