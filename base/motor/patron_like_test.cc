// LIKE over bytes: wildcards, escapes, trailing blanks, bytes above 0x7F.
#include "base/motor/patron_like.h"

#include <gtest/gtest.h>

#include <string>

namespace motor {
namespace {

TEST(PatronLikeTest, MatchesBytesWithWildcardsAndEscapes) {
  const struct {
    std::string texto, patron;
    bool coincide;
  } casos[] = {
      {"ABC  ", "ABC", true},          // the text's trailing blanks do not count
      {"ABC  ", "ABC_", false},
      {"ABC", "A%", true},
      {"ABC", "%C", true},
      {"ABC", "%B%", true},
      {"ABC", "a%", false},            // no case folding
      {"AXBYC", "A_B_C", true},
      {"AB", "A_B", false},
      {"", "%", true},
      {"", "", true},
      {"A", "", false},
      {"50%", "50\\%", true},         // escaped wildcards are literal
      {"50X", "50\\%", false},
      {"A_B", "A\\_B", true},
      {"AXB", "A\\_B", false},
      {"A\\B", "A\\\\B", true},
      {"A\\", "A\\", true},           // a final backslash is itself
      {"\xF1" "and\xFA", "\xF1%\xFA", true},
      {"\xF1", "\xD1", false},
      {std::string("A\0B", 3), "A_B", true},
      {"AAAB", "%A%AB", true},
      {"ABABX", "%AB", false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(CoincideLike(c.texto, c.patron), c.coincide) << "'" << c.texto << "' LIKE '" << c.patron << "'";
}

}  // namespace
}  // namespace motor
