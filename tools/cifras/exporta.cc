// cifras exporta: one level of a statistic through the engine's export
// output (the delimited text or the HTML page of the results), to standard
// output. The HTML page goes without the exporter's heading line
// ("Content-type"), with its character set declared: UTF-8 when it is
// converted for a terminal, Windows-1252 otherwise.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/message.h"
#include "tools/cifras/comandos.h"
#include "tools/cifras/corrida.h"
#include "tools/cifras/texto.h"
#include "tools/cifras/vista.h"

namespace cifras {
namespace {

// The exporter's page as a page of a file: no heading line, the character
// set declared in its HEAD.
std::string Pagina(std::string p, bool utf8) {
  if (p.compare(0, 13, "Content-type:") == 0) {
    const std::size_t fin = p.find("\n\n");
    p.erase(0, fin == std::string::npos ? p.size() : fin + 2);
  }
  const std::string meta =
      std::string("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=") +
      (utf8 ? "utf-8" : "windows-1252") + "\">";
  const std::size_t head = p.find("<HEAD>");
  if (head != std::string::npos) p.insert(head + 6, meta);
  return p;
}

}  // namespace

int Exporta(const Compania& c, const Entrada& e, const Opciones& o) {
  Corrida corrida(c.App(), e);
  Vista v;
  std::string error;
  if (!corrida.Carga(&error) || !corrida.Corre(true, &error) || !AbreVista(corrida, o, true, &v, &error)) {
    plat::Diag("cifras: " + Nombra(e) + ": " + error);
    return 1;
  }
  // The export goes to a temporary file first: a page wraps it whole.
  std::FILE* f = std::tmpfile();
  if (f == nullptr) {
    plat::Diag("cifras: no se puede crear el archivo temporal de la exportaci\xF3n");
    return 1;
  }
  const bool hecho = v.lector->Exporta(c.App(), o.nivel, v.claves, o.conOrden ? o.orden : 0, o.html, f, &error);
  std::string texto;
  std::rewind(f);
  char trozo[65536];
  for (std::size_t n; (n = std::fread(trozo, 1, sizeof trozo, f)) > 0;) texto.append(trozo, n);
  std::fclose(f);
  if (!hecho) {
    plat::Diag("cifras: " + Nombra(e) + ": " + error);
    return 1;
  }
  Salida s(o.bytes);
  s.Escribe(o.html ? Pagina(texto, s.Utf8()) : texto);
  return s.Termina() ? 0 : 1;
}

}  // namespace cifras
