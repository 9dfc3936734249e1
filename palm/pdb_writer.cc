// The Palm database writer; the byte layout is in pdb_layout.h.
#include "palm/pdb_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif


#include "palm/pdb_layout.h"
#include "platform/byte_order.h"
#include "platform/file_error.h"
#include "platform/file_handle.h"
#include "platform/message.h"
#include "platform/path.h"

namespace {

using namespace pdb;

constexpr std::uint32_t kDate = 0x35353535;
constexpr std::uint16_t kBackupAttribute = 0x0008;
constexpr const char* kTempName = "TempC.tmp";

constexpr std::uint32_t Code(const char (&c)[5]) {
  return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16 |
         std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint32_t(std::uint8_t(c[3]));
}
constexpr std::uint32_t kTypeCreator = Code("VelL");


// The line file is the working folder's TempC.tmp.
std::string TempPath() { return plat::CurrentFolder() + kTempName; }

// A byte that is not copied as it stands between a value and the line
// file: NUL (dropped), and "|", line feed and the escape byte (framed).
bool Special(char c) { return c == '\0' || c == '|' || c == '\n' || c == PdbWriter::kEscape; }

#if defined(__SSE2__)
// Bit i set when byte i of w is not an ordinary byte.
unsigned Especiales(__m128i w) {
  const __m128i barra = _mm_cmpeq_epi8(w, _mm_set1_epi8('|'));
  const __m128i salto = _mm_cmpeq_epi8(w, _mm_set1_epi8('\n'));
  const __m128i escape = _mm_cmpeq_epi8(w, _mm_set1_epi8(PdbWriter::kEscape));
  const __m128i cero = _mm_cmpeq_epi8(w, _mm_setzero_si128());
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(barra, salto), _mm_or_si128(escape, cero))));
}

// The bits of Especiales for a text of n bytes (k <= n <= 2k) loaded as its
// first k bytes (bits 0 ... k-1) and its last k (bits k ... 2k-1): the offset
// of its first byte that is not ordinary, n when there is none.
std::size_t Primero(unsigned bits, unsigned k, std::size_t n) {
  if (const unsigned inicio = bits & ((1u << k) - 1)) return static_cast<std::size_t>(__builtin_ctz(inicio));
  // Byte j of the last k lies at n - k + j; those before offset k were seen.
  const unsigned fin = ((bits >> k) >> (2 * k - n)) & ((1u << (n - k)) - 1);
  return fin != 0 ? k + static_cast<std::size_t>(__builtin_ctz(fin)) : n;
}
#endif

// Bit i set when byte i of the 16 at p is not an ordinary byte.
unsigned Especiales16(const char* p) {
#if defined(__SSE2__)
  return Especiales(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
#else
  unsigned b = 0;
  for (unsigned i = 0; i < 16; ++i) b |= unsigned{Special(p[i])} << i;
  return b;
#endif
}

// The length of the run of ordinary bytes at the start of [p, end): sixteen
// bytes at a time; a text shorter than that, and the last bytes of a longer
// one, are read as blocks that end at end (the bytes seen already shifted
// out), so nothing past end is read.
std::size_t PlainRun(const char* p, const char* end) {
  const auto n = static_cast<std::size_t>(end - p);
  if (n >= 16) {
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16)
      if (const unsigned b = Especiales16(p + i)) return i + static_cast<std::size_t>(__builtin_ctz(b));
    if (i == n) return n;
    const unsigned b = Especiales16(end - 16) >> (16 - (n - i));
    return b != 0 ? i + static_cast<std::size_t>(__builtin_ctz(b)) : n;
  }
#if defined(__SSE2__)
  auto carga8 = [](const char* q) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)); };
  auto carga4 = [](const char* q) {
    std::int32_t v;
    std::memcpy(&v, q, sizeof v);
    return _mm_cvtsi32_si128(v);
  };
  if (n >= 8) return Primero(Especiales(_mm_unpacklo_epi64(carga8(p), carga8(end - 8))), 8, n);
  if (n >= 4) return Primero(Especiales(_mm_unpacklo_epi32(carga4(p), carga4(end - 4))), 4, n);
#endif
  std::size_t i = 0;
  while (i < n && !Special(p[i])) ++i;
  return i;
}

// Copies n bytes from p to o sixteen at a time: up to 15 bytes past both
// ends are read and written.
void CopiaEnBloques(unsigned char* o, const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 16) std::memcpy(o + i, p + i, 16);
}

