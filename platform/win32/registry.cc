// The registry on Windows: the system's own registry, through
// RegOpenKeyExA, RegQueryValueExA and RegSetValueExA. Around the calls stay
// the checks of our own: only text and DWORD values, texts without CR or LF.
#include "platform/registry.h"

#include <cstring>

#include "platform/win32/registry_calls.h"

namespace plat {

struct RegKey {
  void* key = nullptr;
  bool predefined = false;
};

namespace {

RegKey g_currentUser{win32::RegRoot(false), true};
RegKey g_localMachine{win32::RegRoot(true), true};

}  // namespace

const HKEY HKEY_CURRENT_USER = &g_currentUser;
const HKEY HKEY_LOCAL_MACHINE = &g_localMachine;

std::string RegistryFile() { return "de Windows"; }

long RegOpenKeyEx(HKEY parent, const char* subkey, std::uint32_t options, std::uint32_t access, HKEY* result) {
  if (!parent || !result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  void* k = nullptr;
  const long rc = win32::RegOpen(parent->key, subkey, options, access, &k);
  if (rc != ERROR_SUCCESS) return rc == ERROR_ACCESS_DENIED ? rc : ERROR_FILE_NOT_FOUND;
  *result = new RegKey{k, false};
  return ERROR_SUCCESS;
}

long RegQueryValueEx(HKEY key, const char* name, std::uint32_t*, std::uint32_t* type, unsigned char* data,
                     std::uint32_t* size) {
  if (!key) return ERROR_INVALID_PARAMETER;
  return win32::RegQuery(key->key, name, type, data, size);
}

long RegSetValueEx(HKEY key, const char* name, std::uint32_t, std::uint32_t type, const unsigned char* data,
                   std::uint32_t size) {
  if (!key || (size && !data)) return ERROR_INVALID_PARAMETER;
  if (type == REG_DWORD) {
    if (size != 4) return ERROR_INVALID_PARAMETER;
    return win32::RegSet(key->key, name, type, data, size);
  }
  if (type != REG_SZ) return ERROR_INVALID_PARAMETER;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!text.empty() && text.back() == '\0') text.pop_back();
  if (text.find_first_of("\r\n") != std::string::npos || text.find('\0') != std::string::npos)
    return ERROR_INVALID_PARAMETER;
  return win32::RegSet(key->key, name, type, reinterpret_cast<const unsigned char*>(text.c_str()),
                       static_cast<std::uint32_t>(text.size() + 1));
}

long RegCloseKey(HKEY key) {
  if (key && !key->predefined) {
    win32::RegClose(key->key);
    delete key;
  }
  return ERROR_SUCCESS;
}

}  // namespace plat
