/*
 * Checks file objects with fixed-length records against real files in a temporary directory.
 * Objects opened on one name in compatible modes share one handle, so much here concerns what
 * closing, destroying or marking one object does to its sharers. The fixture writes six ten-byte
 * records before each test, and a subclass with a scripted error hook shows how often a failed
 * operation is reported and retried. The last error, the lock switch, the handle budget and the
 * table of open modes are process-wide, so a test that changes them must see them put back. Locks
 * are probed through a second handle, and the file size limit in a forked child.
 */
#include "base/vel_fil.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "base/vel_dat.h"
#include "base/vel_dat_txt_vel.h"
#include "platform/file_handle.h"
#include "platform/file_sys.h"
#include "testing/test_dir.h"

namespace {

// A file of fixed records with a recording Error hook.
class RecFil : public VelFil {
 public:
  // The answer is what the hook gives back on every failure: 2 gives up at once, as the base hook
  // does, and 1 asks for another attempt.
  RecFil(const std::string& name, short len = 10, short answer = 2)
      : VelFil(name.c_str()), len_(len), answer_(answer) {}
  short LongReg() override { return len_; }
  // Called by the library when an operation fails; the count shows how many attempts were
  // reported, and the flags kept are those of the latest call.
  short Error(short flags) override {
    ++errors;
    lastFlags = flags;
    return answer_;
  }
  int errors = 0;
  short lastFlags = 0;

 private:
  short len_;
  short answer_;
};

// Each record repeats one letter, so a read at a wrong offset shows at once: Records(6, 10) is 60
// bytes, and record 2, counted from 0, is ten times 'c'.
std::string Records(int n, short len) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string(static_cast<std::size_t>(len), static_cast<char>('a' + i % 26));
  return s;
}

// Replaces what the file held. The temporary stream is destroyed at the end of the statement, so
// the bytes are written out before the caller opens the file.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Folds both ways a child can end into one number: its exit code, or 100 plus the signal that
// killed it, so signal 9 gives 109.
int WaitChild(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

class VelFilTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(file, Records(6, 10)); }
  // Runs even when an ASSERT leaves a test early, so a small handle budget or a cleared Red does
  // not reach the tests after it.
  void TearDown() override {
    plat::SetFileHandleBudget(0);
    VelFil::Red = 1;
  }
  // Kept in the manager, not in the object: the value may come from an earlier failure of another
  // object.
  short UltError() { return VelFil::MainMgr->UltError; }
  // Must stay declared before file, whose initializer uses it.
  TestDir dir;
  std::string file = dir / "clie.d01";
};

TEST_F(VelFilTest, CompartidoObjectsShareOneHandleAndReopenAfterClose) {
  RecFil a(file), b(file);
  ASSERT_EQ(a.Abre(VelFil::ModoCompartido), 0);
  ASSERT_EQ(b.Abre(VelFil::ModoCompartido), 0);
  EXPECT_EQ(a.GetHandle(), b.GetHandle());
  // The close takes the shared handle from b as well; status 2 marks b as closed by the library,
  // and its next read reopens it.
  EXPECT_EQ(a.Cierra(0), 0);
  EXPECT_EQ(b.GetStatus(), 2);
  EXPECT_EQ(b.GetHandle(), 0);
  char buf[10];
  EXPECT_EQ(b.Lee(2, buf), 0);
  EXPECT_EQ(std::string(buf, 10), std::string(10, 'c'));
  EXPECT_NE(b.GetHandle(), 0);
  b.Cierra(0);
}

