// errno to the causes of the file abstraction.
#include "platform/file_error.h"

#include <errno.h>

namespace plat {

// Takes the value as an argument, so the caller must read errno before another call can change it.
FileCause CauseFromErrno(int err) {
  switch (err) {
    case 0:
      return FileCause::kNone;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return FileCause::kNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
    case EAGAIN:
      return FileCause::kAccessDenied;
    case EINVAL:
      return FileCause::kInvalidMode;
    case EBADF:
      return FileCause::kInvalidHandle;
    case EEXIST:
    case ENOTEMPTY:
      return FileCause::kTargetExists;
    case EMFILE:
    case ENFILE:
      return FileCause::kTooMany;
    // Errors of the device itself, such as EIO and ENOSPC, end here, so a caller cannot tell them
    // apart by cause.
    default:
      return FileCause::kOther;
  }
}

}  // namespace plat
