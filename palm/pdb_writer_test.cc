/*
 * Checks PdbWriter by composing the same database a second, plainer way and comparing it byte for
 * byte with the file the writer leaves. Record and ExpectedPdb build that image from literal
 * offsets and constants, not from the writer's layout header, so a layout changed on one side
 * alone shows as a difference. Rows go in through WriteDatabase, or through the writer's own steps
 * in their required order: OpenTemp, the lines, CreateDatabase, CopyDataRecords, CloseDatabase.
 * Further tests fill the line buffer and the record count to their limits, or make a file
 * operation fail and check that no database remains. The last one has a separate Perl reader print
 * the file.
 */
#include "palm/pdb_writer.h"

#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "testing/pdb_fixture.h"
#include "testing/test_folder.h"

namespace {

// The expected file, composed from the layout tables.
struct Expected {
  std::string bytes;
  void u8(unsigned v) { bytes += static_cast<char>(v); }
  // High byte first on any host: 112 goes out as 00 70, and through u32 as 00 00 00 70. The shift
  // binds tighter than the mask, so the high byte is (v >> 8) & 0xFF.
  void u16(unsigned v) { u8(v >> 8 & 0xFF); u8(v & 0xFF); }
  void u32(std::uint32_t v) { u16(v >> 16); u16(v & 0xFFFF); }
  void text(const std::string& s) { bytes += s; }
};

// A record is six prefix bytes, then each item as its 16-bit number and bare text, then 00 FF.
// Texts carry no length or terminator, so an empty value is just its number; no items at all gives
// 8 bytes.
std::string Record(const std::vector<std::string>& items) {
  Expected r;
  r.text("\xFF\xFF\xFF\x01\xFF");
  r.u8(0);
  for (std::size_t f = 0; f < items.size(); ++f) {
    r.u16(static_cast<unsigned>(f));
    r.text(items[f]);
  }
  r.u8(0);
  r.u8(0xFF);
  return r.bytes;
}

std::string ExpectedPdb(const std::string& name, const std::vector<std::string>& labels,
                        const std::vector<std::string>& lengths,
                        const std::vector<std::vector<std::string>>& rows) {
  // The records are composed before the header because their count moves the application info, and
  // their sizes give the offsets in the record list.
  std::vector<std::string> records;
  records.push_back(Record(labels));
  records.push_back(Record(std::vector<std::string>(20, "")));
  records.push_back(Record(std::vector<std::string>(20, "str")));
  records.push_back(Record(lengths));
  for (const auto& r : rows) records.push_back(Record(r));
  std::uint32_t n = static_cast<std::uint32_t>(records.size());

  Expected e;
  std::string nm = name;
  // Pads the name with NULs to the fixed 32-byte field; the writer cuts names at 31 characters, so
  // a NUL remains at the end.
  nm.resize(32, '\0');
  e.text(nm);
  e.u16(8);
  e.u16(0);
  e.u32(0x35353535);
  e.u32(0x35353535);
  e.u32(0x35353535);
  e.u32(0);
  // 78 header bytes, 8 for each list entry and a 2-byte gap: the four description records alone
  // give 78 + 32 + 2 = 112.
  std::uint32_t appInfo = 78 + 8 * n + 2;
  e.u32(appInfo);
  e.u32(0);
  e.text("VelL");
  e.text("VelL");
  e.u32(n);
  e.u32(0);
  e.u16(n);
  const unsigned categories[] = {1, 4, 5, 6};
  // The application info takes 278 bytes: 2 + 16 names of 16 + 16 ids + 1 + 1 + 2. The first
  // record follows it directly, and each later offset adds the size of the record before.
  std::uint32_t offset = appInfo + 278;
  for (std::uint32_t i = 0; i < n; ++i) {
    e.u32(offset);
    e.u8(i < 4 ? categories[i] : 2);
    e.u8(0);
    e.u16(i + 1);
    offset += static_cast<std::uint32_t>(records[i].size());
  }
  // Two separate things: the first pair of zeros is the gap after the record list, the second
  // already belongs to the application info, whose offset lies between them.
  e.u16(0);
  e.u16(0);
  const char* names[] = {"Unfiled         ", "FieldLabels     ", "DataRecords     ",
                         "DataRecordsFout ", "Preferences     ", "DataType        ",
                         "FieldLengths    "};
  for (const char* c : names) e.text(c);
  e.text(std::string(16 * 9, '\0'));
  for (unsigned i = 0; i < 16; ++i) e.u8(i);
  e.u8(15);
  e.u8(0);
  e.u16(0);
  for (const auto& r : records) e.text(r);
  return e.bytes;
}

using PdbWriterTest = TestFolder;

std::vector<std::string> Lengths20(std::vector<std::string> first) {
  // Fields without a length of their own keep "80", the default the PdbWriter constructor sets,
  // since the lengths record covers 20 fields whatever fieldCount is.
  first.resize(20, "80");
  return first;
}

TEST_F(PdbWriterTest, EmptyDatabaseHasFourRecordsAndAppInfoAt112) {
  PdbWriter w;
  std::string file = WriteDatabase(w, "Clientes", {}, {}, {});
  std::string got = Slurp(file);
  EXPECT_EQ(got, ExpectedPdb("Clientes", {}, Lengths20({}), {}));
  // EXPECT_EQ lets the test go on after a mismatch, and substr throws when its start lies past the
  // end, so a short file has to stop here.
  ASSERT_GE(got.size(), 112u);
  EXPECT_EQ(got.substr(52, 4), std::string("\0\0\0\x70", 4));  // application info at 112
  EXPECT_EQ(got.substr(68, 4), std::string("\0\0\0\x04", 4));  // seed 4
  EXPECT_EQ(got.substr(76, 2), std::string("\0\x04", 2));      // 4 records
  // The four sizes are 8, 48, 108 and 88 bytes, 252 in all, so the whole file is 390 + 252 = 642
  // bytes.
  std::size_t descriptions = Record({}).size() + Record(std::vector<std::string>(20, "")).size() +
                             Record(std::vector<std::string>(20, "str")).size() +
                             Record(std::vector<std::string>(20, "80")).size();
  EXPECT_EQ(got.size(), 78u + 32 + 2 + 278 + descriptions);
  EXPECT_FALSE(std::filesystem::exists("TempC.tmp"));
}

TEST_F(PdbWriterTest, ThreeFieldsThreeRowsMatchTheLayout) {
  PdbWriter w;
  std::vector<std::string> labels = {"Clave", "Nombre", "Saldo"};
  std::vector<std::vector<std::string>> rows = {
      {"001", "Ana P\xE9rez", "1,234.50"}, {"002", "", "0.00"}, {"003", "Luis", "-7.25"}};
  std::string file = WriteDatabase(w, "Saldos", labels, {"10", "30", "10"}, rows);
  EXPECT_EQ(Slurp(file), ExpectedPdb("Saldos", labels, Lengths20({"10", "30", "10"}), rows));
}

TEST_F(PdbWriterTest, NameCleaning) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Ventas 1/2.txt", "Ventas 12txt"},
      {"a\\b", "a_b"},
      {"\"/:*?<>|;.", ""},
      {"Saldo: *clientes* <2024>?", "Saldo clientes 2024"},
      {"C:\\a.b|c;d", "C_abcd"},
  };
  for (const Case& c : cases) {
    // CleanName rewrites its argument in place, so the literal is copied to a writable buffer
    // first. The result is never longer than the input: "C:\a.b|c;d" loses four characters, turns
    // the backslash into "_" and becomes "C_abcd".
    char name[PdbWriter::kNameSize] = {};
    std::snprintf(name, sizeof name, "%s", c.in);
    PdbWriter::CleanName(name);
    EXPECT_STREQ(name, c.out) << c.in;
  }
}

