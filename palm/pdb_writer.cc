// The Palm database writer. All integers of the file are big-endian.
//
// File layout, N = number of data records:
//
// Header, 78 bytes at offset 0:
//   OFFSET  SIZE  MEANING
//   0       32    database name, NUL-padded
//   32      2     attributes: 0x0008 (backup)
//   34      2     version: 0
//   36      4     creation date: 0x35353535
//   40      4     modification date: 0x35353535
//   44      4     last backup date: 0x35353535
//   48      4     modification number: 0
//   52      4     application-info offset: 78 + 8 * (N + 4) + 2
//   56      4     sort-info offset: 0
//   60      4     type: "VelL"
//   64      4     creator: "VelL"
//   68      4     unique-id seed: N + 4
//   72      4     next record list: 0
//   76      2     number of records: N + 4
//
// Record list, N + 4 entries of 8 bytes at offset 78, then 2 zero bytes:
//   OFFSET  SIZE  MEANING
//   0       4     file offset of the record
//   4       1     attributes: the category in the low four bits
//   5       3     unique id
// Entries: 0 field labels (category 1, id 1), 1 preferences (4, 2), 2 data
// types (5, 3), 3 field lengths (6, 4), 4 + j data record j (2, j + 5).
//
// Application-info block, 278 bytes:
//   OFFSET  SIZE     MEANING
//   0       2        changed-category bits: 0
//   2       16 * 16  category names, blank-padded, no NUL (7-15 all zero)
//   258     16       category unique ids: 0, 1, ... 15
//   274     1        last unique id: 15
//   275     1        padding: 0
//   276     2        extra word: 0
//
// Every record: the prefix FF FF FF 01 FF 00, items (a 16-bit field number and
// the bytes of a text, no length, no terminator), the suffix 00 FF.
//   field labels   f = 0 .. fieldCount-1: f, labels[f]
//   preferences    f = 0 .. 19: f alone
//   data types     f = 0 .. 19: f, "str"
//   field lengths  f = 0 .. 19: f, lengths[f]
//   data record j  f = 0 .. fieldCount-1: f, value f of line j
#include "palm/pdb_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/message.h"
#include "platform/path.h"

namespace {

constexpr std::size_t kHeaderSize = 78;
constexpr std::size_t kEntrySize = 8;
constexpr std::size_t kGapSize = 2;
constexpr std::size_t kAppInfoSize = 278;
constexpr std::uint32_t kDescriptionRecords = 4;
constexpr int kDescribedFields = 20;
constexpr std::uint32_t kDate = 0x35353535;
constexpr std::uint16_t kBackupAttribute = 0x0008;
constexpr unsigned char kPrefix[6] = {0xFF, 0xFF, 0xFF, 0x01, 0xFF, 0x00};
constexpr unsigned char kSuffix[2] = {0x00, 0xFF};
constexpr const char* kTempName = "TempC.tmp";
constexpr std::size_t kFileBuffer = 64 * 1024;  // stdio buffer of each file

// Category names of the application-info block; slots 7 to 15 stay zero.
constexpr const char* kCategories[] = {
    "Unfiled         ", "FieldLabels     ", "DataRecords     ", "DataRecordsFout ",
    "Preferences     ", "DataType        ", "FieldLengths    "};
static_assert(sizeof kCategories / sizeof kCategories[0] == 7);

constexpr std::uint8_t kCatLabels = 1, kCatData = 2, kCatPreferences = 4, kCatTypes = 5,
                       kCatLengths = 6;

constexpr std::uint32_t Code(const char (&c)[5]) {
  return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16 |
         std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint32_t(std::uint8_t(c[3]));
}
constexpr std::uint32_t kTypeCreator = Code("VelL");

void put_u16be(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v >> 8);
  p[1] = static_cast<unsigned char>(v);
}

