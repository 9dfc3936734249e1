// The library-wide list of file objects.
#include "base/vel_mng_fil.h"

#include <cstring>

#include "base/vel_fil.h"

short VelMngFil::FindByName(const char* name) {
  if (!name) return -1;
  for (short i = Count(); i-- > 0;) {
    const char* n = FileAt(i)->GetNombre();
    if (n && std::strcmp(n, name) == 0) return i;
  }
  return -1;
}

VelMngFil::~VelMngFil() {
  while (Count() > 0) Del(At(static_cast<short>(Count() - 1)));
}

short VelMngFil::Error(VelFil*) { return 0; }

VelFil* VelMngFil::FileAt(short i) const { return static_cast<VelFil*>(At(i)); }

VelMngFil& MainFileManager() {
  static VelMngFil manager;
  return manager;
}
