// The command line of cifras.
//
//   cifras [COMANDO] [OPCIONES]
//
//   (none)                       every statistic of the catalogue as HTML reports
//   lista                        the catalogue: number, name, source, file
//   ver ESTADISTICA              one level as a table
//   exporta ESTADISTICA          one level through the export output (--texto, --html)
//   informe ESTADISTICA...       HTML reports of the statistics named
//
// Options of the company (else PalmGex.cfg of the working folder):
// --datos DIR (the data folder, instead of DirDatos), --empresa N
// (instead of Empresa), --usuario N (the user number of the catalogue's
// name, 1). Of a view: --nivel N, --bajo KEY (one per level above, in
// order), --orden clave|N (N the accumulator, from 1; a leading "-" reads
// it descending), --limite N (rows; 0 all), --bytes. Of reports: --salida
// DIR (default estadisticas/ of the working folder), --limite N.
#pragma once
#include <string>
#include <vector>

namespace cifras {

enum class Comando { kTodas, kLista, kVer, kExporta, kInforme, kAyuda };

struct Opciones {
  Comando comando = Comando::kTodas;
  std::vector<std::string> estadisticas;  // as typed (UTF-8 or bytes)
  std::string datos;                      // empty: DirDatos of the configuration
  int empresa = 0;                        // 0: Empresa of the configuration
  int usuario = 1;
  int nivel = 1;
  std::vector<std::string> bajo;          // keys of the levels above, as typed
  bool conOrden = false;
  int orden = 0;                          // the result objects' order: 1 key, n + 1 accumulator n
  long limite = -1;                       // -1: the command's default; 0: no limit
  bool bytes = false;
  bool html = false;
  bool texto = false;
  std::string salida;                     // reports' folder
};

// The options of argv; false with a message (Spanish) when they are wrong.
bool LeeOpciones(int argc, char** argv, Opciones* o, std::string* error);

// The usage text (Windows-1252).
const char* TextoUso();

}  // namespace cifras