// An object closed by the library (status 2) that is opened again while
// another object holds the file is open, like one that gets its own handle.
TEST_F(VelFilTest, AbreThatSharesAnOpenHandleAnswersSuccess) {
  RecFil a(file), b(file);
  ASSERT_EQ(a.Abre(VelFil::ModoCompartido), 0);
  ASSERT_EQ(b.Abre(VelFil::ModoCompartido), 0);
  a.Cierra(2);
  ASSERT_EQ(b.GetStatus(), 2);
  // Here a gets a handle first, so that the Abre of b below finds one to share instead of opening
  // its own.
  ASSERT_EQ(a.Abre(VelFil::ModoCompartido), 0);
  EXPECT_EQ(b.Abre(VelFil::ModoCompartido), 0);
  EXPECT_EQ(b.GetStatus(), 0);
  EXPECT_EQ(b.GetHandle(), a.GetHandle());
  char buf[10];
  EXPECT_EQ(b.Lee(1, buf), 0);
  EXPECT_EQ(std::string(buf, 10), std::string(10, 'b'));
  a.Cierra(0);
}

TEST_F(VelFilTest, SoloLeerObjectIsClosedForACompartidoOpen) {
  RecFil a(file), b(file);
  ASSERT_EQ(a.Abre(VelFil::ModoSoloLeer), 0);
  // Noted now, because the open of b resets the handle of a to 0.
  short first = a.GetHandle();
  ASSERT_EQ(b.Abre(VelFil::ModoCompartido), 0);
  EXPECT_EQ(a.GetStatus(), 2);
  EXPECT_EQ(a.GetHandle(), 0);
  EXPECT_NE(b.GetHandle(), 0);
  EXPECT_EQ(b.GetHandle(), first) << "the closed handle's number is free again";
  b.Cierra(0);
}

TEST_F(VelFilTest, ModeConflictWithAnotherObjectIs0x206AndLeavesTheFile) {
  struct Case {
    ModoOpen other, mine;
  };
  const Case cases[] = {
      {VelFil::ModoCompartido, VelFil::ModoPrivado}, {VelFil::ModoSoloLeer, VelFil::ModoPrivado},
      {VelFil::ModoSoloEsc, VelFil::ModoPrivado},    {VelFil::ModoNoEscriben, VelFil::ModoPrivado},
      {VelFil::ModoPrivado, VelFil::ModoCompartido}, {VelFil::ModoPrivado, VelFil::ModoSoloLeer},
      {VelFil::ModoCompartido, VelFil::ModoCrear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.other << " then " << c.mine);
    RecFil a(file), b(file);
    ASSERT_EQ(a.Abre(c.other), 0);
    // Without this the 0x206 left by the case before would satisfy the check below.
    VelFil::MainMgr->UltError = 0;
    EXPECT_NE(b.Abre(c.mine), 0);
    EXPECT_EQ(UltError(), 0x206);
    EXPECT_EQ(b.lastFlags, 0x802);
    EXPECT_EQ(b.GetHandle(), 0);
    EXPECT_EQ(a.GetStatus(), 0);
    a.Cierra(0);
    // Matters most for the ModoCrear case: the conflict must be found before the file is emptied.
    EXPECT_EQ(ReadBytes(file), Records(6, 10));
  }
}

TEST_F(VelFilTest, AbreWithStoredNoEscribenOpensCompartido) {
  RecFil a(file);
  ASSERT_EQ(a.Abre(VelFil::ModoNoEscriben), 0);
  a.Cierra(0);
  EXPECT_EQ(a.GetModo(), VelFil::ModoNoEscriben);
  // With no argument the mode comes from the object. A stored ModoNoEscriben is not reused: the
  // open is shared, and the stored mode changes with it.
  ASSERT_EQ(a.Abre(), 0);
  EXPECT_EQ(a.GetModo(), VelFil::ModoCompartido);
  a.Cierra(0);
}

TEST_F(VelFilTest, OpenModesByNumber) {
  const ModoOpen initial[] = {0x8302, 0x8042, 0x8012, 0x8040, 0x8041, 0x8022};
  // Mode numbers run from 1 to 6, the array from 0. Numbers outside that range answer 0, both when
  // asked for and when set.
  for (short n = 1; n <= 6; ++n) EXPECT_EQ(VelFil::DaModoOpen(n), initial[n - 1]);
  EXPECT_EQ(VelFil::DaModoOpen(0), 0);
  EXPECT_EQ(VelFil::DaModoOpen(7), 0);
  EXPECT_EQ(VelFil::PonModoOpen(7, 1), 0);
  EXPECT_EQ(VelFil::PonModoOpen(4, 0x8020), 1);
  EXPECT_EQ(VelFil::ModoSoloLeer, 0x8020);
  // PonModoOpen changed ModoSoloLeer for the whole process and TearDown does not restore it; the
  // checks above are EXPECTs, so this line is reached even when they fail.
  VelFil::PonModoOpen(4, 0x8040);
}

