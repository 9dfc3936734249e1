// Fuzz target: a registry file of any content read and written back. The
// values of a few keys are read; then one value is set and the file read
// again: the value gives what was written and every other value still gives
// what it gave before.
//
// Input: byte 0 chooses the key written, byte 1 the value name and its type;
// bytes 2 up to the first NUL are the text written; the rest is the file.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "fuzz/scratch_file.h"

namespace {

constexpr size_t kMaxInput = 16 * 1024;

const char* const kKeys[] = {
    "Software\\Palm Computing\\Pilot Desktop\\Core",
    "Software\\Palm Computing\\Pilot Desktop\\HotSync Manager",
    "Software\\U.S. Robotics\\Pilot Desktop\\Core",
    "Software\\a",
    "Software\\a\\b",
};
const char* const kNames[] = {"Path", "Install1234", "", "x", "Path\\\"q"};

const std::string& FilePath() {
  static const std::string path = [] {
    std::string p = fuzz::ScratchPath("registry", ".reg");
    ::setenv("GEX_REGISTRY", p.c_str(), 1);
    return p;
  }();
  return path;
}

bool WriteFile(const uint8_t* data, size_t size) { return fuzz::WriteWhole(FilePath(), data, size); }

// What a query of the value answers: the result, the type and the bytes.
std::string Query(const char* key, const char* name) {
  plat::HKEY h = nullptr;
  if (plat::RegOpenKeyEx(plat::HKEY_CURRENT_USER, key, 0, plat::KEY_READ, &h) != plat::ERROR_SUCCESS)
    return "no key";
  std::uint32_t type = 0, size = 0;
  long rc = plat::RegQueryValueEx(h, name, nullptr, &type, nullptr, &size);
  std::string out = std::to_string(rc) + ":" + std::to_string(type) + ":";
  if (rc == plat::ERROR_SUCCESS) {
    std::vector<unsigned char> buf(size);
    std::uint32_t got = size;
    if (plat::RegQueryValueEx(h, name, nullptr, &type, buf.data(), &got) != plat::ERROR_SUCCESS ||
        got != size)
      __builtin_trap();
    out.append(reinterpret_cast<const char*>(buf.data()), got);
    // A buffer one byte short is refused and left alone.
    if (size > 0) {
      got = size - 1;
      buf.assign(size, 0xAB);
      if (plat::RegQueryValueEx(h, name, nullptr, &type, buf.data(), &got) != plat::ERROR_MORE_DATA)
        __builtin_trap();
    }
  }
  plat::RegCloseKey(h);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > kMaxInput) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  size_t end = rest.find('\0');
  if (end == std::string_view::npos) return 0;
  std::string text(rest.substr(0, end));
  for (char& c : text)
    if (c == '\r' || c == '\n') c = '_';
  if (!WriteFile(data + 3 + end, size - 3 - end)) return 0;

  constexpr size_t nk = sizeof kKeys / sizeof kKeys[0], nn = sizeof kNames / sizeof kNames[0];
  std::string before[nk][nn];
  for (size_t k = 0; k < nk; ++k)
    for (size_t n = 0; n < nn; ++n) before[k][n] = Query(kKeys[k], kNames[n]);

  const size_t wk = data[0] % nk, wn = data[1] % nn;
  const bool dword = data[1] & 0x80;
  std::uint32_t number = 0;
  std::memcpy(&number, text.data(), text.size() < 4 ? text.size() : 4);
  // Only a key that exists can be opened for the write.
  plat::HKEY key = nullptr;
  if (plat::RegOpenKeyEx(plat::HKEY_CURRENT_USER, kKeys[wk], 0, plat::KEY_WRITE, &key) != plat::ERROR_SUCCESS) {
    ::unlink(FilePath().c_str());
    return 0;
  }
  long rc = dword ? plat::RegSetValueEx(key, kNames[wn], 0, plat::REG_DWORD,
                                        reinterpret_cast<const unsigned char*>(&number), 4)
                  : plat::RegSetValueEx(key, kNames[wn], 0, plat::REG_SZ,
                                        reinterpret_cast<const unsigned char*>(text.data()),
                                        std::uint32_t(text.size()));
  plat::RegCloseKey(key);
  if (rc != plat::ERROR_SUCCESS) __builtin_trap();

  std::string expected = "0:" + std::to_string(dword ? plat::REG_DWORD : plat::REG_SZ) + ":";
  if (dword)
    expected.append(reinterpret_cast<const char*>(&number), 4);
  else
    expected += text, expected += '\0';
  if (Query(kKeys[wk], kNames[wn]) != expected) __builtin_trap();
  for (size_t k = 0; k < nk; ++k)
    for (size_t n = 0; n < nn; ++n)
      if ((k != wk || n != wn) && Query(kKeys[k], kNames[n]) != before[k][n]) __builtin_trap();
  ::unlink(FilePath().c_str());
  return 0;
}