// Lays the items of the data record of the line [p, end) at o: for each field
// f < fields its 16-bit number and its text, the bytes up to the f-th unframed
// "|" with the framing undone; a line that ends early (at its line feed or at
// end) gives empty values. Up to 15 bytes past end may be read and past the
// record written. Answers the end of the record.
unsigned char* Campos(const char* p, const char* end, std::int32_t fields, unsigned char* o) {
  if (fields <= 0) return o;
  std::int32_t f = 0;
  PutU16be(o, 0);
  o += 2;
  const char* resto = p;  // the bytes not yet laid start here
  for (const char* q = p; q < end; q += 16) {
    unsigned bits = Especiales16(q);
    if (end - q < 16) bits &= (1u << (end - q)) - 1;
    for (; bits != 0; bits &= bits - 1) {
      const char* s = q + __builtin_ctz(bits);
      if (s < resto) continue;  // the byte after an escape, laid with it
      CopiaEnBloques(o, resto, static_cast<std::size_t>(s - resto));
      o += s - resto;
      resto = s + 1;
      if (*s == '|') {
        if (++f == fields) return o;
        PutU16be(o, static_cast<std::uint16_t>(f));
        o += 2;
      } else if (*s == '\n') {
        end = s;
        break;
      } else if (s + 1 < end && (s[1] == '|' || s[1] == 'n' || s[1] == PdbWriter::kEscape)) {
        // The escape byte with "|", "n" or itself after it: the byte it stands for.
        *o++ = static_cast<unsigned char>(s[1] == 'n' ? '\n' : s[1]);
        resto = s + 2;
      } else {
        *o++ = static_cast<unsigned char>(*s);
      }
    }
  }
  if (resto < end) {
    CopiaEnBloques(o, resto, static_cast<std::size_t>(end - resto));
    o += end - resto;
  }
  while (++f < fields) {
    PutU16be(o, static_cast<std::uint16_t>(f));
    o += 2;
  }
  return o;
}

}  // namespace

PdbWriter::PdbWriter() {
  std::memset(labels, 0, sizeof labels);
  for (auto& l : lengths) {
    std::memset(l, 0, sizeof l);
    std::memcpy(l, "80", 2);
  }
  std::memset(name, 0, sizeof name);
  std::memset(line, 0, sizeof line);
  std::memset(palmUser, 0, sizeof palmUser);
  std::memset(palmFolder, 0, sizeof palmFolder);
}

PdbWriter::~PdbWriter() {
  // Never finished: what was written is not a database, and no database of
  // the name is left.
  if (pdb_.IsOpen()) pdb_.Discard();
  CloseTemp();
}

void PdbWriter::Fail(std::string_view what) {
  if (!failed_) {
    std::string msg = "gexpalm: " + plat::SysPath(what) + ": ";
    msg += plat::TextoErrno(errno ? errno : EIO);
    plat::Diag(msg);
  }
  failed_ = true;
}

bool PdbWriter::OpenTemp() {
  if (failed_) return false;
  CloseTemp();
  temp_ = plat::FileOpen(TempPath(),
                         plat::kDosReadWrite | plat::kDosCreate | plat::kDosTruncate | plat::kDosDenyNone |
                             plat::kDosBinary,
                         nullptr);
  if (temp_ == 0) {
    Fail(kTempName);
    return false;
  }
  // The lines are cut in blocks of 16 bytes, the last of which may reach
  // past the data.
  if (!tempBuf_) tempBuf_ = std::make_unique<char[]>(kFileBuffer + 15);
  tempLen_ = tempCut_ = tempWritten_ = 0;
  blocks_.clear();
  dataEnd_ = 0;
  starts_.clear();
  // Room for the offsets of the rows of a common query at once; a longer one
  // grows it a few times in all.
  starts_.reserve(4096);
  rowLen_ = 0;
  return true;
}

