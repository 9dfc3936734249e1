// Win32 error codes as errno values, so that the causes of a failed call map
// as on Linux (platform/file_error.h).
#pragma once

namespace plat {

// errno for a Win32 error code.
int ErrnoFromWin32(unsigned long code);
// errno = ErrnoFromWin32(GetLastError()).
void SetErrnoFromLastError();

}  // namespace plat
