// MyRecorrido: gexpalm's walk object. Before the first row it narrows the
// walk to the part of the index that can hold records passing the filter
// (DomRecorrido, palm/rango_recorrido.h); for sales and purchase documents it
// also chooses the index walked.
#pragma once
#include <cstdint>

#include "palm/rango_recorrido.h"
#include "query/hooks.h"

class MyRecorrido : public Recorrido {
 public:
  explicit MyRecorrido(VelIdx* idx) : Recorrido(idx) {}

  short Ejecuta(short tabla, VarEstad* vars, unsigned& pri, unsigned& ult, unsigned& act) override;
  // The walk range of the query type tabla: pri, ult and act come in set to
  // the whole index and leave narrowed; indice is the index walked (for
  // documents it becomes the chosen one). Answers true.
  virtual bool DomRecorrido(short tabla, VarEstad* vars, unsigned& pri, unsigned& ult,
                            unsigned& act, VelLstVelFil* archivos, VelIdx*& indice);

  const RangoRecorrido& GetRango() const { return rango_; }
  std::int16_t GetNumIndice() const { return numIndice_; }

 private:
  RangoRecorrido rango_;
  std::int16_t numIndice_ = 0;
};
