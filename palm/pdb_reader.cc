// Reading back a Palm database. The layout tables are in pdb_layout.h.
#include "palm/pdb_reader.h"

#include <cstdio>
#include <cstring>

#include "palm/pdb_layout.h"
#include "platform/byte_order.h"

namespace {

using namespace pdb;

// Returns false whatever the message, so a check can report and leave in one return statement. The
// two numbers reach the format as unsigned long, so it may use %lu at most twice. Text past 199
// characters is cut.
bool Fail(std::string* error, const char* fmt, unsigned long a = 0, unsigned long b = 0) {
  char buf[200];
  std::snprintf(buf, sizeof buf, fmt, a, b);
  if (error) *error = buf;
  return false;
}

// Items of one record body (between prefix and suffix).
bool ReadItems(std::span<const unsigned char> body, std::size_t index, PdbRecord& r, std::string* error) {
  // An item carries no length: its text runs up to the next zero byte, which is the high byte of
  // the following field number while numbers stay below 256. The body 00 00 4B 30 00 01 gives
  // field 0 "K0", then field 1 with an empty text.
  std::size_t pos = 0;
  while (pos < body.size()) {
    if (pos + 2 > body.size())
      return Fail(error, "registro %lu: n\xFAmero de campo cortado en el byte %lu", index, pos);
    std::uint16_t n = GetU16be(body.data() + pos);
    // The items read so far give the number the next one must carry, so a gap or a repeat is
    // refused.
    if (n != r.items.size())
      return Fail(error, "registro %lu: se esperaba el campo %lu", index, r.items.size());
    pos += 2;
    std::size_t end = pos;
    while (end < body.size() && body[end] != 0) ++end;
    r.items.emplace_back(n, std::string(reinterpret_cast<const char*>(body.data() + pos), end - pos));
    pos = end;
  }
  return true;
}

}  // namespace

