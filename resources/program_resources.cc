// The program's module: the resources of every table file of this folder.
#include "resources/program_resources.h"

#include <vector>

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

void InstallProgramResources() { plat::SetProgramModule(&ProgramResources()); }

}  // namespace gexres
