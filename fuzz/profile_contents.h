// What a profile file holds as the profile functions read it: the names of
// its sections and keys, and each key's value. Shared by the targets that
// check that a write kept everything else.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/profile.h"

namespace fuzz {

constexpr int kProfileListSize = 64 * 1024;
constexpr int kProfileValueSize = 4096;

// The NUL-separated names of a list answer (sections when section is null).
inline std::vector<std::string> ProfileNames(const std::string& path, const char* section) {
  static char list[kProfileListSize];
  int n = GetPrivateProfileString(section, nullptr, "", list, kProfileListSize, path.c_str());
  if (n < 0 || n > kProfileListSize - 2) __builtin_trap();
  std::vector<std::string> out;
  for (int i = 0; i < n;) {
    std::string name(list + i);
    i += int(name.size()) + 1;
    out.push_back(std::move(name));
  }
  return out;
}

inline std::string ProfileValue(const std::string& path, const std::string& section, const std::string& key) {
  static char value[kProfileValueSize];
  int n = GetPrivateProfileString(section.c_str(), key.c_str(), "\x01", value, kProfileValueSize, path.c_str());
  if (n < 0 || n >= kProfileValueSize || value[n] != 0) __builtin_trap();
  return std::string(value, size_t(n));
}

using ProfileContents = std::map<std::pair<std::string, std::string>, std::string>;

// Every (section, key) that reads back by its own names: a name the reading
// would not find again (blanks around it, a case twin read first) is left out.
inline ProfileContents ReadProfile(const std::string& path) {
  ProfileContents c;
  for (const std::string& s : ProfileNames(path, nullptr))
    for (const std::string& k : ProfileNames(path, s.c_str())) c.emplace(std::make_pair(s, k), ProfileValue(path, s, k));
  return c;
}

}  // namespace fuzz
