// The binary forms of the program's raw-data resources, and the compile-time
// encoder that turns the readable tables of this folder into them.
//
// Every integer is 16 bits, least significant byte first; every text is its
// Windows-1252 bytes followed by one NUL. The tables are written as constexpr
// data (dictionary.cc, table_descriptions.cc, table_lists.cc,
// application_resource.cc); `kEncoded<table>` is the byte array the program
// serves for it, computed by the compiler, so the binary can never drift from
// the table it is read from.
//
// Field description (21200-21238, one table each):
//   u16 table count (1)
//   text name, text display name
//   u16 field count, u16 main index entry (-1 none), u16 data file entry,
//   u16 the resource's own id
//   per field: text name, text label ("<...>"), u16 type, u16 second type
//   (= type), u16 length, u16 0, u16 referred description id (0 none),
//   u16 flags (low byte 1 = offered to queries, high byte 1 = not stored)
// Composite description (21202, 21206): u16 count, count x u16 description id.
// Control-record description (21225-21227): u16 count, then the field entries
//   above without a table header.
// Dictionary (32235): u16 count; per entry text name, u16 length, u16 relation
//   (0 data file, -n unique index over n, +n index with duplicates over n),
//   u16 kind, text description, text key expression, u16 field description,
//   u16 control description, u16 third value (0).
// Data-file map (32234): u16 count, count x (u16 data file, u16 main index or -1).
// Table list (32444, 32445): u16 count, count x (u16 description id, text name).
// Application (32005): text title, u16 first id, text (unused), u16 second id,
//   text help file.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace gexres {

// ---- The readable forms -------------------------------------------------

// Field flags.
inline constexpr std::uint16_t kOffered = 0x0001;     // listed for queries
inline constexpr std::uint16_t kNotOffered = 0x0000;  // occupies its bytes, not listed
inline constexpr std::uint16_t kNotStored = 0x0100;   // not part of the record

struct Field {
  std::string_view name;
  std::string_view label;
  std::uint16_t type;
  std::uint16_t length;
  std::uint16_t refers = 0;  // field description id of the table the value is a key of
  std::uint16_t flags = kOffered;
};

inline constexpr std::int16_t kNoIndex = -1;

struct TableDescription {
  std::uint16_t id;
  std::string_view name;
  std::string_view display;
  std::int16_t main_index;  // dictionary entry, kNoIndex for none
  std::uint16_t data_file;  // dictionary entry
  std::span<const Field> fields;
};

struct CompositeDescription {
  std::uint16_t id;
  std::span<const std::uint16_t> parts;
};

struct ControlDescription {
  std::uint16_t id;
  std::span<const Field> fields;
};

// One dictionary entry as the resource holds it.
struct DictionaryEntry {
  std::string_view name;
  std::uint16_t length;
  std::int16_t relation;
  std::uint16_t kind;
  std::string_view description;
  std::string_view key_fields;      // empty for data files
  std::string_view key_expression;  // written after a tab when not empty
  std::uint16_t field_description;
  std::uint16_t control_description;
};

struct MapPair {
  std::uint16_t data_file;
  std::int16_t main_index;  // kNoIndex for none
};

struct ListedTable {
  std::uint16_t id;
  std::string_view name;
};

struct ApplicationInfo {
  std::string_view title;
  std::uint16_t first_id;
  std::string_view unused;
  std::uint16_t second_id;
  std::string_view help_file;
};

// ---- The encoder --------------------------------------------------------

// Counts bytes (first pass) or stores them (second pass). The encoder runs
// only in the compiler: a text holding a NUL or a store past the end reaches a
// throw, which is not a constant expression, and the build fails there.
class Writer {
 public:
  constexpr Writer() = default;
  constexpr Writer(std::uint8_t* out, std::size_t size) : out_(out), size_(size) {}

  constexpr void U16(int v) {
    Byte(static_cast<std::uint8_t>(v & 0xFF));
    Byte(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  }
  // The bytes of s without a terminator (a text made of several pieces).
  constexpr void Piece(std::string_view s) {
    for (char c : s) {
      if (c == '\0') throw "a resource text holds a NUL";
      Byte(static_cast<std::uint8_t>(c));
    }
  }
  constexpr void Text(std::string_view s) {
    Piece(s);
    Byte(0);
  }
  constexpr std::size_t Size() const { return pos_; }

 private:
  constexpr void Byte(std::uint8_t b) {
    if (out_) {
      if (pos_ >= size_) throw "resource bytes past the end";
      out_[pos_] = b;
    }
    ++pos_;
  }
  std::uint8_t* out_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
};

constexpr void Put(Writer& w, const Field& f) {
  w.Text(f.name);
  w.Text(f.label);
  w.U16(f.type);
  w.U16(f.type);
  w.U16(f.length);
  w.U16(0);
  w.U16(f.refers);
  w.U16(f.flags);
}

constexpr void Put(Writer& w, const TableDescription& t) {
  w.U16(1);
  w.Text(t.name);
  w.Text(t.display);
  w.U16(static_cast<int>(t.fields.size()));
  w.U16(t.main_index);
  w.U16(t.data_file);
  w.U16(t.id);
  for (const Field& f : t.fields) Put(w, f);
}

constexpr void Put(Writer& w, const CompositeDescription& c) {
  w.U16(static_cast<int>(c.parts.size()));
  for (std::uint16_t id : c.parts) w.U16(id);
}

constexpr void Put(Writer& w, const ControlDescription& c) {
  w.U16(static_cast<int>(c.fields.size()));
  for (const Field& f : c.fields) Put(w, f);
}

constexpr void Put(Writer& w, const DictionaryEntry& e) {
  w.Text(e.name);
  w.U16(e.length);
  w.U16(e.relation);
  w.U16(e.kind);
  w.Text(e.description);
  w.Piece(e.key_fields);
  if (!e.key_expression.empty()) {
    w.Piece("\t");
    w.Piece(e.key_expression);
  }
  w.Text("");
  w.U16(e.field_description);
  w.U16(e.control_description);
  w.U16(0);
}

struct Dictionary {
  std::span<const DictionaryEntry> entries;
};
constexpr void Put(Writer& w, const Dictionary& d) {
  w.U16(static_cast<int>(d.entries.size()));
  for (const DictionaryEntry& e : d.entries) Put(w, e);
}

struct DataFileMap {
  std::span<const MapPair> pairs;
};
constexpr void Put(Writer& w, const DataFileMap& m) {
  w.U16(static_cast<int>(m.pairs.size()));
  for (const MapPair& p : m.pairs) {
    w.U16(p.data_file);
    w.U16(p.main_index);
  }
}

struct TableList {
  std::span<const ListedTable> tables;
};
constexpr void Put(Writer& w, const TableList& l) {
  w.U16(static_cast<int>(l.tables.size()));
  for (const ListedTable& t : l.tables) {
    w.U16(t.id);
    w.Text(t.name);
  }
}

constexpr void Put(Writer& w, const ApplicationInfo& a) {
  w.Text(a.title);
  w.U16(a.first_id);
  w.Text(a.unused);
  w.U16(a.second_id);
  w.Text(a.help_file);
}

template <typename T>
constexpr std::size_t EncodedSize(const T& table) {
  Writer w;
  Put(w, table);
  return w.Size();
}

// The resource bytes of a table with static storage.
template <const auto& table>
inline constexpr auto kEncoded = [] {
  std::array<std::uint8_t, EncodedSize(table)> out{};
  Writer w(out.data(), out.size());
  Put(w, table);
  return out;
}();

}  // namespace gexres