TEST_F(VelFilTest, DeterminaModoOpenProbesAFile) {
  EXPECT_EQ(VelFil::DeterminaModoOpen((dir / "none").c_str(), 2), 0);
  EXPECT_EQ(VelFil::DeterminaModoOpen(file.c_str(), 2), 1);
  EXPECT_EQ(VelFil::Red, 1);
  EXPECT_EQ(VelFil::DeterminaModoOpen(file.c_str(), 1), 1);
  EXPECT_EQ(ReadBytes(file), Records(6, 10)) << "probing ModoCrear must not empty the file";
}

TEST_F(VelFilTest, SeekPositionsAtTheRecordsOffset) {
  VelDat dat(file.c_str(), 10);
  VelDatTxtVel txt(file.c_str(), 10);
  RecFil big(file, 1024);
  ASSERT_EQ(dat.Abre(VelFil::ModoSoloLeer), 0);
  struct Case {
    VelFil* f;
    unsigned reg;
    short unit;
    long pos;
  };
  // A line file counts records from 1 when the unit is 4, so its record 3 lies at (3 - 1) * 10 =
  // 20, while unit 0 gives 3 * 10 = 30. The last case needs offsets wider than 32 bits.
  const Case cases[] = {
      {&dat, 1, 4, 10},
      {&dat, 0, 4, 0},
      {&txt, 1, 4, 0},
      {&txt, 3, 4, 20},
      {&txt, 3, 0, 30},  // records from 1 only for unit 4
      {&big, 0xFFFFFFFFu, 4, 0xFFFFFFFFL * 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reg);
    c.f->Abre(VelFil::ModoSoloLeer);
    EXPECT_EQ(c.f->Seek(c.reg, c.unit, 0), c.pos);
  }
  EXPECT_EQ(dat.Seek(0, 4, 2), 60) << "from the end";
  // Depends on the Seek before it, which left the position at 60: 60 + 2 * 10 = 80.
  EXPECT_EQ(dat.Seek(2, 4, 1), 80) << "from the current position";
  EXPECT_EQ(txt.Seek(0, 4, 0), -1) << "record 0 of a line file lies before the start";
  EXPECT_EQ(UltError(), 0x805);
  dat.Cierra(0);
}

// RetReg answers the record just read or written, not the one after it, and -1 before the object
// is opened.
TEST_F(VelFilTest, RetRegAfterReadingRecord5Is5) {
  RecFil a(file);
  char buf[10];
  EXPECT_EQ(a.RetReg(), -1);
  ASSERT_EQ(a.Lee(5, buf), 0) << "a closed object opens on its first read";
  EXPECT_EQ(a.RetReg(), 5);
  a.GrabaStatus();
  EXPECT_EQ(a.GetPosGrabada(), 5u);
  EXPECT_EQ(a.Esc(2, buf), 0);
  EXPECT_EQ(a.RetReg(), 2);
  a.Cierra(0);
}

TEST_F(VelFilTest, RecordOffsetsAreSixtyFourBit) {
  RecFil a(file, 1024);
  // Record 4194305 of 1024 bytes starts at 4294968320; cut to 32 bits that is 1024, the start of
  // record 1.
  const unsigned reg = (1u << 22) + 1;  // 4 GiB + 1024
  char out[1024], in[1024] = {};
  std::memset(out, 'q', sizeof out);
  ASSERT_EQ(a.Esc(reg, out), 0);
  EXPECT_EQ(a.RetReg(), reg);
  ASSERT_EQ(a.Lee(reg, in), 0);
  EXPECT_EQ(std::memcmp(in, out, sizeof in), 0);
  // The write far beyond the end made the file long enough for this read, and the gap reads as
  // zeros. The buffer still holds 'q' from the read before, so it must really be overwritten.
  EXPECT_EQ(a.Lee(1, in), 0);
  EXPECT_NE(in[0], 'q') << "no wrap onto record 1";
  a.Cierra(0);
}

