// A program file that carries the resources (the Windows programs, compiled
// in with windres) holds every resource of the compiled-in tables, under the
// same id and with the same bytes, and InstallProgramResources takes them.
#include "platform/resource_section.h"

#include <gtest/gtest.h>

#include <string>

#include "resources/program_resources.h"

namespace {

TEST(ResourceSection, HoldsEveryCompiledInResourceByteForByte) {
  const plat::ResourceModule* own = plat::ResourceSection();
  if (!own) GTEST_SKIP() << "this system's program files carry no resources";
  const plat::ResourceModule& tables = gexres::ProgramResources();
  EXPECT_EQ(own->resources.size(), tables.resources.size());
  for (const plat::Resource& r : tables.resources) {
    SCOPED_TRACE(r.id);
    const plat::Resource* found = plat::FindIn(own, r.type, r.id);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found->data.begin(), found->data.end()), std::string(r.data.begin(), r.data.end()));
  }
  gexres::InstallProgramResources();
  EXPECT_EQ(plat::ProgramModule(), own);
}

}  // namespace
