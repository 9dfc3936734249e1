// The pieces of the program's resource module, one per table file of this
// folder (their ids: resource_ids.h).
#pragma once
#include <cstdint>
#include <span>

#include "platform/resources.h"
#include "resources/resource_ids.h"

namespace gexres {

std::span<const plat::Resource> DictionaryResources();         // 32235, 32234
std::span<const plat::Resource> TableDescriptionResources();   // 21200-21238
std::span<const plat::Resource> TableListResources();          // 32444, 32445
std::span<const plat::Resource> ApplicationResources();        // 32005

}  // namespace gexres
