// The charts of a report (see grafica.h).
#include "tools/cifras/grafica.h"

#include <algorithm>
#include <cstdio>

#include "tools/cifras/texto.h"

namespace cifras {
namespace {

// A text as a JavaScript string literal that may stand inside a <script>.
std::string Cadena(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    // Where char is signed, an accented byte such as E1 is negative and would pass for a control
    // character below.
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '<') {
      // Without this a "</script>" inside a name would end the script block early. JavaScript
      // reads the escape back as the same character.
      out += "\\u003c";
    } else if (b < 0x20) {
      char u[8];
      std::snprintf(u, sizeof u, "\\u%04x", b);
      out += u;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

constexpr int kAltoLineas = 288;
constexpr int kAltoMargen = 60;  // axis and legend
constexpr int kAltoBarra = 24;   // one key's bars

// Written for JavaScript: two decimals and no thousands separators, whose commas would split one
// value into several.
std::string Numero(double v) {
  char t[64];
  std::snprintf(t, sizeof t, "%.2f", v);
  return t;
}

}  // namespace

namespace {

// The pointers lead into n.columnas, so the level must outlive them and stay unchanged.
std::vector<const Columna*> Series(const Nivel& n) {
  std::vector<const Columna*> series;
  for (const Columna& c : n.columnas)
    if (c.acumulado) series.push_back(&c);
  return series;
}

}  // namespace

// Picks the points to draw, as pointers into sumas, which must not be resized while they are in
// use. A date level, one without accumulated columns or one with few enough keys keeps them all in
// their order. Otherwise the keys with the largest values in the first accumulated column stay,
// largest first, with ties in their earlier order.
std::vector<Lector::Suma*> Elegidas(const Nivel& n, std::vector<Lector::Suma>& sumas) {
  std::vector<Lector::Suma*> puntos;
  for (Lector::Suma& s : sumas) puntos.push_back(&s);
  const std::vector<const Columna*> series = Series(n);
  if (n.fecha || series.empty() || puntos.size() <= kMaxBarras) return puntos;
  const int a = series.front()->acum;
  const auto valor = [a](const Lector::Suma* s) {
    // A column without an accumulator, or a sum with fewer values, counts as 0 instead of reading
    // outside the vector.
    return a >= 0 && static_cast<std::size_t>(a) < s->valores.size() ? s->valores[static_cast<std::size_t>(a)] : 0;
  };
  std::stable_sort(puntos.begin(), puntos.end(),
                   [&](const Lector::Suma* x, const Lector::Suma* y) { return valor(x) > valor(y); });
  puntos.resize(kMaxBarras);
  return puntos;
}

Grafica ArmaGrafica(int nivel, const Nivel& n, const std::vector<Lector::Suma*>& puntos, std::size_t total) {
  Grafica g;
  g.id = "grafica-" + std::to_string(nivel);
  const std::vector<const Columna*> series = Series(n);
  g.titulo = "Nivel " + std::to_string(nivel) + ": " + n.dimension;
  // total is the number of keys before the choice, so the title says when some were left out.
  if (puntos.size() < total)
    g.titulo += " (los " + std::to_string(puntos.size()) + " mayores de " + ConMiles(total) + ")";

  std::string etiquetas;
  for (const Lector::Suma* p : puntos) etiquetas += (etiquetas.empty() ? "" : ",") + Cadena(p->etiqueta);
  std::string datasets;
  const std::string mascara = series.empty() ? "" : series.front()->mascara;
  for (const Columna* c : series) {
    // All series share one value axis, so only those with the display mask of the first are drawn
    // together.
    if (c->mascara != mascara) continue;
    std::string valores;
    for (const Lector::Suma* p : puntos) {
      const double v = c->acum >= 0 && static_cast<std::size_t>(c->acum) < p->valores.size()
                           ? p->valores[static_cast<std::size_t>(c->acum)]
                           : 0;
      valores += (valores.empty() ? "" : ",") + Numero(v);
    }
    datasets += std::string(datasets.empty() ? "" : ",") + "{titulo:" + Cadena(c->titulo) + ",valores:[" + valores + "]}";
  }
  // Bars get taller charts as keys grow: 9 keys need 60 + 24 * 9 = 276 and stay at the minimum of
  // 288, while 10 need 300.
  g.alto = n.fecha ? kAltoLineas : std::max(kAltoLineas, kAltoMargen + kAltoBarra * static_cast<int>(puntos.size()));
  g.datos = "{id:" + Cadena(g.id) + ",tipo:" + Cadena(n.fecha ? "line" : "bar") + ",etiquetas:[" + etiquetas +
            "],series:[" + datasets + "]}";
  return g;
}

std::string ScriptGraficas(const std::vector<Grafica>& graficas) {
  std::string datos;
  for (const Grafica& g : graficas) datos += (datos.empty() ? "" : ",\n") + g.datos;
  // The script looks up each canvas by its id, so it has to come after them in the page. Without
  // Chart.js the elements of class lienzo get a text instead. In that text the literal is split
  // after \xE1 because the f that follows is a hexadecimal digit and would be read as part of the
  // escape.
  return "<script>\n"
         "const graficas = [\n" + datos + "];\n"
         "const colores = ['#1f6fb2', '#d9822b', '#3a9d5d', '#b23a48', '#7a5cb8', '#5a6470'];\n"
         "if (window.Chart) {\n"
         "  for (const g of graficas) {\n"
         "    new Chart(document.getElementById(g.id), {\n"
         "      type: g.tipo,\n"
         "      data: {labels: g.etiquetas, datasets: g.series.map((s, i) => ({label: s.titulo, data: s.valores,\n"
         "        backgroundColor: colores[i % colores.length], borderColor: colores[i % colores.length],\n"
         "        borderWidth: g.tipo === 'line' ? 2 : 0, pointRadius: g.tipo === 'line' ? 2 : 0, tension: 0.2}))},\n"
         "      options: {animation: false, responsive: true, maintainAspectRatio: false,\n"
         "        indexAxis: g.tipo === 'bar' ? 'y' : 'x',\n"
         "        plugins: {legend: {position: 'bottom'}},\n"
         "        scales: {[g.tipo === 'bar' ? 'x' : 'y']: {beginAtZero: true,\n"
         "          ticks: {callback: v => v.toLocaleString('es-MX')}}}}\n"
         "    });\n"
         "  }\n"
         "} else {\n"
         "  for (const c of document.querySelectorAll('.lienzo')) c.textContent = 'Sin Chart.js no hay gr\xE1" "fica.';\n"
         "}\n"
         "</script>\n";
}

}  // namespace cifras