TEST_F(PdbWriterTest, NameOfRemovedCharactersGivesDotPdbAndZeroNameField) {
  PdbWriter w;
  std::string file = WriteDatabase(w, "./?*", {"A"}, {"10"}, {{"x"}});
  EXPECT_EQ(file, ".pdb");
  std::string got = Slurp(".pdb");
  EXPECT_EQ(got.substr(0, 32), std::string(32, '\0'));
  EXPECT_EQ(got, ExpectedPdb("", {"A"}, Lengths20({"10"}), {{"x"}}));
}

TEST_F(PdbWriterTest, ValuesWithBarsAndLineFeedsReachTheDatabaseIntact) {
  PdbWriter w;
  // The literal "esc\x1B" "d" is split because a hex escape takes in every hex digit after it, and
  // d is one.
  std::vector<std::vector<std::string>> rows = {
      {"a|b", "line1\nline2", "esc\x1B" "d"}, {"|", "\n", "\x1B"}, {"", "", "z"}};
  std::string file = WriteDatabase(w, "Marcos", {"X", "Y", "Z"}, {"10", "10", "10"}, rows);
  EXPECT_EQ(Slurp(file), ExpectedPdb("Marcos", {"X", "Y", "Z"}, Lengths20({"10", "10", "10"}), rows));
}

