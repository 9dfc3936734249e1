// Several processes adding to the same data file and index with g_actualiza
// while other processes walk the index and read every record it names: no
// addition is lost, and a reader sees every record whole or not yet there,
// never a record cut by a write in progress nor one that holds another key,
// and every walk meets the keys in ascending order, each once, although
// others split the nodes under it.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "testing/test_dir.h"
#include "tests/reliability_files.h"

namespace reliability {
namespace {

constexpr int kWriters = 3;
constexpr int kReaders = 2;
constexpr unsigned kEach = 3000;

// How many additions each writer has finished, shared with the readers.
std::atomic<unsigned>* g_done = nullptr;

// Adds the records of writer w; the exit status counts the failed additions.
[[noreturn]] void Writer(const std::string& datName, const std::string& idxName, int w) {
  VelDat dat(datName.c_str(), kLen);
  VelIdx idx(idxName.c_str(), kCve);
  if (dat.Abre(VelFil::ModoCompartido) != 0 || idx.Abre(VelFil::ModoCompartido) != 0) _exit(100);
  int failed = 0;
  for (unsigned i = 0; i < kEach; ++i) {
    if (AddOne(dat, idx, Key(char('P' + w), i)) == 0)
      ++failed;
    else
      g_done[w].store(i + 1, std::memory_order_release);
  }
  idx.Cierra(0);
  dat.Cierra(0);
  _exit(failed > 99 ? 99 : failed);
}

// What a reader saw.
struct Seen {
  unsigned walks = 0, records = 0, torn = 0;
  unsigned disorder = 0;  // steps to a key not above the one before
  unsigned missed = 0;    // keys added before a walk began that it did not meet
  unsigned lastWalk = 0;  // records of the walk made after the writers ended
};

// Walks the index over and over until the file stop exists, then once more,
// reading every record it names. Writes what it saw to report; the exit
// status is 1 when a record read back was not the record of its key.
[[noreturn]] void Reader(const std::string& datName, const std::string& idxName, const std::string& stop,
                         const std::string& report) {
  Seen s;
  for (bool last = false; !last;) {
    last = std::filesystem::exists(stop);
    VelDat dat(datName.c_str(), kLen);
    VelIdx idx(idxName.c_str(), kCve);
    if (dat.Abre(VelFil::ModoSoloLeer) != 0 || idx.Abre(VelFil::ModoSoloLeer) != 0) _exit(100);
    char rec[kLen];
    unsigned reg = 0, records = 0;
    unsigned committed[kWriters];
    for (int w = 0; w < kWriters; ++w) committed[w] = g_done[w].load(std::memory_order_acquire);
    std::set<std::string> met;
    std::string before;
    while (idx.Mueve(reg, 1)) {
      std::string key(idx.RetCve(), std::size_t(kCve));
      met.insert(key);
      s.disorder += key <= before;
      before = key;
      // A record not yet written reads short: it is not there yet.
      if (dat.Lee(reg, rec) != 0) continue;
      ++records;
      s.torn += std::string(rec, std::size_t(kLen)) != Record(key);
    }
    idx.Cierra(0);
    dat.Cierra(0);
    for (int w = 0; w < kWriters; ++w)
      for (unsigned i = 0; i < committed[w]; ++i) s.missed += met.count(Key(char('P' + w), i)) == 0;
    ++s.walks;
    s.records += records;
    s.lastWalk = records;
  }
  std::ofstream(report) << s.walks << " " << s.records << " " << s.torn << " " << s.disorder << " "
                        << s.lastWalk << " " << s.missed << "\n";
  _exit(s.torn || s.disorder || s.missed ? 1 : 0);
}

TEST(ReliabilityConcurrencyTest, WritersLoseNoAdditionAndReadersSeeOnlyWholeRecords) {
  TestDir dir;
  const std::string datName = dir / "clie.d01", idxName = dir / "clie.x01", stop = dir / "fin";
  {
    VelDat dat(datName.c_str(), kLen);
    VelIdx idx(idxName.c_str(), kCve);
    ASSERT_EQ(dat.Crea(VelFil::ModoCompartido), 0);
    ASSERT_EQ(idx.Crea(VelFil::ModoCompartido), 0);
  }
  ASSERT_EQ(VelFil::Red, 1) << "record locks are taken";
  void* shared = ::mmap(nullptr, sizeof(std::atomic<unsigned>) * kWriters, PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  g_done = static_cast<std::atomic<unsigned>*>(shared);
  for (int w = 0; w < kWriters; ++w) new (&g_done[w]) std::atomic<unsigned>(0);
  std::vector<pid_t> readers, writers;
  for (int r = 0; r < kReaders; ++r) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) Reader(datName, idxName, stop, dir / ("lector" + std::to_string(r)));
    readers.push_back(pid);
  }
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) Writer(datName, idxName, w);
    writers.push_back(pid);
  }
  for (pid_t pid : writers) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
  }
  std::ofstream(stop) << "fin";
  for (int r = 0; r < kReaders; ++r) {
    int status = 0;
    ::waitpid(readers[std::size_t(r)], &status, 0);
    std::ifstream in(dir / ("lector" + std::to_string(r)));
    Seen s;
    in >> s.walks >> s.records >> s.torn >> s.disorder >> s.lastWalk >> s.missed;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "reader " << r << ": " << s.torn << " of " << s.records << " records not whole in " << s.walks
        << " walks (" << s.disorder << " steps out of key order, " << s.missed
        << " keys added before a walk began not met by it)";
    EXPECT_EQ(s.lastWalk, kWriters * kEach) << "the walk after the writers reads every record";
  }

  std::string report;
  EXPECT_EQ(CheckTree(idxName, &report), 0) << report;
  Contents c = ReadBack(datName, idxName);
  EXPECT_EQ(c.last, kWriters * kEach);
  EXPECT_EQ(c.keys.size(), std::size_t(kWriters * kEach)) << "no addition lost";
  EXPECT_TRUE(c.wrong.empty());
  EXPECT_TRUE(c.lost.empty());
}

}  // namespace
}  // namespace reliability
