// Fuzz target: an index file of any content, opened as VelIdx or VelIdxDup,
// then searched, walked both ways from both ends and from found positions,
// added to and deleted from. Nothing may crash, hang or read out of bounds.
// The tree check of the index layer reads every input too, and a tree it
// finds sound stays sound through the additions and the deletion.
//
// Input: byte 0 chooses the key length (1 ... 49) and the class; the rest is
// the file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "base/idx_check.h"
#include "base/vel_idx.h"
#include "fuzz/scratch_file.h"

namespace {

constexpr size_t kMaxInput = 64 * 1024;

const std::string& FilePath() {
  static const std::string path = fuzz::ScratchPath("index", ".i01");
  return path;
}

bool WriteFile(const uint8_t* data, size_t size) { return fuzz::WriteWhole(FilePath(), data, size); }

// Walks at most limit steps and answers whether the walk ended by itself.
bool Walk(VelIdx& x, short dir, unsigned start, long limit) {
  unsigned r = start;
  for (; limit > 0; --limit) {
    if (!x.Mueve(r, dir)) return true;
    if (std::strlen(x.RetCve()) > size_t(VelFil::kMaxCve)) __builtin_trap();
  }
  return false;
}

// A whole walk visits every entry once: never more than the nodes of the
// file can hold, or the index would not stop by itself.
void WholeWalk(VelIdx& x, short dir, size_t fileSize, int k) {
  const long limit = long((fileSize / idx::kNodeSize + 1) * size_t(idx::MaxEntries(k))) + 2;
  if (!Walk(x, dir, 0, limit)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > kMaxInput) return 0;
  const int k = 1 + data[0] % idx::kMaxKeyLen;
  const bool dup = data[0] & 0x80;
  if (!WriteFile(data + 1, size - 1)) return 0;
  VelFil::Red = data[0] & 0x40 ? 1 : 0;
  const bool sound = idx::CheckIndex(FilePath(), k).Ok();

  std::unique_ptr<VelIdx> x;
  if (dup)
    x = std::make_unique<VelIdxDup>(FilePath().c_str(), short(k));
  else
    x = std::make_unique<VelIdx>(FilePath().c_str(), short(k));
  if (x->Abre(VelFil::ModoCompartido) != 0) return 0;

  WholeWalk(*x, 1, size, k);
  WholeWalk(*x, 0, size, k);

  // Keys taken from the file itself, so that searches meet real entries.
  char key[idx::kMaxKeyLen + 1] = {};
  for (size_t off = 1 + 5; off + size_t(k) <= size && off < 1 + 16 * 1024; off += 997) {
    std::memcpy(key, data + off, size_t(k));
    unsigned r = 0;
    x->Busca(key, r);
    Walk(*x, 1, r, 8);
    x->Busca(key, r);
    Walk(*x, 0, r, 8);
  }
  std::memset(key, 'M', sizeof key);
  for (unsigned i = 1; i <= 70; ++i) {
    key[i % size_t(k)] = char(i);
    x->Alta(key, i);
  }
  x->Baja(key, 70);
  struct stat st;
  if (::stat(FilePath().c_str(), &st) == 0) WholeWalk(*x, 1, size_t(st.st_size), k);
  x->Cierra(0);
  if (sound && !idx::CheckIndex(FilePath(), k).Ok()) __builtin_trap();
  return 0;
}
