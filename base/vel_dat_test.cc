/*
 * Exercises the record file and the two text-line files on real files in a test directory,
 * comparing statuses, texts and the bytes left behind. The record tests centre on the check Abre
 * makes of the control record, whose outcome for a missing last record depends on what Error
 * answers. The text tests follow the state kept between calls: the read buffer, the handle's
 * position and the offset remembered when a file is closed with status 2. Objects are closed
 * before their file's bytes are read back.
 */
#include "base/vel_dat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "base/vel_dat_txt.h"
#include "base/vel_dat_txt_vel.h"
#include "testing/test_dir.h"

namespace {

// The temporary stream is destroyed at the end of the statement, which flushes and closes it
// before a test opens the file. Existing contents are replaced.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Builds record 0: last record in use at byte 0, last automatic key at byte 4, zeros after them.
// len must be at least 8, or the second number would be written past the string.
std::string Control(std::uint32_t last, std::uint32_t key, short len) {
  std::string s(static_cast<std::size_t>(len), '\0');
  PutU32le(reinterpret_cast<unsigned char*>(s.data()), last);
  PutU32le(reinterpret_cast<unsigned char*>(s.data()) + 4, key);
  return s;
}

// A non-zero answer from Error asks for further attempts instead of giving up at once, which turns
// a missing last record into a failed open.
template <typename Base>
class Retrying : public Base {
 public:
  using Base::Base;
  short Error(short) override { return 1; }
};

TEST(VelDatTest, NewFileHoldsAZeroControlRecord) {
  TestDir dir;
  VelDat dat((dir / "clie.d01").c_str(), 100);
  EXPECT_EQ(dat.TipoFile(), VelFil::kTipoDat);
  ASSERT_EQ(dat.Crea(VelFil::ModoCompartido), 0);
  dat.Cierra(0);
  EXPECT_EQ(ReadBytes(dir / "clie.d01"), std::string(100, '\0'));
}

TEST(VelDatTest, CreaEmptiesAnExistingFile) {
  TestDir dir;
  WriteFile(dir / "clie.d01", std::string(300, 'x'));
  VelDat dat((dir / "clie.d01").c_str(), 10);
  ASSERT_EQ(dat.Crea(VelFil::ModoCompartido), 0);
  dat.Cierra(0);
  EXPECT_EQ(ReadBytes(dir / "clie.d01"), std::string(10, '\0'));
}

TEST(VelDatTest, ControlRecordPastTheEndOpensOnlyWithTheBaseError) {
  TestDir dir;
  const std::string file = dir / "clie.d01";
  WriteFile(file, Control(3, 0, 10) + std::string(20, 'r'));  // says 3, holds 2
  {
    VelDat dat(file.c_str(), 10);
    EXPECT_EQ(dat.Abre(VelFil::ModoCompartido), 0) << "opens with the base Error";
    EXPECT_NE(dat.GetHandle(), 0);
    dat.Cierra(0);
  }
  {
    Retrying<VelDat> dat(file.c_str(), 10);
    EXPECT_NE(dat.Abre(VelFil::ModoCompartido), 0) << "fails with an Error that retries";
    EXPECT_EQ(dat.GetHandle(), 0);
  }
  // With record 2 present the same override opens the file, so the failure above comes from the
  // missing record.
  WriteFile(file, Control(2, 0, 10) + std::string(20, 'r'));
  Retrying<VelDat> dat(file.c_str(), 10);
  EXPECT_EQ(dat.Abre(VelFil::ModoCompartido), 0);
  dat.Cierra(0);
}

TEST(VelDatTest, FileWithoutAControlRecordDoesNotOpen) {
  TestDir dir;
  // Three bytes are fewer than one record of 10, so the control record cannot be read whole.
  WriteFile(dir / "clie.d01", "abc");
  VelDat dat((dir / "clie.d01").c_str(), 10);
  EXPECT_EQ(dat.Abre(VelFil::ModoCompartido), 1);
  EXPECT_EQ(dat.GetHandle(), 0);
}

TEST(VelDatTest, AbreReleasesTheLockOfRecordZero) {
  TestDir dir;
  WriteFile(dir / "clie.d01", Control(0, 0, 10));
  VelDat a((dir / "clie.d01").c_str(), 10), b((dir / "clie.d01").c_str(), 10);
  ASSERT_EQ(a.Abre(VelFil::ModoCompartido), 0);
  EXPECT_EQ(a.GetNumLocks(), 0);
  ASSERT_EQ(b.Abre(VelFil::ModoSoloLeer), 0) << "b would wait on a held lock";
  b.Cierra(0);
  a.Cierra(0);
}

TEST(VelDatTest, WriteOnlyOpenWorksAndItsWritesAreRead) {
  TestDir dir;
  const std::string name = dir / "clie.d01";
  WriteFile(name, Control(2, 0, 10) + "primero   " + "segundo   ");
  VelDat w(name.c_str(), 10);
  ASSERT_EQ(w.Abre(VelFil::ModoSoloEsc), 0);
  char rec[11] = "SEGUNDO   ";
  EXPECT_EQ(w.Esc(2, rec), 0);
  EXPECT_NE(w.Lee(1, rec), 0) << "a write-only handle does not read";
  w.Cierra(0);
  VelDat r(name.c_str(), 10);
  ASSERT_EQ(r.Abre(VelFil::ModoSoloLeer), 0);
  ASSERT_EQ(r.Lee(2, rec), 0);
  EXPECT_EQ(std::string(rec, 10), "SEGUNDO   ");
  r.Cierra(0);
}

class VelDatTxtTest : public ::testing::Test {
 protected:
  // file is built from dir, and members are initialized in declaration order, so dir must stay
  // first.
  TestDir dir;
  std::string file = dir / "lines.txt";
};

TEST_F(VelDatTxtTest, LinesEndAtCarriageReturnAndStopAtCtrlZ) {
  WriteFile(file, "abc\r\ndef\x1A" "ghi");
  VelDatTxt txt(file.c_str(), 10);
  ASSERT_EQ(txt.Abre(VelFil::ModoSoloLeer), 0);
  char line[11];
  EXPECT_EQ(txt.Lee(0, line), 0);
  EXPECT_STREQ(line, "abc");
  // Status 1 does not mean an empty line: the text before Ctrl-Z is still stored.
  EXPECT_EQ(txt.Lee(0, line), 1);
  EXPECT_STREQ(line, "def");
  txt.Cierra(0);
}

TEST_F(VelDatTxtTest, ReadsAlwaysTerminateWhatTheyStore) {
  struct Case {
    std::string bytes;
    std::vector<std::pair<std::string, short>> lines;  // text, status
  };
  // The first text is cut after ten characters and the next read goes on with klm. In the second,
  // 0x8D and 0x8A count as CR and LF because the top bit is masked, and the literal is split to
  // keep c and d out of the hex escape. Status 1 marks data that ended before a carriage return.
  const Case cases[] = {
      {"abcdefghijklm\r\n", {{"abcdefghij", 0}, {"klm", 0}, {"", 1}}},  // cut at 10
      {"ab\x8D\x8A" "cd", {{"ab", 0}, {"cd", 1}}},                     // high-bit CR and LF
      {"\n\nx\r", {{"x", 0}, {"", 1}}},
      {"", {{"", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    WriteFile(file, c.bytes);
    VelDatTxt txt(file.c_str(), 10);
    ASSERT_EQ(txt.Abre(VelFil::ModoSoloLeer), 0);
    for (const auto& [text, st] : c.lines) {
      char line[11];
      // The filler exposes a missing terminator, since the comparison would run on into the #
      // characters.
      std::memset(line, '#', sizeof line);
      EXPECT_EQ(txt.Lee(0, line), st);
      EXPECT_STREQ(line, text.c_str());
    }
    txt.Cierra(0);
  }
}

TEST_F(VelDatTxtTest, EscWritesTheLineEndItself) {
  VelDatTxt txt(file.c_str(), 10);
  ASSERT_EQ(txt.Crea(VelFil::ModoCompartido), 0);
  // The array has room for abc and its NUL only, so Esc cannot add the line end in place.
  char line[4] = "abc";
  EXPECT_EQ(txt.Esc(0, line), 0);
  EXPECT_STREQ(line, "abc");
  EXPECT_EQ(txt.Esc(0, line), 0);
  txt.Cierra(0);
  EXPECT_EQ(ReadBytes(file), "abc\r\nabc\r\n");
}

TEST_F(VelDatTxtTest, SeekDiscardsTheReadBuffer) {
  WriteFile(file, "first\r\nsecond\r\n");
  VelDatTxt txt(file.c_str(), 10);
  ASSERT_EQ(txt.Abre(VelFil::ModoSoloLeer), 0);
  char line[11];
  EXPECT_EQ(txt.Lee(0, line), 0);
  EXPECT_STREQ(line, "first");
  EXPECT_EQ(txt.Seek(0, 0, 0), 0);
  EXPECT_EQ(txt.Lee(0, line), 0);
  EXPECT_STREQ(line, "first");
  txt.Cierra(0);
}

// The library closes a file to free a handle with Cierra(2); the next
// operation reopens it. Reading goes on with the next line and writing after
// the last line written, not from the start of the file.
TEST_F(VelDatTxtTest, FileClosedToFreeAHandleGoesOnWhereItWas) {
  WriteFile(file, "uno\r\ndos\r\ntres\r\n");
  VelDatTxt r(file.c_str(), 20);
  ASSERT_EQ(r.Abre(VelFil::ModoSoloLeer), 0);
  char line[21];
  ASSERT_EQ(r.Lee(0, line), 0);
  EXPECT_STREQ(line, "uno");
  // Only uno and its carriage return are consumed so far, so reading resumes at byte 4, the line
  // feed, which Lee skips before dos.
  r.Cierra(2);
  ASSERT_EQ(r.Lee(0, line), 0);
  EXPECT_STREQ(line, "dos");
  r.Cierra(0);

  const std::string out = dir / "salida.txt";
  VelDatTxt w(out.c_str(), 20);
  ASSERT_EQ(w.Crea(VelFil::ModoCompartido), 0);
  char a[] = "primera", b[] = "segunda";
  ASSERT_EQ(w.Esc(0, a), 0);
  // The reopen must neither empty the file nor start at 0: segunda belongs at byte 9, after
  // primera and its line end.
  w.Cierra(2);
  ASSERT_EQ(w.Esc(0, b), 0);
  w.Cierra(0);
  EXPECT_EQ(ReadBytes(out), "primera\r\nsegunda\r\n");
}

TEST_F(VelDatTxtTest, FailedWriteAnswersNonZero) {
  WriteFile(file, "");
  VelDatTxt txt(file.c_str(), 10);
  ASSERT_EQ(txt.Abre(VelFil::ModoSoloLeer), 0);
  char line[] = "abc";
  EXPECT_EQ(txt.Esc(0, line), 1);
  EXPECT_EQ(VelFil::MainMgr->UltError, 0x603);
  txt.Cierra(0);
}

TEST(VelDatTxtVelTest, RecordsCountFromOneAndTheHeaderNamesTheLast) {
  TestDir dir;
  const std::string file = dir / "lines.txt";
  // Each line is 18 characters plus CR and LF, the record length of 20. The header is itself
  // record 1, so the c line is record 3 and begins at (3 - 1) * 20 = 40.
  std::string lines = "    3 header      \r\n";
  lines += std::string(18, 'b') + "\r\n" + std::string(18, 'c') + "\r\n";
  WriteFile(file, lines);
  VelDatTxtVel txt(file.c_str(), 20);
  EXPECT_EQ(txt.TipoFile(), VelFil::kTipoDatTxtVel);
  ASSERT_EQ(txt.Abre(VelFil::ModoSoloLeer), 0);
  char rec[20];
  ASSERT_EQ(txt.Lee(3, rec), 0);
  EXPECT_EQ(std::string(rec, 18), std::string(18, 'c'));
  EXPECT_EQ(txt.Seek(3, 4, 0), 40);
  txt.Cierra(0);
}

TEST(VelDatTxtVelTest, HeaderNamingARecordPastTheEnd) {
  TestDir dir;
  const std::string file = dir / "lines.txt";
  WriteFile(file, "    9 header      \r\n");
  {
    VelDatTxtVel txt(file.c_str(), 20);
    EXPECT_EQ(txt.Abre(VelFil::ModoSoloLeer), 0);
    txt.Cierra(0);
  }
  Retrying<VelDatTxtVel> txt(file.c_str(), 20);
  EXPECT_NE(txt.Abre(VelFil::ModoSoloLeer), 0);
  EXPECT_EQ(txt.GetHandle(), 0);
  WriteFile(file, "    0 no records  \r\n");
  EXPECT_EQ(txt.Abre(VelFil::ModoSoloLeer), 0);
  txt.Cierra(0);
}

}  // namespace
