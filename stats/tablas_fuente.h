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

inline constexpr std::int16_t kTablaClie = 22;
inline constexpr std::int16_t kTablaProv = 23;
inline constexpr std::int16_t kTablaFact = 24;
inline constexpr std::int16_t kTablaCxc = 25;  // receivables
inline constexpr std::int16_t kTablaCxp = 26;  // payables
inline constexpr std::int16_t kTablaInve = 27;
inline constexpr std::int16_t kTablaMinv = 28;
inline constexpr std::int16_t kTablaComp = 29;
inline constexpr std::int16_t kTablaVend = 30;
inline constexpr std::int16_t kTablaMult = 31;
// What a table list is asked for to reach receivables and payables.
inline constexpr std::int16_t kListaCxc = 60;
inline constexpr std::int16_t kListaCxp = 61;

// Resource identifiers of the tables without a source-table entry.
inline constexpr std::int16_t kIdFactPar = 21204;  // lines of sales documents
inline constexpr std::int16_t kIdCompPar = 21208;  // lines of purchases
inline constexpr std::int16_t kIdCxc = 21213;
inline constexpr std::int16_t kIdCxp = 21214;

struct TablaFuente {
  const char* nombre;     // four letters, as the definition file names it
  std::int16_t archivo;   // file number
  std::int16_t idTabla;   // resource identifier of its description
  std::int16_t indice;    // place of its main index in the file list, -1 none
};

// In the order in which the definition file's Archivo is searched.
inline constexpr TablaFuente kTablasFuente[] = {
    {"CLIE", kTablaClie, 21200, 0}, {"PROV", kTablaProv, 21201, 1},
    {"FACT", kTablaFact, 21203, 2}, {"COMP", kTablaComp, 21207, 7},
    {"VEND", kTablaVend, 21210, -1}, {"INVE", kTablaInve, 21209, 5},
    {"MINV", kTablaMinv, 21205, 6}, {"MULT", kTablaMult, 21215, -1},
};

// The entry of a file number, or null when it is no source table.
constexpr const TablaFuente* BuscaTablaFuente(std::int16_t archivo) {
  for (const TablaFuente& t : kTablasFuente)
    if (t.archivo == archivo) return &t;
  return nullptr;
}