TEST_F(PdbWriterTest, FramedBytesAnywhereInAValueReachTheDatabaseIntact) {
  // Values shorter and longer than the blocks the line file is scanned by
  // (16, 8 and 4 bytes), with a framed byte (or a pair of them) at every place.
  std::vector<std::vector<std::string>> rows;
  // The last two are values that already look like a framed pair. The escape byte must itself be
  // framed, or escape and "n" would come back as a line feed.
  for (const char* b : {"|", "\n", "\x1B", "\x1B|", "\x1Bn"}) {
    for (std::size_t lon : {3, 5, 7, 9, 17}) {
      // i reaches lon itself, so b also lands after the last byte. That makes 46 places over the
      // five lengths, and 230 rows for the five strings.
      for (std::size_t i = 0; i <= lon; ++i) {
        std::string v(lon, 'a');
        v.insert(i, b);
        // The second field moves the same bytes 9 places on, so a framed byte at offset 7 of the
        // first value falls at 16 here, the start of the next 16-byte block.
        rows.push_back({v, std::string(9, 'b') + v, "c"});
      }
    }
  }
  PdbWriter w;
  std::string file = WriteDatabase(w, "Marcos", {"X", "Y", "Z"}, {"10", "10", "10"}, rows);
  EXPECT_EQ(Slurp(file), ExpectedPdb("Marcos", {"X", "Y", "Z"}, Lengths20({"10", "10", "10"}), rows));
}

TEST_F(PdbWriterTest, RowsOfALineFileLargerThanItsBufferReachTheDatabaseWhole) {
  // Rows of every length up to a full line, framed bytes among them: the line
  // file is gathered and read back in blocks, and lines cross their borders.
  std::vector<std::vector<std::string>> rows;
  for (std::size_t n = 0; n < 400; ++n) {
    // 7919 and 1000 share no factor, so the 400 lengths all differ (0, 919, 838, ...) and total at
    // least 79,800 bytes, more than the 65,536 of the buffer. The longest row, with 999
    // characters, one escape and three digits, still fits a line, so no value is cut.
    std::string v((n * 7919) % 1000, static_cast<char>('a' + n % 26));
    if (v.size() > 3) v[v.size() / 2] = n % 2 ? '|' : '\n';
    rows.push_back({v, std::to_string(n)});
  }
  PdbWriter w;
  std::string file = WriteDatabase(w, "Bloques", {"V", "N"}, {"10", "10"}, rows);
  // Line feeds inside values do not add lines: they are framed as the escape byte and "n".
  EXPECT_EQ(w.lineCount, rows.size());
  EXPECT_EQ(Slurp(file), ExpectedPdb("Bloques", {"V", "N"}, Lengths20({"10", "10"}), rows));
}

