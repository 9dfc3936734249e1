// The module list that resources are searched in.
#include "platform/resources.h"

#include <algorithm>
#include <vector>

namespace plat {

namespace {
const ResourceModule* g_program = nullptr;
// The list is built on first use, so a module may be registered even during static initialization.
std::vector<const ResourceModule*>& Modules() {
  static std::vector<const ResourceModule*> modules;
  return modules;
}
}  // namespace

void SetProgramModule(const ResourceModule* module) { g_program = module; }
const ResourceModule* ProgramModule() { return g_program; }

void RegisterModule(const ResourceModule* module) {
  auto& m = Modules();
  // Null and repeated modules are ignored; a repeat keeps its first place in the search order.
  if (module && std::find(m.begin(), m.end(), module) == m.end()) m.push_back(module);
}

void UnregisterModule(const ResourceModule* module) {
  auto& m = Modules();
  // Later modules move down one index, so an index from before the call may name another module.
  m.erase(std::remove(m.begin(), m.end(), module), m.end());
}

short ModuleCount() { return static_cast<short>(Modules().size()); }

const ResourceModule* ModuleAt(short index) {
  auto& m = Modules();
  if (index < 0 || static_cast<std::size_t>(index) >= m.size()) return nullptr;
  return m[static_cast<std::size_t>(index)];
}

const Resource* FindIn(const ResourceModule* module, std::string_view type, std::uint16_t id) {
  if (!module) return nullptr;
  // The first match wins, and the result points into the module's own table.
  for (const Resource& r : module->resources)
    if (r.id == id && r.type == type) return &r;
  return nullptr;
}

}  // namespace plat
