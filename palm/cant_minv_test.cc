// The sign of movement quantities.
#include "palm/cant_minv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "company/registros_gex.h"

namespace {

TEST(CantMinv, KindsAbove50TakeStockOut) {
  struct Case {
    int tipo;
    double cant;
  };
  // Kinds 50 and 51 sit on either side of the limit; 127 is the highest a signed byte holds.
  const Case cases[] = {{51, -3}, {50, 3}, {1, 3}, {127, -3}, {200, 3}};  // 200 is -56 as a signed byte
  for (const Case& c : cases) {
    std::string r(96, ' ');
    r[reg::kMinvTipoMov] = static_cast<char>(c.tipo);
    const double tres = 3;
    // Copied as bytes because the field's place in the record need not be aligned for a double.
    std::memcpy(r.data() + reg::kMinvCant, &tres, sizeof tres);
    CambSignoCantMinv(r.data());
    double cant;
    std::memcpy(&cant, r.data() + reg::kMinvCant, sizeof cant);
    // Exact equality works: 3 is stored without rounding and only its sign may change.
    EXPECT_EQ(cant, c.cant) << c.tipo;
  }
}

}  // namespace
