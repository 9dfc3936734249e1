// users.dat read and written.
#include "palm/users_dat.h"

#include <algorithm>

#include "platform/byte_order.h"
#include "platform/path.h"

bool IsPlainComponent(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A zero byte would end the path early at the system call.
  for (char c : name)
    if (plat::IsSep(c) || c == '\0') return false;
  return true;
}

std::optional<PalmUser> FindUserInUsersDat(std::span<const unsigned char> image,
                                           std::string_view user) {
  if (image.empty()) return std::nullopt;
  unsigned count = image[0];
  std::size_t pos = kUsersDatHeader;
  for (unsigned i = 0; i < count; ++i) {
    // id and the name's length
    if (pos + 5 > image.size()) return std::nullopt;
    const std::uint32_t raw = GetU32le(image.data() + pos);
    std::size_t nameLen = image[pos + 4];
    pos += 5;
    if (pos + nameLen + 1 > image.size()) return std::nullopt;
    std::string_view name(reinterpret_cast<const char*>(image.data() + pos), nameLen);
    pos += nameLen;
    std::size_t folderLen = image[pos++];
    if (pos + folderLen + kUsersDatTail > image.size()) return std::nullopt;
    std::string_view folder(reinterpret_cast<const char*>(image.data() + pos), folderLen);
    pos += folderLen + kUsersDatTail;
    if (plat::EqualNoCase(name, user)) {
      // A folder that leaves the Palm Desktop folder is never used.
      if (!IsPlainComponent(folder)) return std::nullopt;
      return PalmUser{static_cast<std::int32_t>(raw), std::string(name), std::string(folder)};
    }
  }
  return std::nullopt;
}

std::string UsersDatImage(std::span<const PalmUser> users) {
  const std::size_t count = std::min<std::size_t>(users.size(), 255);
  std::string s(kUsersDatHeader, '\0');
  s[0] = static_cast<char>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const PalmUser& u = users[i];
    AppendU32le(s, static_cast<std::uint32_t>(u.id));
    const std::size_t name = std::min<std::size_t>(u.name.size(), 255);
    s += static_cast<char>(name);
    s.append(u.name, 0, name);
    const std::size_t folder = std::min<std::size_t>(u.folder.size(), 255);
    s += static_cast<char>(folder);
    s.append(u.folder, 0, folder);
    s.append(kUsersDatTail, '\0');
  }
  return s;
}
