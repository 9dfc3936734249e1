/*
 * Builds small resource modules in memory and checks how the application object reads its own
 * resource, searches the modules and registers itself as the current application. Each test
 * creates its VelApp as a local, so it is gone, and GetVelApplication is null again, before the
 * next test starts. The last test covers the brush, font, cursor and wait classes.
 */
#include "base/vel_app.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/vel_ui.h"

namespace {

// In reading order: the title "GEX", 0x1234 stored as 34 12, the unused text "x", the value 2 and
// the help file "gex.hlp".
constexpr std::uint8_t kAppRes[] = {'G', 'E', 'X', 0, 0x34, 0x12, 'x', 0, 0x02, 0x00,
                                    'g', 'e', 'x', '.', 'h', 'l', 'p', 0};
// Has no NUL, so already the title read fails and InitInstance changes nothing.
constexpr std::uint8_t kShortRes[] = {'T', 'i', 't'};
constexpr std::uint8_t kOther[] = {1, 2, 3};

const plat::Resource kProgram[] = {{plat::kRcData, 32005, kAppRes}};
// Holds the id 32005 too, so that the search order makes a visible difference.
const plat::Resource kLibrary[] = {{plat::kRcData, 32235, kOther}, {plat::kRcData, 32005, kShortRes}};
const plat::ResourceModule kProgramModule = {"program", kProgram};
const plat::ResourceModule kLibraryModule = {"library", kLibrary};

TEST(VelAppTest, InitInstanceReadsTheApplicationResource) {
  VelApp app("GEXWEB 2.0", &kProgramModule, nullptr, "1 x", 1);
  EXPECT_STREQ(app.GetFilHlp(), "progman.hlp");
  EXPECT_STREQ(app.GetCmdLine(), "1 x");
  app.InitInstance();
  EXPECT_STREQ(app.GetTitulo(), "GEX");
  EXPECT_EQ(app.GetIdApp().parte1, 0x1234);
  EXPECT_EQ(app.GetIdApp().parte2, 2);
  EXPECT_STREQ(app.GetFilHlp(), "gex.hlp");
  EXPECT_EQ(app.Run(), 1);
}

TEST(VelAppTest, ResourcesAreSearchedInTheProgramThenInRegisteredModules) {
  plat::RegisterModule(&kLibraryModule);
  VelApp app("GEXWEB 2.0", &kProgramModule, nullptr, "", 1);
  const plat::Resource* own = app.FindResourceA(32005);
  ASSERT_NE(own, nullptr);
  // Compares addresses, which tells the program's bytes from the library's entry with the same id.
  EXPECT_EQ(app.LockResource(app.LoadResource(own)), kAppRes) << "the program's module first";
  const plat::Resource* lib = app.LoadResource(app.FindResourceA(32235));
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(app.SizeofResource(lib), sizeof kOther);
  // This failed search resets the remembered module, which is why own, valid before, is refused
  // next.
  EXPECT_EQ(app.FindResourceA(1), nullptr);
  EXPECT_EQ(app.LoadResource(own), nullptr) << "the last search found nothing";
  // The list of registered modules does not belong to app, so the entry is taken out for the tests
  // that follow.
  plat::UnregisterModule(&kLibraryModule);
}

TEST(VelAppTest, ShortOrMissingApplicationResourceLeavesTheDefaults) {
  const plat::Resource shortOnly[] = {{plat::kRcData, 32005, kShortRes}};
  const plat::ResourceModule module = {"short", shortOnly};
  const plat::ResourceModule empty = {"empty", {}};
  // One module has a resource that breaks off in the title, the other has none; both must leave
  // the constructor's values.
  for (const plat::ResourceModule* m : {&module, &empty}) {
    VelApp app("GEXWEB 2.0", m, nullptr, "", 1);
    app.InitInstance();
    EXPECT_EQ(app.GetTitulo(), nullptr);
    EXPECT_STREQ(app.GetFilHlp(), "progman.hlp");
  }
}

TEST(VelAppTest, TheFirstApplicationObjectIsTheApplication) {
  // Holds only if no VelApp from an earlier test is still alive.
  EXPECT_EQ(GetVelApplication(), nullptr);
  {
    VelApp first("a", &kProgramModule, nullptr, "", 1);
    // Destroyed before first, as locals go in reverse order, and must not clear the registration.
    VelApp second("b", &kProgramModule, nullptr, "", 1);
    EXPECT_EQ(GetVelApplication(), &first);
  }
  EXPECT_EQ(GetVelApplication(), nullptr);
}

TEST(VelUiTest, StylesOfBrushesFontsAndCursors) {
  struct BrushCase {
    unsigned short style, kept;
    unsigned long colour;
  };
  // Styles 0 and 14 lie outside what the one-argument constructor accepts, and both fall back to
  // 4.
  const BrushCase brushes[] = {{1, 1, 0}, {5, 5, 0}, {6, 6, 0x0000FF}, {13, 13, 0xFFFFC0}, {0, 4, 0}, {14, 4, 0}};
  for (const BrushCase& c : brushes) {
    VelBrsh b(c.style);
    EXPECT_EQ(b.GetBrush(), c.kept);
    EXPECT_EQ(b.Color(), c.colour);
  }
  // With a colour given, style 14 keeps that colour, while 13 is the one that falls back to 4.
  EXPECT_EQ(VelBrsh(14, 0x123456).Color(), 0x123456u);
  EXPECT_EQ(VelBrsh(13, 0x123456).GetBrush(), 4);
  EXPECT_TRUE(VelFnt(1, 10) == VelFnt(1, 10));
  EXPECT_FALSE(VelFnt(1, 10) == VelFnt(1, 12));
  EXPECT_EQ(VelFnt(4, 8).Angulo(), 2700);
  EXPECT_EQ(VelCrsr(32502).GetCursor(), 32502);
  EXPECT_EQ(VelCrsr(100).GetCursor(), 0);
  EXPECT_EQ(VelCrsr(32502).GethCrsr(), nullptr);
  // No result is compared here; the calls only have to complete.
  Espere wait(100);
  wait.Cambia();
  wait.Termina();
}

}  // namespace
