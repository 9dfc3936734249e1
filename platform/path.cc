// Path translation and the case-ignoring name fallback.
#include "platform/path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include "platform/win32/windows_api.h"
#endif

#include <cstring>
#include <memory>

namespace plat {

bool EndsWithSep(std::string_view path) { return !path.empty() && IsSep(path.back()); }

std::size_t LastSep(std::string_view path) {
  for (std::size_t i = path.size(); i-- > 0;)
    if (IsSep(path[i])) return i;
  return std::string_view::npos;
}

std::string SysPath(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

char FoldCase(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
  return c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

namespace {

bool ExistsExact(const std::string& p) {
  struct stat st;
#ifdef _WIN32
  return ::stat(p.c_str(), &st) == 0;  // no symbolic links to tell apart
#else
  return ::lstat(p.c_str(), &st) == 0;
#endif
}

// The unique entry of folder dir equal to name without case; empty when none
// or more than one.
std::string MatchInFolder(const std::string& dir, std::string_view name) {
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
  if (!d) return {};
  std::string match;
  int count = 0;
  while (struct dirent* e = ::readdir(d.get())) {
    if (EqualNoCase(e->d_name, name)) {
      match = e->d_name;
      ++count;
    }
  }
  return count == 1 ? match : std::string();
}

}  // namespace

std::string ResolvePath(std::string_view path, bool* found) {
  std::string sys = SysPath(path);
  if (ExistsExact(sys)) {
    if (found) *found = true;
    return sys;
  }
  // Walk the components: each one that does not exist exactly is matched
  // without case in the folder found so far; from the first one that matches
  // nothing on, the components stay as given (so a new file is created in the
  // folder that exists, whatever the case it was named with).
  std::string out;
  std::size_t pos = 0;
  if (!sys.empty() && sys[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool ok = true;
  while (pos <= sys.size()) {
    std::size_t next = sys.find('/', pos);
    if (next == std::string::npos) next = sys.size();
    std::string comp = sys.substr(pos, next - pos);
    if (!comp.empty()) {
      std::string candidate = out + comp;
      if (ok && !ExistsExact(candidate)) {
        std::string dir = out.empty() ? std::string(".") : out;
        std::string m = (comp == "." || comp == "..") ? std::string() : MatchInFolder(dir, comp);
        if (m.empty()) {
          ok = false;
        } else {
          candidate = out + m;
        }
      }
      out = candidate;
      if (next < sys.size()) out += '/';
    } else if (next < sys.size() && !out.empty() && out.back() != '/') {
      out += '/';
    }
    pos = next + 1;
  }
  if (found) *found = ok;
  return out;
}

bool Exists(std::string_view path) {
  bool found = false;
  ResolvePath(path, &found);
  return found;
}

bool IsFolder(std::string_view path) {
  bool found = false;
  const std::string real = ResolvePath(path.empty() ? std::string_view(".") : path, &found);
  struct stat st;
  return found && ::stat(real.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CanonicalPath(const std::string& path, std::string* out) {
#ifdef _WIN32
  char buf[4096];
  if (!Exists(path)) return false;
  const unsigned long n = ::GetFullPathNameA(path.c_str(), sizeof buf, buf, nullptr);
  if (n == 0 || n >= sizeof buf) return false;
  out->assign(buf, n);
  for (char& c : *out) c = FoldCase(c);  // one name whatever the letter case
#else
  char buf[4096];
  if (!::realpath(path.c_str(), buf)) return false;
  out->assign(buf);
#endif
  return true;
}

std::string CurrentFolder() {
  char buf[4096];
  if (!::getcwd(buf, sizeof buf)) return "./";
  std::string out(buf);
  if (!EndsWithSep(out)) out += '/';
  return out;
}

bool CopyFits(char* out, std::size_t size, std::string_view s) {
  if (size == 0) return false;
  if (s.size() >= size) {
    out[0] = '\0';
    return false;
  }
  std::memcpy(out, s.data(), s.size());
  out[s.size()] = '\0';
  return true;
}

}  // namespace plat
