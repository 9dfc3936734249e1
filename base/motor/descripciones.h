// The field descriptions of the engine tables, read from the program's
// resources (through the application object): the stored fields of a table
// description, of a control-record description, and the ids of a composite
// description. Names are upper-cased; fields that are not stored are left
// out; offsets are cumulative.
#pragma once
#include <cstdint>
#include <vector>

#include "base/motor/codec.h"

namespace motor {

// The stored fields of field description id; false when it is missing or malformed.
bool CamposDeTabla(short id, std::vector<CampoBDE>& out);
// The stored fields of control-record description id (0: NUM_REGS, type 35, 4 bytes).
bool CamposDeControl(short id, std::vector<CampoBDE>& out);
// The description ids of composite description id.
bool IdsCompuestos(short id, std::vector<std::uint16_t>& out);

}  // namespace motor