TEST_F(VelFilTest, ShortReadAnswersNonZeroEvenWithTheBaseError) {
  VelDat dat(file.c_str(), 10);
  ASSERT_EQ(dat.Abre(VelFil::ModoSoloLeer), 0);
  char buf[10];
  // Record 6 would start at byte 60, exactly the end of the file, so nothing can be read.
  EXPECT_EQ(dat.Lee(6, buf), 1);
  EXPECT_EQ(UltError(), 0x508);
  EXPECT_EQ(dat.Lee(5, buf), 0) << "the next operation starts afresh";
  dat.Cierra(0);
}

TEST_F(VelFilTest, FailedWriteAnswersNonZeroEvenWithTheBaseError) {
  RecFil a(file);
  ASSERT_EQ(a.Abre(VelFil::ModoSoloLeer), 0);
  char buf[10] = {};
  EXPECT_EQ(a.Esc(1, buf), 1);
  EXPECT_EQ(UltError(), 0x603);
  EXPECT_EQ(a.errors, 1) << "the base answer gives up at once";
  a.Cierra(0);
  EXPECT_EQ(ReadBytes(file), Records(6, 10));
}

TEST_F(VelFilTest, WritesBeyondTheFileSizeLimitAnswerNonZero) {
  // The size limit is lowered in a child because it holds for the whole process, and an
  // unprivileged process cannot raise its hard limit again.
  pid_t child = fork();
  if (child == 0) {
    // The signal's default action would kill the child at the first write past the limit; ignored,
    // the write fails with an error instead.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit rl = {1000, 1000};
    setrlimit(RLIMIT_FSIZE, &rl);
    RecFil a(dir / "full.d01", 300);
    char buf[300] = {};
    int fails = 0;
    // Code 10 cannot be mistaken for the count of failed checks, which is at most 3. _exit skips
    // destructors and exit handlers, so the child neither cleans up the parent's fixture nor
    // flushes its buffered output twice.
    if (a.Crea(VelFil::ModoCompartido) != 0) _exit(10);
    fails += a.Esc(2, buf) != 0;                                  // 600..900 fits
    // Record 3 covers bytes 900 to 1199, so only its first 100 bytes fit. Record 4 starts at 1200,
    // past the limit, and gives a different error.
    fails += (a.Esc(3, buf) == 1 && VelFil::MainMgr->UltError == 0x609) ? 0 : 1;  // cut at 1000
    fails += (a.Esc(4, buf) == 1 && VelFil::MainMgr->UltError == 0x102) ? 0 : 1;  // nothing fits
    a.Cierra(0);
    _exit(fails);
  }
  EXPECT_EQ(WaitChild(child), 0);
}

TEST_F(VelFilTest, ErrorAskingForRetriesGetsThreeAttemptsWithAccumulatedFlags) {
  RecFil missing(dir / "none.d01", 10, 1);
  // The hook answers 1, so the open is tried three times; the hook is asked only after the first
  // two failures.
  EXPECT_EQ(missing.Abre(VelFil::ModoCompartido), 1);
  EXPECT_EQ(missing.errors, 2) << "the third failure ends the attempts";
  EXPECT_EQ(missing.lastFlags, 0x803);
  EXPECT_EQ(UltError(), 0x204);

  RecFil a(file, 10, 1);
  char buf[10];
  EXPECT_EQ(a.Lee(7, buf), 1);
  EXPECT_EQ(a.errors, 2);
  EXPECT_EQ(a.lastFlags, 0x806);
  a.Cierra(0);
}