void PdbWriter::AppendValue(std::string_view value) {
  // Room for this value's "|", the "|" of every later field and the line feed;
  // the last byte of line stays NUL.
  const std::int32_t later = fieldCount > lineFields_ + 1 ? fieldCount - lineFields_ - 1 : 0;
  const std::size_t reserve = 1 + static_cast<std::size_t>(later) + 1;
  constexpr std::size_t limit = kLineSize - 1;
  std::size_t room = lineLen_ + reserve < limit ? limit - lineLen_ - reserve : 0;
  char* o = line + lineLen_;
  // The value of a field of the record goes to row_ too, unframed.
  const bool item = lineFields_ < std::min(fieldCount, kMaxFields);
  unsigned char* r = row_ + rowLen_;
  if (item) {
    PutU16be(r, static_cast<std::uint16_t>(lineFields_));
    r += 2;
  }
  const char* p = value.data();
  const char* const end = p + value.size();
  while (p < end) {
    // A run of plain characters goes in at once, as far as it fits.
    const std::size_t run = PlainRun(p, end);
    const std::size_t n = std::min(run, room);
    std::memcpy(o, p, n);
    o += n;
    if (item) {
      std::memcpy(r, p, n);
      r += n;
    }
    room -= n;
    if (n < run) break;
    p += n;
    if (p == end) break;
    const char c = *p++;
    if (c == '\0') continue;
    if (room < 2) break;
    *o++ = kEscape;
    *o++ = c == '\n' ? 'n' : c;
    if (item) *r++ = static_cast<unsigned char>(c);
    room -= 2;
  }
  lineLen_ = static_cast<std::size_t>(o - line);
  if (item) rowLen_ = static_cast<std::size_t>(r - row_);
  if (lineLen_ + 1 < limit) line[lineLen_++] = '|';
  ++lineFields_;
}

void PdbWriter::EndLine() {
  if (lineLen_ < kLineSize - 1) line[lineLen_++] = '\n';
}

void PdbWriter::AddLine(const char* text) {
  std::string_view out;
  char cut[kLineSize];
  if (text) {
    out = text;
    if (out.size() > kLineSize - 1) {
      std::memcpy(cut, text, kLineSize - 2);
      cut[kLineSize - 2] = '\n';
      out = std::string_view(cut, kLineSize - 1);
    }
  } else {
    // line is built by AppendValue/EndLine (lineLen_) or written directly.
    out = std::string_view(line, lineLen_ ? lineLen_ : strnlen(line, kLineSize - 1));
  }
  if (lineCount >= kMaxLines) {
    if (!dropReported_) {
      plat::Diag("gexpalm: " + std::string(name) + ": l\xEDnea fuera del l\xEDmite de la base de datos");
      dropReported_ = true;
    }
  } else if (!failed_ && temp_ != 0) {
    if (tempLen_ + out.size() > kFileBuffer) FlushTemp();
    char* const at = tempBuf_.get() + tempLen_;
    std::memcpy(at, out.data(), out.size());
    const bool whole = tempCut_ == tempLen_;
    tempLen_ += out.size();
    ++lineCount;
    // A row of AppendValue and EndLine is one line of the file, ended by its
    // only unframed line feed, whose record AppendValue gathered: when
    // nothing before it waits to be cut, that is its record.
    if (whole && !text && lineLen_ != 0 && out.back() == '\n') {
      LayRow();
      tempCut_ = tempLen_;
    } else {
      CutLines(false);
    }
  }
  if (!text) {
    std::memset(line, 0, (lineLen_ ? lineLen_ : out.size()) + 1);
    lineLen_ = 0;
    lineFields_ = 0;
    rowLen_ = 0;
  }
}

bool PdbWriter::RowLimitReached() {
  if (lineCount < kMaxDataRows) return false;
  if (!limitReported_) {
    plat::Diag("gexpalm: " + std::string(name) + ": la base de datos llega al l\xEDmite de 65529 filas");
    limitReported_ = true;
  }
  return true;
}

void PdbWriter::CleanName(char* n) {
  constexpr std::string_view kRemoved = "\"/:*?<>|;.";
  char* out = n;
  for (const char* in = n; *in; ++in) {
    if (*in == '\\') {
      *out++ = '_';
    } else if (kRemoved.find(*in) == std::string_view::npos) {
      *out++ = *in;
    }
  }
  *out = '\0';
}

std::string PdbWriter::FileName() const {
  return std::string(name, strnlen(name, kMaxName + 1)) + ".pdb";
}

void PdbWriter::FlushTemp() {
  if (!failed_ && tempLen_ > tempWritten_ &&
      plat::FileWrite(temp_, tempBuf_.get() + tempWritten_, tempLen_ - tempWritten_, nullptr) !=
          static_cast<long>(tempLen_ - tempWritten_))
    Fail(kTempName);
  // What is not yet cut (less than a line) stays, at the start.
  const std::size_t keep = tempLen_ - tempCut_;
  std::memmove(tempBuf_.get(), tempBuf_.get() + tempCut_, keep);
  tempLen_ = tempWritten_ = keep;
  tempCut_ = 0;
}

void PdbWriter::CutLines(bool atEnd) {
  for (;;) {
    const char* p = tempBuf_.get() + tempCut_;
    const std::size_t left = tempLen_ - tempCut_;
    if (left == 0) return;
    const std::size_t most = std::min(left, kLineSize - 1);
    const void* lf = std::memchr(p, '\n', most);
    if (lf == nullptr && left < kLineSize - 1 && !atEnd) return;
    const std::size_t n = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - p) + 1 : most;
    LayRecord(p, p + n);
    tempCut_ += n;
  }
}

