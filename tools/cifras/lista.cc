// cifras lista: the statistics catalogue as an aligned table.
#include <string>

#include "tools/cifras/comandos.h"
#include "tools/cifras/tabla_texto.h"
#include "tools/cifras/texto.h"

namespace cifras {

int Lista(const std::vector<Entrada>& catalogo, const Opciones& o) {
  TablaTexto t({{"N\xFAm.", true}, {"Nombre", false}, {"Origen", false}, {"Archivo", false}});
  for (const Entrada& e : catalogo) t.Fila({std::to_string(e.clave), e.nombre, e.origen, e.archivo});
  Salida s(o.bytes);
  s.Escribe(t.Texto());
  return s.Termina() ? 0 : 1;
}

}  // namespace cifras
