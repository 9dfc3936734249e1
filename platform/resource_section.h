// The raw-data resources that the running program's own file carries: on
// Windows the RCDATA resources of its resource section (compiled in with
// windres); a Linux program file carries none, and the program installs its
// compiled-in tables instead (resources/program_resources.h).
#pragma once
#include "platform/resources.h"

namespace plat {

// The module of those resources, read once; null when the file has none.
const ResourceModule* ResourceSection();

}  // namespace plat
