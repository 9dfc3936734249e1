// CompanyFiles: the native files of one company, created empty in the data
// folder under the names the dictionary gives them (BaseLib::DameNombreCompleto
// with BaseLib::num_emp), and records added through g_actualiza with the
// file's main index and then the key of each further index, so that every
// byte on disk is written by the library's own record and index code.
//
// The dictionary must be loaded (BaseLib::LoadFileDescription) and
// BaseLib::subdir point at the data folder. Files are opened privately: the
// generator is their only user while it runs, so VelFil::Red is cleared while
// the object lives (no record locks to take, no index header to reread).
#pragma once
#include <memory>
#include <vector>

#include "base/vel_dat.h"
#include "base/vel_idx.h"

namespace gexgen {

class CompanyFiles {
 public:
  CompanyFiles();
  ~CompanyFiles();  // closes every file

  // Creates the data file or index of dictionary entry n (an index also
  // creates its data file); a second call answers the same object.
  VelDat* Datos(short n);
  VelIdx* Indice(short n);
  // Creates every native data file and index of the dictionary that is not
  // created yet, so that each holds a proper control record or header.
  void CreaRestantes();

  // Adds rec to data file n with key in its index idx (-1: no index); the
  // answer is the new record number. Stops the program on failure.
  unsigned Alta(short n, char* rec, short idx, const char* key);
  // Adds key with record number reg to index idx.
  void AltaClave(short idx, const char* key, unsigned reg);

  // Rewrites the control record of data file n (its first 8 bytes are kept
  // by the caller, as g_actualiza left them).
  void EscribeControl(short n, char* rec);
  void LeeControl(short n, char* rec);

  void CierraTodo();

 private:
  VelFil* Crea(short n);
  std::vector<std::unique_ptr<VelFil>> archs_;
  unsigned char red_;  // VelFil::Red before
};

}  // namespace gexgen
