// Raw-data resources by numeric id, the stand-in for the resources of a
// Windows module. A module is a table of (type, id, bytes). The program's own
// module is installed at start by the program (its tables are compiled in from
// resources/); other modules can be registered, standing for the outside
// library's module list that is searched after the program's module.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace plat {

// The raw-data resource type.
inline constexpr std::string_view kRcData = "RCDATA";

struct Resource {
  std::string_view type;
  std::uint16_t id;
  std::span<const std::uint8_t> data;
};

struct ResourceModule {
  std::string_view name;
  std::span<const Resource> resources;
};

// The program's module (null until installed).
void SetProgramModule(const ResourceModule* module);
const ResourceModule* ProgramModule();

// Further modules, searched in registration order after the program's.
void RegisterModule(const ResourceModule* module);
void UnregisterModule(const ResourceModule* module);
short ModuleCount();                         // registered modules
const ResourceModule* ModuleAt(short index);  // null when out of range

// The resource of that type and id in one module, or null.
const Resource* FindIn(const ResourceModule* module, std::string_view type, std::uint16_t id);

}  // namespace plat
