#include "palm/users_dat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::span<const unsigned char> Bytes(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

// What the generator writes is what the HotSync queue reads, entry by entry.
TEST(UsersDatImage, IsReadBackEntryByEntry) {
  const std::vector<PalmUser> users = {
      {2, "Almac\xE9n", "AlmacenA"}, {1234, "Ventas", "VentasU"}, {-7, std::string(200, 'n'), "Largo"}};
  const std::string image = UsersDatImage(users);
  EXPECT_EQ(image.size(), kUsersDatHeader + 3 * (4 + 1 + 1 + kUsersDatTail) + 7 + 8 + 6 + 7 + 200 + 5);
  EXPECT_EQ(static_cast<unsigned char>(image[0]), 3u);
  for (const PalmUser& u : users) {
    auto found = FindUserInUsersDat(Bytes(image), u.name);
    ASSERT_TRUE(found) << u.name;
    EXPECT_EQ(found->id, u.id);
    EXPECT_EQ(found->folder, u.folder);
  }
  EXPECT_FALSE(FindUserInUsersDat(Bytes(image.substr(0, image.size() - 1)), users[2].name)) << "cut short";
}

}  // namespace
