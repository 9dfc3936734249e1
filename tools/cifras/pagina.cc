// The HTML pages of the reports (see pagina.h).
#include "tools/cifras/pagina.h"

#include "base/html_text.h"
#include "tools/cifras/grafica.h"
#include "tools/cifras/texto.h"

namespace cifras {
namespace {

// Builds each page as one string in memory. PaginaEstadistica first runs Tabla, which recurses
// from level 1 down and leaves the markup of the tables and, in muestras, one sample Nivel for
// each depth reached. The charts are then made from those samples and from the sums of the Lector,
// and the page is put together as head, charts, tables and script. PaginaIndice shares only the
// head and the style. Texts from the data pass through EscapaHtml on their way into the markup.
constexpr const char* kEstilo =
    "body{font-family:system-ui,sans-serif;margin:1.5rem auto;max-width:80rem;padding:0 1rem;color:#222}"
    "h1{margin:.2rem 0}.resumen,.nota{color:#555}a{color:#1f6fb2}"
    ".graficas{display:grid;grid-template-columns:repeat(auto-fit,minmax(28rem,1fr));gap:1rem;margin:1rem 0;"
    "align-items:start}"
    "figure{margin:0;border:1px solid #ddd;border-radius:6px;padding:.5rem}"
    "figcaption{font-weight:600;margin-bottom:.3rem}.lienzo{position:relative}"
    "table{border-collapse:collapse;margin:.3rem 0;font-size:.92rem}"
    "th,td{padding:.2rem .6rem;border-bottom:1px solid #e4e4e4;text-align:left;vertical-align:top}"
    "thead th{background:#f2f4f7;border-bottom:2px solid #ccd}"
    ".n{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}"
    "tfoot th,tfoot td{background:#fafafa;font-weight:600;border-top:2px solid #ccd}"
    "tr.abajo>td{padding:0 0 0 1.5rem;border-bottom:1px solid #e4e4e4}"
    "summary{cursor:pointer;color:#1f6fb2;padding:.15rem 0;font-size:.85rem}"
    "details[open]>summary{font-weight:600}"
    ".error{color:#b23a48}";

// Leaves the body open for the caller to close. The chart library is named without a folder, so it
// has to lie beside the page, and it loads in the head, before the script that uses it at the end
// of the body.
std::string Inicio(const std::string& titulo, bool conGraficas) {
  std::string p = "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n"
                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
                  EscapaHtml(titulo) + "</title>\n<style>" + kEstilo + "</style>\n";
  if (conGraficas) p += "<script src=\"chart.min.js\"></script>\n";
  return p + "</head>\n<body>\n";
}

// The tag name goes in unescaped, so pass only literals; class "n" is the right alignment of
// kEstilo.
std::string Celda(const char* etiqueta, const Columna& c, const std::string& texto) {
  return std::string("<") + etiqueta + (c.numero ? " class=\"n\"" : "") + ">" + EscapaHtml(texto) + "</" +
         etiqueta + ">";
}

// The table of one level under the path `claves`, with the levels below in
// its rows' <details>. Also notes the level read at each depth (for the
// charts' columns).
bool Tabla(Lector& lector, int nivel, std::vector<std::string>& claves, const std::string& bajo,
           std::uint32_t limite, std::string& html, std::vector<Nivel>& muestras, std::string* error) {
  Nivel n;
  // A failure at any depth ends the whole recursion and leaves html half written, so the caller
  // must drop it.
  if (!lector.Lee(nivel, claves, 0, limite, &n, error)) return false;
  // A nivel of 0 marks a depth not yet noted, so the first table read there gives the sample. Its
  // rows are dropped because only the columns and the level's own data are needed later.
  if (muestras[static_cast<std::size_t>(nivel - 1)].nivel == 0) {
    muestras[static_cast<std::size_t>(nivel - 1)] = n;
    muestras[static_cast<std::size_t>(nivel - 1)].filas.clear();
  }
  const std::size_t ncol = n.columnas.size();
  html += "<table class=\"nivel\" data-nivel=\"" + std::to_string(nivel) + "\">\n<thead><tr>";
  for (const Columna& c : n.columnas) html += Celda("th", c, c.titulo);
  html += "</tr></thead>\n<tbody>\n";
  for (const Fila& f : n.filas) {
    html += "<tr class=\"fila\">";
    // A row with fewer cells than columns is filled with empty ones, so the table stays aligned.
    for (std::size_t i = 0; i < ncol; ++i) html += Celda("td", n.columnas[i], i < f.celdas.size() ? f.celdas[i] : "");
    html += "</tr>\n";
    if (nivel >= n.niveles) continue;
    const std::string mostrada = f.celdas.empty() ? "" : f.celdas[0];
    // The path as a person reads it: "2024" above and "Norte" here give "2024 / Norte". It serves
    // headings only; the Lector gets the key bytes in claves.
    const std::string ruta = bajo.empty() ? mostrada : bajo + " / " + mostrada;
    html += "<tr class=\"abajo\"><td colspan=\"" + std::to_string(ncol) + "\"><details><summary>" +
            EscapaHtml(lector.Dimension(nivel + 1)) + " de " + EscapaHtml(ruta) + "</summary>\n";
    // claves is shared by the whole recursion, so the key is taken off again before the result is
    // looked at, even on failure. Each row opens one table: with a limit of 10 and three levels
    // there can be 1 + 10 + 100 = 111 of them.
    claves.push_back(f.clave);
    const bool bien = Tabla(lector, nivel + 1, claves, ruta, limite, html, muestras, error);
    claves.pop_back();
    if (!bien) return false;
    html += "</details></td></tr>\n";
  }
  html += "</tbody>\n<tfoot>";
  const auto total = [&](const std::string& titulo, const std::vector<std::string>& valores) {
    html += "<tr class=\"total\"><th>" + EscapaHtml(titulo) + "</th>";
    // Starts at 1 because the heading takes the place of the first column.
    for (std::size_t i = 1; i < ncol; ++i) html += Celda("td", n.columnas[i], i < valores.size() ? valores[i] : "");
    html += "</tr>";
  };
  total(nivel == 1 ? "Total general" : "Total de " + bajo, nivel == 1 ? n.totalGeneral : n.totalNivel);
  html += "</tfoot>\n</table>\n";
  // nodos counts the nodes under this path before the limit: 50 rows of 1234 give "50 de 1,234".
  if (n.filas.size() < n.nodos)
    html += "<p class=\"nota\">Se muestran " + ConMiles(static_cast<std::uint32_t>(n.filas.size())) + " de " +
            ConMiles(n.nodos) + " renglones (cifras informe --limite 0 los muestra todos).</p>\n";
  return true;
}

}  // namespace

bool PaginaEstadistica(Lector& lector, const DatosPagina& d, std::string* pagina, std::uint32_t* nodos,
                       std::string* error) {
  const int niveles = lector.Niveles();
  // Tabla writes at nivel - 1, so there must be one entry for each level and at least one level.
  std::vector<Nivel> muestras(static_cast<std::size_t>(niveles));
  std::vector<std::string> claves;
  std::string tablas;
  if (!Tabla(lector, 1, claves, "", d.limite, tablas, muestras, error)) return false;
  *nodos = muestras.front().nodos;

  std::vector<Grafica> graficas;
  for (int k = 1; k <= niveles; ++k) {
    const Nivel& m = muestras[static_cast<std::size_t>(k - 1)];
    // A level no table reached (every level above it empty) has no chart.
    if (m.nivel == 0) continue;
    // These sums cover the whole tree, so the charts also count nodes that the limit kept out of
    // the tables.
    std::vector<Lector::Suma> sumas = lector.SumaNivel(k);
    // puntos points into sumas, which must not grow or move until the chart is made.
    const std::vector<Lector::Suma*> puntos = Elegidas(m, sumas);
    // Changes the labels through those pointers, so it has to come before ArmaGrafica. Date keys
    // keep the day as their label.
    if (!m.fecha) lector.Describe(k, puntos);
    graficas.push_back(ArmaGrafica(k, m, puntos, sumas.size()));
  }

  // Touched only after the last step that can return false, so on failure the caller's page is as
  // it was.
  std::string& p = *pagina;
  p = Inicio(d.titulo, true);
  p += "<header>\n<p><a href=\"index.html\">Todas las estad\xEDsticas</a></p>\n<h1>" + EscapaHtml(d.titulo) +
       "</h1>\n<p class=\"resumen\">" + EscapaHtml(d.archivo) + " \xB7 " + EscapaHtml(d.tabla) + " \xB7 " +
       ConMiles(d.registros) + " registros acumulados \xB7 empresa " + std::to_string(d.empresa) + " \xB7 " +
       std::to_string(niveles) + (niveles == 1 ? " nivel" : " niveles") + "</p>\n</header>\n";
  p += "<section class=\"graficas\">\n";
  for (const Grafica& g : graficas)
    p += "<figure class=\"grafica\"><figcaption>" + EscapaHtml(g.titulo) +
         "</figcaption><div class=\"lienzo\" style=\"height:" + std::to_string(g.alto) + "px\"><canvas id=\"" +
         g.id + "\"></canvas></div></figure>\n";
  p += "</section>\n<section class=\"tablas\">\n<h2>Nivel 1: " + EscapaHtml(lector.Dimension(1)) + "</h2>\n" +
       tablas + "</section>\n";
  // The script comes after the canvases, so the elements it draws on already exist when it runs.
  p += ScriptGraficas(graficas);
  p += "</body>\n</html>\n";
  return true;
}

std::string PaginaIndice(const std::vector<RenglonIndice>& renglones, short empresa, const std::string& datos) {
  std::string p = Inicio("Estad\xEDsticas de la empresa " + std::to_string(empresa), false);
  p += "<header>\n<h1>Estad\xEDsticas</h1>\n<p class=\"resumen\">Empresa " + std::to_string(empresa) + " \xB7 " +
       EscapaHtml(datos) + "</p>\n</header>\n";
  p += "<table class=\"indice\">\n<thead><tr><th class=\"n\">N\xFAm.</th><th>Nombre</th><th>Origen</th>"
       "<th>Archivo</th><th class=\"n\">Renglones</th></tr></thead>\n<tbody>\n";
  for (const RenglonIndice& r : renglones) {
    p += "<tr><td class=\"n\">" + std::to_string(r.clave) + "</td><td>";
    // An empty enlace is the mark of failure: the name then has no link, the reason follows it,
    // and the count stays blank instead of showing 0.
    if (r.enlace.empty())
      p += EscapaHtml(r.nombre) + "<br><span class=\"error\">" + EscapaHtml(r.error) + "</span>";
    else
      p += "<a href=\"" + EscapaHtml(r.enlace) + "\">" + EscapaHtml(r.nombre) + "</a>";
    p += "</td><td>" + EscapaHtml(r.origen) + "</td><td>" + EscapaHtml(r.archivo) + "</td><td class=\"n\">" +
         (r.enlace.empty() ? std::string() : ConMiles(r.nodos)) + "</td></tr>\n";
  }
  p += "</tbody>\n</table>\n</body>\n</html>\n";
  return p;
}

}  // namespace cifras
