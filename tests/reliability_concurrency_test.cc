// Several processes adding to the same data file and index with g_actualiza
// while other processes walk the index and read every record it names: no
// addition is lost, and a reader sees every record whole or not yet there,
// never a record cut by a write in progress nor one that holds another key,
// and every walk meets the keys in ascending order, each once, although
// others split the nodes under it. The writers and readers are this program
// started again (testing/otro_proceso.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_handle.h"
#include "testing/otro_proceso.h"
#include "testing/test_dir.h"
#include "tests/reliability_files.h"

namespace reliability {
namespace {

constexpr int kWriters = 3;
constexpr int kReaders = 2;
constexpr unsigned kEach = 3000;

std::string DatName(const Papel& p) { return p.Carpeta() + "/clie.d01"; }
std::string IdxName(const Papel& p) { return p.Carpeta() + "/clie.x01"; }

// How many additions each writer has finished: a count of four bytes a
// writer in the file "progreso", written once the addition is whole, read by
// the readers before each walk.
class Progreso {
 public:
  explicit Progreso(const Papel& p)
      : h_(plat::FileOpen(p.Carpeta() + "/progreso", plat::kDosReadWrite | plat::kDosDenyNone, nullptr)) {}
  ~Progreso() {
    if (h_) plat::FileClose(h_, nullptr);
  }
  bool Abierto() const { return h_ != 0; }
  void Pon(int w, unsigned n) { plat::FileWriteAt(h_, 4 * w, &n, sizeof n, nullptr); }
  unsigned Lee(int w) const {
    unsigned n = 0;
    return plat::FileReadAt(h_, 4 * w, &n, sizeof n, nullptr) == sizeof n ? n : 0;
  }

 private:
  int h_;
};

// Adds the records of the writer named by the argument; answers how many
// additions failed.
const bool kEscritor = RegistraPapel("escritor", [](const Papel& p) {
  const int w = std::stoi(p.Argumento());
  VelDat dat(DatName(p).c_str(), kLen);
  VelIdx idx(IdxName(p).c_str(), kCve);
  Progreso done(p);
  if (!done.Abierto() || dat.Abre(VelFil::ModoCompartido) != 0 || idx.Abre(VelFil::ModoCompartido) != 0)
    return 100;
  int failed = 0;
  for (unsigned i = 0; i < kEach; ++i) {
    if (AddOne(dat, idx, Key(char('P' + w), i)) == 0)
      ++failed;
    else
      done.Pon(w, i + 1);
  }
  idx.Cierra(0);
  dat.Cierra(0);
  return failed > 99 ? 99 : failed;
});

// What a reader saw.
struct Seen {
  unsigned walks = 0, records = 0, torn = 0;
  unsigned disorder = 0;  // steps to a key not above the one before
  unsigned missed = 0;    // keys added before a walk began that it did not meet
  unsigned lastWalk = 0;  // records of the walk made after the writers ended
};

// Walks the index over and over until the writers are done (the marker
// "fin"), then once more, reading every record it names. Writes what it saw
// to the marker "lector<argument>"; answers 1 when a record read back was not
// the record of its key or a walk missed or misordered keys.
const bool kLector = RegistraPapel("lector", [](const Papel& p) {
  Seen s;
  Progreso done(p);
  if (!done.Abierto()) return 100;
  for (bool last = false; !last;) {
    last = p.Esta("fin");
    VelDat dat(DatName(p).c_str(), kLen);
    VelIdx idx(IdxName(p).c_str(), kCve);
    if (dat.Abre(VelFil::ModoSoloLeer) != 0 || idx.Abre(VelFil::ModoSoloLeer) != 0) return 100;
    char rec[kLen];
    unsigned reg = 0, records = 0;
    unsigned committed[kWriters];
    for (int w = 0; w < kWriters; ++w) committed[w] = done.Lee(w);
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
  p.Avisa("lector" + p.Argumento(), std::to_string(s.walks) + " " + std::to_string(s.records) + " " +
                                          std::to_string(s.torn) + " " + std::to_string(s.disorder) + " " +
                                          std::to_string(s.lastWalk) + " " + std::to_string(s.missed));
  return s.torn || s.disorder || s.missed ? 1 : 0;
});

TEST(ReliabilityConcurrencyTest, WritersLoseNoAdditionAndReadersSeeOnlyWholeRecords) {
  TestDir dir;
  const std::string datName = dir / "clie.d01", idxName = dir / "clie.x01";
  {
    VelDat dat(datName.c_str(), kLen);
    VelIdx idx(idxName.c_str(), kCve);
    ASSERT_EQ(dat.Crea(VelFil::ModoCompartido), 0);
    ASSERT_EQ(idx.Crea(VelFil::ModoCompartido), 0);
  }
  ASSERT_EQ(VelFil::Red, 1) << "record locks are taken";
  WriteBytes(dir / "progreso", std::string(4 * kWriters, '\0'));
  std::vector<std::unique_ptr<OtroProceso>> readers, writers;
  for (int r = 0; r < kReaders; ++r)
    readers.push_back(std::make_unique<OtroProceso>("lector", dir.path(), std::to_string(r)));
  for (int w = 0; w < kWriters; ++w)
    writers.push_back(std::make_unique<OtroProceso>("escritor", dir.path(), std::to_string(w)));
  for (int w = 0; w < kWriters; ++w) EXPECT_EQ(writers[std::size_t(w)]->Fin(), 0) << "writer " << w;
  readers.front()->Avisa("fin");
  for (int r = 0; r < kReaders; ++r) {
    const int code = readers[std::size_t(r)]->Fin();
    std::istringstream in(readers[std::size_t(r)]->Marcas().Lee("lector" + std::to_string(r)));
    Seen s;
    in >> s.walks >> s.records >> s.torn >> s.disorder >> s.lastWalk >> s.missed;
    EXPECT_EQ(code, 0) << "reader " << r << ": " << s.torn << " of " << s.records << " records not whole in "
                       << s.walks << " walks (" << s.disorder << " steps out of key order, " << s.missed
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
