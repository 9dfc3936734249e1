// One index on a shared drive, read by an object that stays open for a long
// time (the levels of its walk and the nodes it keeps for searches live from
// one operation to the next) while another process adds and deletes entries
// without pause, splitting nodes on every side of what the reader holds.
//
// The keys 2, 4, ... are in the index before the reader starts and are never
// deleted; the writer adds and deletes the odd keys. Every walk meets each of
// the even keys exactly once, every key it meets follows the one before, and
// every search of an even key finds it with its record.
//
// The suite runs a short round; GEX_IDX_ESTRES_SEGUNDOS=n runs each case
// for n seconds.
#include "base/vel_idx.h"
#include "base/vel_idx_node.h"
#include "platform/file_sys.h"
#include "testing/test_dir.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

struct SharedCase {
  const char* name;
  int k;       // key length: how many entries a node holds
  int stable;  // even keys present throughout
};

void PrintTo(const SharedCase& c, std::ostream* os) { *os << c.name; }

const SharedCase kSharedCases[] = {
    {"ShortKeysWideNodes", 6, 3000},
    {"LongKeysDeepTree", 40, 800},
};

std::string Key(int n, int k) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*d", k, n);
  return buf;
}

double Seconds() {
  const char* s = std::getenv("GEX_IDX_ESTRES_SEGUNDOS");
  const double v = s ? std::atof(s) : 0;
  return v > 0 ? v : 1;
}

class IdxSharedTest : public ::testing::TestWithParam<SharedCase> {
 protected:
  void SetUp() override { VelFil::Red = 1; }
  void TearDown() override { VelFil::Red = red_; }
  TestDir dir;

 private:
  unsigned char red_ = VelFil::Red;
};

// What the reader saw wrong: counted, and the first few told.
struct Faults {
  int n = 0;
  std::string first;
  void Add(const std::string& what) {
    if (n++ < 5) first += what + "\n";
  }
};

// Another process splits the leaf a search is about to read, after the
// search has read the node above it: the leaf it reads is cut to its left
// half, and the key searched for has moved to a new node that the node read
// before does not name. The search still finds it.
int g_hojaLeida = 0;          // node reads of the search so far
int g_aHijo = -1, g_deHijo = -1;  // the pipes to and from the writer
ssize_t PreadQueEsperaAlHijo(int fd, void* buf, size_t n, off_t offset) {
  if (n == size_t(idx::kNodeSize) && offset >= idx::kNodeSize && g_aHijo >= 0 && ++g_hojaLeida == 2) {
    char c = 'x';
    if (::write(g_aHijo, &c, 1) != 1 || ::read(g_deHijo, &c, 1) != 1) return -1;
  }
  return plat::RealSys().pread(fd, buf, n, offset);
}

// Runs lee with its second read of a node waiting while another process runs
// escribe on the index at path: true when that process's writes all went
// through and lee read a node below the first.
template <class Escribe, class Lee>
bool EscribeEnLaSegundaLectura(const std::string& path, int k, Escribe escribe, Lee lee) {
  int aHijo[2], deHijo[2];
  if (::pipe(aHijo) != 0 || ::pipe(deHijo) != 0) return false;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    char c;
    VelIdx w(path.c_str(), short(k));
    bool ok = ::read(aHijo[0], &c, 1) == 1 && w.Abre(VelFil::ModoCompartido) == 0 && escribe(w);
    w.Cierra(0);
    ok = ::write(deHijo[1], "x", 1) == 1 && ok;
    ::_exit(ok ? 0 : 1);
  }
  plat::SysCalls& sys = plat::Sys();
  const auto pread = sys.pread;
  g_hojaLeida = 0;
  g_aHijo = aHijo[1];
  g_deHijo = deHijo[0];
  sys.pread = PreadQueEsperaAlHijo;
  lee();
  sys.pread = pread;
  g_aHijo = g_deHijo = -1;
  // Closed first: a writer still waiting for its turn sees the end and stops.
  for (int f : {aHijo[0], aHijo[1], deHijo[0], deHijo[1]}) ::close(f);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && g_hojaLeida >= 2;
}

TEST_F(IdxSharedTest, ASearchFindsAKeyMovedOutOfTheLeafItReadsByASplitAfterItReadTheNodeAbove) {
  constexpr int k = 40;
  const std::string path = dir / "idx.i01";
  {
    VelIdx w(path.c_str(), short(k));
    ASSERT_EQ(w.Crea(VelFil::ModoCompartido), 0);
    for (int v = 100; v <= 12000; v += 100) ASSERT_TRUE(w.Alta(Key(v, k).c_str(), unsigned(v)));
    w.Cierra(0);
  }
  VelIdx x(path.c_str(), short(k));
  ASSERT_EQ(x.Abre(VelFil::ModoCompartido), 0);
  unsigned r = 0;
  short found = 0;
  // Keys just below the one searched for, in the first leaf: it splits, and
  // the key goes to a new node.
  ASSERT_TRUE(EscribeEnLaSegundaLectura(
      path, k,
      [&](VelIdx& w) {
        for (int v = 401; v < 500; ++v)
          if (!w.Alta(Key(v, k).c_str(), unsigned(v))) return false;
        return true;
      },
      [&] { found = x.Busca(Key(500, k).c_str(), r); }))
      << "the other process's additions, between the search's reads";
  EXPECT_EQ(found, 1);
  EXPECT_EQ(r, 500u);
  x.Cierra(0);
}