// A data record is laid out whole (prefix, each field's number and text,
// suffix); its values are never longer than the line, and Campos may write 15
// bytes past them.
constexpr std::size_t kMaxRecord = sizeof kPrefix + 2 * PdbWriter::kMaxFields + PdbWriter::kLineSize +
                                   sizeof kSuffix + 15;

unsigned char* PdbWriter::RecordRoom() {
  if (blocks_.empty() || blocks_.back().used + kMaxRecord > kRecordBlock)
    blocks_.push_back({std::make_unique_for_overwrite<unsigned char[]>(kRecordBlock), 0});
  Block& b = blocks_.back();
  unsigned char* const rec = b.bytes.get() + b.used;
  std::memcpy(rec, kPrefix, sizeof kPrefix);
  return rec + sizeof kPrefix;
}

void PdbWriter::EndRecord(unsigned char* end) {
  Block& b = blocks_.back();
  std::memcpy(end, kSuffix, sizeof kSuffix);
  const auto n = static_cast<std::size_t>(end - (b.bytes.get() + b.used)) + sizeof kSuffix;
  starts_.push_back(dataEnd_);
  b.used += n;
  dataEnd_ += n;
}

void PdbWriter::LayRecord(const char* p, const char* end) {
  unsigned char* const o = RecordRoom();
  EndRecord(Campos(p, end, std::min(fieldCount, kMaxFields), o));
}

void PdbWriter::LayRow() {
  unsigned char* o = RecordRoom();
  std::memcpy(o, row_, rowLen_);
  o += rowLen_;
  // The fields the row has no value for are empty.
  for (std::int32_t f = std::min(lineFields_, kMaxFields); f < std::min(fieldCount, kMaxFields); ++f) {
    PutU16be(o, static_cast<std::uint16_t>(f));
    o += 2;
  }
  EndRecord(o);
}

std::vector<std::span<const unsigned char>> PdbWriter::Bytes() const {
  std::vector<std::span<const unsigned char>> parts{head_};
  for (const Block& b : blocks_) parts.emplace_back(b.bytes.get(), b.used);
  return parts;
}

