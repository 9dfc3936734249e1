// MyArchGralIni: gexpalm's catalogue of queries. It is the catalogue of the
// query engine, rebuilt from the definition files of the data folder when it
// is missing or when the mode asks for it (5).
#pragma once

#include "query/arch_gral_ini.h"

class MyArchGralIni : public ArchGralIni {
 public:
  // The catalogue nombre in the data folder; regeneration starts after key 1.
  MyArchGralIni(const char* nombre, unsigned char modo);
};