TEST_F(PdbWriterTest, CleanValuesKeepThePlainLineFile) {
  PdbWriter w;
  w.fieldCount = 2;
  ASSERT_TRUE(w.OpenTemp());
  w.AppendValue("uno");
  w.AppendValue("dos");
  w.EndLine();
  EXPECT_STREQ(w.line, "uno|dos|\n");
  w.AddLine(nullptr);
  EXPECT_EQ(w.line[0], '\0');
  w.AddLine("----------------|                |\n");
  // The two short lines are still in the writer's buffer until CloseTemp flushes them, so the file
  // can be compared only after it.
  w.CloseTemp();
  EXPECT_EQ(Slurp("TempC.tmp"), "uno|dos|\n----------------|                |\n");
  EXPECT_EQ(w.lineCount, 2u);
}

// The records are the lines of the line file as a reader of it cuts them:
// a row after a ready line still waiting for its line feed joins that line,
// and a ready line holding a line feed is two lines of which the count keeps
// the first.
TEST_F(PdbWriterTest, RecordsAreTheLinesOfTheLineFile) {
  struct Case {
    const char* ready;  // added before the row "v"
    std::vector<std::vector<std::string>> rows;
    bool written;
  };
  // In the second case three records are laid but two lines counted, so CopyDataRecords drops the
  // row "v". In the third, "x|" and "v|" join into one record against two counted, and
  // CopyDataRecords fails the writer.
  const Case cases[] = {
      {"a|b|\n", {{"a", "b"}, {"v", ""}}, true},
      {"a|b|\nc|d|\n", {{"a", "b"}, {"c", "d"}}, true},
      {"x|", {}, false},  // two lines counted, one in the file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ready);
    PdbWriter w;
    std::snprintf(w.name, sizeof w.name, "Lineas");
    w.fieldCount = 2;
    std::snprintf(w.labels[0], 50, "A");
    std::snprintf(w.labels[1], 50, "B");
    ASSERT_TRUE(w.OpenTemp());
    w.AddLine(c.ready);
    // One value for two fields: when the row is laid out by itself, LayRow adds the missing second
    // item as empty.
    w.AppendValue("v");
    w.EndLine();
    w.AddLine(nullptr);
    // The results of these two steps are not checked because the third case fails on the way;
    // CloseDatabase reports the outcome of them all.
    w.CreateDatabase();
    w.CopyDataRecords();
    EXPECT_EQ(w.CloseDatabase(), c.written);
    w.CloseTemp();
    w.RemoveTemp();
    if (c.written) {
      EXPECT_EQ(Slurp("Lineas.pdb"), ExpectedPdb("Lineas", {"A", "B"}, Lengths20({}), c.rows));
    } else {
      EXPECT_FALSE(std::filesystem::exists("Lineas.pdb"));
    }
  }
}

TEST_F(PdbWriterTest, LineWithOnlyItsLineFeedGivesEmptyValues) {
  PdbWriter w;
  std::snprintf(w.name, sizeof w.name, "Vacios");
  w.fieldCount = 2;
  std::snprintf(w.labels[0], 50, "A");
  std::snprintf(w.labels[1], 50, "B");
  ASSERT_TRUE(w.OpenTemp());
  // With no value appended, the row is a lone line feed, and LayRow writes both field numbers
  // without text.
  w.EndLine();  // a row whose assembly failed
  w.AddLine(nullptr);
  ASSERT_TRUE(w.CreateDatabase());
  ASSERT_TRUE(w.CopyDataRecords());
  ASSERT_TRUE(w.CloseDatabase());
  EXPECT_EQ(Slurp("Vacios.pdb"), ExpectedPdb("Vacios", {"A", "B"}, Lengths20({}), {{"", ""}}));
}

