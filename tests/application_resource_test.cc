// The application resource as the application object reads it at start.
#include <gtest/gtest.h>

#include "base/vel_app.h"
#include "resources/program_resources.h"

namespace {

TEST(ApplicationResource, GivesTitleIdAndHelpFile) {
  gexres::InstallProgramResources();
  VelApp app("GEXWEB 2.0", nullptr, nullptr, "", 0);
  app.InitInstance();
  EXPECT_STREQ(app.GetTitulo(), "GEXWEB 2.0");
  EXPECT_EQ(app.GetIdApp().parte1, 20);
  EXPECT_EQ(app.GetIdApp().parte2, 0);
  EXPECT_STREQ(app.GetFilHlp(), "GEXWEB.HLP");
  // the byte after the title and its NUL is not the letter e: not a
  // receivables edition
  const plat::Resource* r = app.FindResourceA(32005);
  ASSERT_NE(r, nullptr);
  EXPECT_NE(r->data[sizeof "GEXWEB 2.0"], 'e');
}

}  // namespace