TEST_F(VelFilTest, FailedOpenAnswersNonZeroEvenWithTheBaseError) {
  RecFil missing(dir / "none.d01");
  EXPECT_EQ(missing.Abre(VelFil::ModoCompartido), 1);
  EXPECT_EQ(missing.GetHandle(), 0);
  EXPECT_EQ(UltError(), 0x204);
  char buf[10];
  EXPECT_NE(missing.Lee(1, buf), 0);
}

TEST_F(VelFilTest, RestauraAfterAFailedReopenAnswersFalseAndRetries) {
  RecFil a(file), b(file);
  char buf[10];
  ASSERT_EQ(a.Abre(VelFil::ModoCompartido), 0);
  ASSERT_EQ(b.Abre(VelFil::ModoCompartido), 0);
  // This leaves b without a handle, so it has to reopen by name, which fails while the file is
  // removed.
  a.Cierra(0);
  std::string saved = ReadBytes(file);
  std::remove(file.c_str());
  EXPECT_FALSE(b.Restaura());
  EXPECT_NE(b.Lee(1, buf), 0);
  EXPECT_FALSE(b.Restaura()) << "no handle, so no success";
  WriteFile(file, saved);
  EXPECT_TRUE(b.Restaura()) << "the reopen is tried again";
  EXPECT_EQ(b.Lee(1, buf), 0);
  b.Cierra(0);
}

TEST_F(VelFilTest, StatusThreeRestoresThePosition) {
  struct Positioned : RecFil {
    using RecFil::RecFil;
    // Counts the calls made when an object with status 3 is used again, and passes the status on
    // unchanged.
    short RestPos() override {
      ++restored;
      return status;
    }
    int restored = 0;
  };
  Positioned a(file), b(file);
  ASSERT_EQ(a.Abre(VelFil::ModoCompartido), 0);
  ASSERT_EQ(b.Abre(VelFil::ModoCompartido), 0);
  char buf[10];
  // Marks the other objects on the file, not the caller, so only b restores its position.
  a.Notifica(3);
  EXPECT_EQ(b.Lee(1, buf), 0);
  EXPECT_EQ(b.restored, 1) << "with its handle";
  a.Notifica(3);
  a.Cierra(0);
  // Were it overwritten with 2, b would reopen but lose the request to restore its position.
  EXPECT_EQ(b.GetStatus(), 3) << "closing a sharer keeps status 3";
  EXPECT_EQ(b.Lee(1, buf), 0);
  EXPECT_EQ(b.restored, 2) << "after reopening";
  EXPECT_EQ(b.Lee(1, buf), 0);
  EXPECT_EQ(b.restored, 2);
  b.Cierra(0);
}

TEST_F(VelFilTest, IdleFilesAreClosedWhenHandlesRunOut) {
  WriteFile(dir / "b.d01", Records(3, 10));
  RecFil a(file), b(dir / "b.d01");
  ASSERT_EQ(a.Abre(VelFil::ModoCompartido), 0);
  // The budget equals the handles open now, so b can open only if the library closes an idle file
  // first.
  plat::SetFileHandleBudget(plat::OpenFileHandles());
  ASSERT_EQ(b.Abre(VelFil::ModoCompartido), 0);
  EXPECT_EQ(a.GetStatus(), 2);
  EXPECT_EQ(a.GetHandle(), 0);
  char buf[10];
  EXPECT_EQ(a.Lee(1, buf), 0) << "reopens, closing b in turn";
  EXPECT_EQ(b.GetStatus(), 2);

  // Neither a file that may not be closed nor one holding a lock is taken.
  a.SetSeCierra(0);
  // The only handle that could be given up is the one of a, which is barred from closing, so the
  // open fails.
  EXPECT_NE(b.Abre(VelFil::ModoCompartido), 0);
  EXPECT_EQ(UltError(), 0x102);
  a.SetSeCierra(1);
  ASSERT_EQ(a.Reserva(1, 1), 1);
  EXPECT_NE(b.Abre(VelFil::ModoCompartido), 0);
  a.Reserva(1, 0);
  // With the lock released a can be closed again to make room, which is why only b is closed
  // below.
  EXPECT_EQ(b.Abre(VelFil::ModoCompartido), 0);
  b.Cierra(0);
}

