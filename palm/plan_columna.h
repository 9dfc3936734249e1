// PlanColumna: how the value of one column goes from its slot in a row
// (ObtenReg::ArmaRegistro) to its text on the handheld, decided once per query
// for the common columns, so that a row neither sums slot lengths, nor reads a
// mask again, nor copies a text before the database writer takes it:
//
//   PATH      COLUMN (result class, tipoDato)          VALUE
//   kTexto    class 1 or 2, a trimmed text (formato_   the slot's bytes up to the first zero
//             palm.h), but not a date (3), the three    byte, cut to the smaller of its slot
//             line feeds (class 1, 11) nor a coded      (lonCampo, at most 299) and the
//             value (class 1, 34, apply flag 0)         column's width, trimmed: a view into
//                                                       the row
//   kFecha    class 1 or 2, tipoDato 3                  the slot's date in the layout its mask
//                                                       names, trimmed
//   kDoble    class 0, a double tipoDato, apply flag    the slot's double laid into the mask,
//             0, a slot of 8 bytes or more              and that number for the totals
//   kGeneral  any other, or a slot outside the row      Formato::Ejecuta, then FormateaValor
//
// Every path but kGeneral gives the text and the number that Formato::Ejecuta
// followed by FormateaValor give for the same row. A plan holds while the
// column keeps the result class it was made for (the class also decides the
// slot lengths, obten_reg.h).
#pragma once
#include <cstdint>
#include <string_view>

#include "base/picture_mask.h"
#include "palm/formato_palm.h"
#include "query/masks.h"

struct ColCns;

struct PlanColumna {
  enum Camino : std::uint8_t { kGeneral, kTexto, kFecha, kDoble };

  Camino camino = kGeneral;
  std::int16_t clase = 0;     // the result class the plan was made for
  std::uint8_t aplica = 0;    // the apply flag of Formato::Ejecuta
  int off = 0;                // the slot's offset in the row
  int lon = 0;                // kTexto, kFecha: the bytes of the slot read
  MascaraNumero masc{};       // kDoble: the column's mask (it lies in the column)
  FormaFecha forma = FormaFecha::kDiaMesAnio;  // kFecha
};

// The plan of column c with result class clase and apply flag aplica whose
// slot lies at offset off of the row.
PlanColumna PlaneaColumna(const ColCns& c, std::int16_t clase, std::uint8_t aplica, int off);

// The value of a column whose plan p is not kGeneral, from the row renglon
// (kLonRenglon bytes): its text in *valor (a view into renglon or into texto,
// kLonTextoPalm bytes, valid until either changes). Answers whether the value
// gives a number for the totals; the number is then in *numero.
inline bool ValorPlaneado(const PlanColumna& p, const char* renglon, char* texto, std::string_view* valor,
                          double* numero);

// ---------------------------------------------------------------------------
// Inline: the dispatch runs for every column of every row.

namespace plan_columna {

std::string_view Fecha(const PlanColumna& p, const char* slot, char* texto);
std::string_view Doble(const PlanColumna& p, const char* slot, char* texto, double* numero);

}  // namespace plan_columna

inline bool ValorPlaneado(const PlanColumna& p, const char* renglon, char* texto, std::string_view* valor,
                          double* numero) {
  const char* slot = renglon + p.off;
  switch (p.camino) {
    case PlanColumna::kTexto:
      *valor = Recortado(slot, p.lon);
      return false;
    case PlanColumna::kFecha:
      *valor = plan_columna::Fecha(p, slot, texto);
      return false;
    case PlanColumna::kDoble:
      *valor = plan_columna::Doble(p, slot, texto, numero);
      return true;
    case PlanColumna::kGeneral:
      break;
  }
  *valor = {};
  return false;
}
