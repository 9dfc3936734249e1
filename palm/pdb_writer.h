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
// Every line goes to the line file and, as it is added, becomes its data
// record in memory: the line file is never read back. A line is cut from the
// stream of added text as a reader of the file cuts it (through its line
// feed, at most kLineSize - 1 bytes; the rest at the end), so the records are
// those of the line file. The database is then written in one pass (header
// and record list with their real offsets, the application-info block, the
// four description records, the data records), and its HotSync copy is made
// from the same bytes.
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
#include <span>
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
  // Puts the .pdb in its place. The database is written under a temporary
  // name beside it (AtomicFile), so that name.pdb is only ever a whole
  // database; on any earlier or present failure the temporary file and an
  // earlier name.pdb are removed instead.
  bool CloseDatabase();
  void CloseTemp();
  void RemoveTemp();

  // Queues name.pdb (and velkodb.prc when instala.ini asks for it) for the
  // HotSync of palmUser (hotsync.cc): the copy is made from the bytes this
  // writer wrote, or from the file when it wrote none. 1 when queued
  // (installFolder is then the folder), 0 otherwise (notQueued then says why,
  // in words).
  int InstallForHotSync();
  // The users.dat entry whose name matches palmUser without case, or none
  // (notQueued then says why). Finds the vendor key and the Palm Desktop
  // folder on the way.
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
  // Set by InstallForHotSync (Windows-1252 text).
  std::string installFolder;
  std::string notQueued;

 private:
  void Fail(std::string_view what);
  // Writes the bytes of the line file's buffer not yet written; the part of a
  // line not yet cut stays in the buffer.
  void FlushTemp();
  // Cuts the lines of the added text not yet cut, from tempCut_, into data
  // records; at the end of the stream (atEnd) the rest is the last line.
  void CutLines(bool atEnd);
  // Lays out the data record of the line [p, end) after the records laid.
  void LayRecord(const char* p, const char* end);
  // Lays out the record of the row AppendValue gathered in row_.
  void LayRow();
  // Room for one record at the end of the records laid; EndRecord(end) takes
  // the bytes up to end as the next record.
  unsigned char* RecordRoom();
  void EndRecord(unsigned char* end);
  // The bytes of the database written: head_, then the records.
  std::vector<std::span<const unsigned char>> Bytes() const;
  // Builds the header, the record list, the application-info block and the
  // four description records for records_ data records into head_.
  void BuildHead();
  // Writes n bytes to the .pdb; false (and the writer failed) when it fails.
  bool WritePdb(const unsigned char* data, std::size_t n);

  int temp_ = 0;          // handle of the line file (platform/file_handle.h)
  plat::AtomicFile pdb_;  // the database, in its place once it is whole
  // The line file's buffer: tempLen_ bytes gathered, of which the first
  // tempCut_ are cut into records and the first tempWritten_ written.
  std::unique_ptr<char[]> tempBuf_;
  std::size_t tempLen_ = 0;
  std::size_t tempCut_ = 0;
  std::size_t tempWritten_ = 0;
  // The data records laid out one after the other (dataEnd_ bytes) in
  // blocks of kRecordBlock bytes (a record never crosses two), and where
  // each record starts.
  static constexpr std::size_t kRecordBlock = 1 << 20;
  struct Block {
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t used = 0;
  };
  std::vector<Block> blocks_;
  std::uint64_t dataEnd_ = 0;
  std::vector<std::uint64_t> starts_;
  // The items of the data record of the row being appended (the values of
  // its first fields, as they went into line with their framing undone).
  unsigned char row_[2 * kMaxFields + kLineSize];
  std::size_t rowLen_ = 0;
  // Everything of the database before its data records.
  std::vector<unsigned char> head_;
  bool written_ = false;  // head_ and blocks_ are the .pdb CloseDatabase closed
  bool failed_ = false;
  bool limitReported_ = false;
  bool dropReported_ = false;
  std::size_t lineLen_ = 0;      // bytes used in line
  std::int32_t lineFields_ = 0;  // values appended to line
  std::uint32_t records_ = 0;    // data records frozen by CreateDatabase
  std::uint64_t pos_ = 0;        // current .pdb offset
  std::string pdbPath_;
};
