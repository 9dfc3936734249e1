// gexpalm's catalogue of queries.
#include "palm/my_arch_gral_ini.h"

namespace {
constexpr unsigned char kModoRegenera = 5;
}  // namespace

MyArchGralIni::MyArchGralIni(const char* nombre, unsigned char modo) : ArchGralIni(nombre, modo) {
  // Must precede Regenera: with 1 here, GEX01001.C01 gets no section and GEX01002.C01 becomes
  // Cons2.
  firstRegenKey = 1;
  if (!Existe(GetPath()) || modo == kModoRegenera) Regenera(nombre, modo);
}