// A walk steps from an entry of the root down into the node right of it,
// whose entries before its last live key are deleted ones. After the walk has
// read the root and before it reads that node, another process splits it: the
// live key goes to a new node, and the node keeps only deleted entries. The
// walk goes back up past them; the root it read before names no new node,
// yet the step still meets the live key.
TEST_F(IdxSharedTest, AStepMeetsAKeyMovedToANewNodeByASplitAfterItReadTheNodeAbove) {
  constexpr int k = 40;
  const std::string path = dir / "idx.i01";
  VelIdx x(path.c_str(), short(k));
  ASSERT_EQ(x.Crea(VelFil::ModoCompartido), 0);
  for (int v = 100; v <= 12000; v += 100) ASSERT_TRUE(x.Alta(Key(v, k).c_str(), unsigned(v)));
  // The root's first entry, and the node right of it: all its keys but the
  // last deleted.
  auto nodo = [&](uint32_t n) {
    std::vector<unsigned char> b(idx::kWorkSize);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    const bool ok = f && std::fseek(f, long(n) * idx::kNodeSize, SEEK_SET) == 0 &&
                    std::fread(b.data(), 1, idx::kNodeSize, f) == size_t(idx::kNodeSize);
    if (f) std::fclose(f);
    EXPECT_TRUE(ok);
    return b;
  };
  auto cabecera = nodo(0);
  idx::Header h;
  ASSERT_TRUE(idx::DecodeHeader(cabecera.data(), &h));
  auto raiz = nodo(h.root);
  const idx::Node r(raiz.data(), k);
  ASSERT_GE(r.Count(), 2);
  const std::string s(reinterpret_cast<const char*>(r.Key(1)), size_t(k));
  auto hijo = nodo(r.Child(1));
  const idx::Node c(hijo.data(), k);
  ASSERT_EQ(c.Child(0), 0u) << "a tree of two levels";
  const int z = std::atoi(std::string(reinterpret_cast<const char*>(c.Key(c.Count())), size_t(k)).c_str());
  for (int i = 1; i < c.Count(); ++i) {
    const std::string key(reinterpret_cast<const char*>(c.Key(i)), size_t(k));
    ASSERT_TRUE(x.Baja(key.c_str(), c.Reg(i))) << key;
  }
  unsigned reg = 0;
  ASSERT_TRUE(x.Busca(s.c_str(), reg));
  short paso = 0;
  // Keys just below the live one: the node splits, then they are deleted.
  ASSERT_TRUE(EscribeEnLaSegundaLectura(
      path, k,
      [&](VelIdx& w) {
        for (int v = z - 15; v < z; ++v)
          if (!w.Alta(Key(v, k).c_str(), unsigned(v))) return false;
        for (int v = z - 15; v < z; ++v)
          if (!w.Baja(Key(v, k).c_str(), unsigned(v))) return false;
        return true;
      },
      [&] { paso = x.Mueve(reg, 1); }))
      << "the other process's split, between the step's reads";
  EXPECT_EQ(paso, 1);
  EXPECT_EQ(reg, unsigned(z));
  x.Cierra(0);
}

// Another process creates the index again in its place and fills it with
// other keys (each twice what it was), as many and in the same order: the
// tree has the same shape, the same root and last node and the same write
// sequence as the one the searches read before, and other keys in every node.
TEST_F(IdxSharedTest, SearchesSeeAnIndexCreatedAgainInItsPlaceWithTheSameShapeAndSequence) {
  constexpr int k = 8, n = 400;
  const std::string path = dir / "idx.i01";
  auto llena = [&](int paso) {
    VelIdx w(path.c_str(), short(k));
    bool ok = w.Crea(VelFil::ModoCompartido) == 0;
    for (int v = paso; ok && v <= paso * n; v += paso) ok = w.Alta(Key(v, k).c_str(), unsigned(v));
    w.Cierra(0);
    return ok;
  };
  ASSERT_TRUE(llena(2));
  VelIdx x(path.c_str(), short(k));
  ASSERT_EQ(x.Abre(VelFil::ModoCompartido), 0);
  unsigned r = 0;
  for (int v = 2; v <= 2 * n; v += 2) ASSERT_TRUE(x.Busca(Key(v, k).c_str(), r)) << v;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) ::_exit(llena(4) ? 0 : 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process's index";
  int perdidas = 0, viejas = 0;
  for (int v = 2; v <= 4 * n; v += 2) {
    const bool found = x.Busca(Key(v, k).c_str(), r) && r == unsigned(v);
    perdidas += v % 4 == 0 && !found;
    viejas += v % 4 != 0 && found;
  }
  EXPECT_EQ(perdidas, 0) << "keys of the new index not found";
  EXPECT_EQ(viejas, 0) << "keys of the old index found";
  x.Cierra(0);
}

