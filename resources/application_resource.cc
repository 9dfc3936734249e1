// The application resource (32005): the program's title, its application id
// and its help file, read by the application object at start. The byte after
// the title is the low byte of the first id; it is not the letter e, which
// would mark a receivables edition.
#include "resources/resource_format.h"
#include "resources/resource_parts.h"

namespace gexres {
namespace {

constexpr ApplicationInfo kApplication{"GEXWEB 2.0", 20, "", 0, "GEXWEB.HLP"};

constexpr plat::Resource kResources[] = {
    {plat::kRcData, kApplicationId, kEncoded<kApplication>},
};

}  // namespace

std::span<const plat::Resource> ApplicationResources() { return kResources; }

}  // namespace gexres
