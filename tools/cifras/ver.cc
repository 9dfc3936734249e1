// cifras ver: one level of a statistic as an aligned table, with the level's
// totals and the grand totals after it.
#include <string>

#include "platform/message.h"
#include "tools/cifras/comandos.h"
#include "tools/cifras/corrida.h"
#include "tools/cifras/niveles.h"
#include "tools/cifras/tabla_texto.h"
#include "tools/cifras/texto.h"
#include "tools/cifras/vista.h"

namespace cifras {

// Loading, running and opening the view are chained with ||, so the first step that fails stops
// the rest and leaves its reason in error. The result is 1 for such a failure and also when the
// finished text cannot be written out.
int Ver(const Compania& c, const Entrada& e, const Opciones& o) {
  Corrida corrida(c.App(), e);
  Vista v;
  std::string error;
  if (!corrida.Carga(&error) || !corrida.Corre(true, &error) || !AbreVista(corrida, o, false, &v, &error)) {
    plat::Diag("cifras: " + Nombra(e) + ": " + error);
    return 1;
  }
  const Nivel& n = v.nivel;

  std::vector<ColumnaTexto> cols;
  for (const Columna& col : n.columnas) cols.push_back({col.titulo, col.numero});
  TablaTexto t(cols);
  for (const Fila& f : n.filas) t.Fila(f.celdas);
  t.Regla();
  std::vector<std::string> total = n.totalNivel;
  std::vector<std::string> general = n.totalGeneral;
  // The totals are copied so that their first cell can become a label, leaving the level as read.
  // This needs at least one column.
  total[0] = "Total del nivel";
  general[0] = "Total general";
  t.Fila(total);
  t.Fila(general);

  std::string texto = corrida.Titulo() + "\n" + Encabezado(v) + "\n\n" + t.Texto();
  // Fewer rows than nodes means the list was cut: 50 rows of 1234 nodes add "(50 de 1,234
  // renglones)".
  if (n.filas.size() < n.nodos)
    texto += "(" + ConMiles(n.filas.size()) + " de " + ConMiles(n.nodos) + " renglones)\n";
  Salida s(o.bytes);
  s.Escribe(texto);
  return s.Termina() ? 0 : 1;
}

}  // namespace cifras
