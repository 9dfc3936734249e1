/*
 * Exercises g_actualiza against real data and index files in a temporary directory, checking after
 * each call the answer, g_mensaje and what the files then hold. The fixture starts each of its
 * tests from seven indexed records and a control record with known counters, so the expected
 * numbers follow from 7 and 41. Failures are provoked by a duplicate key, a data file reopened
 * read-only, or a record altered behind the caller's back. The last two tests build their own
 * files: one for records over a kilobyte, one where forked processes add at once and the parent
 * then checks records and index against each other.
 */
#include "base/g_actualiza.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/vel_idx.h"
#include "testing/test_dir.h"

namespace {

constexpr short kLen = 32;
constexpr short kCve = 8;

// The two counters are little-endian: the last record number in bytes 0 to 3, the last key number
// in bytes 4 to 7. The rest stays zero.
std::string Control(std::uint32_t last, std::uint32_t key) {
  std::string s(kLen, '\0');
  PutU32le(reinterpret_cast<unsigned char*>(s.data()), last);
  PutU32le(reinterpret_cast<unsigned char*>(s.data()) + 4, key);
  return s;
}

// A data file of kLen-byte records (key in bytes 0..7) and its index.
class GActualizaTest : public ::testing::Test {
 protected:
  // The data file is written as plain bytes before dat opens it, so record i lies at offset i *
  // 32. The temporary stream closes at the end of its statement, which puts the bytes on file
  // before Abre. With counters 7 and 41 the next addition gets record 8, and an automatic key gets
  // 42.
  void SetUp() override {
    std::string bytes = Control(7, 41);
    for (int i = 1; i <= 7; ++i) bytes += Record(i);
    std::ofstream(dat_name, std::ios::binary) << bytes;
    ASSERT_EQ(idx.Crea(VelFil::ModoCompartido), 0);
    for (unsigned i = 1; i <= 7; ++i) ASSERT_TRUE(idx.Alta(Record(i).c_str(), i));
    ASSERT_EQ(dat.Abre(VelFil::ModoCompartido), 0);
  }
  void TearDown() override {
    dat.Cierra(0);
    idx.Cierra(0);
  }
  // Adding 10000000 and dropping the leading 1 pads the number to seven digits: 20 gives
  // "K0000020", exactly kCve bytes. The K keeps the key from counting as numeric, so adding such a
  // record leaves the last key number alone.
  static std::string Record(int i) {
    std::string r = "K" + std::to_string(10000000 + i).substr(1) + "data";
    r.resize(kLen, ' ');
    return r;
  }
  std::string ReadRecord(unsigned reg) {
    char r[kLen];
    EXPECT_EQ(dat.Lee(reg, r), 0);
    return std::string(r, kLen);
  }
  std::uint32_t Last() {
    unsigned char c[kLen];
    EXPECT_EQ(dat.Lee(0, c), 0);
    return GetU32le(c);
  }
  bool Found(const std::string& key, unsigned* reg = nullptr) {
    unsigned r = 0;
    bool f = idx.Busca(key.c_str(), r);
    if (reg) *reg = r;
    return f;
  }

