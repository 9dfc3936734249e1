// The variables table of the formula compiler and its description.
//
// A reference <name> that matches no variable is looked up as a field of the
// data dictionary (tabla.h); it then takes the type code of one of two
// variables: the one named by indices[0] for fields of text and date types, the
// one named by indices[4] for all others. A query run uses six variables with
// the indexes 0-5, all with an empty name and the type code 16 (numeric field),
// so every field reference of a query compiles with the type code 16.
#pragma once
#include <cstdint>

#include "base/fech.h"

// Description of a variables table.
struct InfTablaVars {
  std::int16_t num_vars;    // number of entries
  std::int16_t indices[6];  // entries used for field references (see above)
};

// One variable.
struct TablaVars {
  char nombre[19];      // name, compared over 19 characters; "" = none
  std::int16_t lon;     // 5
  fech* fecha;          // date of a date variable; null = today
  std::uint8_t marca;   // 0
  std::int16_t tipo;    // type code given to a reference to it
};