TEST_F(VelFilTest, ReservaWithoutRedAnswersOneWithoutLocking) {
  VelFil::Red = 0;
  RecFil a(file);
  EXPECT_EQ(a.Reserva(1, 1), 1);
  EXPECT_EQ(a.GetNumLocks(), 0);
  // A handle of its own is needed to see whether record 1, bytes 10 to 19, was locked: the lock is
  // granted, so Reserva placed none.
  int h = plat::FileOpen(file, 0x42, nullptr);
  EXPECT_EQ(plat::FileLock(h, 10, 10, nullptr), plat::LockResult::kGranted);
  plat::FileClose(h, nullptr);
  a.Cierra(0);
}

TEST_F(VelFilTest, NestedReservaIsCountedAndReleasedInTurn) {
  RecFil a(file), b(file);
  ASSERT_EQ(a.Abre(VelFil::ModoCompartido), 0);
  // Record locks belong to the open handle, not to the process, so this second handle meets them
  // as another process would.
  int other = plat::FileOpen(file, 0x42, nullptr);
  EXPECT_EQ(a.Reserva(3, 1), 1);
  EXPECT_EQ(a.Reserva(3, 1), 1);
  EXPECT_EQ(a.GetNumLocks(), 2);
  // The first release only lowers the count; bytes 30 to 39 stay locked until the second one.
  EXPECT_EQ(a.Reserva(3, 0), 1);
  EXPECT_EQ(plat::FileLock(other, 30, 10, nullptr), plat::LockResult::kBusy);
  EXPECT_EQ(a.Reserva(3, 0), 1);
  EXPECT_EQ(a.GetNumLocks(), 0);
  EXPECT_EQ(plat::FileLock(other, 30, 10, nullptr), plat::LockResult::kGranted);
  EXPECT_EQ(a.Reserva(3, 0), 0) << "nothing left to release";
  plat::FileClose(other, nullptr);
  a.Cierra(0);
}

// Fails only exclusive lock requests that start below 2^62; unlocks and requests at higher offsets
// still reach the real call. ENOLCK is not an error that a lock held by someone else gives.
int FailingLock(int fd, int cmd, struct flock* fl) {
  if (cmd == F_OFD_SETLK && fl->l_type == F_WRLCK && fl->l_start < (off_t{1} << 62)) {
    errno = ENOLCK;
    return -1;
  }
  return plat::RealSys().fcntl_lock(fd, cmd, fl);
}

TEST_F(VelFilTest, ReservaGivesUpOnAFailureOtherThanABusyLock) {
  RecFil a(file);
  ASSERT_EQ(a.Abre(VelFil::ModoCompartido), 0);
  plat::Sys().fcntl_lock = FailingLock;
  EXPECT_EQ(a.Reserva(1, 1), 0);
  // The call table is shared by the whole process, so it is restored before the close. The check
  // above is an EXPECT so that this line always runs.
  plat::Sys().fcntl_lock = plat::RealSys().fcntl_lock;
  EXPECT_EQ(a.GetNumLocks(), 0);
  a.Cierra(0);
}

// Two objects of one program on one file, under two spellings of its path,
// have two handles: a lock one holds is refused to the other at once (in a
// single-threaded program nobody would release it while the other waited).
TEST_F(VelFilTest, RecordLockHeldByAnotherHandleOfThisProcessIsRefusedAtOnce) {
  // Inserts "/." before the last slash, as in /t/clie.d01 becoming /t/./clie.d01: the same file
  // under a name that does not match, so the two objects do not share a handle.
  const std::string otra = file.substr(0, file.rfind('/')) + "/./" + file.substr(file.rfind('/') + 1);
  RecFil a(file), b(otra);
  ASSERT_EQ(a.Abre(VelFil::ModoCompartido), 0);
  ASSERT_EQ(b.Abre(VelFil::ModoCompartido), 0);
  ASSERT_EQ(a.Reserva(2, 1), 1);
  EXPECT_EQ(b.Reserva(2, 1), 0);
  EXPECT_EQ(b.GetNumLocks(), 0);
  EXPECT_EQ(b.Reserva(3, 1), 1) << "another record";
  EXPECT_EQ(a.Reserva(2, 0), 1);
  EXPECT_EQ(b.Reserva(2, 1), 1) << "once released";
  b.Reserva(2, 0);
  b.Reserva(3, 0);
  a.Cierra(0);
  b.Cierra(0);
}