  // The order of these members matters: dir is built first because the file names come from it,
  // and it is destroyed last, after dat and idx.
  TestDir dir;
  std::string dat_name = dir / "clie.d01";
  VelDat dat{dat_name.c_str(), kLen};
  VelIdx idx{(dir / "clie.i01").c_str(), kCve};
};

TEST_F(GActualizaTest, AdditionTakesTheNextRecordNumber) {
  std::string rec = Record(20);
  EXPECT_EQ(g_actualiza(&dat, &idx, 0, rec.data(), rec.data(), kCve, 1, 0, nullptr), 8u);
  EXPECT_EQ(Last(), 8u);
  EXPECT_EQ(ReadRecord(8), Record(20));
  unsigned reg;
  EXPECT_TRUE(Found(Record(20), &reg));
  EXPECT_EQ(reg, 8u);
  EXPECT_EQ(dat.GetNumLocks(), 0) << "record 0 is released";
}

TEST_F(GActualizaTest, AdditionWritesTheControlRecordAtRecordZeroWhateverTheNumberGiven) {
  std::string rec = Record(21);
  // An addition takes its number from the control record, 7 + 1, and ignores the 3 passed here, so
  // record 3 must survive.
  EXPECT_EQ(g_actualiza(&dat, &idx, 3, rec.data(), rec.data(), kCve, 1, 0, nullptr), 8u);
  EXPECT_EQ(ReadRecord(3), Record(3));
  EXPECT_EQ(Last(), 8u);
}

TEST_F(GActualizaTest, AutomaticNumberIsRightAlignedInTheKeyLength) {
  char rec[kLen];
  std::memset(rec, 'x', sizeof rec);
  g_mensaje[0] = '\0';
  // The format becomes "%5.5s", so 42 turns into three blanks and "42". Only keyLen bytes are
  // copied into rec, which is why the sixth byte is still x. rec has no terminator; the message is
  // bounded by keyLen as well.
  EXPECT_EQ(g_actualiza(&dat, nullptr, 0, rec, rec, 5, 1, 1, nullptr), 8u);
  EXPECT_EQ(std::string(rec, 6), "   42x");
  EXPECT_STREQ(g_mensaje, "Por actualizaci\xF3n en red la clave cambi\xF3 a :    42");
  unsigned char c[kLen];
  dat.Lee(0, c);
  EXPECT_EQ(GetU32le(c + 4), 42u);
  EXPECT_EQ(ReadRecord(8), std::string(rec, kLen));
}

TEST_F(GActualizaTest, NumericKeyBecomesTheLastKeyNumber) {
  struct Case {
    const char* key;
    std::uint32_t last;
  };
  // Blanks are skipped, so the first key is worth 100. The letters make the second worth 0, and
  // the third is 0 by value; neither replaces the 41.
  const Case cases[] = {{"     100", 100}, {"  ab    ", 41}, {"00000000", 41}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::string rec = Record(1);
    std::memcpy(rec.data(), c.key, kCve);
    std::string ctl = Control(7, 41);
    // Each round puts the counters back, otherwise the 100 of the first case would still be there
    // in the second.
    ASSERT_EQ(dat.Esc(0, ctl.data()), 0);
    EXPECT_NE(g_actualiza(&dat, nullptr, 0, rec.data(), rec.data(), kCve, 1, 0, nullptr), 0u);
    unsigned char got[kLen];
    dat.Lee(0, got);
    EXPECT_EQ(GetU32le(got + 4), c.last);
  }
}

// The control record is written after the key is accepted, so a refused key leaves the count at 7
// even if the bytes of record 8 have already been written.
TEST_F(GActualizaTest, DuplicateKeyIsNotRegistered) {
  std::string rec = Record(3);
  EXPECT_EQ(g_actualiza(&dat, &idx, 0, rec.data(), rec.data(), kCve, 1, 0, nullptr), 0u);
  EXPECT_STREQ(g_mensaje, "Los datos no pueden ser registrados");
  EXPECT_EQ(Last(), 7u);
  EXPECT_EQ(dat.GetNumLocks(), 0);
}

// Only the data file is reopened read-only; the index can still take keys. The key must be absent
// whichever write comes first: either it is not added until the record is written, or it is
// removed again afterwards.
TEST_F(GActualizaTest, FailedDataWriteRemovesTheAddedKeyAgain) {
  dat.Cierra(0);
  ASSERT_EQ(dat.Abre(VelFil::ModoSoloLeer), 0);
  std::string rec = Record(30);
  EXPECT_EQ(g_actualiza(&dat, &idx, 0, rec.data(), rec.data(), kCve, 1, 0, nullptr), 0u);
  EXPECT_STREQ(g_mensaje, "Los datos no pueden ser registrados");
  EXPECT_FALSE(Found(Record(30))) << "no key may point at a record never written";
  EXPECT_EQ(Last(), 7u);
}

TEST_F(GActualizaTest, RecordChangedSinceItWasReadIsNotTouched) {
  const std::string first = Record(4);
  std::string other = Record(4);
  // Byte 20 lies outside the key, so the index entry stays valid and only the comparison of the
  // whole record can notice the change.
  other[20] = 'Z';
  ASSERT_EQ(dat.Esc(4, other.data()), 0);  // another workstation's change
  // The comparison comes before the switch on the operation, so a refusal happens before rec is
  // blanked, a key is removed or anything is written. This path releases the lock itself, hence
  // the check on the lock count.
  for (short op : {2, 3, 4}) {
    SCOPED_TRACE(op);
    std::string rec = Record(4);
    EXPECT_EQ(g_actualiza(&dat, &idx, 4, rec.data(), rec.data(), kCve, op, 0, first.c_str()), 0u);
    EXPECT_STREQ(g_mensaje, "Datos previamente modificados, intente de nuevo");
    EXPECT_EQ(ReadRecord(4), other);
    EXPECT_TRUE(Found(Record(4)));
    EXPECT_EQ(dat.GetNumLocks(), 0);
  }
}

TEST_F(GActualizaTest, DeletionBlanksTheRecordAndRemovesItsKey) {
  const std::string first = Record(5);
  std::string rec = first;
  // The key must be a copy here. Deletion fills rec with blanks before it removes the key from the
  // index, so a key pointing into rec would be blank by then and the wrong entry would be looked
  // for.
  std::string key = first.substr(0, kCve);
  EXPECT_EQ(g_actualiza(&dat, &idx, 5, rec.data(), key.data(), kCve, 3, 0, first.c_str()), 5u);
  EXPECT_EQ(ReadRecord(5), std::string(kLen, ' '));
  EXPECT_FALSE(Found(first));
  EXPECT_EQ(Last(), 7u) << "record numbers are never reused";
}

TEST_F(GActualizaTest, ChangeWritesTheRecordAndLeavesTheIndex) {
  const std::string first = Record(6);
  std::string rec = first;
  rec[25] = 'M';
  EXPECT_EQ(g_actualiza(&dat, &idx, 6, rec.data(), rec.data(), kCve, 4, 0, first.c_str()), 6u);
  EXPECT_EQ(ReadRecord(6), rec);
  EXPECT_TRUE(Found(first));
}

TEST_F(GActualizaTest, FailureMessagesNameTheOperation) {
  dat.Cierra(0);
  ASSERT_EQ(dat.Abre(VelFil::ModoSoloLeer), 0);
  struct Case {
    short op;
    const char* text;
  };
  const Case cases[] = {{4, "Los datos no pueden ser modificados"},
                        {3, "Los datos no pueden ser eliminados"},
                        {2, "Los datos no pueden ser eliminados"}};
  for (const Case& c : cases) {
    std::string rec = Record(2);
    EXPECT_EQ(g_actualiza(&dat, nullptr, 2, rec.data(), rec.data(), kCve, c.op, 0, nullptr), 0u);
    EXPECT_STREQ(g_mensaje, c.text);
  }
  std::string rec = Record(2);
  // An unknown operation returns reg before g_mensaje is emptied or the lock is taken, so it
  // succeeds even on this read-only file.
  EXPECT_EQ(g_actualiza(&dat, nullptr, 2, rec.data(), rec.data(), kCve, 9, 0, nullptr), 2u)
      << "other operations do nothing and succeed";
}

// The control record is changed through the protocol only by operation 4,
// which writes it; removing its key or deleting it fails.
TEST_F(GActualizaTest, ControlRecordIsChangedOnlyByOperationFour) {
  const std::string before = Control(7, 41);
  for (short op : {2, 3}) {
    std::string rec = Record(9);
    EXPECT_EQ(g_actualiza(&dat, &idx, 0, rec.data(), rec.data(), kCve, op, 0, nullptr), 0u);
    unsigned char c[kLen];
    ASSERT_EQ(dat.Lee(0, c), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(c), kLen), before);
  }
  std::string control = Control(7, 500);
  // Success returns reg, which is 0 here and looks the same as a failure. A caller changing the
  // control record has to look at g_mensaje: empty means it was written.
  EXPECT_EQ(g_actualiza(&dat, &idx, 0, control.data(), control.data(), kCve, 4, 0, nullptr), 0u)
      << "record number 0, and no failure message";
  EXPECT_STREQ(g_mensaje, "");
  EXPECT_EQ(ReadRecord(0), control);
  EXPECT_EQ(dat.GetNumLocks(), 0) << "record 0 is released";
  std::string rec = Record(30);
  rec.replace(0, 5, "xxxxx");
  EXPECT_EQ(g_actualiza(&dat, nullptr, 0, rec.data(), rec.data(), 5, 1, 1, nullptr), 8u);
  EXPECT_EQ(rec.substr(0, 5), "  501") << "numbering goes on from the control record written";
}

