// The source tables a statistic can summarise, and the further tables its
// dimension keys may reach.
//
// A statistic names its source table by a four-letter name; inside the engine
// the table is its file number (the place of its data file in the company's
// file list). The data dictionary describes each table under a resource
// identifier. Only CLIE, PROV, FACT, INVE, MINV and COMP keep the place of
// their main index in the file list; VEND and MULT keep -1.
#pragma once
#include <cstdint>

#include "company/numeros_gex.h"

inline constexpr std::int16_t kTablaClie = gex::arch::kClie;
inline constexpr std::int16_t kTablaProv = gex::arch::kProv;
inline constexpr std::int16_t kTablaFact = gex::arch::kFact;
inline constexpr std::int16_t kTablaCxc = gex::arch::kCxc;  // receivables
inline constexpr std::int16_t kTablaCxp = gex::arch::kCxp;  // payables
inline constexpr std::int16_t kTablaInve = gex::arch::kInve;
inline constexpr std::int16_t kTablaMinv = gex::arch::kMinv;
inline constexpr std::int16_t kTablaComp = gex::arch::kComp;
inline constexpr std::int16_t kTablaVend = gex::arch::kVend;
inline constexpr std::int16_t kTablaMult = gex::arch::kMult;
// What a table list is asked for to reach receivables and payables.
inline constexpr std::int16_t kListaCxc = 60;
inline constexpr std::int16_t kListaCxp = 61;

// Resource identifiers of the tables without a source-table entry.
inline constexpr std::int16_t kIdFactPar = gex::tabla::kFactPar;  // lines of sales documents
inline constexpr std::int16_t kIdCompPar = gex::tabla::kCompPar;  // lines of purchases
inline constexpr std::int16_t kIdCxc = gex::tabla::kCxc;
inline constexpr std::int16_t kIdCxp = gex::tabla::kCxp;

struct TablaFuente {
  const char* nombre;     // four letters, as the definition file names it
  std::int16_t archivo;   // file number
  std::int16_t idTabla;   // resource identifier of its description
  std::int16_t indice;    // place of its main index in the file list, -1 none
};

// In the order in which the definition file's Archivo is searched.
inline constexpr TablaFuente kTablasFuente[] = {
    {"CLIE", kTablaClie, gex::tabla::kClie, 0}, {"PROV", kTablaProv, gex::tabla::kProv, 1},
    {"FACT", kTablaFact, gex::tabla::kFact, 2}, {"COMP", kTablaComp, gex::tabla::kComp, 7},
    {"VEND", kTablaVend, gex::tabla::kVend, -1}, {"INVE", kTablaInve, gex::tabla::kInve, 5},
    {"MINV", kTablaMinv, gex::tabla::kMinv, 6}, {"MULT", kTablaMult, gex::tabla::kMult, -1},
};

// The entry of a file number, or null when it is no source table.
constexpr const TablaFuente* BuscaTablaFuente(std::int16_t archivo) {
  for (const TablaFuente& t : kTablasFuente)
    if (t.archivo == archivo) return &t;
  return nullptr;
}
