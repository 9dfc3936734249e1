// The causes of a failed file operation, as the file abstraction reports them,
// their mapping from errno, and their words for a person.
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

// The cause in words, as a person reads it after a file name: "no existe",
// "permiso denegado", ... (Windows-1252).
const char* TextoCausa(FileCause cause);

// An errno value in words, in the same style ("no queda espacio en el disco",
// "error de entrada/salida", ...); the causes above for the others.
const char* TextoErrno(int err);

}  // namespace plat
