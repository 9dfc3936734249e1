// Fuzz target: a profile file of any content read and written back. Reading
// lists the sections, their keys and every value; then one key is written and
// the file read again: the key gives the value written and every other key of
// the file still gives what it gave before.
//
// Input: byte 0 chooses the section written (an existing one or a new one),
// byte 1 the key; bytes 2 up to the first NUL are the value; the rest is the
// file.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/path.h"
#include "platform/profile.h"
#include "fuzz/profile_contents.h"
#include "fuzz/scratch_file.h"

namespace {

constexpr size_t kMaxInput = 16 * 1024;

const std::string& FilePath() {
  static const std::string path = fuzz::ScratchPath("profile", ".ini");
  return path;
}

bool WriteFile(const uint8_t* data, size_t size) { return fuzz::WriteWhole(FilePath(), data, size); }

std::vector<std::string> Names(const char* section) { return fuzz::ProfileNames(FilePath(), section); }

std::string Value(const std::string& section, const std::string& key) {
  return fuzz::ProfileValue(FilePath(), section, key);
}

using Contents = fuzz::ProfileContents;

Contents ReadAll() { return fuzz::ReadProfile(FilePath()); }

// A value that reads back as written: no CR, LF or NUL, no blanks at its ends,
// not wholly inside quotes.
std::string Clean(std::string_view raw) {
  std::string v;
  for (char c : raw) v += (c == '\r' || c == '\n') ? '_' : c;
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.erase(0, 1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.pop_back();
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v += '_';
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > kMaxInput) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  size_t end = rest.find('\0');
  std::string value = Clean(rest.substr(0, end));
  if (end == std::string_view::npos) return 0;
  if (!WriteFile(data + 3 + end, size - 3 - end)) return 0;

  // A NUL inside a name splits it in the lists: such a file is only read.
  const bool clean = std::memchr(data + 3 + end, 0, size - 3 - end) == nullptr;
  Contents before = ReadAll();
  if (!clean) {
    ::unlink(FilePath().c_str());
    return 0;
  }
  // A name holding a CR (a lone CR ends no line) cannot be written: the
  // write goes to a new name instead.
  auto pick = [](const std::vector<std::string>& names, uint8_t i, const char* other) {
    if (i >= names.size() || names[i].find_first_of("\r\n") != std::string::npos) return std::string(other);
    return names[i];
  };
  std::string section = pick(Names(nullptr), data[0], "Nueva");
  std::string key = pick(Names(section.c_str()), data[1], "Clave");

  // The key of a "[Name" line with a value holding "]" would read back as a
  // section header: the write is refused and the file stays as it was.
  if (!key.empty() && key[0] == '[' && value.find(']') != std::string::npos) {
    if (WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), FilePath().c_str()))
      __builtin_trap();
    if (ReadAll() != before) __builtin_trap();
    ::unlink(FilePath().c_str());
    return 0;
  }
  if (!WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), FilePath().c_str()))
    __builtin_trap();
  if (Value(section, key) != value) __builtin_trap();
  for (const auto& [name, old] : before) {
    // A key of the same names, read without case, is the one written.
    if (plat::EqualNoCase(name.first, section) && plat::EqualNoCase(name.second, key)) continue;
    if (Value(name.first, name.second) != old) __builtin_trap();
  }
  ::unlink(FilePath().c_str());
  return 0;
}
