// Fuzz target: a movement concept file of any content, loaded as the
// statistics engine loads it. A load that fails leaves an empty list; the
// walk of the list gives every entry once with a terminated name and then
// ends; every concept found by its number is an entry of that number, and
// the positions of the numbers stay within the list.
//
// Input: byte 0 chooses the record length (1 ... 48); the rest is the file.
#include <cstdint>
#include <cstring>

#include "base/vel_dat.h"
#include "fuzz/scratch_file.h"
#include "stats/concepto_e.h"

namespace {

constexpr size_t kMaxInput = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > kMaxInput) return 0;
  const short lon = short(1 + data[0] % ConceptE::kLonRegistro);
  static const std::string path = fuzz::ScratchPath("conceptos", ".d01");
  if (!fuzz::WriteWhole(path, data + 1, size - 1)) return 0;

  VelDat dat(path.c_str(), lon);
  if (dat.Abre(VelFil::ModoSoloLeer) != 0) return 0;
  ConceptE c(&dat);
  const int cuenta = c.Cuenta();
  if (cuenta > int((size - 1) / size_t(lon))) __builtin_trap();

  char nombre[ConceptE::kLonNombre + 1];
  std::uint8_t numero = 0;
  for (int i = 0; i < cuenta; ++i) {
    std::memset(nombre, 'X', sizeof nombre);
    if (!c.SigCpto(nombre, &numero) || numero == 0) __builtin_trap();
    if (strnlen(nombre, sizeof nombre) > size_t(ConceptE::kLonNombre)) __builtin_trap();
  }
  if (c.SigCpto(nombre, &numero)) __builtin_trap();

  short numeros[256];
  for (int n = 0; n < 256; ++n) {
    numeros[n] = short(n);
    if (c.Scan(n) && (!c.Actual() || c.Actual()->numero != n)) __builtin_trap();
  }
  c.NumsToIndexes(numeros, 256);
  for (short p : numeros)
    if (p < 0 || p > cuenta) __builtin_trap();
  dat.Cierra(0);
  return 0;
}
