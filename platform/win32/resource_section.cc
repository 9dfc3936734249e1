// The RCDATA resources of the program's own module (FindResourceA,
// LoadResource, LockResource): the system keeps their bytes mapped for the
// life of the process, so the module points at them where they are.
#include "platform/resource_section.h"

#include "platform/win32/windows_api.h"

#include <cstdint>
#include <vector>

namespace plat {

namespace {

BOOL CALLBACK AddOne(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param) {
  if (!IS_INTRESOURCE(name)) return TRUE;  // ours are all numbered
  HRSRC found = ::FindResourceA(module, name, type);
  HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
  if (!bytes) return TRUE;
  auto* list = reinterpret_cast<std::vector<Resource>*>(param);
  list->push_back(Resource{kRcData, static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(name)),
                           {static_cast<const std::uint8_t*>(bytes), ::SizeofResource(module, found)}});
  return TRUE;
}

}  // namespace

const ResourceModule* ResourceSection() {
  static const std::vector<Resource> resources = [] {
    std::vector<Resource> v;
    ::EnumResourceNamesA(::GetModuleHandleA(nullptr), reinterpret_cast<LPCSTR>(RT_RCDATA), AddOne,
                         reinterpret_cast<LONG_PTR>(&v));
    return v;
  }();
  static const ResourceModule module{"gexpalm", resources};
  return resources.empty() ? nullptr : &module;
}

}  // namespace plat