namespace {

// Appends one description-record item: its 16-bit field number and its text.
void PutItem(std::vector<unsigned char>& out, std::uint16_t number, std::string_view text) {
  out.push_back(static_cast<unsigned char>(number >> 8));
  out.push_back(static_cast<unsigned char>(number));
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

void PdbWriter::BuildHead() {
  const std::uint32_t records = records_ + kDescriptionRecords;
  // The four description records, to learn where the data records start.
  std::vector<unsigned char> desc;
  std::uint32_t descStart[kDescriptionRecords];
  auto begin = [&](std::size_t r) {
    descStart[r] = static_cast<std::uint32_t>(desc.size());
    desc.insert(desc.end(), kPrefix, kPrefix + sizeof kPrefix);
  };
  auto end = [&] { desc.insert(desc.end(), kSuffix, kSuffix + sizeof kSuffix); };
  begin(0);
  for (std::int32_t f = 0; f < fieldCount && f < kMaxFields; ++f)
    PutItem(desc, static_cast<std::uint16_t>(f), std::string_view(labels[f], strnlen(labels[f], kLabelSize)));
  end();
  begin(1);
  for (int f = 0; f < kDescribedFields; ++f) PutItem(desc, static_cast<std::uint16_t>(f), {});
  end();
  begin(2);
  for (int f = 0; f < kDescribedFields; ++f) PutItem(desc, static_cast<std::uint16_t>(f), "str");
  end();
  begin(3);
  for (int f = 0; f < kDescribedFields; ++f)
    PutItem(desc, static_cast<std::uint16_t>(f), std::string_view(lengths[f], strnlen(lengths[f], kLengthSize)));
  end();

  const std::size_t appInfo = kHeaderSize + kEntrySize * records + kGapSize;
  const std::size_t descAt = appInfo + kAppInfoSize;
  const std::size_t dataAt = descAt + desc.size();
  head_.assign(dataAt, 0);
  unsigned char* h = head_.data();
  for (std::size_t i = 0; i < 32 && i < kNameSize && name[i]; ++i) h[i] = static_cast<unsigned char>(name[i]);
  PutU16be(h + 32, kBackupAttribute);
  PutU16be(h + 34, 0);
  PutU32be(h + 36, kDate);
  PutU32be(h + 40, kDate);
  PutU32be(h + 44, kDate);
  PutU32be(h + 48, 0);
  PutU32be(h + 52, static_cast<std::uint32_t>(appInfo));
  PutU32be(h + 56, 0);
  PutU32be(h + 60, kTypeCreator);
  PutU32be(h + 64, kTypeCreator);
  PutU32be(h + 68, records);
  PutU32be(h + 72, 0);
  PutU16be(h + 76, static_cast<std::uint16_t>(records));
  auto entry = [&](std::uint32_t i, std::uint64_t offset, std::uint8_t category, std::uint32_t uniqueId) {
    unsigned char* b = h + kHeaderSize + kEntrySize * i;
    PutU32be(b, static_cast<std::uint32_t>(offset));
    b[4] = category & 0x0F;
    b[5] = static_cast<unsigned char>(uniqueId >> 16);
    b[6] = static_cast<unsigned char>(uniqueId >> 8);
    b[7] = static_cast<unsigned char>(uniqueId);
  };
  for (std::uint32_t r = 0; r < kDescriptionRecords; ++r)
    entry(r, descAt + descStart[r], kDescriptionCategories[r], r + 1);
  // A record that was never laid out (fewer lines than counted) fails the
  // writer before the list is used.
  for (std::uint32_t j = 0; j < records_; ++j)
    entry(kDescriptionRecords + j, j < starts_.size() ? dataAt + starts_[j] : 0, kCatData, j + 5);

  unsigned char* info = h + appInfo;
  for (std::size_t c = 0; c < std::size(kCategories); ++c) std::memcpy(info + 2 + 16 * c, kCategories[c], 16);
  for (unsigned char c = 0; c < 16; ++c) info[258 + c] = c;
  info[274] = 15;
  std::memcpy(h + descAt, desc.data(), desc.size());
}

bool PdbWriter::WritePdb(const unsigned char* data, std::size_t n) {
  if (failed_) return false;
  pos_ += n;
  if (pos_ > UINT32_MAX) {
    errno = EFBIG;
    Fail(pdbPath_);
    return false;
  }
  if (n != 0 && !pdb_.Write(data, n)) {
    Fail(pdbPath_);
    return false;
  }
  return true;
}

bool PdbWriter::CreateDatabase() {
  if (failed_ || temp_ == 0) {
    failed_ = true;
    return false;
  }
  CleanName(name);
  name[kMaxName] = '\0';
  pdbPath_ = plat::SysPath(plat::CurrentFolder() + FileName());
  if (!pdb_.Create(pdbPath_)) {
    Fail(FileName());
    return false;
  }
  written_ = false;
  records_ = lineCount;
  pos_ = 0;
  // The end of the line file is the end of its last line.
  CutLines(true);
  BuildHead();
  return WritePdb(head_.data(), head_.size());
}

bool PdbWriter::CopyDataRecords() {
  if (failed_ || !pdb_.IsOpen()) return false;
  FlushTemp();
  if (failed_) return false;
  if (starts_.size() < records_) {
    // Fewer lines than counted: the file is not what was written.
    errno = EIO;
    Fail(kTempName);
    return false;
  }
  // Lines past the count (a ready line holding line feeds) are not records.
  if (starts_.size() > records_) {
    dataEnd_ = starts_[records_];
    starts_.resize(records_);
    std::uint64_t at = 0;
    std::size_t keep = 0;
    for (; keep < blocks_.size() && at < dataEnd_; ++keep) {
      blocks_[keep].used = static_cast<std::size_t>(std::min<std::uint64_t>(blocks_[keep].used, dataEnd_ - at));
      at += blocks_[keep].used;
    }
    blocks_.resize(keep);
  }
  std::memset(line, 0, sizeof line);
  for (const Block& b : blocks_)
    if (!WritePdb(b.bytes.get(), b.used)) return false;
  return true;
}

bool PdbWriter::CloseDatabase() {
  if (!pdb_.IsOpen()) {
    failed_ = true;
    return false;
  }
  if (!failed_ && !pdb_.Commit()) Fail(pdbPath_);
  if (failed_) {
    pdb_.Discard();
    return false;
  }
  written_ = true;
  return true;
}

void PdbWriter::CloseTemp() {
  if (temp_ == 0) return;
  FlushTemp();
  if (!plat::FileClose(temp_, nullptr)) Fail(kTempName);
  temp_ = 0;
}

// Only a file goes: a folder of that name is not the line file.
void PdbWriter::RemoveTemp() { plat::FileDelete(TempPath(), nullptr); }
