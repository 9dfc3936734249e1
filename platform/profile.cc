// Profile (INI) files: parsing, lookup and in-place rewriting.
//
// Every call reads the file as it is now; there is no cache, so a change made
// during a run is seen by the next read. A write builds the new contents in
// memory and replaces the file atomically (temporary file in the same folder,
// fsync, rename), keeping the mode of the file it replaces and the encoding
// of its text.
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
#include "platform/code_page.h"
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
  std::string_view eol;    // "\r\n", "\n", "\r", or "" for a last line without one
};

Line Classify(std::string_view text) {
  Line l;
  l.text = text;
  std::string_view t = Trim(text);
  if (t.empty() || t.front() == ';') return l;
  if (t.front() == '[') {
    // "[Name" without its "]" is no section header; it may still be a key.
    std::size_t close = t.find(']');
    if (close != std::string_view::npos) {
      l.kind = Line::kSection;
      l.name = Trim(t.substr(1, close - 1));
      return l;
    }
  }
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return l;
  l.kind = Line::kKey;
  l.name = Trim(t.substr(0, eq));
  l.value = Trim(t.substr(eq + 1));
  return l;
}

// How a file's bytes hold its text. The text the profile functions work on is
// Windows-1252; a file that Windows editors saved with a byte-order mark
// (UTF-8 EF BB BF, UTF-16LE FF FE) is read as its text and written back in its
// encoding, mark included. A Ctrl-Z (1A) that ends the file is an old end of
// file mark: not part of the last value, and kept at the end on write.
struct Encoding {
  enum Kind { kAnsi, kUtf8, kUtf16 } kind = kAnsi;
  bool ctrlZ = false;
};

constexpr std::string_view kMarkUtf8 = "\xEF\xBB\xBF";
constexpr std::string_view kMarkUtf16 = "\xFF\xFE";

std::string FromUtf16(std::string_view raw) {
  std::string out;
  out.reserve(raw.size() / 2);
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
    char32_t u = static_cast<unsigned char>(raw[i]) | (static_cast<unsigned char>(raw[i + 1]) << 8);
    // A surrogate pair is one character, and none of Windows-1252.
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < raw.size()) {
      const char32_t low =
          static_cast<unsigned char>(raw[i + 2]) | (static_cast<unsigned char>(raw[i + 3]) << 8);
      if (low >= 0xDC00 && low <= 0xDFFF) i += 2;
    }
    out += static_cast<char>(plat::Byte1252(u));
  }
  return out;
}

std::string ToUtf16(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    const char32_t cp = plat::Unicode1252(static_cast<unsigned char>(c));
    out += static_cast<char>(cp & 0xFF);
    out += static_cast<char>((cp >> 8) & 0xFF);
  }
  return out;
}

std::string Decode(std::string raw, Encoding& enc) {
  std::string text;
  if (raw.starts_with(kMarkUtf8)) {
    enc.kind = Encoding::kUtf8;
    text = plat::FromUtf8(std::string_view(raw).substr(kMarkUtf8.size()));
  } else if (raw.starts_with(kMarkUtf16)) {
    enc.kind = Encoding::kUtf16;
    text = FromUtf16(std::string_view(raw).substr(kMarkUtf16.size()));
  } else {
    text = std::move(raw);
  }
  if (!text.empty() && text.back() == '\x1A') {
    enc.ctrlZ = true;
    text.pop_back();
  }
  return text;
}

