// PdbWriter: one query's rows as a Palm OS database (.pdb) for the viewer
// velkodb.prc, and its queueing for the next HotSync.
//
// Use, in this order:
//   1. construct; fill labels[f] and lengths[f] for f < fieldCount (at most
//      kMaxFields), name (at most 31 characters) and fieldCount;
//   2. OpenTemp(): creates or truncates the line file TempC.tmp in the working
//      folder;
//   3. set palmUser;
//   4. for each row: AppendValue() once per field, EndLine(), AddLine(nullptr);
//      or AddLine(text) with a ready line ("v|v|...|\n", used for the separator
//      above the totals);
//   5. CreateDatabase(), CopyDataRecords(), CloseDatabase(), CloseTemp(),
//      RemoveTemp(), InstallForHotSync().
//
// The database is written in one pass: placeholders for the header and the
// record list, the application-info block, the four description records and
// the data records streamed from the line file, then the header and record
// list again with the real offsets. Only the 8-byte record-list entry of each
// record stays in memory.
//
// Failures never end the process. The first failure (line file or .pdb not
// created, a write, read or close that fails) is reported on standard error and
// makes the writer inert: the later steps do nothing, CloseDatabase() removes
// what was written and InstallForHotSync() queues nothing. ok() tells
// whether the writer is still sound.
//
// Values may hold any byte but NUL (which the format cannot carry and which is
// dropped): AppendValue() frames "|", line feeds and the escape byte so that
// they reach the database intact; a clean value is stored as it stands, so the
// line file of clean rows is the plain "v|v|...|\n" text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "palm/hotsync.h"
#include "platform/atomic_file.h"

class PdbWriter {
 public:
  static constexpr int kMaxFields = 20;
  static constexpr std::size_t kLabelSize = 50;   // 49 characters and a NUL
  static constexpr std::size_t kLengthSize = 5;   // 4 digits and a NUL
  static constexpr std::size_t kNameSize = 50;
  static constexpr std::size_t kMaxName = 31;     // header name field is 32 bytes with its NUL
  static constexpr std::size_t kLineSize = 1024;  // a line with its line feed is at most 1023
  static constexpr std::size_t kUserSize = 20;
  static constexpr std::size_t kFolderSize = 255;
  static constexpr std::size_t kFileBuffer = 64 * 1024;  // buffer of each file

  // The 16-bit record count holds the 4 description records and at most
  // 65531 lines; data rows stop at kMaxDataRows so that the separator and the
  // totals line still fit.
  static constexpr std::uint32_t kMaxLines = 65535 - 4;
  static constexpr std::uint32_t kMaxDataRows = kMaxLines - 2;

  // Escape byte of the line file: kEscape '|' is a "|" inside a value,
  // kEscape 'n' a line feed, kEscape kEscape the escape byte itself.
  static constexpr char kEscape = '\x1B';

  PdbWriter();
  ~PdbWriter();
  PdbWriter(const PdbWriter&) = delete;
  PdbWriter& operator=(const PdbWriter&) = delete;

  // Creates or truncates TempC.tmp in the working folder. False (and the
  // writer inert) when it cannot be created.
  bool OpenTemp();

  // Appends one value and its "|" to line, framed as above. The value is cut
  // where the line would no longer leave room for the "|" of every later field
  // of the row and its line feed, so a row never overruns line.
  void AppendValue(std::string_view value);
  // Appends the row's line feed.
  void EndLine();

  // Appends text, when given, to the line file as it stands (a ready line,
  // cut to 1022 characters and its line feed when longer); otherwise line,
  // which is then cleared. lineCount grows by one. Lines beyond kMaxLines are
  // dropped and reported once.
  void AddLine(const char* text);

  // True once kMaxDataRows lines have been added: the caller ends its row loop
  // (the separator and the totals may still follow). Reported once on
  // standard error.
  bool RowLimitReached();