TEST_F(PdbWriterTest, ValueCutAtTheLineEndKeepsWholeCharacters) {
  // One field: the line keeps room for its "|" and the line feed, so a value
  // fills at most 1021 bytes; a framed character goes in whole or not at all.
  const std::string x1019(1019, 'x'), x1020(1020, 'x'), x1018(1018, 'x');
  // After 1019 characters two bytes of room remain, just enough for the framed "|"; after 1020
  // only one remains, so the value ends there. NULs are dropped and use no room, so 1018
  // characters leave place for three of the four z.
  struct Caso {
    std::string value, line;
  } casos[] = {
      {x1019 + "|yy", x1019 + "\x1B||\n"},
      {x1020 + "|yy", x1020 + "|\n"},
      {x1018 + std::string("\0\0zzzz", 6), x1018 + "zzz|\n"},
  };
  for (const Caso& c : casos) {
    PdbWriter w;
    w.fieldCount = 1;
    w.AppendValue(c.value);
    w.EndLine();
    // Each case fills the line to 1023 bytes; reading it as a C string relies on the last byte of
    // the array staying NUL.
    EXPECT_EQ(std::string(w.line), c.line) << c.value.size();
  }
}

TEST_F(PdbWriterTest, RowNeverOverrunsTheLine) {
  PdbWriter w;
  std::snprintf(w.name, sizeof w.name, "Ancha");
  w.fieldCount = 20;
  ASSERT_TRUE(w.OpenTemp());
  std::string big(300, 'x');
  big[10] = '|';  // framed values take two bytes
  // Each value needs 301 bytes once framed. Three fit whole, the fourth is cut to the 99 bytes
  // left after reserving the later bars and the line feed, and the other sixteen are empty; the
  // line ends at exactly 1023 bytes.
  for (int f = 0; f < 20; ++f) w.AppendValue(big);
  w.EndLine();
  std::size_t len = strnlen(w.line, sizeof w.line);
  EXPECT_LE(len, PdbWriter::kLineSize - 1);
  EXPECT_EQ(w.line[len - 1], '\n');
  w.AddLine(nullptr);
  ASSERT_TRUE(w.CreateDatabase());
  ASSERT_TRUE(w.CopyDataRecords());
  ASSERT_TRUE(w.CloseDatabase());
  // Every field keeps its item; the first ones carry what fitted.
  std::string got = Slurp("Ancha.pdb");
  // The last prefix in the file opens the only data record; skipping its six bytes leaves the
  // items and the suffix.
  std::string last = got.substr(got.rfind(std::string("\xFF\xFF\xFF\x01\xFF\x00", 6)) + 6);
  std::size_t items = 0;
  // Counts the field numbers in ascending order. The texts hold only "x" and "|", so a zero byte
  // can come only from a number or from the suffix, whose FF matches no count reached here.
  for (std::size_t i = 0; i + 1 < last.size(); ++i)
    if (last[i] == '\0' && static_cast<unsigned char>(last[i + 1]) == items) ++items, ++i;
  EXPECT_EQ(items, 20u);
  EXPECT_EQ(last.substr(0, 2 + 10 + 1 + 5), std::string("\0\0xxxxxxxxxx|xxxxx", 18));
}

