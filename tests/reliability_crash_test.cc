// A process adding records with g_actualiza, killed with SIGKILL at random
// points, several times over the same files: each time the index is sound, or
// the tree check names the damage (a kill between the writes of a node split can
// leave entries twice in the tree, each found by a search), and the files
// agree but for the one addition in flight, whose key points just past the
// last counted record; no counted record is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "testing/test_dir.h"
#include "tests/reliability_files.h"

namespace reliability {
namespace {

constexpr int kRounds = 10;

// Adds records from number first on until it is killed.
[[noreturn]] void AddForever(const std::string& datName, const std::string& idxName, unsigned first) {
  VelDat dat(datName.c_str(), kLen);
  VelIdx idx(idxName.c_str(), kCve);
  if (dat.Abre(VelFil::ModoCompartido) != 0 || idx.Abre(VelFil::ModoCompartido) != 0) _exit(2);
  for (unsigned n = first;; ++n)
    if (!AddOne(dat, idx, Key('C', n))) _exit(3);
}

TEST(ReliabilityCrashTest, AdditionsKilledAtRandomPointsLoseAtMostTheAdditionInFlight) {
  TestDir dir;
  const std::string datName = dir / "clie.d01", idxName = dir / "clie.x01";
  {
    VelDat dat(datName.c_str(), kLen);
    VelIdx idx(idxName.c_str(), kCve);
    ASSERT_EQ(dat.Crea(VelFil::ModoCompartido), 0);
    ASSERT_EQ(idx.Crea(VelFil::ModoCompartido), 0);
  }
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  unsigned next = 1;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) AddForever(datName, idxName, next);
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 40000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the adder stopped by itself: " << status;

    std::string report;
    int rc = CheckTree(idxName, &report);
    ASSERT_TRUE(rc == 0 || (rc == 1 && report.find("da\xC3\xB1" "ado ") != std::string::npos)) << report;

    Contents c = ReadBack(datName, idxName);
    EXPECT_TRUE(c.lost.empty()) << c.lost.size() << " counted records lost, first " << c.lost.front();
    std::string inFlight;
    for (const auto& [key, reg] : c.keys) {
      if (reg <= c.last) {
        EXPECT_EQ(c.wrong.count(key), 0u) << key << " -> " << reg;
      } else {
        EXPECT_EQ(reg, c.last + 1) << key;
        EXPECT_TRUE(inFlight.empty()) << "two additions in flight: " << inFlight << " " << key;
        inFlight = key;
      }
    }
    EXPECT_EQ(c.keys.size() - (inFlight.empty() ? 0 : 1), c.last) << "every counted record has its key";
    // A damaged index is rebuilt before the files are used again.
    if (HasFailure() || rc != 0) return;
    // What a repair does with the addition in flight: its key goes, and the
    // next addition takes its record number.
    if (!inFlight.empty()) {
      VelIdx idx(idxName.c_str(), kCve);
      ASSERT_EQ(idx.Abre(VelFil::ModoCompartido), 0);
      ASSERT_TRUE(idx.Baja(inFlight.c_str(), c.last + 1));
      idx.Cierra(0);
    }
    next += unsigned(c.keys.size()) + 1;
  }
}

}  // namespace
}  // namespace reliability
