// What a run of gexpalm needs beside the company data, written into the
// folder tree of the sample company:
//
//   DIR/PalmGex.cfg       section Archivos: RutaGexwin, DirDatos, NumCons,
//                         Consulta1 ... (some with a row limit), MaxReg,
//                         Empresa, Usuario
//   DIR/instala.ini       [Instala] Se_copia=Si: the viewer is still to be queued
//   DIR/velkodb.prc       a stand-in for the handheld viewer application: a
//                         small valid Palm resource database
//   DIR/registry.reg      the registry file: the Palm Desktop folder (Core,
//                         "Path") relative to DIR
//   DIR/Palm/users.dat    the Palm Desktop's users: the configured one and one more
//   DIR/Cifras            the launcher of the statistics host: runs the program
//                         cifras that lies beside gexgen, in DIR, with the
//                         arguments it was given (gexpalm N, N not 0, starts it)
//   DIR/datos/            the company data, the query definitions GEX01001.C01 ...
//                         (one or more per query type) and the catalogue CONSUL01.C01;
//                         the statistic definitions GEX01001.E01 ... and their
//                         catalogue ESTADI01.C01
//
// Folders inside the files are relative to DIR (gexpalm runs there), so the
// tree can be moved and two runs with one seed are equal byte for byte. All
// INI files are Windows-1252 with CRLF line ends.
#pragma once
#include <string>

namespace gexgen {

inline constexpr const char* kCarpetaDatos = "datos";
inline constexpr const char* kCarpetaPalm = "Palm";

// The query definitions and their catalogue, into the data folder
// (BaseLib::subdir), named with BaseLib::PreSist, num_usr and num_emp.
// Answers the definition file names in order.
std::string EscribeConsultas(const std::string& carpetaDatos, int* numConsultas);

// The statistic definitions and their catalogue, into the data folder, named
// like the queries. Answers how many were written.
int EscribeEstadisticas(const std::string& carpetaDatos);

// The launcher DIR/Cifras (executable) for the program at `programa`.
void EscribeLanzadorCifras(const std::string& dir, const std::string& programa);

// PalmGex.cfg, instala.ini, velkodb.prc, registry.reg and the Palm Desktop
// folder, into dir. consultas: the definition names, one per line.
void EscribeCarpetaEjecucion(const std::string& dir, const std::string& consultas, short empresa,
                             const std::string& usuario);

}  // namespace gexgen
