// The check of a query's native files that says, in words, why they cannot be
// used: the first of them that does not exist, that cannot be opened for
// reading, or that is damaged. It runs before a query's walk (cheaply: one
// node of each index, the control record and the size of each data file) and,
// when the files of a query cannot be opened, again with every index tree
// walked (base/idx_check.h), to name the cause.
//
// Damage found:
//   data file  shorter than its control record says (a file cut short, or in
//              the middle of a record)
//   index      the header's marker, a last node or root the file does not
//              hold, a cut node; with the tree walked, every finding of the
//              index check (the first is named)
// Engine tables are not checked here.
#pragma once
#include <cstdint>
#include <string>

class VarCns;

struct RevisionArchivos {
  enum Estado { kSanos, kNoSeAbre, kDanado };
  Estado estado = kSanos;
  // "<path>: no existe", "<path>: permiso denegado", "<path>: da\xF1ado: <finding>"
  // (Windows-1252); empty when the files are sound.
  std::string texto;
};

// The files gexpalm opens for the query's type (palm/my_files.h), in their
// order; arbol walks every index tree.
RevisionArchivos RevisaArchivos(const VarCns& cns, bool arbol);

// The records a native data file of records of longReg bytes holds after its
// control record (whole records only); 0 when it cannot be read.
std::uint32_t RegistrosEnArchivo(const char* ruta, int longReg);

// Whether record reg lies past the end of a native data file of records of
// longReg bytes, registros being what was last measured of it (0: nothing
// known, never past). Other programs may add records while a walk runs: the
// file is measured again (into registros) before the answer is yes.
bool PasaDelFin(const char* ruta, int longReg, std::uint32_t reg, std::uint32_t& registros);
