// MyCConsulta: one query run of gexpalm. It loads the query definition and
// its filter, and exports the query to a Palm database with the exporter
// MyVelExpHtmlW32:
//   Ejecuta   filter record (MyVarEstad), definition reader (MyArchConfigCns),
//             the definition loaded with its filter; in mode 3 Consulta
//   Consulta  export settings with output kind 4, then Exporta
//   Exporta   the filter always applied; the exporter made, its files opened
//             and the query exported; when the files cannot be opened,
//             "Error al abrir la base de datos..." and the run stops
//             (Continua cleared)
// Each failure is said on its line (palm/informe_corrida.h) and the run goes
// on: a definition that does not load, a query type gexpalm does not export
// (not one of the seven of MyFiles: no database). The message box of files
// that cannot be opened names the query, the file and the cause, and the run
// stops. Damage the files show before the walk is noted with the exporter,
// whose database is then written and not queued.
#pragma once
#include <cstdint>
#include <memory>

class MyArchConfigCns;
class MyVarEstad;
class MyVelExpHtmlW32;
class VarCns;
class VarEstad;
class VelApp;
struct DatosExpor;

class MyCConsulta {
 public:
  static constexpr std::int16_t kClaseVarEstad = 3;
  static constexpr std::int16_t kClaseConfig = 7;
  static constexpr std::int16_t kClaseExportador = 16;
  static constexpr std::int16_t kModoExporta = 3;
  static constexpr int kNumParametros = 20;

  MyCConsulta();
  MyCConsulta(const MyCConsulta&) = delete;
  MyCConsulta& operator=(const MyCConsulta&) = delete;
  // Frees the parameter texts and the query's filter record.
  virtual ~MyCConsulta();

  // Kind 3: the filter record (varEstad); 7: the definition reader for
  // nombre (config); 16: the exporter (exportador). Other kinds: nothing.
  virtual void CreaObjeto(std::int16_t clase);
  virtual void Consulta(VelApp* app, VarCns* cns, VarEstad* vars, void* reservado);
  virtual void Exporta(VarCns* cns, VarEstad* vars, DatosExpor* datos);
  // The whole run of the definition file nombre (up to 14 characters, such
  // as GEX011006.C01; a longer name is a failure of the run).
  virtual void Ejecuta(VelApp* app, const char* nombre, std::int16_t modo);

  const char* GetArchSalida() const { return archSalida; }

 private:
  VarCns* varCns = nullptr;
  VarEstad* varEstad = nullptr;
  DatosExpor* datosExpor = nullptr;
  MyVelExpHtmlW32* exportador = nullptr;
  char archSalida[92] = {};
  MyArchConfigCns* config = nullptr;
  char nombre[15] = {};
  char* parametros[kNumParametros] = {};

  VelApp* app_ = nullptr;
  std::unique_ptr<MyVarEstad> filtro_;  // owns varEstad
};

// The query run the export loop calls for every entry of PalmGex.cfg: a
// MyCConsulta runs the definition nombre.
void EjecutaMyCConsulta(VelApp* app, const char* nombre, std::int16_t modo);
