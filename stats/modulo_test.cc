/*
 * Runs the edition test, the documents flag, the module switch and the beep over small hand-made
 * resources. EsCxC and GetVsDocto read the current application object, so each VelApp lives in its
 * own scope and is destroyed before the next one is built. The bytes of GexLib::parm are shared
 * state that outlives a test.
 */
#include "stats/modulo.h"

#include <gtest/gtest.h>

#include "base/vel_app.h"
#include "stats/gex_lib.h"

namespace {

constexpr std::uint8_t kCxC[] = {'G', 'E', 'X', 0, 'e', 0x12, 'x', 0};
constexpr std::uint8_t kOtro[] = {'G', 'E', 'X', 0, 0x34, 0x12, 'x', 0};
// The NUL is the last byte, so the position after it, 4, equals the size and nothing may be read.
constexpr std::uint8_t kCorto[] = {'G', 'E', 'X', 0};
const plat::Resource kResCxC[] = {{plat::kRcData, 32005, kCxC}};
const plat::Resource kResOtro[] = {{plat::kRcData, 32005, kOtro}};
const plat::Resource kResCorto[] = {{plat::kRcData, 32005, kCorto}};
const plat::ResourceModule kModCxC = {"cxc", kResCxC};
const plat::ResourceModule kModOtro = {"otro", kResOtro};
const plat::ResourceModule kModCorto = {"corto", kResCorto};

TEST(ModuloTest, ReceivablesEditionIsTheLetterEAfterTheTitle) {
  EXPECT_FALSE(EsCxC()) << "no application object";
  const struct {
    const plat::ResourceModule* mod;
    bool cxc;
  } casos[] = {{&kModCxC, true}, {&kModOtro, false}, {&kModCorto, false}};
  for (const auto& c : casos) {
    VelApp app("GEX", c.mod, nullptr, "", 1);
    EXPECT_EQ(EsCxC(), c.cxc) << c.mod->name;
  }
}

TEST(ModuloTest, DocumentsFlagReadsByte26OrByte27ByEdition) {
  GexLib::parm[GexLib::kParmDoctoCxC] = 'S';
  GexLib::parm[GexLib::kParmDocto] = 'N';
  {
    VelApp app("GEX", &kModCxC, nullptr, "", 1);
    EXPECT_TRUE(GetVsDocto());
  }
  {
    VelApp app("GEX", &kModOtro, nullptr, "", 1);
    EXPECT_FALSE(GetVsDocto());
    GexLib::parm[GexLib::kParmDocto] = 'S';
    EXPECT_TRUE(GetVsDocto());
  }
  // parm is static: a leftover 'S' would carry over into later tests.
  GexLib::parm[GexLib::kParmDoctoCxC] = 0;
  GexLib::parm[GexLib::kParmDocto] = 0;
}

TEST(ModuloTest, ModuleSwitchAndBeep) {
  PonModulo(7);
  EXPECT_EQ(GexLib::c_m, 1);
  PonModulo(0);
  EXPECT_EQ(GexLib::c_m, 0);
  EXPECT_EQ(AvisoSonoro(), 2);
}

}  // namespace
