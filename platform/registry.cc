// The REGEDIT4 registry file.
#include "platform/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_sys.h"
#include "platform/path.h"

namespace plat {

// Answers registry-style calls from one text file, which each open, query and set reads and parses
// afresh, so no parsed state outlives a call. A handle carries only the full key name; whether the
// key or value is there is decided by scanning the parsed lines. Reads go through LoadImage and
// then KeyExists or FindValue. Writes go through StoreValue, which locks the file, rebuilds its
// text line by line from the same parse and replaces the file. ReadQuoted and AppendEscaped must
// stay inverses, or a rewritten value would not read back the same.
struct RegKey {
  std::string path;  // full name, "HKEY_CURRENT_USER\Software\..."
  bool predefined = false;
};

namespace {

RegKey g_currentUser{"HKEY_CURRENT_USER", true};
RegKey g_localMachine{"HKEY_LOCAL_MACHINE", true};

constexpr std::string_view kHeader = "REGEDIT4";

// The environment is read on each call, so a change to it takes effect at the next registry call.
// An empty GEX_REGISTRY counts as unset, and without HOME the path is relative to the current
// directory.
std::string RegistryPath() {
  if (const char* p = std::getenv("GEX_REGISTRY"); p && *p) return p;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : ".") + "/.config/gex/registry.reg";
}

// One line of the file, without its line end, and what it means.
struct Line {
  enum Kind { kOther, kSection, kValue } kind = kOther;
  // A view into Image::content, untrimmed. It dangles once that string changes or goes away, so
  // content must stay as it is after Parse.
  std::string_view text;
  std::string section;  // kSection: the key name
  std::string name;     // kValue: the value name ("" for "@")
  // A value of type 0 still has its name, so a set can replace the line, while a query reports it
  // as not found.
  std::uint32_t type = 0;  // kValue: REG_SZ, REG_DWORD, or 0 for any other
  std::string str;
  std::uint32_t dword = 0;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Reads a quoted string at the start of s (s[0] == '"'); the rest after the
// closing quote is left in s. False when there is no closing quote.
bool ReadQuoted(std::string_view& s, std::string& out) {
  out.clear();
  for (std::size_t i = 1; i < s.size(); ++i) {
    char c = s[i];
    // A backslash makes the next character literal, whatever it is, so \" does not end the string.
    // A lone backslash at the very end is kept as text.
    if (c == '\\' && i + 1 < s.size()) {
      out += s[++i];
    } else if (c == '"') {
      s.remove_prefix(i + 1);
      return true;
    } else {
      out += c;
    }
  }
  return false;
}

bool ParseHex32(std::string_view s, std::uint32_t& v) {
  // Eight hex digits fill 32 bits exactly, so the shifts below cannot lose any. On a bad digit v
  // may hold a partial number; the caller then leaves the type at 0.
  if (s.empty() || s.size() > 8) return false;
  v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = v << 4 | static_cast<std::uint32_t>(d);
  }
  return true;
}

Line ParseLine(std::string_view text) {
  Line l;
  l.text = text;
  std::string_view s = Trim(text);
  // The size test comes first because s[1] is read. A bracket line that starts with "[-" is not
  // taken as a section and stays kOther.
  if (s.size() >= 2 && s.front() == '[' && s.back() == ']' && s[1] != '-') {
    l.kind = Line::kSection;
    l.section = std::string(s.substr(1, s.size() - 2));
    return l;
  }
  if (s.empty()) return l;
  if (s.front() == '@') {
    s.remove_prefix(1);
  } else if (s.front() == '"') {
    // A name without its closing quote leaves part of the text in l.name, but the kind stays
    // kOther, so FindValue does not look at it.
    if (!ReadQuoted(s, l.name)) return l;
  } else {
    return l;
  }
  s = Trim(s);
  if (s.empty() || s.front() != '=') return l;
  s = Trim(s.substr(1));
  // The kind is set before the data is understood: a line with a name and "=" is a value even when
  // its data is of another type or malformed.
  l.kind = Line::kValue;
  if (!s.empty() && s.front() == '"') {
    std::string_view rest = s;
    // Anything but blanks after the closing quote leaves the type at 0, though l.str is already
    // filled.
    if (ReadQuoted(rest, l.str) && Trim(rest).empty()) l.type = REG_SZ;
  } else if (s.size() > 6 && EqualNoCase(s.substr(0, 6), "dword:")) {
    if (ParseHex32(s.substr(6), l.dword)) l.type = REG_DWORD;
  }
  return l;
}

// The file split into lines (line ends kept apart) and parsed.
struct Image {
  std::string content;
  std::vector<Line> lines;
  std::string eol = "\n";

