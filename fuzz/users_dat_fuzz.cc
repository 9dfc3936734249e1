// Any users.dat image: an answer, never a read outside it, and a found user
// whose folder is one plain path component.
#include <cstddef>
#include <cstdint>

#include "palm/hotsync.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte says how long the user name looked for is.
  std::size_t n = data[0] % 32;
  if (n + 1 > size) return 0;
  std::string_view user(reinterpret_cast<const char*>(data + 1), n);
  auto found = FindUserInUsersDat({data + 1 + n, size - 1 - n}, user);
  if (found && !IsPlainComponent(found->folder)) __builtin_trap();
  return 0;
}
