/*
 * Drops the calling process to nice 19 and reports success.
 */
#include "platform/priority.h"

#include <sys/resource.h>

namespace plat {

bool SetIdlePriority() { return ::setpriority(PRIO_PROCESS, 0, 19) == 0; }

}  // namespace plat
