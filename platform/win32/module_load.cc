// Modules with LoadLibraryA.
#include "platform/module_load.h"

#include "platform/win32/windows_api.h"

namespace plat {

std::string ModuleFileName(const std::string& name) { return name + ".dll"; }

// The flags make the call take an address inside the module instead of a name, and leave its
// reference count alone, so no FreeLibrary is owed.
std::string ModuleFolderOf(const void* address) {
  HMODULE m = nullptr;
  if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(address), &m))
    return {};
  char buf[MAX_PATH];
  const DWORD n = ::GetModuleFileNameA(m, buf, sizeof buf);
  // A path too long for the buffer returns the buffer's size; it is refused, not used cut short.
  if (n == 0 || n >= sizeof buf) return {};
  const std::string r(buf, n);
  const std::size_t sep = r.find_last_of("\\/");
  // Keeps the separator, so a file name can be appended directly.
  return sep == std::string::npos ? std::string() : r.substr(0, sep + 1);
}

void* LoadModule(const std::string& path) { return ::LoadLibraryA(path.c_str()); }

void* ModuleSymbol(void* module, const char* symbol) {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(module), symbol));
}

void FreeModule(void* module) { ::FreeLibrary(static_cast<HMODULE>(module)); }

}  // namespace plat
