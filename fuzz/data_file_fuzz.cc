// Fuzz target: a data file of any content opened as VelDat (its control
// record checked), its records read one by one up to the number the control
// record names, and an addition made with g_actualiza. Nothing may crash,
// hang or read out of bounds; a read that succeeds has moved a whole record.
//
// Input: bytes 0-1 choose the record length (8 ... 1024); the rest is the file.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/g_actualiza.h"
#include "base/vel_dat.h"
#include "fuzz/scratch_file.h"

namespace {

constexpr size_t kMaxInput = 64 * 1024;
constexpr unsigned kMaxReads = 256;

const std::string& FilePath() {
  static const std::string path = fuzz::ScratchPath("data", ".d01");
  return path;
}

bool WriteFile(const uint8_t* data, size_t size) { return fuzz::WriteWhole(FilePath(), data, size); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > kMaxInput) return 0;
  const short len = short(8 + (data[0] | data[1] << 8) % 1017);
  if (!WriteFile(data + 2, size - 2)) return 0;
  {
    VelDat dat(FilePath().c_str(), len);
    if (dat.Abre(VelFil::ModoCompartido) == 0) {
      std::vector<char> rec(size_t(len) + 1);
      if (dat.Lee(0, rec.data()) == 0) {
        const uint32_t last = GetU32le(reinterpret_cast<const unsigned char*>(rec.data()));
        for (unsigned r = 1; r <= last && r <= kMaxReads; ++r) {
          if (dat.Lee(r, rec.data()) != 0) break;
          if (dat.RetReg() != long(r)) __builtin_trap();
        }
      }
      // An addition after the last record: the control record it reads may
      // name any number.
      std::memset(rec.data(), 'A', size_t(len));
      char key[9] = "00000000";
      unsigned added = g_actualiza(&dat, nullptr, 0, rec.data(), key, 8, 1, 1, nullptr);
      if (added != 0 && dat.Lee(added, rec.data()) != 0) __builtin_trap();
      dat.Cierra(0);
    }
  }
  ::unlink(FilePath().c_str());
  return 0;
}
