// The pieces of the program's resource module, one per table file of this
// folder, and the resource ids the system knows them by.
#pragma once
#include <cstdint>
#include <span>

#include "platform/resources.h"

namespace gexres {

inline constexpr std::uint16_t kApplicationId = 32005;
inline constexpr std::uint16_t kDictionaryId = 32235;
inline constexpr std::uint16_t kDataFileMapId = 32234;
inline constexpr std::uint16_t kQueryTablesId = 32444;
inline constexpr std::uint16_t kStatisticsTablesId = 32445;

std::span<const plat::Resource> DictionaryResources();         // 32235, 32234
std::span<const plat::Resource> TableDescriptionResources();   // 21200-21238
std::span<const plat::Resource> TableListResources();          // 32444, 32445
std::span<const plat::Resource> ApplicationResources();        // 32005

}  // namespace gexres