TEST_P(IdxSharedTest, WalksAndSearchesSeeEveryKeyPresentThroughoutWhileAnotherProcessWrites) {
  const SharedCase& c = GetParam();
  const std::string path = dir / "idx.i01";
  const int odd = 2 * c.stable + 1;  // the writer's keys: 1, 3, ... odd
  {
    VelIdx w(path.c_str(), short(c.k));
    ASSERT_EQ(w.Crea(VelFil::ModoCompartido), 0);
    std::vector<int> keys;
    for (int v = 2; v <= 2 * c.stable; v += 2) keys.push_back(v);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(3));
    for (int v : keys) ASSERT_TRUE(w.Alta(Key(v, c.k).c_str(), unsigned(v)));
    w.Cierra(0);
  }
  void* shared = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* stop = new (shared) std::atomic<int>(0);
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    VelIdx w(path.c_str(), short(c.k));
    bool ok = w.Abre(VelFil::ModoCompartido) == 0;
    std::mt19937 rnd(11);
    std::vector<char> present(size_t(odd) + 1);
    while (ok && !stop->load(std::memory_order_acquire)) {
      const int v = 1 + 2 * int(rnd() % unsigned(c.stable + 1));
      const std::string key = Key(v, c.k);
      ok = present[size_t(v)] ? w.Baja(key.c_str(), unsigned(v)) : w.Alta(key.c_str(), unsigned(v));
      present[size_t(v)] ^= 1;
    }
    w.Cierra(0);
    ::_exit(ok ? 0 : 1);
  }

  VelIdx x(path.c_str(), short(c.k));
  ASSERT_EQ(x.Abre(VelFil::ModoCompartido), 0);
  Faults f;
  std::mt19937 rnd(5);
  int walks = 0, searches = 0;
  // The keys of a walk from where it stands, in its direction, checked as it
  // goes: each follows the one before, and the even keys come one by one.
  auto walk = [&](unsigned r, int from, bool next, int steps, const char* what) {
    int before = from;
    int expected = next ? (from / 2 + 1) * 2 : ((from + 1) / 2 - 1) * 2;
    for (int s = 0; s < steps && x.Mueve(r, next ? 1 : 0); ++s) {
      const int v = std::atoi(x.RetCve());
      if (next ? v <= before : v >= before)
        return f.Add(std::string(what) + ": " + std::to_string(v) + " after " + std::to_string(before));
      if (unsigned(v) != r) return f.Add(std::string(what) + ": key " + std::to_string(v) + " record " + std::to_string(r));
      if (v % 2 == 0) {
        if (v != expected) return f.Add(std::string(what) + ": " + std::to_string(v) + " where " + std::to_string(expected) + " was due");
        expected += next ? 2 : -2;
      }
      before = v;
    }
    if (steps == INT32_MAX && (next ? expected <= 2 * c.stable : expected >= 2))
      f.Add(std::string(what) + ": ended before " + std::to_string(expected));
  };
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds());
  while (std::chrono::steady_clock::now() < end) {
    switch (rnd() % 4) {
      case 0:  // a whole walk, either way
      case 1: {
        const bool next = rnd() % 2;
        walk(0, next ? 0 : odd + 1, next, INT32_MAX, next ? "walk" : "backward walk");
        ++walks;
        break;
      }
      case 2: {  // searches of the keys present throughout, and of the writer's
        for (int i = 0; i < 200; ++i, ++searches) {
          const int v = 1 + int(rnd() % unsigned(odd));
          unsigned r = 0;
          const bool found = x.Busca(Key(v, c.k).c_str(), r);
          if (v % 2 == 0 && (!found || r != unsigned(v)))
            f.Add("search " + std::to_string(v) + ": " + (found ? "record " + std::to_string(r) : "not found"));
          if (found && (r != unsigned(v) || std::atoi(x.RetCve()) != v))
            f.Add("search " + std::to_string(v) + ": found " + x.RetCve() + " record " + std::to_string(r));
        }
        break;
      }
      default: {  // a search, then a short walk from where it stands
        const int v = 2 + 2 * int(rnd() % unsigned(c.stable));
        const bool next = rnd() % 2;
        unsigned r = 0;
        if (!x.Busca(Key(v, c.k).c_str(), r) || r != unsigned(v)) {
          f.Add("search before a walk " + std::to_string(v));
          break;
        }
        walk(r, v, next, 150, next ? "walk after a search" : "backward walk after a search");
        ++searches;
        break;
      }
    }
  }
  stop->store(1, std::memory_order_release);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::munmap(shared, sizeof(std::atomic<int>));
  x.Cierra(0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer's additions and deletions";
  EXPECT_GE(walks, 2);
  EXPECT_EQ(f.n, 0) << f.n << " wrong answers over " << walks << " walks and " << searches << " searches:\n"
                    << f.first;
}

INSTANTIATE_TEST_SUITE_P(Writers, IdxSharedTest, ::testing::ValuesIn(kSharedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