  void Parse() {
    lines.clear();
    std::string_view all = content;
    std::size_t pos = 0;
    while (pos < all.size()) {
      std::size_t nl = all.find('\n', pos);
      std::size_t end = nl == std::string_view::npos ? all.size() : nl;
      std::string_view text = all.substr(pos, end - pos);
      if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
        // The first line alone decides the line end that StoreValue uses for the whole file.
        if (lines.empty()) eol = "\r\n";
      }
      lines.push_back(ParseLine(text));
      // Without a final newline, end is the size and pos passes it, which ends the loop. A final
      // newline adds no empty line: "a\n" is one line, "a\n\n" is two.
      pos = end + 1;
    }
  }
};

bool ReadAll(int fd, std::string& out) {
  out.clear();
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      // A signal that interrupts the read is no error; the same read is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

// A missing file is an empty registry.
bool LoadImage(Image& img) {
  int fd = ::open(SysPath(RegistryPath()).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    img.content.clear();
    img.Parse();
    return errno == ENOENT || errno == ENOTDIR;
  }
  bool ok = ReadAll(fd, img.content);
  ::close(fd);
  img.Parse();
  return ok;
}

// True when section names key itself or a key below it.
bool AtOrBelow(std::string_view section, std::string_view key) {
  if (section.size() < key.size() || !EqualNoCase(section.substr(0, key.size()), key)) return false;
  // The character after the prefix must be a backslash, so the key "HKEY_CURRENT_USER\Soft" is not
  // found in "HKEY_CURRENT_USER\Software". The size test above keeps this index in range.
  return section.size() == key.size() || section[key.size()] == '\\';
}

// A key without a section of its own exists through any section below it. This goes for the roots
// too: in an empty file not even they exist.
bool KeyExists(const Image& img, std::string_view key) {
  for (const Line& l : img.lines)
    if (l.kind == Line::kSection && AtOrBelow(l.section, key)) return true;
  return false;
}

// Index of the first value line named name in a section equal to key, or -1;
// *section gets the index of the first section line equal to key, or -1.
long FindValue(const Image& img, std::string_view key, std::string_view name, long* section) {
  bool inside = false;
  if (section) *section = -1;
  for (std::size_t i = 0; i < img.lines.size(); ++i) {
    const Line& l = img.lines[i];
    if (l.kind == Line::kSection) {
      // Several sections may name the same key, and all of them are searched. The first matching
      // value wins, and the first section is the one reported for insertion.
      inside = EqualNoCase(l.section, key);
      if (inside && section && *section < 0) *section = static_cast<long>(i);
    } else if (inside && l.kind == Line::kValue && EqualNoCase(l.name, name)) {
      return static_cast<long>(i);
    }
  }
  return -1;
}

void AppendEscaped(std::string& out, std::string_view s) {
  for (char c : s) {
    // Puts back the backslashes that ReadQuoted drops: C:\Palm is written as C:\\Palm.
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
}

// Any type but REG_SZ is written as a DWORD, so callers must pass one of the two. The name Count
// with 255 gives "Count"=dword:000000ff.
std::string ValueLine(std::string_view name, std::uint32_t type, std::string_view str,
                      std::uint32_t dword) {
  std::string out;
  if (name.empty()) {
    out = "@";
  } else {
    out = "\"";
    AppendEscaped(out, name);
    out += '"';
  }
  out += '=';
  if (type == REG_SZ) {
    out += '"';
    AppendEscaped(out, str);
    out += '"';
  } else {
    // The text takes 6 + 8 characters and a NUL, 15 bytes in all.
    char hex[16];
    std::snprintf(hex, sizeof hex, "dword:%08x", dword);
    out += hex;
  }
  return out;
}

// The folders above path, created when missing.
void MakeParents(const std::string& path) {
  // Starts at 1 to skip the slash of an absolute path. Results of mkdir are ignored, since most
  // folders usually exist already; a real failure shows up when the file is opened.
  for (std::size_t i = 1; i < path.size(); ++i)
    if (path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0700);
}

// Sets one value under the file lock and replaces the file atomically.
long StoreValue(const std::string& key, std::string_view name, std::uint32_t type,
                std::string_view str, std::uint32_t dword) {
  std::string path = SysPath(RegistryPath());
  MakeParents(path);
  int fd = -1;
  struct stat a;
  // Lock the file that is at the path now: a writer that renamed a new file
  // over it in between leaves us holding the old one, so check and retry.
  for (;;) {
    // O_CREAT gives a first write something to lock; the empty file it makes then parses to no
    // lines.
    fd = Sys().open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return ERROR_ACCESS_DENIED;
    while (Sys().flock(fd, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(fd);
        return ERROR_ACCESS_DENIED;
      }
    }
    struct stat b;
    // Inode and device together identify a file. When the path has vanished, stat fails and the
    // next round creates the file again.
    if (::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_ino == b.st_ino &&
        a.st_dev == b.st_dev)
      break;
    ::close(fd);
  }

  // The lock is held from here until the descriptor is closed after ReplaceFile, so no other
  // StoreValue can change the file between this read and the replacement.
  Image img;
  // Going on after a failed read would replace the file with only the part that was read.
  if (!ReadAll(fd, img.content)) {
    ::close(fd);
    return ERROR_ACCESS_DENIED;
  }
  img.Parse();

  std::string out;
  long section = -1;
  long at = FindValue(img, key, name, &section);
  // An existing value keeps the spelling of its name.
  std::string newLine =
      ValueLine(at >= 0 ? std::string_view(img.lines[static_cast<std::size_t>(at)].name) : name,
                type, str, dword);
  auto appendLine = [&](std::string_view t) {
    out += t;
    out += img.eol;
  };
  if (img.lines.empty()) {
    appendLine(kHeader);
    appendLine("");
  }
  // Where the new value goes inside an existing section: after its last
  // non-blank line.
  long insertAfter = -1;
  if (at < 0 && section >= 0) {
    insertAfter = section;
    for (std::size_t i = static_cast<std::size_t>(section) + 1; i < img.lines.size(); ++i) {
      if (img.lines[i].kind == Line::kSection) break;
      if (!Trim(img.lines[i].text).empty()) insertAfter = static_cast<long>(i);
    }
  }
  // At most one of at and insertAfter is set, so the new line goes out once. Each line gets
  // img.eol, which also ends a last line that had no newline.
  for (std::size_t i = 0; i < img.lines.size(); ++i) {
    if (static_cast<long>(i) == at) {
      appendLine(newLine);
    } else {
      appendLine(img.lines[i].text);
    }
    if (static_cast<long>(i) == insertAfter) appendLine(newLine);
  }
  if (at < 0 && section < 0) {
    // A blank line sets the new section apart unless one is there already. For an empty file the
    // header step above has written it.
    if (!img.lines.empty() && !Trim(img.lines.back().text).empty()) appendLine("");
    appendLine("[" + key + "]");
    appendLine(newLine);
  }

  // The replacement keeps the mode of the locked file.
  const long rc = ReplaceFile(path, out) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
  ::close(fd);
  return rc;
}

// Outer backslashes are dropped, so "\Software\" below HKEY_CURRENT_USER gives
// HKEY_CURRENT_USER\Software. A null or empty subkey names the parent itself.
std::string JoinKey(std::string_view parent, const char* subkey) {
  std::string out(parent);
  std::string_view s = subkey ? subkey : "";
  while (!s.empty() && s.front() == '\\') s.remove_prefix(1);
  while (!s.empty() && s.back() == '\\') s.remove_suffix(1);
  if (!s.empty()) {
    out += '\\';
    out += s;
  }
  return out;
}

}  // namespace

// A const at namespace scope is local to its file by default; the extern declarations in the
// header are what make these two visible elsewhere.
const HKEY HKEY_CURRENT_USER = &g_currentUser;
const HKEY HKEY_LOCAL_MACHINE = &g_localMachine;

long RegOpenKeyEx(HKEY parent, const char* subkey, std::uint32_t, std::uint32_t, HKEY* result) {
  if (!parent || !result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::string path = JoinKey(parent->path, subkey);
  Image img;
  // A file that cannot be read gives the same answer as a missing key. On success the caller owns
  // the new RegKey and gives it back through RegCloseKey.
  if (!LoadImage(img) || !KeyExists(img, path)) return ERROR_FILE_NOT_FOUND;
  *result = new RegKey{std::move(path), false};
  return ERROR_SUCCESS;
}

long RegQueryValueEx(HKEY key, const char* name, std::uint32_t*, std::uint32_t* type,
                     unsigned char* data, std::uint32_t* size) {
  if (!key) return ERROR_INVALID_PARAMETER;
  Image img;
  if (!LoadImage(img)) return ERROR_FILE_NOT_FOUND;
  long at = FindValue(img, key->path, name ? name : "", nullptr);
  if (at < 0 || img.lines[static_cast<std::size_t>(at)].type == 0) return ERROR_FILE_NOT_FOUND;
  const Line& l = img.lines[static_cast<std::size_t>(at)];
  if (type) *type = l.type;
  // The size of a text counts its NUL, so "abc" needs 4 bytes.
  std::uint32_t need = l.type == REG_SZ ? static_cast<std::uint32_t>(l.str.size() + 1) : 4;
  // Without size there is no telling how much fits, so a buffer is refused; with both null the
  // call just tests that the value exists.
  if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  // The caller's room must be saved before *size is overwritten with the need, which is reported
  // even when the buffer is too small.
  std::uint32_t room = *size;
  *size = need;
  if (!data) return ERROR_SUCCESS;
  if (room < need) return ERROR_MORE_DATA;
  if (l.type == REG_SZ) {
    std::memcpy(data, l.str.data(), l.str.size());
    data[l.str.size()] = 0;
  } else {
    std::memcpy(data, &l.dword, 4);
  }
  return ERROR_SUCCESS;
}

long RegSetValueEx(HKEY key, const char* name, std::uint32_t, std::uint32_t type,
                   const unsigned char* data, std::uint32_t size) {
  if (!key || (size && !data)) return ERROR_INVALID_PARAMETER;
  std::string_view n = name ? name : "";
  // Values are stored one to a line, so a line break in a name or text would split it and the rest
  // would be parsed as a line of its own.
  if (n.find_first_of("\r\n") != std::string_view::npos) return ERROR_INVALID_PARAMETER;
  if (type == REG_SZ) {
    std::string_view s(reinterpret_cast<const char*>(data), size);
    if (!s.empty() && s.back() == '\0') s.remove_suffix(1);
    // The text ends at its first NUL: "ab\0cd" is stored as "ab". When there is none, find gives
    // npos and min picks the full size.
    s = s.substr(0, std::min(s.size(), s.find('\0')));
    if (s.find_first_of("\r\n") != std::string_view::npos) return ERROR_INVALID_PARAMETER;
    return StoreValue(key->path, n, REG_SZ, s, 0);
  }
  if (type == REG_DWORD && size == 4) {
    std::uint32_t v;
    // Copied bytewise because data need not be aligned for a 32-bit read.
    std::memcpy(&v, data, 4);
    return StoreValue(key->path, n, REG_DWORD, {}, v);
  }
  return ERROR_INVALID_PARAMETER;
}

long RegCloseKey(HKEY key) {
  // The roots are static objects and must not be deleted. Any other handle came from new in
  // RegOpenKeyEx and may be closed only once.
  if (key && !key->predefined) delete key;
  return ERROR_SUCCESS;
}

std::string RegistryFile() { return RegistryPath(); }

}  // namespace plat
