// A Linux program file has no resource section.
#include "platform/resource_section.h"

namespace plat {

const ResourceModule* ResourceSection() { return nullptr; }

}  // namespace plat