std::string Encode(std::string text, const Encoding& enc) {
  if (enc.ctrlZ) text += '\x1A';
  switch (enc.kind) {
    case Encoding::kUtf8:
      return std::string(kMarkUtf8) + plat::ToUtf8File(text);
    case Encoding::kUtf16:
      return std::string(kMarkUtf16) + ToUtf16(text);
    case Encoding::kAnsi:
      break;
  }
  return text;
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

// Calls f(line, eol) for every line of data, without its line end, until f
// answers false. A line ends at CR LF, at LF, or at a CR alone, as the Windows
// functions read them.
template <class F>
void ForEachLine(std::string_view all, F&& f) {
  while (!all.empty()) {
    // (A plain loop: find_first_of looks each character up in the set.)
    std::size_t end = 0;
    while (end < all.size() && all[end] != '\r' && all[end] != '\n') ++end;
    if (end == all.size()) end = std::string_view::npos;
    std::size_t eolSize = 0;
    if (end != std::string_view::npos)
      eolSize = (all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n') ? 2 : 1;
    const std::string_view raw = all.substr(0, end);
    const std::string_view eol = end == std::string_view::npos ? std::string_view()
                                                                : all.substr(end, eolSize);
    if (!f(raw, eol) || end == std::string_view::npos) return;
    all.remove_prefix(end + eolSize);
  }
}

// A section's lines: its header (none for the keys before the first header,
// the section "") and its body [begin, end).
struct Section {
  bool header = true;
  std::size_t at = 0;  // the header line
  std::size_t begin = 0, end = 0;
};

// The file's contents split into lines, remembering its line end and encoding.
struct Profile {
  std::string data;
  std::vector<Line> lines;
  Encoding encoding;
  bool exists = false;
  std::string_view eol = "\r\n";  // line end used for new lines: the file's first one

  bool Load(const std::string& path) {
    std::string raw;
    if (!ReadFile(path, raw)) return false;
    exists = true;
    data = Decode(std::move(raw), encoding);
    Split();
    return true;
  }

  // The lines of text already decoded.
  explicit Profile(std::string_view text = {}) : data(text) { Split(); }

  void Split() {
    bool first = true;
    ForEachLine(data, [&](std::string_view raw, std::string_view end) {
      if (first && !end.empty()) {
        eol = end;
        first = false;
      }
      lines.push_back(Classify(raw));
      lines.back().eol = end;
      return true;
    });
  }

  // One past the last line of the body that starts at line i.
  std::size_t BodyEnd(std::size_t i) const {
    while (i < lines.size() && lines[i].kind != Line::kSection) ++i;
    return i;
  }

  bool HasKey(std::size_t begin, std::size_t end) const {
    for (std::size_t i = begin; i < end; ++i)
      if (lines[i].kind == Line::kKey) return true;
    return false;
  }

  // The first section of that name. The keys before the first header are the
  // section "" when there is any; otherwise a header "[]" is.
  bool FindSection(std::string_view name, Section& s) const {
    if (name.empty()) {
      const std::size_t top = BodyEnd(0);
      if (HasKey(0, top)) {
        s = {false, 0, 0, top};
        return true;
      }
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].kind == Line::kSection && plat::EqualNoCase(lines[i].name, name)) {
        s = {true, i, i + 1, BodyEnd(i + 1)};
        return true;
      }
    return false;
  }

  long FindKey(const Section& s, std::string_view key) const {
    for (std::size_t i = s.begin; i < s.end; ++i)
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
  // The section "" starts at the top of the file; when it holds no key there,
  // a header "[]" may still open it.
  enum { kBefore, kTop, kInside, kAfter } where = section.empty() ? kTop : kBefore;
  bool topHasKey = false;
  bool found = false;
  ForEachLine(data, [&](std::string_view raw, std::string_view) {
    // Outside the section only section lines matter.
    if (where == kBefore) {
      std::size_t b = 0;
      while (b < raw.size() && Blank(raw[b])) ++b;
      if (b == raw.size() || raw[b] != '[') return true;
    }
    const Line l = Classify(raw);
    if (l.kind == Line::kSection) {
      if (where == kInside || (where == kTop && topHasKey)) where = kAfter;
      else if (plat::EqualNoCase(l.name, section)) where = kInside;
      else where = kBefore;
    } else if (l.kind == Line::kKey && (where == kInside || where == kTop)) {
      topHasKey = true;
      if (plat::EqualNoCase(l.name, key)) {
        value = l.value;
        found = true;
      }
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
  std::string raw;
  if (file && !ReadFile(plat::SysPath(file), raw)) ReadFile(plat::ResolvePath(file), raw);
  Encoding encoding;
  data_ = Decode(std::move(raw), encoding);
}

int ProfileFile::Get(const char* sectionName, const char* keyName, const char* def, char* out,
                     int size) const {
  if (!out || size <= 0) return 0;
  // Names are looked up without the blanks around them.
  const std::string_view section = sectionName ? Trim(sectionName) : std::string_view();
  const std::string_view key = keyName ? Trim(keyName) : std::string_view();
  if (sectionName && keyName) {
    // The common read: one value, without splitting the whole file.
    std::string_view value;
    if (FindValue(data_, section, key, value)) return CopyCut(Unquote(value), out, size);
    return CopyCut(TrimDefault(def), out, size);
  }
  const Profile p(data_);

  std::vector<std::string_view> names;
  if (!sectionName) {
    for (const Line& l : p.lines)
      if (l.kind == Line::kSection) names.push_back(l.name);
    return CopyList(names, out, size);
  }
  Section s;
  if (p.FindSection(section, s))
    for (std::size_t i = s.begin; i < s.end; ++i)
      if (p.lines[i].kind == Line::kKey) names.push_back(p.lines[i].name);
  return CopyList(names, out, size);
}

bool WritePrivateProfileString(const char* sectionName, const char* keyName, const char* value,
                               const char* file) {
  if (!sectionName || !file || HasLineBreak(sectionName) || HasLineBreak(keyName) ||
      HasLineBreak(value))
    return false;
  const std::string_view section = Trim(sectionName);
  const std::string_view key = keyName ? Trim(keyName) : std::string_view();
  std::string path = plat::ResolvePath(file);
  Profile p;
  p.Load(path);

  Section s;
  const bool hasSection = p.FindSection(section, s);
  const long k = (hasSection && keyName) ? p.FindKey(s, key) : -1;

  // The new file is the old lines without those dropped, with insert before
  // line at (or at the end).
  std::vector<bool> drop(p.lines.size(), false);
  std::size_t at = p.lines.size();
  std::string insert;
  auto key_line = [&](std::string_view name) {
    std::string l(name);
    l += '=';
    l += value;
    l += p.eol;
    return l;
  };
  // The line written must read back as this key: a name that begins with "["
  // (a key of a "[Name" line) with a value holding "]" would read as a section
  // header, a name holding "=" as another key.
  if (keyName && value) {
    const std::string l = std::string(key) + '=' + value;
    const Line back = Classify(l);
    if (back.kind != Line::kKey || !plat::EqualNoCase(back.name, key)) return false;
  }
  if (!keyName) {  // delete the section: its header and body, or the keys before any header
    if (!hasSection) return true;
    if (s.header) drop[s.at] = true;
    for (std::size_t i = s.begin; i < s.end; ++i)
      if (s.header || p.lines[i].kind == Line::kKey) drop[i] = true;
  } else if (!value) {  // delete the key
    if (k < 0) return true;
    drop[static_cast<std::size_t>(k)] = true;
  } else if (k >= 0) {  // replace in place, keeping the key's spelling
    at = static_cast<std::size_t>(k);
    drop[at] = true;
    insert = key_line(p.lines[at].name);
  } else if (hasSection) {  // new key after the last key of its section
    at = s.begin;
    for (std::size_t i = s.begin; i < s.end; ++i)
      if (p.lines[i].kind == Line::kKey) at = i + 1;
    insert = key_line(key);
  } else if (section.empty()) {  // the section "" is the top of the file
    at = p.BodyEnd(0);
    insert = key_line(key);
  } else {  // new section at the end
    insert = "[";
    insert += section;
    insert += ']';
    insert += p.eol;
    insert += key_line(key);
  }

  std::string out;
  out.reserve(p.data.size() + insert.size() + 2);
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    if (i == at) out += insert;
    if (drop[i]) continue;
    out += p.lines[i].text;
    // A last line without a line end gets one when something follows it.
    const bool follows = at >= p.lines.size() && !insert.empty();
    out += p.lines[i].eol.empty() && follows ? p.eol : p.lines[i].eol;
  }
  if (at >= p.lines.size()) out += insert;
  return plat::ReplaceFile(path, Encode(std::move(out), p.encoding));
}
