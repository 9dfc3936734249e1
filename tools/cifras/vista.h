// The view `ver` and `exporta` show: the level of --nivel under the keys of
// --bajo (each looked up among the keys of its level as they are shown), in
// the order of --orden, limited by --limite.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "tools/cifras/corrida.h"
#include "tools/cifras/niveles.h"
#include "tools/cifras/opciones.h"

namespace cifras {

struct Vista {
  std::unique_ptr<Lector> lector;
  std::vector<std::string> claves;        // path keys of the levels above
  std::vector<std::string> mostradas;     // the same as shown
  Nivel nivel;
};

// After a completed run: the keys of --bajo and, unless `soloClaves`, the
// level. False with the reason.
bool AbreVista(const Corrida& corrida, const Opciones& o, bool soloClaves, Vista* v, std::string* error);

// "Nivel 2 de 2: Mes, bajo Cliente 12" (Windows-1252).
std::string Encabezado(const Vista& v);

}  // namespace cifras