void put_u32be(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

// The line file is the working folder's TempC.tmp.
std::string TempPath() { return plat::CurrentFolder() + kTempName; }

// A byte that is not copied as it stands between a value and the line
// file: NUL (dropped), and "|", line feed and the escape byte (framed).
bool Special(char c) { return c == '\0' || c == '|' || c == '\n' || c == PdbWriter::kEscape; }

// The length of the run of ordinary bytes at the start of [p, end). Eight
// bytes at a time: a byte of w equals b exactly when the same byte of w ^ b
// is zero, which the usual test for a zero byte finds.
std::size_t PlainRun(const char* p, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  auto zero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
  const char* q = p;
  for (; end - q >= 8; q += 8) {
    std::uint64_t w;
    std::memcpy(&w, q, 8);
    if (zero(w) | zero(w ^ (kOnes * '|')) | zero(w ^ (kOnes * '\n')) |
        zero(w ^ (kOnes * static_cast<unsigned char>(PdbWriter::kEscape))))
      break;
  }
  while (q < end && !Special(*q)) ++q;
  return static_cast<std::size_t>(q - p);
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
  if (pdb_) {
    // Never finished: what is there is not a database.
    std::fclose(pdb_);
    pdb_ = nullptr;
    std::remove(pdbPath_.c_str());
  }
  CloseTemp();
}

void PdbWriter::Fail(std::string_view what) {
  if (!failed_) {
    std::string msg(what);
    msg += ": ";
    msg += std::strerror(errno ? errno : EIO);
    plat::Diag(msg);
  }
  failed_ = true;
}

bool PdbWriter::OpenTemp() {
  if (failed_) return false;
  CloseTemp();
  // "e": the descriptor is not inherited by a started program.
  temp_ = std::fopen(plat::SysPath(TempPath()).c_str(), "w+e");
  if (!temp_) {
    Fail(kTempName);
    return false;
  }
  if (!tempBuf_) tempBuf_ = std::make_unique<char[]>(kFileBuffer);
  std::setvbuf(temp_, tempBuf_.get(), _IOFBF, kFileBuffer);
  return true;
}

void PdbWriter::AppendValue(std::string_view value) {
  // Room for this value's "|", the "|" of every later field and the line feed.
  std::int32_t later = fieldCount > lineFields_ + 1 ? fieldCount - lineFields_ - 1 : 0;
  std::size_t reserve = 1 + static_cast<std::size_t>(later) + 1;
  std::size_t limit = kLineSize - 1;  // the last byte stays NUL
  const char* p = value.data();
  const char* const end = p + value.size();
  while (p < end) {
    // A run of plain characters goes in at once, as far as it fits.
    const char* run = p + PlainRun(p, end);
    const std::size_t room = lineLen_ + reserve < limit ? limit - lineLen_ - reserve : 0;
    const std::size_t n = std::min(static_cast<std::size_t>(run - p), room);
    std::memcpy(line + lineLen_, p, n);
    lineLen_ += n;
    if (p + n < run) break;
    p = run;
    if (p == end) break;
    const char c = *p++;
    if (c == '\0') continue;
    if (lineLen_ + 2 + reserve > limit) break;
    line[lineLen_++] = kEscape;
    line[lineLen_++] = c == '\n' ? 'n' : c;
  }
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
      plat::Diag(std::string(name) + ": l\xEDnea fuera del l\xEDmite de la base de datos");
      dropReported_ = true;
    }
  } else if (!failed_ && temp_) {
    if (std::fwrite(out.data(), 1, out.size(), temp_) != out.size()) Fail(kTempName);
    ++lineCount;
  }
  if (!text) {
    std::memset(line, 0, (lineLen_ ? lineLen_ : out.size()) + 1);
    lineLen_ = 0;
    lineFields_ = 0;
  }
}

