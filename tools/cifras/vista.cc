// The view of ver and exporta (see vista.h).
#include "tools/cifras/vista.h"

#include "stats/inf_gener_est.h"
#include "tools/cifras/texto.h"

namespace cifras {

// Fills v from the top down: the reader, the keys, then the level. A false return can leave v
// partly filled.
bool AbreVista(const Corrida& corrida, const Opciones& o, bool soloClaves, Vista* v, std::string* error) {
  v->lector = std::make_unique<Lector>(corrida.Run(), corrida.Variables());
  const int niveles = v->lector->Niveles();
  if (o.nivel > niveles) {
    *error = corrida.GetEntrada().archivo + ": la estad\xEDstica tiene " + std::to_string(niveles) + " nivel" +
             (niveles == 1 ? "" : "es") + "; no hay nivel " + std::to_string(o.nivel);
    return false;
  }
  // Level 3 needs exactly two keys, one for level 1 and one for level 2; level 1 takes none.
  if (static_cast<int>(o.bajo.size()) != o.nivel - 1) {
    *error = "el nivel " + std::to_string(o.nivel) + " lleva " + std::to_string(o.nivel - 1) +
             " clave" + (o.nivel == 2 ? "" : "s") + " --bajo, una por cada nivel de arriba";
    return false;
  }
  for (std::size_t k = 0; k < o.bajo.size(); ++k) {
    std::string clave, mostrada;
    const std::string tecleada = ACp1252(o.bajo[k]);
    // Each key is looked up under the keys already found, so claves must grow in level order, and
    // only after a successful search.
    if (!v->lector->BuscaClave(static_cast<int>(k) + 1, v->claves, tecleada, &clave, &mostrada, error)) return false;
    v->claves.push_back(clave);
    const NodoDimension* d = corrida.Run()->Definicion()->Dimension(static_cast<int>(k));
    v->mostradas.push_back(std::string(d != nullptr && d->titulo != nullptr ? d->titulo : "") + " " + mostrada);
  }
  if (soloClaves) return true;
  // A negative limit becomes 0 before the unsigned cast, which would turn -1 into 4294967295.
  const long limite = o.limite < 0 ? 0 : o.limite;
  return v->lector->Lee(o.nivel, v->claves, o.conOrden ? o.orden : 0, static_cast<std::uint32_t>(limite), &v->nivel,
                        error);
}

// Needs v.nivel filled, so a view opened with soloClaves is not enough. Keys "Cliente 12" and "Mes
// 3" end the line with ", bajo Cliente 12 / Mes 3".
std::string Encabezado(const Vista& v) {
  std::string t = "Nivel " + std::to_string(v.nivel.nivel) + " de " + std::to_string(v.nivel.niveles) + ": " +
                  v.nivel.dimension;
  if (!v.mostradas.empty()) {
    t += ", bajo";
    for (std::size_t k = 0; k < v.mostradas.size(); ++k) t += (k > 0 ? " / " : " ") + v.mostradas[k];
  }
  return t;
}

}  // namespace cifras
