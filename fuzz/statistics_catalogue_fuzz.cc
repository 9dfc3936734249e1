// Fuzz target: a company's statistics catalogue (ESTADI01.C01) of any content,
// read as the statistics host reads it. The read ends; the entries come in
// rising key order within 1 ... 29999, each naming a definition file by a
// plain name of the catalogue's folder (never a folder, never a path) with
// texts cut to their fields; each entry is found again by its number and by
// its file, and what a person may type never finds another.
//
// Input: the catalogue file.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "fuzz/scratch_file.h"
#include "platform/path.h"
#include "stats/gex_lib.h"
#include "tools/cifras/catalogo.h"

namespace {

constexpr size_t kMaxInput = 8 * 1024;

bool Simple(const std::string& a) {
  if (a.empty() || a == "." || a == "..") return false;
  for (char c : a)
    if (plat::IsSep(c) || c == ':' || c == '\0') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  static const std::string catalogo = [] {
    const std::string& dir = fuzz::ScratchFolder();
    if (dir.size() >= GexLib::kLongParm - GexLib::kParmDirectorio) __builtin_trap();
    std::memcpy(GexLib::parm + GexLib::kParmDirectorio, dir.c_str(), dir.size() + 1);
    GexLib::g_num_usr = 1;
    BaseLib::num_emp = 1;
    return dir + "ESTADI01.C01";
  }();
  if (!fuzz::WriteWhole(catalogo, data, size)) return 0;

  std::vector<cifras::Entrada> entradas;
  std::string error;
  if (!cifras::LeeCatalogo(&entradas, &error)) __builtin_trap();  // the file is there
  short antes = 0;
  for (const cifras::Entrada& e : entradas) {
    if (e.clave <= antes || e.clave > 29999) __builtin_trap();
    antes = e.clave;
    if (!Simple(e.archivo) || e.archivo.size() > 19 || e.nombre.size() > 39 || e.origen.size() > 19)
      __builtin_trap();
  }
  for (const cifras::Entrada& e : entradas) {
    cifras::Entrada hallada;
    if (!cifras::BuscaEstadistica(entradas, std::to_string(e.clave), &hallada, &error) ||
        hallada.clave != e.clave)
      __builtin_trap();
    // By its file (typed text is taken as UTF-8 when it reads as such, and
    // digits as a number: a name of plain letters only, not all digits); an
    // entry met first may bear that name.
    bool ascii = true, cifras = true;
    for (unsigned char c : e.archivo) {
      ascii = ascii && c < 0x80;
      cifras = cifras && c >= '0' && c <= '9';
    }
    if (ascii && !cifras && (!cifras::BuscaEstadistica(entradas, e.archivo, &hallada, &error) ||
                  !(plat::EqualNoCase(hallada.archivo, e.archivo) || plat::EqualNoCase(hallada.nombre, e.archivo))))
      __builtin_trap();
  }
  return 0;
}
