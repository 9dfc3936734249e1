/*
 * Checks the promises of AtomicFile and ReplaceFile against real files in a temporary folder: the
 * target changes at the commit and not before, and no stray file stays behind. The helpers read,
 * write and count files through the standard library, outside the system-call table, so they
 * neither count as calls nor meet an armed fault. The last test first counts the calls of a
 * successful replacement and then repeats it, failing one call at a time.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/fault_injection.h"
#include "testing/test_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Counts hidden entries too, since directory_iterator skips only "." and "..", so a temporary file
// left behind raises the number.
int Entries(const std::string& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(AtomicFileTest, CommitPutsTheWholeFileInPlaceWithTheTargetsMode) {
  TestDir dir;
  const std::string target = dir / "datos.ini";
  Write(target, "antes");
  ::chmod(target.c_str(), 0640);
  plat::AtomicFile f;
  ASSERT_TRUE(f.Create(target));
  ASSERT_TRUE(f.Write("XXXXmedio", 9));
  // Overwrites the four X at the start and leaves "medio" after them, giving "nuevmedio".
  ASSERT_TRUE(f.WriteAt(0, "nuev", 4));
  EXPECT_EQ(Read(target), "antes") << "the target stays until the commit";
  ASSERT_TRUE(f.Commit());
  EXPECT_EQ(Read(target), "nuevmedio");
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // The temporary file is created with 0600, so 0640 here shows that the commit copied the
  // target's bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(dir.path()), 1) << "no temporary file is left";
}

TEST(AtomicFileTest, AbandonedFileLeavesTheTargetAndNoTemporaryFile) {
  TestDir dir;
  const std::string target = dir / "cola.pdb";
  Write(target, "la anterior");
  {
    // The inner block ends without a commit, so the destructor does the removal that is checked
    // below.
    plat::AtomicFile f;
    ASSERT_TRUE(f.Create(target));
    ASSERT_TRUE(f.Write("a medias", 8));
  }
  EXPECT_EQ(Read(target), "la anterior");
  EXPECT_EQ(Entries(dir.path()), 1);
}

TEST(AtomicFileTest, DiscardedFileLeavesNothingOfTheName) {
  TestDir dir;
  const std::string target = dir / "Corta.pdb";
  Write(target, "de ayer");
  plat::AtomicFile f;
  ASSERT_TRUE(f.Create(target));
  ASSERT_TRUE(f.Write("a medias", 8));
  f.Discard();
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(Entries(dir.path()), 0);
}

TEST(AtomicFileTest, FolderOfTheNameIsRefusedBeforeAnythingIsWritten) {
  TestDir dir;
  fs::create_directory(dir / "Bloqueada.pdb");
  plat::AtomicFile f;
  EXPECT_FALSE(f.Create(dir / "Bloqueada.pdb"));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_TRUE(fs::is_directory(dir / "Bloqueada.pdb"));
  EXPECT_EQ(Entries(dir.path()), 1);
}

// Every step of a replacement, failed in turn: the target is the old file or
// the new one, whole, and nothing else is left in the folder.
TEST(AtomicFileTest, ReplacementFailedAtAnyStepLeavesTheOldFileWhole) {
  TestDir dir;
  const std::string target = dir / "registro.reg";
  const std::string nuevo(3000, 'n');
  struct Case {
    plat::FaultOp op;
    plat::FaultKind kind;
  };
  const Case cases[] = {{plat::FaultOp::kOpen, plat::FaultKind::kError},
                        {plat::FaultOp::kWrite, plat::FaultKind::kError},
                        {plat::FaultOp::kWrite, plat::FaultKind::kDiskFull},
                        {plat::FaultOp::kRename, plat::FaultKind::kError}};
  for (const Case& c : cases) {
    Write(target, "viejo");
    plat::CountCalls();
    ASSERT_TRUE(plat::ReplaceFile(target, nuevo));
    // Read before ClearFaults, which sets the counts back to zero.
    const long calls = plat::FaultCalls(c.op);
    plat::ClearFaults();
    ASSERT_GT(calls, 0);
    for (long n = 1; n <= calls; ++n) {
      SCOPED_TRACE("operation " + std::to_string(int(c.op)) + " call " + std::to_string(n));
      // Restores the old contents, because the counting run above replaced them with the new ones.
      Write(target, "viejo");
      bool ok;
      {
        plat::ScopedFault fault(c.op, n, c.kind);
        ok = plat::ReplaceFile(target, nuevo);
        // Asked inside the block: the destructor of ScopedFault clears the state this reads. It
        // proves that the failure came from the armed call.
        EXPECT_TRUE(plat::FaultStruck());
      }
      EXPECT_FALSE(ok);
      EXPECT_EQ(Read(target), "viejo");
      EXPECT_EQ(Entries(dir.path()), 1);
    }
  }
}

}  // namespace
