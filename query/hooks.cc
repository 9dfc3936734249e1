// The neutral answers of the hook classes (see hooks.h).
#include "query/hooks.h"

#include <new>

void Recorrido::CambiaInd(VelIdx* idx) { idx_ = idx; }

short Recorrido::Ejecuta(short, VarEstad*, unsigned&, unsigned&, unsigned&) { return 1; }

short Filtros::Ejecuta(unsigned) { return 1; }

short Files::Inicializa(VarCns*) { return 1; }

// Writes one slot, so a non-null archs needs room for at least one number; the end mark in front
// makes the list empty.
void Files::ArchsExt(short* archs) {
  if (archs != nullptr) *archs = VelLstVelFil::kFinLista;
}

// The old list is freed even when the allocation fails, so GetArchs then gives null. The trailing
// parentheses zero the slots.
bool Files::AsignaLista() {
  archs_.reset(new (std::nothrow) short[kNumArchs]());
  return archs_ != nullptr;
}

bool ArchivosVel::ReadyArchs(VelLstVelFil*, unsigned char, ModoOpen, short) { return false; }

bool ArchivosVel::ReadyArchs(VelLstVelFil*, unsigned char, ModoOpen, short, char*, short) {
  return false;
}

char* ArchivosVel::IniNameArch(char*, unsigned short) { return nullptr; }

bool ArchivosVel::EsArchivoPlano(short) { return true; }

// Agrees with EsArchivoPlano, which answers true for every number.
VelFil* ArchivosVel::CreaArchNoPlanos(short) { return nullptr; }
