// The predefined measures of the statistics modules: their tags (how an
// accumulator's formula names them), their function codes, the two-pass
// measures of documents and the movement-type presets of inventory
// movements.
//
// Customers and suppliers compare the whole formula with the customer tags
// (statistics on CLIE) or the supplier tags (any other). The other modules
// look for the formula inside each tag padded with blanks to the module's
// longest tag (inventory 45 characters, movements 31, documents 40), in code
// order: the first tag holding it gives the code. No match: -1, the module's
// default function (a double at the offset the formula gives as a number).
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr int kFuncDefault = -1;
// The documents' two-pass measures: returns / amount.
inline constexpr int kFuncDevEntreVtas = 4;
inline constexpr int kFuncAcumDevEntreVtas = 5;

int GetFuncClpv(const char* formula, bool esCliente);
int GetFuncInvEst(const char* formula);
int GetFuncMinvEst(const char* formula);
int GetFuncFactComp(const char* formula);

// The tag of a code (unpadded) into buffer[size]; empty for an unknown code.
void SetFuncClpv(int codigo, char* buffer, std::size_t size, bool esCliente);
void SetFuncInvEst(int codigo, char* buffer, std::size_t size);
void SetFuncMinvEst(int codigo, char* buffer, std::size_t size);
void SetFuncFactComp(int codigo, char* buffer, std::size_t size);
// The tag of a code, or null (for the tables of predefined accumulators).
const char* TagClpv(int codigo, bool esCliente);
const char* TagInvEst(int codigo);
const char* TagMinvEst(int codigo);
const char* TagFactComp(int codigo);

// 4 or 5 when the formula is exactly one of the two two-pass tags, else -1.
int EsAcumuladoDe2pasosFactComp(const char* formula);

// Sets the bits of a preset's movement types in a movement-type set and
// adds their number to its count, unless the set stands for every type.
//   kind  types
//   1     2, 4, 51         4   1, 57
//   2     1, 52, 57        5   2
//   3     4, 51            6   52
//   7     every type but 1, 52 and 57 (all bytes 255, those cleared, count 95)
//   100   every type (all bytes 255, count 100)
// Other kinds change nothing.
void ColocaTmovs(int tipo, std::uint8_t* tmovs);
// The preset of a movement function code: 0 (no preset: the filter's own
// set applies) for code 9 and unknown codes.
int PresetMinv(int codigo);
