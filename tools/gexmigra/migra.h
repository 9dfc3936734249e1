// Moving a company between native files and engine tables, the work of
// gexmigra (and of gexgen --tipo, which writes its sample company natively and
// then moves the chosen files):
//
//   Revisa   checks that every chosen native file would survive the move:
//            stored lengths against the dictionary (bytes no field covers
//            must be zero), NaN in a number, bytes after a NUL in a text,
//            duplicate keys of a unique index, and index entries that point
//            at blank records or whose key differs from their record's.
//   AMotor   Revisa, then copies every live record with its record number,
//            the control record, every index and the mask indexes into the
//            engine database (one transaction per file), verifies every
//            record and every index walk both ways, and only then writes the
//            company configuration (tipo and ruta of each moved file),
//            keeping a copy of the old one. Existing tables are refused.
//   ANativo  copies the chosen engine tables back into native files (and
//            their indexes) in a new folder, and verifies them.
// The source files are never changed; they are opened privately for the run.
//
// Before calling: the program's resources and an application object, the
// dictionary loaded (BaseLib::LoadFileDescription) and the company
// configuration applied (BaseLib::LoadConfig) with BaseLib::subdir,
// SubdirExe, ArchIni and num_emp set.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace gexmigra {

struct Opciones {
  short tipo = 3;                // engine kind: 3 PARADOX, 4 DBASE, 13 a server alias
  std::string alias;             // kind 13: the alias of the engine configuration
  std::string destino;           // AMotor: the database folder (empty: each file's folder);
                                 // ANativo: the new folder for the native files (required)
  std::vector<short> archivos;   // data file numbers; empty: every file of the company
  bool simula = false;           // check and tell, change nothing
  // Progress: file name, records done, records in all.
  std::function<void(const std::string&, long, long)> progreso;
};

struct Informe {
  std::vector<std::string> problemas;  // what would not survive, or what failed (Spanish)
  std::vector<short> movidos;          // the data files moved
  long registros = 0;                  // live records copied
  bool ok() const { return problemas.empty(); }
};

// The kind a --tipo text names: paradox, dbase, or an alias of the engine
// configuration (GEX_ENGINE_CFG; kind 13); false when it names none.
bool LeeTipo(const std::string& texto, Opciones& o);

// The data files a move takes: the given numbers, or every data file of the
// dictionary with a field description and a file on disk (native files for
// AMotor/Revisa, engine tables for ANativo); the program's own files (user
// profiles, company file) are never moved.
std::vector<short> ArchivosDeEmpresa(const Opciones& o, bool deMotor);

bool Revisa(const Opciones& o, Informe& informe);
bool AMotor(const Opciones& o, Informe& informe);
bool ANativo(const Opciones& o, Informe& informe);

}  // namespace gexmigra
