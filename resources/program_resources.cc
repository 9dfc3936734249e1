// The program's module: the resources of every table file of this folder.
#include "resources/program_resources.h"

#include <vector>

#include "platform/resource_section.h"
#include "resources/resource_parts.h"

namespace gexres {

const plat::ResourceModule& ProgramResources() {
  static const std::vector<plat::Resource> all = [] {
    std::vector<plat::Resource> v;
    for (auto part : {ApplicationResources(), DictionaryResources(), TableDescriptionResources(),
                      TableListResources()})
      v.insert(v.end(), part.begin(), part.end());
    return v;
  }();
  static const plat::ResourceModule module{"gexpalm", all};
  return module;
}

// A program file that carries the resources itself (a Windows program, from
// the same tables) gives them from there; otherwise the tables compiled in.
void InstallProgramResources() {
  const plat::ResourceModule* own = plat::ResourceSection();
  plat::SetProgramModule(own ? own : &ProgramResources());
}

}  // namespace gexres
