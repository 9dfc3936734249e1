// Profile (INI) files: parsing, lookup and in-place rewriting.
//
// Every call reads the file as it is now; there is no cache, so a change made
// during a run is seen by the next read. A write builds the new contents in
// memory and replaces the file atomically (temporary file in the same folder,
// fsync, rename), keeping the mode of the file it replaces.
#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/path.h"

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && Blank(s[b])) ++b;
  while (e > b && Blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// One line of the file, without its line end.
struct Line {
  enum Kind { kOther, kSection, kKey } kind = kOther;
  std::string_view text;   // the whole line
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed (quotes still on)
  bool cr = false;         // the line ended in CRLF
};

Line Classify(std::string_view text) {
  Line l;
  l.text = text;
  std::string_view t = Trim(text);
  if (t.empty() || t.front() == ';') return l;
  if (t.front() == '[') {
    std::size_t close = t.find(']');
    l.kind = Line::kSection;
    l.name = Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return l;
  }
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return l;
  l.kind = Line::kKey;
  l.name = Trim(t.substr(0, eq));
  l.value = Trim(t.substr(eq + 1));
  return l;
}

// Reads the whole regular file at path into data; false when it cannot be
// opened or read.
bool ReadFile(const std::string& path, std::string& data) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // One read of the size fstat gave, more while the file keeps growing.
  std::size_t size = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  std::size_t have = 0;
  for (;;) {
    data.resize(std::max(have + 1, size + 1));
    ssize_t n = ::read(fd, data.data() + have, data.size() - have);
    if (n < 0) {
      ::close(fd);
      data.clear();
      return false;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
    if (have == data.size()) size = 2 * have;
  }
  ::close(fd);
  data.resize(have);
  return true;
}

// Calls f(line, cr) for every line of data, without its line end (cr: the
// line ended in CR LF, or in a CR at the end of the data), until f answers
// false. Answers whether the data ends with a line feed.
template <class F>
bool ForEachLine(std::string_view all, F&& f) {
  while (!all.empty()) {
    std::size_t nl = all.find('\n');
    std::string_view raw = all.substr(0, nl);
    bool cr = !raw.empty() && raw.back() == '\r';
    if (cr) raw.remove_suffix(1);
    if (!f(raw, cr, nl != std::string_view::npos)) return true;
    if (nl == std::string_view::npos) return false;
    all.remove_prefix(nl + 1);
  }
  return true;
}

// The file's contents split into lines, remembering whether it uses CRLF.
struct Profile {
  std::string data;
  std::vector<Line> lines;
  bool exists = false;
  bool crlf = true;             // line end used for new lines
  bool ends_with_newline = true;

  bool Load(const std::string& path) {
    if (!ReadFile(path, data)) return false;
    exists = true;
    Split();
    return true;
  }

  // The lines of contents already read.
  explicit Profile(std::string_view contents = {}) : data(contents) { Split(); }

  void Split() {
    bool first_end = true;
    ends_with_newline = ForEachLine(data, [&](std::string_view raw, bool cr, bool ended) {
      if (ended && first_end) {
        crlf = cr;
        first_end = false;
      }
      lines.push_back(Classify(raw));
      lines.back().cr = cr;
      return true;
    });
  }

  // Index of the first section of that name, or -1.
  long FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].kind == Line::kSection && plat::EqualNoCase(lines[i].name, section))
        return static_cast<long>(i);
    return -1;
  }

  // One past the last line of the section that starts at index s.
  std::size_t SectionEnd(std::size_t s) const {
    std::size_t i = s + 1;
    while (i < lines.size() && lines[i].kind != Line::kSection) ++i;
    return i;
  }

  long FindKey(std::size_t s, std::string_view key) const {
    for (std::size_t i = s + 1, e = SectionEnd(s); i < e; ++i)
      if (lines[i].kind == Line::kKey && plat::EqualNoCase(lines[i].name, key))
        return static_cast<long>(i);
    return -1;
  }
};

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// The value of the first key of that name in the first section of that name
// (trimmed, quotes still on); false when there is none. The lines are
// classified one at a time, and only up to the key.
bool FindValue(std::string_view data, std::string_view section, std::string_view key,
               std::string_view& value) {
  enum { kBefore, kInside, kAfter } where = kBefore;
  bool found = false;
  ForEachLine(data, [&](std::string_view raw, bool, bool) {
    // Outside the section only section lines matter.
    if (where == kBefore) {
      std::size_t b = 0;
      while (b < raw.size() && Blank(raw[b])) ++b;
      if (b == raw.size() || raw[b] != '[') return true;
    }
    const Line l = Classify(raw);
    if (l.kind == Line::kSection) {
      if (where == kInside) where = kAfter;
      else if (plat::EqualNoCase(l.name, section)) where = kInside;
    } else if (l.kind == Line::kKey && where == kInside && plat::EqualNoCase(l.name, key)) {
      value = l.value;
      found = true;
    }
    return !found && where != kAfter;
  });
  return found;
}

// Copies s into out[size] cut to size-1 characters; answers the count copied.
int CopyCut(std::string_view s, char* out, int size) {
  std::size_t n = std::min(s.size(), static_cast<std::size_t>(size - 1));
  if (n) std::memcpy(out, s.data(), n);
  out[n] = '\0';
  return static_cast<int>(n);
}