  // Cleans name, creates name.pdb in the working folder, writes the header and
  // record-list placeholders, the application-info block and the four
  // description records. The record count is frozen at lineCount.
  bool CreateDatabase();
  // Writes one data record per line of the line file.
  bool CopyDataRecords();
  // Rewrites the header and the record list and puts the .pdb in its place.
  // The database is written under a temporary name beside it (AtomicFile), so
  // that name.pdb is only ever a whole database: on any earlier or present
  // failure the temporary file is removed and an earlier name.pdb stays.
  bool CloseDatabase();
  void CloseTemp();
  void RemoveTemp();

  // Queues name.pdb (and velkodb.prc when instala.ini asks for it) for the
  // HotSync of palmUser (hotsync.cc). 1 when queued, 0 otherwise.
  int InstallForHotSync();
  // The users.dat entry whose name matches palmUser without case, or none.
  // Finds the vendor key and the Palm Desktop folder on the way.
  std::optional<PalmUser> FindPalmUser();

  bool ok() const { return !failed_; }
  // The file name of the database: the cleaned name and ".pdb".
  std::string FileName() const;

  // Cleans a database name in place: "\" becomes "_"; double quote, "/", ":",
  // "*", "?", "<", ">", "|", ";" and "." are removed.
  static void CleanName(char* name);

  // Fields set by the caller.
  std::uint32_t lineCount = 0;
  char labels[kMaxFields][kLabelSize];
  char lengths[kMaxFields][kLengthSize];
  std::int32_t fieldCount = 0;
  char name[kNameSize];
  char line[kLineSize];
  char palmUser[kUserSize];

  // Found by FindPalmUser: 1 "Palm Computing", 2 "U.S. Robotics" (0 none),
  // and the Palm Desktop folder without its trailing separator.
  std::int32_t vendor = 0;
  char palmFolder[kFolderSize];

 private:
  struct RecordEntry {
    std::uint32_t offset = 0;
    std::uint8_t category = 0;
    std::uint32_t uniqueId = 0;  // 24 bits
  };

  void Fail(std::string_view what);
  // Writes the bytes gathered in the line file's buffer.
  void FlushTemp();
  // Reads the line file from where it stands into the buffer after the
  // tempLen_ bytes kept there; false on a read error.
  bool FillTemp();
  // The next line of the line file read back: through its line feed, at most
  // kLineSize - 1 bytes (fewer at the end of the file); false when none is left.
  bool NextLine(const char*& begin, const char*& end);
  // Appends size bytes (at most kFileBuffer) to the .pdb buffer, which is
  // written when full and by FlushPdb.
  bool Put(const void* data, std::size_t size);
  bool FlushPdb();
  // Room for up to size bytes (at most kFileBuffer) at the end of the .pdb
  // buffer, which is written out first when they would not fit; null after a
  // failure. Commit(n) then takes the first n of them as written.
  unsigned char* Room(std::size_t size);
  bool Commit(std::size_t n);
  bool PutField(std::uint16_t number, std::string_view text);
  bool BeginRecord(std::size_t entry, std::uint8_t category, std::uint32_t uniqueId);
  bool EndRecord();
  bool WriteHeaderAndList();
  void CloseFiles();

  int temp_ = 0;          // handle of the line file (platform/file_handle.h)
  plat::AtomicFile pdb_;  // the database, in its place once it is whole
  // The buffers of the two files, kFileBuffer bytes each (the files themselves
  // are unbuffered: a line or a record is one copy into its buffer). The line
  // file's buffer gathers the lines while they are added and holds the file
  // read back while CopyDataRecords runs: tempPos_ ... tempLen_ not yet used,
  // tempEof_ once the file is read to its end.
  std::unique_ptr<char[]> tempBuf_;
  std::unique_ptr<char[]> pdbBuf_;
  std::size_t tempLen_ = 0;
  std::size_t tempPos_ = 0;
  bool tempEof_ = false;
  std::size_t pdbLen_ = 0;
  bool failed_ = false;
  bool limitReported_ = false;
  bool dropReported_ = false;
  std::size_t lineLen_ = 0;      // bytes used in line
  std::int32_t lineFields_ = 0;  // values appended to line
  std::uint32_t records_ = 0;    // data records frozen by CreateDatabase
  std::uint32_t appInfoOffset_ = 0;
  std::uint64_t pos_ = 0;        // current .pdb offset
  std::string pdbPath_;
  std::vector<RecordEntry> recordList_;
};
