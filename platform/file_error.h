// The causes of a failed file operation, as the file abstraction reports them,
// and their mapping from errno.
#pragma once

namespace plat {

enum class FileCause : unsigned char {
  kNone,           // no failure
  kNotFound,       // no such file or folder
  kAccessDenied,   // permissions, a sharing conflict, not a regular file,
                   // or an access the handle was not opened for
  kInvalidMode,    // an open mode, offset or origin that makes no sense
  kInvalidHandle,  // not an open handle
  kTargetExists,   // rename onto an existing name
  kTooMany,        // the handle budget or the descriptor limit is used up
  kOther,
};

FileCause CauseFromErrno(int err);

}  // namespace plat
