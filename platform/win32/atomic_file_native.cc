// Files replaced whole on Windows: created new, flushed to the disk and moved
// over the target (MoveFileExA, replacing and written through).
#include "platform/atomic_file_native.h"

#include <errno.h>
#include "platform/win32/windows_api.h"

#include "platform/file_sys.h"

namespace plat::native {

namespace {

void* H(std::intptr_t f) { return reinterpret_cast<void*>(f); }

}  // namespace

unsigned long ProcessNumber() { return static_cast<unsigned long>(::GetCurrentProcessId()); }

bool ReplaceableTarget(const std::string& target) {
  const DWORD a = ::GetFileAttributesA(target.c_str());
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) {
    errno = EISDIR;
    return false;
  }
  return true;
}

std::intptr_t CreateTemp(const std::string& path) {
  void* h = Sys().create_file(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  return h ? reinterpret_cast<std::intptr_t>(h) : -1;
}

bool Seal(std::intptr_t f, const std::string&, bool) { return Sys().flush(H(f)) == 0; }

bool CloseFile(std::intptr_t f) { return Sys().close(H(f)) == 0; }

bool PutInPlace(const std::string& temp, const std::string& target, bool keepTarget) {
  // A read-only target stays read-only; the new file gets its attribute.
  const DWORD a = ::GetFileAttributesA(target.c_str());
  const bool readOnly = keepTarget && a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
  if (readOnly) ::SetFileAttributesA(target.c_str(), a & ~DWORD{FILE_ATTRIBUTE_READONLY});
  const bool ok = Sys().move(temp.c_str(), target.c_str(), true) == 0;
  if (readOnly) {
    const int err = errno;
    ::SetFileAttributesA(target.c_str(), a);
    errno = err;
  }
  return ok;
}

void RemoveFile(const std::string& path) { Sys().remove(path.c_str()); }

}  // namespace plat::native
