// gexpalm killed with SIGKILL at random points of its run over a sample
// company (gexgen): no database is ever queued cut short, and the next run
// queues every database whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "palm/pdb_reader.h"

namespace {

namespace fs = std::filesystem;

fs::path BinDir() {
  const char* bin = std::getenv("GEX_BIN_DIR");
  return fs::absolute(bin ? bin : "bin");
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ReliabilityGexpalmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/gex_rel_gexpalm_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::string cmd = (BinDir() / "gexgen").string() + " --out '" + dir_.string() +
                      "' --scale 1 --seed 3 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    instala_ = Slurp(dir_ / "instala.ini");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Starts gexpalm in the company's folder; with a delay, kills it after it.
  // Answers how it ended: its exit status, or -1 when it was killed.
  int Run(long killAfterUs) {
    // Every run is asked to queue the viewer too.
    std::ofstream(dir_ / "instala.ini", std::ios::binary) << instala_;
    std::string prog = (BinDir() / "gexpalm").string();
    pid_t pid = fork();
    if (pid == 0) {
      if (::chdir(dir_.c_str()) != 0) _exit(120);
      std::string reg = (dir_ / "registry.reg").string();
      ::setenv("GEX_REGISTRY", reg.c_str(), 1);
      if (!std::freopen("err.txt", "w", stderr)) _exit(121);
      ::execl(prog.c_str(), prog.c_str(), "0", static_cast<char*>(nullptr));
      _exit(122);
    }
    if (killAfterUs >= 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs));
      ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
  }

  // Every file queued in an install folder, by name.
  std::map<std::string, std::string> Queued() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir_ / "Palm"))
      if (e.is_regular_file() && e.path().parent_path().filename() == "install")
        out[e.path().filename().string()] = Slurp(e.path());
    return out;
  }

  void EmptyInstallFolders() const {
    for (const auto& e : fs::recursive_directory_iterator(dir_ / "Palm"))
      if (e.is_directory() && e.path().filename() == "install") {
        for (const auto& f : fs::directory_iterator(e.path())) fs::remove(f.path());
      }
  }

  fs::path dir_;
  std::string instala_;
};

TEST_F(ReliabilityGexpalmTest, RunKilledAtRandomPointsQueuesNoPartialDatabase) {
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Run(-1), 0) << Slurp(dir_ / "err.txt");
  const long full = long(std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now() - start).count());
  const std::map<std::string, std::string> whole = Queued();
  ASSERT_GE(whole.size(), 2u) << "databases and the viewer";
  for (const auto& [name, bytes] : whole) {
    if (name.size() < 4 || name.substr(name.size() - 4) != ".pdb") continue;
    PdbImage image;
    std::string error;
    ASSERT_TRUE(ReadPdb({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, &image, &error))
        << name << ": " << error;
  }

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    EmptyInstallFolders();
    Run(long(random() % std::uint32_t(full + 1)));
    for (const auto& [name, bytes] : Queued()) {
      if (name[0] == '.') continue;  // a copy in progress, under a name the HotSync skips
      auto it = whole.find(name);
      ASSERT_NE(it, whole.end()) << name << " is no file of the run";
      EXPECT_TRUE(bytes == it->second) << name << " queued with " << bytes.size() << " of "
                                       << it->second.size() << " bytes";
    }
    EmptyInstallFolders();
    ASSERT_EQ(Run(-1), 0) << "the next run works: " << Slurp(dir_ / "err.txt");
    std::map<std::string, std::string> again = Queued();
    for (const auto& [name, bytes] : whole) {
      ASSERT_TRUE(again.count(name)) << name << " not queued by the next run";
      EXPECT_TRUE(again[name] == bytes) << name << " differs after the next run";
    }
    if (HasFailure()) return;
  }
}

}  // namespace
