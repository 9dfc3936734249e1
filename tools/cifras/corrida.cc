// One statistic read and run (see corrida.h).
#include "tools/cifras/corrida.h"

#include "base/vel_app.h"
#include "platform/path.h"
#include "stats/gex_lib.h"
#include "stats/inf_gener_est.h"

namespace cifras {

// The run with the host's progress line: every 4096 records read it is
// offered the count; the line itself is redrawn at most every tenth of a
// second. Without the line the walk is the engine's own.
class Corrida::RunCifras : public EstadGEXw {
 public:
  RunCifras(VelApp* app, const EstVarEstad* vars, const InfGener_Est* inf, Progreso* progreso)
      : EstadGEXw(app, vars, EstadGEXw::TablaDeCorrida(*inf), inf, "", 0), progreso_(progreso) {}

  short SigRegistro() override {
    const short r = EstadGEXw::SigRegistro();
    if (progreso_ != nullptr && (++leidos_ & kCada) == 0) progreso_->Muestra(leidos_, NumRegistros());
    return r;
  }

 private:
  static constexpr std::uint32_t kCada = 4095;
  Progreso* progreso_;
  std::uint32_t leidos_ = 0;
};

Corrida::Corrida(VelApp* app, Entrada entrada) : app_(app), entrada_(std::move(entrada)) {}

Corrida::~Corrida() = default;

EstadGEXw* Corrida::Run() const { return run_.get(); }

std::string Corrida::Titulo() const {
  if (inf_ != nullptr && inf_->Titulo != nullptr && inf_->Titulo[0] != '\0') return inf_->Titulo;
  return entrada_.nombre;
}

bool Corrida::Carga(std::string* error) {
  if (!plat::Exists(std::string(GexLib::Directorio()) + entrada_.archivo)) {
    *error = "no existe el archivo de la definici\xF3n en " + std::string(GexLib::Directorio());
    return false;
  }
  vars_ = std::make_unique<EstVarEstad>(0);
  config_ = std::make_unique<ArchConfigEst>(entrada_.archivo.c_str());
  if (config_->GetStatus() != 1) {
    *error = "no se pudo leer la definici\xF3n (el diccionario de datos no se pudo cargar)";
    return false;
  }
  inf_ = config_->Lee(vars_.get());
  if (inf_ == nullptr) {
    *error = "la definici\xF3n no es v\xE1lida (tabla, dimensiones, acumulados o una f\xF3rmula de clave)";
    return false;
  }
  // The host shows the results itself: no export when the run completes.
  inf_->Salida = kSalidaConsulta;
  // An accumulation file is read in its first group of totals.
  if (inf_->bloqueAcum < 0) inf_->bloqueAcum = 0;
  return true;
}

bool Corrida::Corre(bool progreso, std::string* error) {
  Progreso linea(Titulo());
  run_ = std::make_unique<RunCifras>(app_, vars_.get(), inf_, progreso && linea.Activo() ? &linea : nullptr);
  const short r = run_->Run();
  linea.Termina();
  if (r == VelEst::kRunCompleto) return true;
  const std::string archivo = run_->Descripcion()[0] != '\0' ? std::string(run_->Descripcion()) : "la tabla";
  switch (run_->GetStatus()) {
    case 2: *error = "no se pudieron abrir los archivos (" + archivo + ")"; break;
    case 3: *error = "la fecha final del filtro es anterior a la inicial"; break;
    case 4:
      *error = "el periodo del filtro queda fuera de los meses del archivo de acumulados";
      break;
    default:
      *error = "la estad\xEDstica no se pudo calcular sobre " + archivo +
               " (tabla sin m\xF3" "dulo, acumulados incompatibles, un registro ilegible o memoria insuficiente)";
  }
  return false;
}

}  // namespace cifras