// Copies a list of names, each NUL-terminated, then one more NUL. When the
// list does not fit, it is cut and still ends in two NULs; the answer is then
// size-2.
int CopyList(const std::vector<std::string_view>& names, char* out, int size) {
  if (size < 2) {
    out[0] = '\0';
    return 0;
  }
  std::size_t cap = static_cast<std::size_t>(size);
  std::size_t pos = 0;
  for (std::string_view n : names) {
    if (pos + n.size() + 1 > cap - 1) {
      std::size_t room = pos < cap - 2 ? cap - 2 - pos : 0;
      if (room && !n.empty()) std::memcpy(out + pos, n.data(), std::min(room, n.size()));
      out[cap - 2] = '\0';
      out[cap - 1] = '\0';
      return size - 2;
    }
    if (!n.empty()) std::memcpy(out + pos, n.data(), n.size());
    pos += n.size();
    out[pos++] = '\0';
  }
  out[pos] = '\0';
  return static_cast<int>(pos);
}

// The default of a read: without its trailing blanks; null gives "".
std::string_view TrimDefault(const char* def) {
  std::string_view d = def ? std::string_view(def) : std::string_view();
  std::size_t e = d.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string_view() : d.substr(0, e + 1);
}

bool HasLineBreak(const char* s) { return s && std::strpbrk(s, "\r\n") != nullptr; }

}  // namespace

int GetPrivateProfileString(const char* section, const char* key, const char* def, char* out,
                            int size, const char* file) {
  if (!out || size <= 0) return 0;
  return ProfileFile(file).Get(section, key, def, out, size);
}

ProfileFile::ProfileFile(const char* file) : name_(file ? file : "") {
  // The exact name first; only when that fails, the name matched without case.
  if (file && !ReadFile(plat::SysPath(file), data_)) ReadFile(plat::ResolvePath(file), data_);
}

int ProfileFile::Get(const char* section, const char* key, const char* def, char* out,
                     int size) const {
  if (!out || size <= 0) return 0;
  if (section && key) {
    // The common read: one value, without splitting the whole file.
    std::string_view value;
    if (FindValue(data_, section, key, value)) return CopyCut(Unquote(value), out, size);
    return CopyCut(TrimDefault(def), out, size);
  }
  const Profile p(data_);

  if (!section) {
    std::vector<std::string_view> names;
    for (const Line& l : p.lines)
      if (l.kind == Line::kSection) names.push_back(l.name);
    return CopyList(names, out, size);
  }
  long s = p.FindSection(section);
  if (!key) {
    std::vector<std::string_view> names;
    if (s >= 0)
      for (std::size_t i = static_cast<std::size_t>(s) + 1, e = p.SectionEnd(static_cast<std::size_t>(s)); i < e; ++i)
        if (p.lines[i].kind == Line::kKey) names.push_back(p.lines[i].name);
    return CopyList(names, out, size);
  }
  long k = s >= 0 ? p.FindKey(static_cast<std::size_t>(s), key) : -1;
  if (k >= 0) return CopyCut(Unquote(p.lines[static_cast<std::size_t>(k)].value), out, size);
  return CopyCut(TrimDefault(def), out, size);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file) {
  if (!section || !file || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
    return false;
  std::string path = plat::ResolvePath(file);
  Profile p;
  p.Load(path);
  const std::string_view eol = p.crlf ? "\r\n" : "\n";

  long s = p.FindSection(section);
  long k = (s >= 0 && key) ? p.FindKey(static_cast<std::size_t>(s), key) : -1;

  // The new file is the old lines with [from, to) replaced by insert.
  std::size_t from = p.lines.size(), to = p.lines.size();
  std::string insert;
  auto key_line = [&](std::string_view name) {
    std::string l(name);
    l += '=';
    l += value;
    l += eol;
    return l;
  };
  if (!key) {  // delete the section
    if (s < 0) return true;
    from = static_cast<std::size_t>(s);
    to = p.SectionEnd(from);
  } else if (!value) {  // delete the key
    if (k < 0) return true;
    from = static_cast<std::size_t>(k);
    to = from + 1;
  } else if (k >= 0) {  // replace in place, keeping the key's spelling
    from = static_cast<std::size_t>(k);
    to = from + 1;
    insert = key_line(p.lines[from].name);
  } else if (s >= 0) {  // new key after the last key of its section
    std::size_t after = static_cast<std::size_t>(s);
    for (std::size_t i = after + 1, e = p.SectionEnd(after); i < e; ++i)
      if (p.lines[i].kind == Line::kKey) after = i;
    from = to = after + 1;
    insert = key_line(key);
  } else {  // new section at the end
    insert = "[";
    insert += section;
    insert += ']';
    insert += eol;
    insert += key_line(key);
  }

  std::string out;
  out.reserve(p.data.size() + insert.size() + 2);
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    if (i == from) out += insert;
    if (i >= from && i < to) continue;
    out += p.lines[i].text;
    bool last = i + 1 == p.lines.size();
    if (!last || p.ends_with_newline) {
      out += p.lines[i].cr ? "\r\n" : "\n";
    } else {
      // A last line without a line end: the CR it ended with was read as a
      // line end, and stays one.
      if (from >= p.lines.size() && !insert.empty()) out += p.lines[i].cr ? "\r\n" : eol;
      else if (p.lines[i].cr) out += '\r';
    }
  }
  if (from >= p.lines.size()) out += insert;
  return plat::ReplaceFile(path, out);
}
