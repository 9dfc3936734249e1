// The commands of cifras, each over an opened company and its catalogue.
// Each answers the program's exit code: 0 every statistic asked ran, 1 some
// failed (the others still ran), 2 bad usage.
#pragma once
#include <vector>

#include "tools/cifras/catalogo.h"
#include "tools/cifras/compania.h"
#include "tools/cifras/opciones.h"

namespace cifras {

// The catalogue as a table: number, name, source, file.
int Lista(const std::vector<Entrada>& catalogo, const Opciones& o);
// One level of one statistic as a table.
int Ver(const Compania& c, const Entrada& e, const Opciones& o);
// One level of one statistic through the export output.
int Exporta(const Compania& c, const Entrada& e, const Opciones& o);
// The HTML reports of the statistics and their index page.
int Informes(const Compania& c, const std::vector<Entrada>& estadisticas, const Opciones& o);

}  // namespace cifras
