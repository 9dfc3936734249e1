// The Win32 registry calls behind platform/win32/registry.cc, under names
// that <windows.h> does not take (its macros clash with registry.h).
#pragma once
#include <cstdint>

namespace plat::win32 {

void* RegRoot(bool localMachine);
long RegOpen(void* parent, const char* subkey, std::uint32_t options, std::uint32_t access, void** result);
long RegQuery(void* key, const char* name, std::uint32_t* type, unsigned char* data, std::uint32_t* size);
long RegSet(void* key, const char* name, std::uint32_t type, const unsigned char* data, std::uint32_t size);
long RegClose(void* key);

}  // namespace plat::win32
