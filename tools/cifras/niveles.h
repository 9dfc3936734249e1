// The results of a run as a host shows them: one level of the statistic
// under the keys of the levels above, in the order asked, each node a row of
// the columns of the run's output query (EstadGEXw::ConfCnsEst: the key, or
// the period's first and last day for a date key; the dimension's
// descriptions; every visible accumulator with its mask and, after those
// with percentage, its share of the parent total), formatted by the engine
// (ObtenRegEst, EstFormato); then the level's totals and the grand totals.
//
// The placeholder of a blank key (the byte 255 and "Indefin") is shown as
// "Indefinido".
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "stats/estad_gexw.h"
#include "stats/obten_nodo_format.h"

class EstVarEstad;
class VelApp;

namespace cifras {

struct Columna {
  std::string titulo;      // Windows-1252
  bool numero = false;     // right-aligned
  bool acumulado = false;  // the total of an accumulator (a chart's series)
  int acum = -1;           // its accumulator, or the accumulator of a percentage
  std::string mascara;
};

struct Fila {
  std::string clave;                // the path key bytes of the node
  std::vector<std::string> celdas;  // formatted, Windows-1252, trimmed
};

struct Nivel {
  int nivel = 0;                    // from 1
  int niveles = 0;                  // of the statistic
  std::string dimension;            // the dimension's title
  bool fecha = false;               // period keys
  std::vector<Columna> columnas;
  std::vector<Fila> filas;
  std::uint32_t nodos = 0;          // under the prefix (rows may be fewer)
  std::vector<std::string> totalNivel;    // per column; empty for keys and descriptions
  std::vector<std::string> totalGeneral;
};

class Lector {
 public:
  // run: after a completed Run; vars: its filter variables.
  Lector(EstadGEXw* run, EstVarEstad* vars);
  ~Lector();
  Lector(const Lector&) = delete;
  Lector& operator=(const Lector&) = delete;

  int Niveles() const;
  // The title of a dimension (from 1).
  std::string Dimension(int nivel) const;

  // Level `nivel` under `claves` (one path key per level above), in the
  // result objects' order `orden` (0: the dimension's own Orden; 1 by key,
  // n + 1 by accumulator n; negative descending), at most `limite` rows (0:
  // all). False with the reason.
  bool Lee(int nivel, const std::vector<std::string>& claves, int orden, std::uint32_t limite, Nivel* out,
           std::string* error);

  // The path key of the node of level `nivel` under `claves` whose key, as
  // shown, is `tecleada` (Windows-1252; blanks around it and letter case do
  // not count; a date key answers to the first or the last day of its
  // period), and the key as shown. False with the reason.
  bool BuscaClave(int nivel, const std::vector<std::string>& claves, const std::string& tecleada,
                  std::string* clave, std::string* mostrada, std::string* error);

  // The same level through the engine's export output (the text or the
  // HTML exporter of the results) into f. False with the reason.
  bool Exporta(VelApp* app, int nivel, const std::vector<std::string>& claves, int orden, bool html, std::FILE* f,
               std::string* error);

  // Every node of level `nivel` in the whole tree, summed by key: its key as
  // shown (a date key: the period's first day) and its totals. In key order.
  struct Suma {
    std::string clave;
    std::string etiqueta;
    std::vector<double> valores;
  };
  std::vector<Suma> SumaNivel(int nivel);
  // Adds to the label of each of `sumas` (nodes of level `nivel`) the first
  // description of its key (its first 24 characters), when the level has
  // descriptions.
  void Describe(int nivel, const std::vector<Suma*>& sumas);

 private:
  struct Plan;
  Plan* PlanDe(int nivel);
  // The run's output query of level `nivel` (ConfCnsEst); false when it
  // cannot be made.
  bool ConfiguraNivel(int nivel);
  // A result object on level `nivel` under `claves`; null when it cannot be
  // routed.
  std::unique_ptr<ObtenNodoFormat> Objeto(int nivel, const std::vector<std::string>& claves);
  // Calls visita(node, key) for every node of level `objetivo` under the
  // nodes of `padre` (standing on level `nivel`), the node made current.
  template <class Visita>
  void Recorre(ObtenNodoFormat& padre, int nivel, int objetivo, std::vector<std::string>& ruta, Visita& visita);
  template <class Visita>
  void RecorreNivel(int objetivo, Visita visita);

  EstadGEXw* run_;
  EstVarEstad* vars_;
  InfPeriod periodo_{};
  std::vector<std::int16_t> tiposPeriodo_;
  std::vector<std::unique_ptr<Plan>> planes_;
  EstadGEXw::LstDescripciones descripciones_;
};

}  // namespace cifras
