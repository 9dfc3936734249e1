// cifras: the statistics of a GEX company, for people. It hosts the
// statistics engine (estadlib) as the engine expects: it opens the company
// of PalmGex.cfg of the working folder (or of the options), reads the
// statistics catalogue and the definitions with their filters, runs them
// and shows the results as tables in the terminal, as the engine's text and
// HTML exports, or as HTML reports with a chart per level.
//
//   cifras                      every statistic: reports in estadisticas/
//   cifras lista
//   cifras ver ESTADISTICA [--nivel N] [--bajo CLAVE ...] [--orden clave|N] [--limite N] [--bytes]
//   cifras exporta ESTADISTICA [--nivel N] [--bajo CLAVE ...] --texto|--html
//   cifras informe ESTADISTICA... [--salida CARPETA] [--limite N]
//
// gexpalm starts it without arguments (its launcher Cifras in the run
// folder) after an export. Messages go to standard error in Spanish; exit
// code 0 every asked statistic ran, 1 some failed, 2 bad usage or the
// company could not be opened.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/message.h"
#include "tools/cifras/catalogo.h"
#include "tools/cifras/comandos.h"
#include "tools/cifras/compania.h"
#include "tools/cifras/opciones.h"

namespace {

int Falla(const std::string& texto) {
  plat::Diag("cifras: " + texto);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cifras;
  Opciones o;
  std::string error;
  if (!LeeOpciones(argc, argv, &o, &error)) return Falla(error + " (cifras --help muestra el uso)");
  if (o.comando == Comando::kAyuda) {
    std::fputs(plat::ToUtf8(TextoUso()).c_str(), stdout);
    return 0;
  }

  Compania compania;
  if (!compania.Abre(o, &error)) return Falla(error);
  std::vector<Entrada> catalogo;
  std::string sinCatalogo;
  const bool hayCatalogo = LeeCatalogo(&catalogo, &sinCatalogo);
  if (!hayCatalogo && (o.comando == Comando::kLista || o.comando == Comando::kTodas)) return Falla(sinCatalogo);

  switch (o.comando) {
    case Comando::kLista: return Lista(catalogo, o);
    case Comando::kTodas: return Informes(compania, catalogo, o);
    default: break;
  }
  std::vector<Entrada> pedidas;
  for (const std::string& nombre : o.estadisticas) {
    Entrada e;
    if (!BuscaEstadistica(catalogo, nombre, &e, &error))
      return Falla(hayCatalogo ? error : error + " (" + sinCatalogo + ")");
    pedidas.push_back(e);
  }
  switch (o.comando) {
    case Comando::kVer: return Ver(compania, pedidas.front(), o);
    case Comando::kExporta: return Exporta(compania, pedidas.front(), o);
    default: return Informes(compania, pedidas, o);
  }
}
