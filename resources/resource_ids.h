// The resource ids of the program's module, the one place they are written:
// the application resource, the data dictionary and data-file map, the table
// lists and the table descriptions that code asks for by name (their
// definitions, 21200-21238, are in table_descriptions.cc).
#pragma once
#include <cstdint>

namespace gexres {

inline constexpr std::uint16_t kApplicationId = 32005;
inline constexpr std::uint16_t kDictionaryId = 32235;  // the file table and index dictionary
inline constexpr std::uint16_t kDataFileMapId = 32234;
inline constexpr std::uint16_t kQueryTablesId = 32444;
inline constexpr std::uint16_t kStatisticsTablesId = 32445;

// Table descriptions.
namespace tabla {
inline constexpr std::int16_t kClie = 21200;
inline constexpr std::int16_t kProv = 21201;
inline constexpr std::int16_t kFact = 21203;
inline constexpr std::int16_t kFactPar = 21204;  // lines of sales documents
inline constexpr std::int16_t kMinv = 21205;
inline constexpr std::int16_t kComp = 21207;
inline constexpr std::int16_t kCompPar = 21208;  // lines of purchases
inline constexpr std::int16_t kInve = 21209;
inline constexpr std::int16_t kVend = 21210;
inline constexpr std::int16_t kCxc = 21213;      // receivables
inline constexpr std::int16_t kCxp = 21214;      // payables
inline constexpr std::int16_t kMult = 21215;
inline constexpr std::int16_t kControlVentas = 21226;
inline constexpr std::int16_t kControlCompras = 21227;
}  // namespace tabla

}  // namespace gexres
