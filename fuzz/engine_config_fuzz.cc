// Fuzz target: an engine configuration file of any content. Every alias it
// lists is found by its name, in upper and in lower case, with an upper-case
// type; the alias list the programs show names the same aliases; an alias is
// a valid path for its own type (unless its name ends in a separator, which
// a path may carry).
//
// Input: the file.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/texts.h"
#include "base/motor/alias_bde.h"
#include "base/motor/config_motor.h"
#include "fuzz/scratch_file.h"
#include "platform/path.h"

namespace {

constexpr size_t kMaxInput = 16 * 1024;

std::string Caso(std::string s, int (*f)(int)) {
  for (char& c : s) c = static_cast<char>(f(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  static const std::string path = [] {
    std::string p = fuzz::ScratchPath("motor", ".ini");
    ::setenv("GEX_ENGINE_CFG", p.c_str(), 1);
    return p;
  }();
  if (!fuzz::WriteWhole(path, data, size)) return 0;

  const std::vector<std::string> nombres = motor::NombresAlias();
  std::string lista;
  for (const std::string& n : nombres) {
    if (n.empty()) __builtin_trap();
    for (const std::string& pedido : {n, Caso(n, ::toupper), Caso(n, ::tolower)}) {
      motor::AliasMotor a;
      if (!motor::LeeAlias(pedido, a) || !plat::EqualNoCase(a.nombre, n)) __builtin_trap();
      if (Caso(a.tipo, ::toupper) != a.tipo) __builtin_trap();
    }
    motor::AliasMotor a;
    motor::LeeAlias(n, a);
    // A path's one trailing separator is no part of the alias it names.
    const bool separador = n.back() == '/' || n.back() == '\\';
    if (a.tipo == "STANDARD" && !separador && !IsValidPath(n.c_str(), "STANDARD")) __builtin_trap();
    lista += (lista.empty() ? "" : "\t") + n;
  }
  char* mostrada = DameAliasBDE();
  if (!mostrada || lista != mostrada) __builtin_trap();
  VelFarFree(mostrada);
  return 0;
}
