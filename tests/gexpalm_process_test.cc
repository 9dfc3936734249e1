// gexpalm run as a process in a folder of its own: how it starts, waits, stops
// and starts the statistics program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "testing/programa.h"
#include "testing/test_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Tool(const char* name) { return (CarpetaProgramas() / name).string(); }
std::string Program() { return Tool("gexpalm"); }

class GexPalmProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/gexpalm_proc_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Config(const std::string& text) { std::ofstream(dir_ / "PalmGex.cfg", std::ios::binary) << text; }

  // A stand-in statistics program that writes its arguments to ran.txt.
  void StandInCifras() {
    fs::path p = dir_ / "Cifras.exe";
    // Written aside and renamed, so the test never reads it half written.
    std::ofstream(p) << "#!/bin/sh\nd=$(dirname \"$0\")\necho \"$0 $#\" > \"$d/ran.tmp\" && mv \"$d/ran.tmp\" \"$d/ran.txt\"\n";
    fs::permissions(p, fs::perms::owner_all);
  }

  // Starts gexpalm with the command-line words given; standard error goes to err.txt.
  pid_t Start(std::initializer_list<const char*> args) {
    std::string prog = Program();
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(120);
      std::string reg = (dir_ / "registry.reg").string();
      setenv("GEX_REGISTRY", reg.c_str(), 1);
      if (!freopen("err.txt", "w", stderr)) _exit(121);
      std::vector<char*> argv{const_cast<char*>(prog.c_str())};
      for (const char* a : args) argv.push_back(const_cast<char*>(a));
      argv.push_back(nullptr);
      execv(prog.c_str(), argv.data());
      _exit(122);
    }
    return pid;
  }

  // Exit code, or -1 when it did not end within the time.
  int WaitFor(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }

  bool WaitForFile(const fs::path& p, int seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
      if (fs::exists(p)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  fs::path dir_;
};

TEST_F(GexPalmProcess, EndsByItselfAfterTheLastQuery) {
  Config("[Archivos]\r\nNumCons=0\r\n");
  EXPECT_EQ(WaitFor(Start({}), 20), 0);
}

// Run from cron nobody would ever tell it to quit: without NumCons it says so
// and ends as a run that could not start.
TEST_F(GexPalmProcess, WithoutNumConsEndsAtOnceWithCodeTwo) {
  Config("[Archivos]\r\nMaxReg=5\r\n");
  EXPECT_EQ(WaitFor(Start({}), 20), 2);
  EXPECT_NE(ReadBytes(dir_ / "err.txt").find("PalmGex.cfg: falta NumCons en [Archivos]; no se exporta nada"),
            std::string::npos);
}

TEST_F(GexPalmProcess, StartsCifrasOnlyForANonZeroNumber) {
  struct Case {
    std::initializer_list<const char*> args;
    bool starts;
  } cases[] = {
      {{"1"}, true},
      {{"12", "x"}, true},
      {{"0"}, false},
      {{}, false},
      {{"abc"}, false},
  };
  for (const Case& c : cases) {
    Config("[Archivos]\r\nNumCons=0\r\n");
    StandInCifras();
    fs::remove(dir_ / "ran.txt");
    EXPECT_EQ(WaitFor(Start(c.args), 20), 0);
    if (c.starts) {
      ASSERT_TRUE(WaitForFile(dir_ / "ran.txt", 10));
      // By its full path in the working folder, without arguments.
      EXPECT_EQ(ReadBytes(dir_ / "ran.txt"), (dir_ / "Cifras.exe").string() + " 0\n");
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      EXPECT_FALSE(fs::exists(dir_ / "ran.txt"));
    }
  }
}

// Output of a command, and whether it ended with status 0.
std::string Capture(const std::string& cmd, bool* ok) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  *ok = pclose(p) == 0;
  return out;
}

TEST_F(GexPalmProcess, SalirDuringAnExportKeepsItsDatabaseAndStartsNoFurtherQuery) {
  bool ok = false;
  Capture(Tool("gexgen") + " --out '" + dir_.string() + "' --scale 5 2>&1", &ok);
  ASSERT_TRUE(ok);
  // Every query without a row limit, so the run lasts.
  std::string cfg = ReadBytes(dir_ / "PalmGex.cfg");
  for (std::size_t p; (p = cfg.find(",25")) != std::string::npos;) cfg.erase(p, 3);
  std::size_t m = cfg.find("MaxReg=");
  cfg.replace(m, cfg.find('\r', m) - m, "MaxReg=-1");
  Config(cfg);

  pid_t pid = Start({});
  // The run holds its lock once the signal handlers are in place.
  ASSERT_TRUE(WaitForFile(dir_ / "gexpalm.lck", 20));
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitFor(pid, 60), 4);
  EXPECT_NE(ReadBytes(dir_ / "err.txt").find("exportaci\xC3\xB3n detenida por una se\xC3\xB1" "al"), std::string::npos);

  // The query that was running is complete and queued; none started after it.
  std::vector<fs::path> written;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().extension() == ".pdb") written.push_back(e.path());
  ASSERT_GE(written.size(), 1u);
  EXPECT_LT(written.size(), 9u);
  fs::path install;
  for (const auto& e : fs::recursive_directory_iterator(dir_ / "Palm"))
    if (e.is_directory() && e.path().filename() == "install") install = e.path();
  ASSERT_FALSE(install.empty());
  const char* src = std::getenv("GEX_SOURCE_DIR");
  for (const fs::path& pdb : written) {
    EXPECT_TRUE(fs::exists(install / pdb.filename())) << pdb;
    std::string out = Capture("perl '" + std::string(src ? src : "..") + "/testing/read_pdb.pl' '" +
                              pdb.string() + "'",
                          &ok);
    EXPECT_TRUE(ok) << pdb << "\n" << out;
    EXPECT_NE(out.find("creator=VelL"), std::string::npos) << pdb;
  }
  EXPECT_FALSE(fs::exists(dir_ / "TempC.tmp"));
}

}  // namespace
