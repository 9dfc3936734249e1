// The chart of one level of a statistic in a report: the level's nodes over
// the whole tree summed by key (Lector::SumaNivel), drawn by Chart.js from
// the report's folder. Period keys give lines in date order; other keys give
// bars of the largest kMaxBarras by the first accumulator. The series are the
// level's accumulators that share the first one's mask (units beside money
// would be lost in one scale).
#pragma once
#include <string>
#include <vector>

#include "tools/cifras/niveles.h"

namespace cifras {

inline constexpr std::size_t kMaxBarras = 25;

struct Grafica {
  std::string id;        // of its canvas
  std::string titulo;    // the caption (Windows-1252)
  std::string datos;     // the chart's data as a JavaScript object literal
  int alto = 0;          // of its canvas, in pixels
};

// The points of the chart of a level (its columns from `n`, a level read at
// that depth) among its nodes summed by key: every one for periods, else the
// kMaxBarras largest by the first accumulator, largest first.
std::vector<Lector::Suma*> Elegidas(const Nivel& n, std::vector<Lector::Suma>& sumas);

// The chart of level `nivel` over its points, of `total` nodes.
Grafica ArmaGrafica(int nivel, const Nivel& n, const std::vector<Lector::Suma*>& puntos, std::size_t total);

// The script that draws every chart of the page (after chart.min.js).
std::string ScriptGraficas(const std::vector<Grafica>& graficas);

}  // namespace cifras
