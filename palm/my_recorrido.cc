// gexpalm's walk object.
#include "palm/my_recorrido.h"

#include "base/vel_idx.h"

short MyRecorrido::Ejecuta(short tabla, VarEstad* vars, unsigned& pri, unsigned& ult, unsigned& act) {
  return Recorrido::Ejecuta(tabla, vars, pri, ult, act);
}

bool MyRecorrido::DomRecorrido(short tabla, VarEstad* vars, unsigned& pri, unsigned& ult,
                               unsigned& act, VelLstVelFil* archivos, VelIdx*& indice) {
  // The free function takes its index as a VelFil*, so the choice goes in and comes back through
  // this base-class pointer.
  VelFil* fil = indice;
  ::DomRecorrido(tabla, vars, pri, ult, act, archivos, fil, numIndice_, rango_);
  // Only a changed choice is cast back and handed to CambiaInd.
  if (fil != indice) {
    indice = dynamic_cast<VelIdx*>(fil);
    CambiaInd(indice);
  }
  return true;
}