TEST_F(PdbWriterTest, DataRowsStopBeforeTheRecordCountOverflows) {
  PdbWriter w;
  std::snprintf(w.name, sizeof w.name, "Grande");
  w.fieldCount = 1;
  ASSERT_TRUE(w.OpenTemp());
  std::uint32_t rows = 0;
  while (!w.RowLimitReached()) {
    w.AppendValue("r");
    w.EndLine();
    w.AddLine(nullptr);
    ++rows;
  }
  // The limit is tested before each row, so exactly 65,529 go in. The separator and totals bring
  // the lines to 65,531, and the four description records bring the count to 65,535, the FF FF
  // checked below.
  EXPECT_EQ(rows, PdbWriter::kMaxDataRows);
  w.AddLine("-|\n");     // separator
  w.AddLine("TOT|\n");   // totals
  w.AddLine("extra|\n");  // beyond what the count can describe: dropped
  EXPECT_EQ(w.lineCount, 65531u);
  ASSERT_TRUE(w.CreateDatabase());
  ASSERT_TRUE(w.CopyDataRecords());
  ASSERT_TRUE(w.CloseDatabase());
  std::string got = Slurp("Grande.pdb");
  EXPECT_EQ(got.substr(76, 2), "\xFF\xFF");
  // The file must end with the totals record, its field number, text and suffix, which shows that
  // the extra line left no record.
  EXPECT_EQ(got.substr(got.size() - 7), std::string("\0\0TOT\0\xFF", 7));
}

// The finish of a writer that failed before its database was complete: every
// step answers false, and nothing is queued.
void ExpectFailedFinish(PdbWriter& w) {
  EXPECT_FALSE(w.CreateDatabase());
  EXPECT_FALSE(w.CopyDataRecords());
  EXPECT_FALSE(w.CloseDatabase());
  // CloseTemp still closes the handle of a failed writer, but FlushTemp no longer writes to it.
  w.CloseTemp();
  w.RemoveTemp();
  EXPECT_EQ(w.InstallForHotSync(), 0);
  EXPECT_FALSE(w.ok());
}

TEST_F(PdbWriterTest, DatabaseThatCannotBeCreatedIsSkipped) {
  std::filesystem::create_directory("Bloqueada.pdb");
  PdbWriter w;
  std::snprintf(w.name, sizeof w.name, "Bloqueada");
  w.fieldCount = 1;
  ASSERT_TRUE(w.OpenTemp());
  w.AppendValue("v");
  w.EndLine();
  w.AddLine(nullptr);
  ExpectFailedFinish(w);
  EXPECT_TRUE(std::filesystem::is_directory("Bloqueada.pdb"));
}

// A file size limit makes the writes fail part way.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // The default action of SIGXFSZ ends the process; with the signal ignored, a write over the
    // limit returns an error the writer can handle.
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit l = old_;
    // Only the soft limit is lowered, so the destructor may raise it again without privileges.
    l.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() {
    // The limit goes back before the signal handler, so the default action is never in force while
    // the small limit still holds.
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_;
  sighandler_t old_handler_;
};

TEST_F(PdbWriterTest, FailedWriteRemovesThePartialDatabaseAndQueuesNothing) {
  PdbWriter w;
  std::snprintf(w.name, sizeof w.name, "Corta");
  w.fieldCount = 1;
  ASSERT_TRUE(w.OpenTemp());
  for (int i = 0; i < 20; ++i) {
    w.AppendValue(std::string(60, 'v'));
    w.EndLine();
    w.AddLine(nullptr);
  }
  {
    // 1300 bytes let the line file (20 lines of 62, 1240 bytes) and the 804 bytes before the data
    // records through, but not the 20 records of 70 bytes that follow. So CreateDatabase succeeds
    // and the failure comes later.
    FileSizeLimit limit(1300);
    EXPECT_TRUE(w.CreateDatabase());
    w.CopyDataRecords();
    EXPECT_FALSE(w.CloseDatabase());
  }
  w.CloseTemp();
  w.RemoveTemp();
  EXPECT_FALSE(w.ok());
  EXPECT_FALSE(std::filesystem::exists("Corta.pdb"));
  EXPECT_EQ(w.InstallForHotSync(), 0);
}

