// gexdump on an index whose last node was not written whole: found by the
// fault tests of additions on a full disk.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/vel_idx.h"
#include "testing/test_dir.h"

namespace {

// Appends what the program prints, errors included, to out and returns its exit code. It gives -1
// when the pipe cannot be opened or the program does not exit normally.
int Gexdump(const std::string& file, std::string* out) {
  const char* bin = std::getenv("GEX_BIN_DIR");
  std::string cmd = std::string(bin ? bin : "bin") + "/gexdump -k 8 '" + file + "' 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out->append(buf, n);
  int st = ::pclose(p);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(GexdumpRegressTest, PartOfANodePastTheTreeIsNoDamageButPartOfACountedNodeIs) {
  TestDir dir;
  const std::string file = dir / "clie.x01";
  {
    VelIdx idx(file.c_str(), 8);
    ASSERT_EQ(idx.Crea(VelFil::ModoCompartido), 0);
    ASSERT_TRUE(idx.Alta("K0000001", 1));
    idx.Cierra(0);
  }
  // Taken after the index is closed. Nodes are 1024 bytes, so header and root make 2048: the cases
  // give 2560, half a node that the header does not count, and 1536, where the counted root is
  // incomplete.
  const auto whole = std::filesystem::file_size(file);  // the header and the root
  struct Case {
    const char* what;
    std::uintmax_t size;
    int code;
  } cases[] = {
      {"half a node after the root", whole + 512, 0},
      {"the root cut in half", whole - 512, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from a new copy, so the size set by the one before does not carry over.
    std::filesystem::copy_file(file, file + ".c", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(file + ".c", c.size);
    std::string out;
    EXPECT_EQ(Gexdump(file + ".c", &out), c.code) << out;
  }
}

}  // namespace
