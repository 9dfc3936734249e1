// One statistic of the catalogue, read and run: its definition with its
// filter (the section Filtro), the statistics run over the company's data
// (EstadGEXw, with the host's progress line while it walks the source
// table), and the results it leaves.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "stats/arch_config_est.h"
#include "stats/estad_gexw.h"
#include "stats/est_var_estad.h"
#include "tools/cifras/catalogo.h"
#include "tools/cifras/progreso.h"

class VelApp;

namespace cifras {

class Corrida {
 public:
  Corrida(VelApp* app, Entrada entrada);
  ~Corrida();
  Corrida(const Corrida&) = delete;
  Corrida& operator=(const Corrida&) = delete;

  // Reads the definition; false with the reason (Windows-1252).
  bool Carga(std::string* error);
  // Runs it; false with the reason. With `progreso`, the progress line
  // while the source table is walked (when standard error is a terminal).
  bool Corre(bool progreso, std::string* error);

  const Entrada& GetEntrada() const { return entrada_; }
  // After Carga: the definition as read. After Corre: the run and its copy.
  const InfGener_Est* Definicion() const { return inf_; }
  EstadGEXw* Run() const;
  EstVarEstad* Variables() const { return vars_.get(); }
  // The title to show: the definition's, else the catalogue's name.
  std::string Titulo() const;

 private:
  class RunCifras;

  VelApp* app_;
  Entrada entrada_;
  std::unique_ptr<EstVarEstad> vars_;
  std::unique_ptr<ArchConfigEst> config_;
  InfGener_Est* inf_ = nullptr;  // owned by config_
  std::unique_ptr<RunCifras> run_;
};

}  // namespace cifras
