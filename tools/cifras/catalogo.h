// The statistics catalogue of the company (ESTADI01.C01 for user 1 and
// company 1, in the folder of catalogues and definitions) read through the
// engine's catalogue class, and the statistic a person names: by its number
// in the catalogue, by its definition file, or by its name (the whole name,
// or the start of one name only, without letter case).
#pragma once
#include <string>
#include <vector>

namespace cifras {

struct Entrada {
  short clave = 0;         // 0: a definition file outside the catalogue
  std::string nombre;      // Windows-1252
  std::string origen;
  std::string archivo;     // the definition file, a plain name
};

// How messages name a statistic: "estad\xEDstica 2 \xABClientes\xBB
// (GEX01002.E01)", or by its file alone when the catalogue does not list it.
std::string Nombra(const Entrada& e);

// The catalogue's entries in key order; false with the reason when there is
// no catalogue (a missing one is not made here: cifras writes nothing into
// the data folder).
bool LeeCatalogo(std::vector<Entrada>* entradas, std::string* error);

// The statistic named by `tecleado` (as typed: UTF-8 or Windows-1252); false
// with the reason when none, or more than one, answers to it.
bool BuscaEstadistica(const std::vector<Entrada>& entradas, const std::string& tecleado, Entrada* e,
                      std::string* error);

}  // namespace cifras
