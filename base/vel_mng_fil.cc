// The library-wide list of file objects.
#include "base/vel_mng_fil.h"

#include <cstring>
#include <unordered_set>

#include "base/vel_fil.h"

// Looks up file objects by name in the list inherited from VelStk, and holds the single shared
// manager.
short VelMngFil::FindByName(const char* name) {
  if (!name) return -1;
  // The decrement happens inside the test, so three entries are visited as 2, 1, 0.
  for (short i = Count(); i-- > 0;) {
    const char* n = FileAt(i)->GetNombre();
    if (n && std::strcmp(n, name) == 0) return i;
  }
  return -1;
}

namespace {

// Never destroyed, so that it is there while the manager is destroyed.
std::unordered_set<const void*>& Nuevas() {
  static auto* nuevas = new std::unordered_set<const void*>;
  return *nuevas;
}

}  // namespace

void VelMngFil::NotaNueva(void* p) {
  // Without memory to note it, the object is only not deleted at the end.
  try {
    if (p) Nuevas().insert(p);
  } catch (...) {
  }
}

void VelMngFil::NotaBorrada(void* p) { Nuevas().erase(p); }

VelMngFil::~VelMngFil() {
  while (Count() > 0) {
    VelObj* last = At(static_cast<short>(Count() - 1));
    const short before = Count();
    if (Nuevas().count(dynamic_cast<const void*>(last))) delete last;
    if (Count() == before && At(static_cast<short>(Count() - 1)) == last) Del(last);
  }
}

short VelMngFil::Error(VelFil*) { return 0; }

VelFil* VelMngFil::FileAt(short i) const { return static_cast<VelFil*>(At(i)); }

VelMngFil& MainFileManager() {
  static VelMngFil manager;
  return manager;
}
