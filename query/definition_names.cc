// Names of the definition files and catalogues (see definition_names.h).
#include "query/definition_names.h"

#include <cstdio>
#include <cstring>

#include "base/base_lib.h"

namespace {

// Two digits of a number as "%2.2d" writes them, for the places of a template.
void DosDigitos(char* destino, short n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%2.2d", n);
  destino[0] = buf[0];
  destino[1] = buf[1];
}

}  // namespace

void ArmaNombreArch(short clave, unsigned char esConsulta, char* destino, char* plantilla) {
  if (destino == nullptr) return;
  if (plantilla == nullptr) {
    std::snprintf(destino, kLongNombreDef, "%.9s%2.2d%3.3d.%s%2.2d", BaseLib::PreSist,
                  BaseLib::num_usr, clave, esConsulta ? "C" : "E", BaseLib::num_emp);
    return;
  }
  if (std::strlen(plantilla) >= 12) {
    DosDigitos(plantilla + 3, BaseLib::num_usr);
    DosDigitos(plantilla + 10, BaseLib::num_emp);
  }
  std::snprintf(destino, kLongNombreDef, "%s", plantilla);
}

void ArmaNomArchCfg(unsigned char esConsulta, char* destino) {
  if (destino == nullptr) return;
  std::snprintf(destino, kLongNombreDef, "%s%2.2d.C%2.2d", esConsulta ? "CONSUL" : "ESTADI",
                BaseLib::num_usr, BaseLib::num_emp);
}