// With automatic numbering the key given apart from the record changes in
// the record too: the record is written with the key the index gets.
TEST_F(GActualizaTest, AutomaticNumberChangesTheRecordAndItsSeparateKeyBoth) {
  std::string rec = Record(40);
  // The key lies outside rec but equals its first eight bytes. That match is what makes the new
  // number get copied to the start of the record too.
  std::string key = rec.substr(0, kCve);
  g_mensaje[0] = '\0';
  EXPECT_EQ(g_actualiza(&dat, &idx, 0, rec.data(), key.data(), kCve, 1, 1, nullptr), 8u);
  EXPECT_EQ(key, "      42");
  EXPECT_EQ(rec.substr(0, kCve), "      42");
  EXPECT_EQ(ReadRecord(8).substr(0, kCve), "      42");
  unsigned reg = 0;
  EXPECT_TRUE(Found("      42", &reg));
  EXPECT_EQ(reg, 8u);
  EXPECT_FALSE(Found(Record(40).substr(0, kCve)));
}

// Four processes add 2,000 records each to one file and index.
// The user profiles (USUARIOW) hold 1045-byte records: the control record and
// the record read back for the comparison are longer than a kilobyte.
TEST(GActualizaLongRecordTest, RecordsLongerThanAKilobyteAreAddedAndChanged) {
  constexpr short kLargo = 1045;
  TestDir dir;
  VelDat dat((dir / "usuariow.d01").c_str(), kLargo);
  ASSERT_EQ(dat.Crea(VelFil::ModoCompartido), 0);
  std::string rec(kLargo, 'u');
  rec.back() = 'z';
  ASSERT_EQ(g_actualiza(&dat, nullptr, 0, rec.data(), rec.data(), 5, 1, 0, nullptr), 1u);
  const std::string first = rec;
  // Offsets 1043 and 1044 are the last two bytes of the record, both past the first kilobyte. A
  // read, write or comparison cut at 1024 bytes would miss this change.
  rec[kLargo - 2] = 'y';
  EXPECT_EQ(g_actualiza(&dat, nullptr, 1, rec.data(), rec.data(), 5, 4, 0, first.c_str()), 1u);
  std::string back(kLargo, '\0');
  ASSERT_EQ(dat.Lee(1, back.data()), 0);
  EXPECT_EQ(back, rec);
  std::string late = first;  // changed since it was read: the tail differs
  EXPECT_EQ(g_actualiza(&dat, nullptr, 1, late.data(), late.data(), 5, 4, 0, first.c_str()), 0u);
  dat.Cierra(0);
}

