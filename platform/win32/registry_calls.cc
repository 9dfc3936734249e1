#include "platform/win32/registry_calls.h"

#include "platform/win32/windows_api.h"

namespace plat::win32 {

void* RegRoot(bool localMachine) { return localMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

long RegOpen(void* parent, const char* subkey, std::uint32_t options, std::uint32_t access, void** result) {
  HKEY k = nullptr;
  const LONG rc = ::RegOpenKeyExA(static_cast<HKEY>(parent), subkey, options, access, &k);
  *result = k;
  return rc;
}

long RegQuery(void* key, const char* name, std::uint32_t* type, unsigned char* data, std::uint32_t* size) {
  DWORD t = 0, n = size ? *size : 0;
  const LONG rc = ::RegQueryValueExA(static_cast<HKEY>(key), name, nullptr, &t, data, size ? &n : nullptr);
  if (type) *type = t;
  if (size) *size = n;
  return rc;
}

long RegSet(void* key, const char* name, std::uint32_t type, const unsigned char* data, std::uint32_t size) {
  return ::RegSetValueExA(static_cast<HKEY>(key), name, 0, type, data, size);
}

long RegClose(void* key) { return ::RegCloseKey(static_cast<HKEY>(key)); }

}  // namespace plat::win32
