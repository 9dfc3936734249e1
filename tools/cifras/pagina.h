// The HTML pages of the reports, in Windows-1252 (the writer converts them to
// UTF-8, which they declare).
//
// A statistic's page: its title and what it summarises; one chart per
// level (grafica.h); the table of level 1, each row followed by a <details>
// that opens the table of the level below under that key, down to the last
// level (plain HTML, no script needed); numbers right-aligned; after each
// table the totals of its level (level 1: the grand totals). Tables show at
// most `limite` rows (0: all), with a note of how many there are.
//
// The index page: every statistic asked, with its link or the reason it
// failed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/cifras/niveles.h"

namespace cifras {

struct DatosPagina {
  std::string titulo;
  std::string archivo;       // the definition file
  std::string tabla;         // "Archivo de Facturas"
  std::uint32_t registros = 0;
  short empresa = 0;
  std::uint32_t limite = 0;
};

// The page, and the number of nodes of level 1; false with the reason when
// the results cannot be read.
bool PaginaEstadistica(Lector& lector, const DatosPagina& d, std::string* pagina, std::uint32_t* nodos,
                       std::string* error);

struct RenglonIndice {
  short clave = 0;
  std::string nombre;
  std::string origen;
  std::string archivo;
  std::string enlace;       // the report's file name; empty when it failed
  std::string error;
  std::uint32_t nodos = 0;  // of level 1
};

std::string PaginaIndice(const std::vector<RenglonIndice>& renglones, short empresa, const std::string& datos);

}  // namespace cifras