TEST_F(PdbWriterTest, FailedLineFileWriteLeavesNoDatabase) {
  PdbWriter w;
  std::snprintf(w.name, sizeof w.name, "Lineas");
  w.fieldCount = 1;
  ASSERT_TRUE(w.OpenTemp());
  {
    // More lines than the line file's buffer holds, so they reach the file
    // while it may not grow.
    FileSizeLimit limit(1000);
    // At 62 bytes a line, 1057 lines fill the buffer, and adding the next one flushes 65,534 bytes
    // against a limit of 1000. The failure sticks: later lines are not counted, and lifting the
    // limit does not revive the writer.
    for (int i = 0; i < 2000; ++i) {
      w.AppendValue(std::string(60, 'v'));
      w.EndLine();
      w.AddLine(nullptr);
    }
  }
  ExpectFailedFinish(w);
  EXPECT_FALSE(std::filesystem::exists("Lineas.pdb"));
}

}  // namespace

namespace {

// What testing/read_pdb.pl prints for a database.
std::string ReadWithPalmPdb(const std::string& file) {
  const char* src = std::getenv("GEX_SOURCE_DIR");
  // The quotes keep a file name with spaces as one argument; a name holding a single quote would
  // end it early.
  std::string cmd = std::string("perl ") + (src ? src : "..") + "/testing/read_pdb.pl '" + file + "'";
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return "<no perl>";
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int rc = ::pclose(p);
  // The mark makes the comparison fail when the script exits with an error, even if what it
  // printed matches.
  return rc == 0 ? out : out + "<failed>";
}

TEST_F(PdbWriterTest, IndependentReaderSeesWhatWasWritten) {
  PdbWriter w;
  std::vector<std::vector<std::string>> rows = {
      {"C001", "Jos\xE9 P\xE9rez | Hijos", "1,500.00"}, {"C002", "Varias\nl\xEDneas", "-3.00"}};
  std::string file = WriteDatabase(w, "Saldos de clientes", {"Clave", "Nombre", "Saldo"}, {"10", "30", "10"}, rows);
  std::string lengths;
  // Gives 0=10, 1=30, 2=10 and then 80 up to field 19: the three lengths passed above and the
  // defaults.
  for (int f = 0; f < 20; ++f)
    lengths += (f ? "|" : "") + std::to_string(f) + "=" + (f == 1 ? "30" : f < 3 ? "10" : "80");
  std::string prefs, types;
  for (int f = 0; f < 20; ++f) {
    prefs += (f ? "|" : "") + std::to_string(f) + "=";
    types += (f ? "|" : "") + std::to_string(f) + "=str";
  }
  std::string want =
      "name=Saldos de clientes type=VelL creator=VelL records=6 seed=6 backup=1\n"
      "appinfo=278\n"
      "category 0 \"Unfiled         \" id 0\n"
      "category 1 \"FieldLabels     \" id 1\n"
      "category 2 \"DataRecords     \" id 2\n"
      "category 3 \"DataRecordsFout \" id 3\n"
      "category 4 \"Preferences     \" id 4\n"
      "category 5 \"DataType        \" id 5\n"
      "category 6 \"FieldLengths    \" id 6\n";
  for (int c = 7; c < 16; ++c) want += "category " + std::to_string(c) + " \"\" id " + std::to_string(c) + "\n";
  want += "last id 15\n";
  want += "cat 1 id 1: 0=Clave|1=Nombre|2=Saldo\n";
  want += "cat 4 id 2: " + prefs + "\n";
  want += "cat 5 id 3: " + types + "\n";
  want += "cat 6 id 4: " + lengths + "\n";
  // Data ids start at 5, after the four description records. The bar inside the name is part of
  // the value; the others are the reader's separators.
  want += "cat 2 id 5: 0=C001|1=Jos\xE9 P\xE9rez | Hijos|2=1,500.00\n";
  want += "cat 2 id 6: 0=C002|1=Varias\nl\xEDneas|2=-3.00\n";
  EXPECT_EQ(ReadWithPalmPdb(file), want);
}

}  // namespace