TEST(GActualizaStressTest, ConcurrentAdditionsAreSerialisedByRecordZero) {
  constexpr int kProcs = 4, kEach = 2000;
  TestDir dir;
  const std::string datName = dir / "movi.d01", idxName = dir / "movi.i01";
  {
    VelDat dat(datName.c_str(), kLen);
    VelIdx idx(idxName.c_str(), kCve);
    ASSERT_EQ(dat.Crea(VelFil::ModoCompartido), 0);
    ASSERT_EQ(idx.Crea(VelFil::ModoCompartido), 0);
    // The files are closed before the fork so that each child opens its own. Inherited descriptors
    // would share one file position among the processes.
    dat.Cierra(0);
    idx.Cierra(0);
  }
  std::vector<pid_t> children;
  for (int p = 0; p < kProcs; ++p) {
    pid_t pid = fork();
    // A child leaves through _exit on every path, so it does not return into the test runner or
    // run the destructors of objects copied from the parent, such as dir. Status 2 means a file
    // did not open, 3 that an addition failed.
    if (pid == 0) {
      VelDat dat(datName.c_str(), kLen);
      VelIdx idx(idxName.c_str(), kCve);
      if (dat.Abre(VelFil::ModoCompartido) != 0 || idx.Abre(VelFil::ModoCompartido) != 0) _exit(2);
      for (int i = 0; i < kEach; ++i) {
        const std::string n = std::to_string(10000000 + i);
        // The writer's letter and the number each appear twice. For p = 1 and i = 12 the record
        // starts "B0000012|00012|Bpayload". The letter also keeps the keys of different processes
        // apart.
        std::string rec = char('A' + p) + n.substr(1) + "|" + n.substr(3) + "|" + char('A' + p) + "payload";
        rec.resize(kLen, ' ');
        if (g_actualiza(&dat, &idx, 0, rec.data(), rec.data(), kCve, 1, 0, nullptr) == 0) _exit(3);
      }
      dat.Cierra(0);
      idx.Cierra(0);
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  VelDat dat(datName.c_str(), kLen);
  VelIdx idx(idxName.c_str(), kCve);
  ASSERT_EQ(dat.Abre(VelFil::ModoSoloLeer), 0);
  ASSERT_EQ(idx.Abre(VelFil::ModoSoloLeer), 0);
  unsigned char ctl[kLen];
  ASSERT_EQ(dat.Lee(0, ctl), 0);
  ASSERT_EQ(GetU32le(ctl), unsigned{kProcs * kEach});
  std::set<std::string> seen;
  for (unsigned r = 1; r <= kProcs * kEach; ++r) {
    char rec[kLen];
    ASSERT_EQ(dat.Lee(r, rec), 0);
    std::string s(rec, kLen);
    char who, who2;
    int i, j;
    // The widths in the format split the record back into its two copies. If they disagree, the
    // record mixes bytes of two writers.
    ASSERT_EQ(std::sscanf(s.c_str(), "%c%7d|%5d|%c", &who, &i, &j, &who2), 4) << s;
    ASSERT_TRUE(who == who2 && i == j) << "torn record " << r << ": " << s;
    // The count is 8000 and each key may appear once, so an addition written over by another
    // process would show up as a missing key in the final size.
    EXPECT_TRUE(seen.insert(s.substr(0, kCve)).second) << "twice: " << s;
    unsigned at = 0;
    EXPECT_TRUE(idx.Busca(s.c_str(), at));
    EXPECT_EQ(at, r);
  }
  EXPECT_EQ(seen.size(), std::size_t{kProcs * kEach});
  // The lookups above prove that each record has its key. Walking the index and counting proves
  // the reverse, that it holds no entries beyond those 8000.
  unsigned reg = 0, walked = 0;
  while (idx.Mueve(reg, 1)) ++walked;
  EXPECT_EQ(walked, unsigned{kProcs * kEach});
  dat.Cierra(0);
  idx.Cierra(0);
}

}  // namespace