// Fills a local image and moves it to *out only at the end, so a refused file leaves *out
// untouched. The order of the checks matters: each one proves the range that later reads rely on.
bool ReadPdb(std::span<const unsigned char> img, PdbImage* out, std::string* error) {
  PdbImage d;
  if (img.size() < kHeaderSize) return Fail(error, "archivo de %lu bytes: falta la cabecera", img.size());
  const unsigned char* h = img.data();
  const void* nul = std::memchr(h, 0, 32);
  if (!nul) return Fail(error, "el nombre de la base de datos no termina en NUL");
  d.name.assign(reinterpret_cast<const char*>(h), static_cast<const unsigned char*>(nul) - h);
  d.attributes = GetU16be(h + 32);
  d.version = GetU16be(h + 34);
  d.created = GetU32be(h + 36);
  d.modified = GetU32be(h + 40);
  d.backedUp = GetU32be(h + 44);
  d.modificationNumber = GetU32be(h + 48);
  d.appInfoOffset = GetU32be(h + 52);
  d.sortInfoOffset = GetU32be(h + 56);
  d.type.assign(reinterpret_cast<const char*>(h + 60), 4);
  d.creator.assign(reinterpret_cast<const char*>(h + 64), 4);
  d.uniqueIdSeed = GetU32be(h + 68);
  d.nextRecordList = GetU32be(h + 72);
  std::size_t count = GetU16be(h + 76);

  // The count has 16 bits, so this is at most 78 + 8 * 65535 = 524358 and cannot overflow. Seven
  // records end the list at 134 and put the application information at 136.
  std::size_t listEnd = kHeaderSize + kEntrySize * count;
  if (listEnd + 2 > img.size())
    return Fail(error, "la lista de %lu registros no cabe en %lu bytes", count, img.size());
  if (img[listEnd] != 0 || img[listEnd + 1] != 0) return Fail(error, "los 2 bytes tras la lista no son cero");
  if (d.appInfoOffset != listEnd + 2)
    return Fail(error, "informaci\xF3n de la aplicaci\xF3n en %lu, se esperaba %lu", d.appInfoOffset, listEnd + 2);
  if (d.sortInfoOffset != 0) return Fail(error, "hay bloque de orden en %lu", d.sortInfoOffset);
  if (d.nextRecordList != 0) return Fail(error, "hay otra lista de registros en %lu", d.nextRecordList);
  if (d.type != "VelL" || d.creator != "VelL") return Fail(error, "tipo o creador distinto de VelL");
  // The accessors of PdbImage index records 0 and 3 and subtract 4 from the size without checking.
  if (count < kDescriptionRecords) return Fail(error, "%lu registros: faltan los de descripci\xF3n", count);
  if (d.uniqueIdSeed != count) return Fail(error, "semilla de ids %lu con %lu registros", d.uniqueIdSeed, count);

  std::size_t infoEnd = d.appInfoOffset + kAppInfoSize;
  if (infoEnd > img.size()) return Fail(error, "el bloque de la aplicaci\xF3n pasa del fin del archivo");
  const unsigned char* info = img.data() + d.appInfoOffset;
  for (int c = 0; c < 16; ++c) {
    std::string n(reinterpret_cast<const char*>(info + 2 + 16 * c), 16);
    // The explicit length 2 keeps the NUL in the set of padding characters. For an all-zero slot
    // the search gives npos, npos + 1 wraps to 0, and the whole name is erased.
    n.erase(n.find_last_not_of(std::string(" \0", 2)) + 1);
    d.categories[c] = n;
    d.categoryIds[c] = info[258 + c];
  }
  d.lastUniqueId = info[274];

  d.records.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* e = img.data() + kHeaderSize + kEntrySize * i;
    PdbRecord& r = d.records[i];
    r.offset = GetU32be(e);
    r.attributes = e[4];
    r.uniqueId = std::uint32_t(e[5]) << 16 | std::uint32_t(e[6]) << 8 | e[7];
    std::size_t expected = i == 0 ? infoEnd : d.records[i - 1].offset;
    // Equal neighbouring offsets pass here; the empty record they make fails the frame check
    // below.
    if (i == 0 ? r.offset != infoEnd : r.offset < expected)
      return Fail(error, "registro %lu en el byte %lu fuera de orden", i, r.offset);
    if (r.offset > img.size()) return Fail(error, "registro %lu en %lu, pasado el fin del archivo", i, r.offset);
    std::uint8_t cat = i < kDescriptionRecords ? kDescriptionCategories[i] : kCatData;
    // Compares the whole byte, so a bit set above the category is refused too.
    if (r.attributes != cat) return Fail(error, "registro %lu: atributos %lu", i, r.attributes);
    if (r.uniqueId != i + 1) return Fail(error, "registro %lu: id %lu", i, r.uniqueId);
  }
  // A second pass, because a record ends where the next one starts: the offsets must all be
  // checked before subspan uses them. The last record runs to the end of the file.
  for (std::size_t i = 0; i < count; ++i) {
    PdbRecord& r = d.records[i];
    std::size_t end = i + 1 < count ? d.records[i + 1].offset : img.size();
    std::span<const unsigned char> rec = img.subspan(r.offset, end - r.offset);
    // The size test comes first, so that neither memcmp leaves a record shorter than 8 bytes.
    if (rec.size() < sizeof kPrefix + sizeof kSuffix ||
        std::memcmp(rec.data(), kPrefix, sizeof kPrefix) != 0 ||
        std::memcmp(rec.data() + rec.size() - 2, kSuffix, sizeof kSuffix) != 0)
      return Fail(error, "registro %lu: marco incorrecto en el byte %lu", i, r.offset);
    if (!ReadItems(rec.subspan(sizeof kPrefix, rec.size() - sizeof kPrefix - sizeof kSuffix), i, r, error))
      return false;
    // Record 0 sets the item count that data records must match; records 1 to 3 need 20 items.
    std::size_t want = (i == 0 || i >= kDescriptionRecords) ? d.records[0].items.size() : static_cast<std::size_t>(kDescribedFields);
    if (r.items.size() != want) return Fail(error, "registro %lu: %lu campos", i, r.items.size());
  }
  if (out) *out = std::move(d);
  return true;
}
