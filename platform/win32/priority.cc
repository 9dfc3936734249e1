/*
 * Puts the whole process, not one thread, in the idle priority class.
 */
#include "platform/priority.h"

#include "platform/win32/windows_api.h"

namespace plat {

bool SetIdlePriority() { return ::SetPriorityClass(::GetCurrentProcess(), IDLE_PRIORITY_CLASS) != 0; }

}  // namespace plat
