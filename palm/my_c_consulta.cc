// One query run of gexpalm.
#include "palm/my_c_consulta.h"

#include <cstdio>
#include <string>
#include <cstring>
#include <new>

#include "base/base_lib.h"
#include "base/texts.h"
#include "base/vel_lst_vel_fil.h"
#include "palm/informe_corrida.h"
#include "palm/my_arch_config_cns.h"
#include "palm/my_files.h"
#include "palm/my_var_estad.h"
#include "palm/my_vel_exp_html_w32.h"
#include "palm/revision_archivos.h"
#include "palm/run_state.h"
#include "platform/path.h"
#include "query/datos_expor.h"
#include "query/var_cns.h"

namespace {
constexpr std::uint8_t kSalidaPalm = 4;
}  // namespace

MyCConsulta::MyCConsulta() = default;

MyCConsulta::~MyCConsulta() {
  for (char*& p : parametros) VelFarFree(p);
}

void MyCConsulta::CreaObjeto(std::int16_t clase) {
  switch (clase) {
    case kClaseVarEstad:
      // filtro_ keeps the record while varEstad only points to it, so Exporta can clear varEstad
      // without losing the record.
      filtro_.reset(new (std::nothrow) MyVarEstad(0));
      varEstad = filtro_.get();
      break;
    case kClaseConfig:
      config = new (std::nothrow) MyArchConfigCns(nombre, 0);
      break;
    case kClaseExportador:
      // The exporter takes its inputs from the members, so they must be set before this kind is
      // asked for: Consulta sets app_, Exporta the other four.
      exportador = new (std::nothrow) MyVelExpHtmlW32(app_, varCns, varEstad, archSalida, datosExpor);
      break;
    default:
      break;
  }
}

void MyCConsulta::Ejecuta(VelApp* app, const char* nombreCns, std::int16_t modo) {
  // One object may run several definitions, so what the last run left is cleared first. varEstad
  // goes before the record it points to is freed.
  varEstad = nullptr;
  filtro_.reset();
  config = nullptr;
  std::memset(nombre, 0, sizeof nombre);
  if (nombreCns != nullptr) {
    // The whole name or none: a name cut short would be another file's.
    const std::size_t lon = strnlen(nombreCns, sizeof nombre);
    // strnlen stops at 15, the size of nombre, so 15 means there is no room for the ending zero.
    // GEX011006.C01 has 13 characters and fits; GEX0112345678.C01 has 17 and is refused before
    // anything is loaded.
    if (lon == sizeof nombre) {
      Informe.Fallo(std::string("el nombre de la definici\xF3n es demasiado largo (m\xE1s de ") +
                    std::to_string(sizeof nombre - 1) + " caracteres): " + nombreCns);
      return;
    }
    std::memcpy(nombre, nombreCns, lon);
  }
  CreaObjeto(kClaseVarEstad);
  if (varEstad == nullptr) return;
  CreaObjeto(kClaseConfig);
  if (config == nullptr) return;
  config->Inicia(nombre, 0);
  if (VarCns* cns = config->Lee(varEstad)) {
    // The length is bounded by the array, so a title that fills it without an ending zero is not
    // read past its end. Failures from here on carry the title.
    Informe.Titulo(std::string_view(cns->titulo, strnlen(cns->titulo, sizeof cns->titulo)));
    if (cns->ejecutaDlgFil) cns->tieneFiltro = 1;
    // Any mode other than 3 only loads the definition and its filter.
    if (modo == kModoExporta) Consulta(app, cns, varEstad, nullptr);
  } else {
    Informe.Fallo(plat::SysPath(std::string(BaseLib::subdir ? BaseLib::subdir : "") + nombre) +
                  ": la definici\xF3n no se puede cargar (sin columnas, o con un archivo o "
                  "\xED" "ndice que no existen)");
  }
  // config is kept until the export is over, since the export works with the definition that Lee
  // returned.
  delete config;
  config = nullptr;
}

void MyCConsulta::Consulta(VelApp* app, VarCns* cns, VarEstad* vars, void*) {
  app_ = app;
  DatosExpor* datos = new (std::nothrow) DatosExpor;
  if (datos == nullptr) return;
  datos->tipoSalida = kSalidaPalm;
  Exporta(cns, vars, datos);
  delete datos;
}

void MyCConsulta::Exporta(VarCns* cns, VarEstad* vars, DatosExpor* datos) {
  varCns = cns;
  varEstad = vars;
  datosExpor = datos;
  cns->tieneFiltro = 1;
  datos->tipoSalida = kSalidaPalm;
  // A path that does not fit stays empty (the Palm export writes no file by
  // this name).
  std::memset(archSalida, 0, sizeof archSalida);
  const std::size_t lonPath = std::strlen(datos->salida.GetPath());
  const std::size_t lonName = std::strlen(datos->salida.GetName());
  // Strictly less than the 92 bytes of archSalida: path and name may have 91 characters together,
  // and the last byte keeps the zero from memset.
  if (lonPath + lonName < sizeof archSalida) {
    std::memcpy(archSalida, datos->salida.GetPath(), lonPath);
    std::memcpy(archSalida + lonPath, datos->salida.GetName(), lonName);
  }

  // The type is checked before an exporter is made. A refused type counts as a failure but leaves
  // Continua alone, so it does not stop the run.
  if (datos->tipoSalida == kSalidaPalm && !ConsultaExportable(cns->id)) {
    Informe.Fallo("las consultas de tipo " + std::to_string(cns->id) + " no se exportan a la Palm; se omite");
  } else if (datos->tipoSalida == kSalidaPalm) {
    CreaObjeto(kClaseExportador);
    // The order matters: the null test guards both calls, and GetOk is asked only once InitArchs
    // has succeeded. The same null test below decides whether CausaFallo can be asked for the
    // cause.
    if (exportador == nullptr || !exportador->InitArchs() || !exportador->GetOk()) {
      // The run's own message box text, with the query, the file and the cause.
      Informe.Fallo(exportador == nullptr ? std::string("no hay memoria para la exportaci\xF3n")
                                          : exportador->CausaFallo(),
                    "Error al abrir la base de datos...");
      Continua = 0;
    } else {
      // Damage the files show before the walk: the query still runs, and its
      // database is not queued.
      if (VelLstVelFil* lst = exportador->GetLstArch()) {
        // This needs the files InitArchs opened, and must come before ExpExportacion so that the
        // exporter already knows of the damage when it exports.
        const RevisionArchivos previa = RevisaAbiertos(*cns, *lst);
        if (previa.estado == RevisionArchivos::kDanado) exportador->NotaDanoPrevio(previa.texto);
      }
      exportador->SetTieneFiltro(cns->tieneFiltro);
      exportador->ExpExportacion(parametros);
    }
    // Reached after a failed opening too; deleting a null exporter does nothing.
    delete exportador;
    exportador = nullptr;
  }
  // These pointers are only borrowed for the call. Consulta deletes the settings right after it,
  // so datosExpor would be left pointing to freed memory.
  varCns = nullptr;
  varEstad = nullptr;
  datosExpor = nullptr;
}

void EjecutaMyCConsulta(VelApp* app, const char* nombre, std::int16_t modo) {
  // A new object for each entry, so no name, parameter text or filter record carries over to the
  // next query.
  MyCConsulta consulta;
  consulta.Ejecuta(app, nombre, modo);
}