bool PdbWriter::RowLimitReached() {
  if (lineCount < kMaxDataRows) return false;
  if (!limitReported_) {
    plat::Diag(std::string(name) + ": la base de datos llega al l\xEDmite de 65529 filas");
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

bool PdbWriter::Put(const void* data, std::size_t size) {
  if (failed_) return false;
  if (size == 0) return true;
  if (std::fwrite(data, 1, size, pdb_) != size) {
    Fail(pdbPath_);
    return false;
  }
  pos_ += size;
  if (pos_ > UINT32_MAX) {
    errno = EFBIG;
    Fail(pdbPath_);
    return false;
  }
  return true;
}

bool PdbWriter::PutField(std::uint16_t number, std::string_view text) {
  unsigned char n[2];
  put_u16be(n, number);
  return Put(n, 2) && Put(text.data(), text.size());
}

bool PdbWriter::BeginRecord(std::size_t entry, std::uint8_t category, std::uint32_t uniqueId) {
  recordList_[entry] = {static_cast<std::uint32_t>(pos_), category, uniqueId};
  return Put(kPrefix, sizeof kPrefix);
}

bool PdbWriter::EndRecord() { return Put(kSuffix, sizeof kSuffix); }

bool PdbWriter::CreateDatabase() {
  if (failed_ || !temp_) {
    failed_ = true;
    return false;
  }
  CleanName(name);
  name[kMaxName] = '\0';
  pdbPath_ = plat::SysPath(plat::CurrentFolder() + FileName());
  pdb_ = std::fopen(pdbPath_.c_str(), "w+be");
  if (!pdb_) {
    Fail(FileName());
    return false;
  }
  if (!pdbBuf_) pdbBuf_ = std::make_unique<char[]>(kFileBuffer);
  std::setvbuf(pdb_, pdbBuf_.get(), _IOFBF, kFileBuffer);
  records_ = lineCount;
  pos_ = 0;
  appInfoOffset_ = 0;
  recordList_.assign(records_ + kDescriptionRecords, RecordEntry{});

  // Placeholders: the header with application-info offset 0 and a zero list.
  if (!WriteHeaderAndList()) return false;
  const unsigned char gap[kGapSize] = {0, 0};
  if (!Put(gap, sizeof gap)) return false;
  appInfoOffset_ = static_cast<std::uint32_t>(pos_);

  unsigned char info[kAppInfoSize] = {};
  for (std::size_t c = 0; c < std::size(kCategories); ++c)
    std::memcpy(info + 2 + 16 * c, kCategories[c], 16);
  for (unsigned char c = 0; c < 16; ++c) info[258 + c] = c;
  info[274] = 15;
  if (!Put(info, sizeof info)) return false;

  BeginRecord(0, kCatLabels, 1);
  for (std::int32_t f = 0; f < fieldCount && f < kMaxFields; ++f)
    PutField(static_cast<std::uint16_t>(f), std::string_view(labels[f], strnlen(labels[f], kLabelSize)));
  EndRecord();
  BeginRecord(1, kCatPreferences, 2);
  for (int f = 0; f < kDescribedFields; ++f) PutField(static_cast<std::uint16_t>(f), {});
  EndRecord();
  BeginRecord(2, kCatTypes, 3);
  for (int f = 0; f < kDescribedFields; ++f) PutField(static_cast<std::uint16_t>(f), "str");
  EndRecord();
  BeginRecord(3, kCatLengths, 4);
  for (int f = 0; f < kDescribedFields; ++f)
    PutField(static_cast<std::uint16_t>(f), std::string_view(lengths[f], strnlen(lengths[f], kLengthSize)));
  return EndRecord();
}

bool PdbWriter::CopyDataRecords() {
  if (failed_ || !pdb_) return false;
  if (std::fseek(temp_, 0, SEEK_SET) != 0) {
    Fail(kTempName);
    return false;
  }
  std::int32_t fields = fieldCount < kMaxFields ? fieldCount : kMaxFields;
  // A data record is laid out whole (prefix, each field's number and text,
  // suffix) and written at once; its values are never longer than the line.
  unsigned char rec[sizeof kPrefix + 2 * kMaxFields + kLineSize + sizeof kSuffix];
  for (std::uint32_t j = 0; j < records_ && !failed_; ++j) {
    recordList_[kDescriptionRecords + j] = {static_cast<std::uint32_t>(pos_), kCatData, j + 5};
    if (!std::fgets(line, static_cast<int>(kLineSize), temp_)) {
      // Fewer lines than counted: the file is not what was written.
      if (!std::ferror(temp_)) errno = EIO;
      Fail(kTempName);
      return false;
    }
    unsigned char* o = rec;
    std::memcpy(o, kPrefix, sizeof kPrefix);
    o += sizeof kPrefix;
    // Field f is the text up to the f-th unframed "|"; a line that ends early
    // gives empty values.
    const char* p = line;
    const char* const end = line + strnlen(line, kLineSize);
    for (std::int32_t f = 0; f < fields; ++f) {
      put_u16be(o, static_cast<std::uint16_t>(f));
      o += 2;
      for (;;) {
        const std::size_t n = PlainRun(p, end);
        std::memcpy(o, p, n);
        o += n;
        p += n;
        if (p == end || *p == '|' || *p == '\n') break;
        // The escape byte: with "|", "n" or itself after it, the byte it stands for.
        if (p[1] == '|' || p[1] == 'n' || p[1] == kEscape) {
          ++p;
          *o++ = static_cast<unsigned char>(*p == 'n' ? '\n' : *p);
        } else {
          *o++ = static_cast<unsigned char>(*p);
        }
        ++p;
      }
      if (p < end && *p == '|') ++p;
    }
    std::memcpy(o, kSuffix, sizeof kSuffix);
    o += sizeof kSuffix;
    Put(rec, static_cast<std::size_t>(o - rec));
  }
  std::memset(line, 0, sizeof line);
  return !failed_;
}

bool PdbWriter::WriteHeaderAndList() {
  std::uint32_t records = records_ + kDescriptionRecords;
  unsigned char h[kHeaderSize] = {};
  for (std::size_t i = 0; i < 32 && i < kNameSize && name[i]; ++i) h[i] = static_cast<unsigned char>(name[i]);
  put_u16be(h + 32, kBackupAttribute);
  put_u16be(h + 34, 0);
  put_u32be(h + 36, kDate);
  put_u32be(h + 40, kDate);
  put_u32be(h + 44, kDate);
  put_u32be(h + 48, 0);
  put_u32be(h + 52, appInfoOffset_);
  put_u32be(h + 56, 0);
  put_u32be(h + 60, kTypeCreator);
  put_u32be(h + 64, kTypeCreator);
  put_u32be(h + 68, records);
  put_u32be(h + 72, 0);
  put_u16be(h + 76, static_cast<std::uint16_t>(records));
  if (!Put(h, sizeof h)) return false;
  for (const RecordEntry& e : recordList_) {
    unsigned char b[kEntrySize];
    put_u32be(b, e.offset);
    b[4] = e.category & 0x0F;
    b[5] = static_cast<unsigned char>(e.uniqueId >> 16);
    b[6] = static_cast<unsigned char>(e.uniqueId >> 8);
    b[7] = static_cast<unsigned char>(e.uniqueId);
    if (!Put(b, sizeof b)) return false;
  }
  return true;
}

bool PdbWriter::CloseDatabase() {
  if (!pdb_) {
    failed_ = true;
    return false;
  }
  if (!failed_) {
    if (std::fflush(pdb_) != 0 || std::fseek(pdb_, 0, SEEK_SET) != 0) Fail(pdbPath_);
    std::uint64_t end = pos_;
    pos_ = 0;
    if (!failed_) WriteHeaderAndList();
    pos_ = end;
  }
  int rc = std::fclose(pdb_);
  pdb_ = nullptr;
  if (rc != 0) Fail(pdbPath_);
  if (failed_) {
    std::remove(pdbPath_.c_str());
    return false;
  }
  return true;
}

void PdbWriter::CloseTemp() {
  if (!temp_) return;
  if (std::fclose(temp_) != 0) Fail(kTempName);
  temp_ = nullptr;
}

void PdbWriter::RemoveTemp() { std::remove(plat::SysPath(TempPath()).c_str()); }
