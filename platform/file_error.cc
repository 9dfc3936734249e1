// errno to the causes of the file abstraction.
#include "platform/file_error.h"

#include <errno.h>

namespace plat {

// Several errors share a cause, so the exact reason is lost here: a full disk and an input/output
// error both become kOther. EAGAIN, which a non-waiting lock gives when another holds it, counts
// as access denied.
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
    default:
      return FileCause::kOther;
  }
}

// The texts are constants the caller must not free, in Windows-1252: \xE1 is an accented a.
const char* TextoCausa(FileCause cause) {
  switch (cause) {
    case FileCause::kNone:
      return "sin error";
    case FileCause::kNotFound:
      return "no existe";
    case FileCause::kAccessDenied:
      return "permiso denegado";
    case FileCause::kInvalidMode:
      return "modo de apertura inv\xE1lido";
    case FileCause::kInvalidHandle:
      return "archivo no abierto";
    case FileCause::kTargetExists:
      return "ya existe";
    case FileCause::kTooMany:
      return "demasiados archivos abiertos";
    // Leaves the switch for the general text below, which also serves a value outside the
    // enumeration.
    case FileCause::kOther:
      break;
  }
  return "error del sistema";
}

// Names first the errors that CauseFromErrno would blur: EROFS would read as a denied permission
// and ENOTDIR as a missing file. The rest go through their cause, so ENOENT gives "no existe".
const char* TextoErrno(int err) {
  switch (err) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return "no queda espacio en el disco";
    case EIO:
      return "error de entrada/salida";
    case EROFS:
      return "sistema de archivos de solo lectura";
    case EISDIR:
      return "es una carpeta";
    case ENOTDIR:
      return "una parte de la ruta no es una carpeta";
    case ENAMETOOLONG:
      return "nombre demasiado largo";
    default:
      return TextoCausa(CauseFromErrno(err));
  }
}

}  // namespace plat
