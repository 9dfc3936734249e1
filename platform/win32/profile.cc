// Profile (INI) files on Windows: the system's own profile functions read
// and write them, so a file reads exactly as every other Windows program
// reads it (its byte-order mark and line ends included). Around the call stay
// the checks of our own: names found ignoring letter case, values with CR or
// LF refused, and every write made on a copy that then replaces the file
// whole (MoveFileExA, written through), so that a file is never seen half
// written.
#include "platform/profile.h"

#include <string>

#include "platform/path.h"
#include "platform/win32/windows_api.h"

namespace {

// The full system path of a profile file: the profile functions look for a
// bare name in the Windows folder, never in the working folder.
std::string FullPath(const char* file) {
  const std::string p = plat::ResolvePath(file ? file : "");
  char buf[MAX_PATH];
  const DWORD n = ::GetFullPathNameA(p.c_str(), sizeof buf, buf, nullptr);
  return n > 0 && n < sizeof buf ? std::string(buf, n) : p;
}

bool HasLineEnd(const char* s) {
  for (; s && *s; ++s)
    if (*s == '\r' || *s == '\n') return true;
  return false;
}

// A key line that would not read back as that key: a name that begins with
// "[" and a value holding "]" reads as a section header, a name holding "="
// as another key.
bool ReadsAsOtherLine(const char* key, const char* value) {
  if (!key || !value) return false;
  const std::string k(key);
  return k.find('=') != std::string::npos ||
         (k.find_first_not_of(" \t") != std::string::npos && k[k.find_first_not_of(" \t")] == '[' &&
          std::string(value).find(']') != std::string::npos);
}

}  // namespace

int GetPrivateProfileString(const char* section, const char* key, const char* def, char* out, int size,
                            const char* file) {
  if (size <= 0 || !out) return 0;
  const std::string path = FullPath(file);
  return static_cast<int>(
      ::GetPrivateProfileStringA(section, key, def ? def : "", out, static_cast<DWORD>(size), path.c_str()));
}

ProfileFile::ProfileFile(const char* file) : name_(file ? file : "") {}

int ProfileFile::Get(const char* section, const char* key, const char* def, char* out, int size) const {
  return GetPrivateProfileString(section, key, def, out, size, name_.c_str());
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file) {
  if (HasLineEnd(section) || HasLineEnd(key) || HasLineEnd(value) || ReadsAsOtherLine(key, value)) return false;
  const std::string path = FullPath(file);
  const std::size_t sep = path.find_last_of("\\/");
  const std::string folder = sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
  const std::string temp = folder + "." + path.substr(sep + 1) + "." + std::to_string(::GetCurrentProcessId());
  const DWORD a = ::GetFileAttributesA(path.c_str());
  if (a != INVALID_FILE_ATTRIBUTES && !::CopyFileA(path.c_str(), temp.c_str(), FALSE)) return false;
  const bool written = ::WritePrivateProfileStringA(section, key, value, temp.c_str());
  // All null: the system writes out and forgets what it keeps of the file
  // (and answers false whatever it did).
  ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, temp.c_str());
  if (!written) {
    ::DeleteFileA(temp.c_str());
    // Deleting what is not there is success, as the system answers it.
    return a == INVALID_FILE_ATTRIBUTES && (!key || !value);
  }
  if (::GetFileAttributesA(temp.c_str()) == INVALID_FILE_ATTRIBUTES) return true;  // nothing to write
  if (!::MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ::DeleteFileA(temp.c_str());
    return false;
  }
  return true;
}