TEST_F(VelFilTest, DeleteAndRenameFailuresAnswerNonZero) {
  WriteFile(dir / "taken.d01", "x");
  RecFil a(file), b(file);
  ASSERT_EQ(a.Abre(VelFil::ModoCompartido), 0);
  // Deleting is refused while another object has the file open.
  EXPECT_EQ(b.Borra(), 1);
  EXPECT_EQ(UltError(), 0x403);
  a.Cierra(0);
  RecFil c(file);
  // The target already exists, and a rename does not replace it.
  EXPECT_EQ(c.Renombra((dir / "taken.d01").c_str()), 1);
  EXPECT_EQ(UltError(), 0x70A);
  RecFil d(file);
  // On success the object takes the new name, so the calls below act on the moved file.
  EXPECT_EQ(d.Renombra((dir / "moved.d01").c_str()), 0);
  EXPECT_STREQ(d.GetNombre(), (dir / "moved.d01").c_str());
  EXPECT_EQ(d.ExisteArchivo(), 1);
  EXPECT_EQ(d.Borra(), 0);
  EXPECT_EQ(d.ExisteArchivo(), 0);
  EXPECT_EQ(d.Borra(), 1);
  EXPECT_EQ(UltError(), 0x404);
}

TEST_F(VelFilTest, NotificaSetsTheStatusOfObjectsOnTheSameFile) {
  RecFil a(file), b(file), other(dir / "x.d01");
  short count = VelFil::MainMgr->Count();
  // The answer is the number of registered objects, not of those marked, which here is only b.
  EXPECT_EQ(a.Notifica(3), count);
  EXPECT_EQ(a.GetStatus(), 0);
  EXPECT_EQ(b.GetStatus(), 3);
  EXPECT_EQ(other.GetStatus(), 0);
  EXPECT_EQ(b.Cierra(0), 3) << "Cierra keeps status 3";
}

TEST_F(VelFilTest, DestroyedObjectReleasesAHandleNoOneShares) {
  const int before = plat::OpenFileHandles();
  auto a = std::make_unique<RecFil>(file);
  RecFil b(file);
  ASSERT_EQ(a->Abre(VelFil::ModoCompartido), 0);
  ASSERT_EQ(b.Abre(VelFil::ModoCompartido), 0);
  // Destroyed without a Cierra: unlike a close, this must leave the handle to b.
  a.reset();
  char buf[10];
  EXPECT_EQ(b.Lee(1, buf), 0) << "the sharer keeps the handle";
  EXPECT_EQ(plat::OpenFileHandles(), before + 1);
  {
    RecFil c(dir / "c.d01");
    c.Crea(VelFil::ModoCompartido);
  }
  EXPECT_EQ(plat::OpenFileHandles(), before + 1);
  b.Cierra(0);
  EXPECT_EQ(plat::OpenFileHandles(), before);
}

TEST_F(VelFilTest, ObjectsRegisterInTheFileManager) {
  short before = VelFil::MainMgr->Count();
  {
    RecFil a(file), b(file);
    EXPECT_EQ(VelFil::MainMgr->Count(), before + 2);
    EXPECT_EQ(a.GetObjPar(), VelFil::MainMgr);
    // The manager's places count from 0, so with before objects already there a is at before and b
    // at before + 1; the search answers the later one.
    EXPECT_EQ(VelFil::MainMgr->FindByName(file.c_str()), before + 1) << "the last one";
    EXPECT_EQ(VelFil::MainMgr->FindByName("CLIE.D01"), -1);
  }
  EXPECT_EQ(VelFil::MainMgr->Count(), before);
}

}  // namespace
