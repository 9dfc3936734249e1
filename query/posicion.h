// Where the current record of a data file lies among the record buffers that
// a query run hands to the evaluator.
#pragma once
#include <cstdint>

// Number of record buffers of a query run; a slot is below it.
constexpr int kNumRegistros = 18;

// The slot of the file's buffer: the number paired with the data file in the
// base library's file position table (the data-file to main-index map, loaded
// on first use); -1 when the file is not listed.
std::int16_t Posicion(std::int16_t archivo);
