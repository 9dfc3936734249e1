// The export run: every query listed in PalmGex.cfg, one after the other.
//
// PalmGex.cfg, in the working folder, section "Archivos":
//   RutaGexwin  GEX installation folder whose configuration is loaded (254)
//               default: the working folder; read once, by PreparaSistema
//   DirDatos    company data folder, ends with a separator (254)
//               default: the working folder
//   NumCons     number of queries; without it no query runs
//   Consulta<i> definition file name, optionally ",<row limit>" (19)
//               default: the name read for the previous entry
//   MaxReg      row limit of entries without a comma part; default 0
//   Empresa     company number; default 1
//   Usuario     Palm user (19); default empty
// MaxReg, Empresa and Usuario are read anew for every entry; an empty MaxReg or
// Empresa value leaves the previous value.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/window.h"

class VelApp;

// The run's parameters, made by the start-up.
struct ParamPalm {
  char archCfg[50];   // the configuration file name, "PalmGex.cfg"
  char consulta[50];  // the entry of the query being run (19 characters used)
  explicit ParamPalm(const char* cfg);
};

// One query run: create a MyCConsulta, call its Ejecuta with the application
// object, nombre and modo, destroy it. The query run registers itself; a test
// may register a stand-in.
using EjecutaConsultaFn = void (*)(VelApp* app, const char* nombre, std::int16_t modo);
void SetEjecutaConsulta(EjecutaConsultaFn run);

// The run. 1 when NumCons was present (whatever the single queries did): WM_DESTROY
// is then posted to the tray window. 0 when NumCons is missing: the program
// stays in the tray. 0 as well when another run holds the working folder
// (after a message box), or when DirDatos is longer than a folder may be
// (reported on standard error); WM_DESTROY is posted then.
int ExportaConsultas(ParamPalm& param, plat::Hwnd tray);

// Prepares the base library for the run, in this order: EmpDat 56, TotArchs 60
// and the file table of resource 32235; NomSistema, SisPrefer, ArchIni and
// PreSist; the data folder set to the working folder and BaseLib::subdir
// pointed at it; SubdirExe from RutaGexwin (or the working folder) while the
// GEX configuration of company 1 is loaded; then SubdirExe becomes the working
// folder, which is the answer.
const char* PreparaSistema(const char* archCfg);

// The absolute working folder with a trailing separator into buffer; "" when
// it does not fit. Answers buffer.
char* CurrentFolder(char* buffer, std::size_t size);

// True for a query definition file name: on an upper-case copy, it begins with
// "GEX", holds a full stop and the character after the first full stop is "C".
bool EsArchConsulta(const char* nombre);
