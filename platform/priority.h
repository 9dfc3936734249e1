// Process priority.
#pragma once

namespace plat {

// The idle priority class of the window system: the lowest scheduling
// priority (nice 19). False when the system refuses.
bool SetIdlePriority();

}  // namespace plat
