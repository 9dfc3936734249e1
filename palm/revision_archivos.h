// The check of a query's native files that says, in words, why they cannot be
// used: the first of them that does not exist, that cannot be opened for
// reading, or that is damaged. It runs before a query's walk on the files the
// query opened (cheaply: the size of each file against its control record or
// its header) and, when the files of a query cannot be opened, on its own
// with every index tree walked (base/idx_check.h), to name the cause.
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
class VelLstVelFil;

struct RevisionArchivos {
  enum Estado { kSanos, kNoSeAbre, kDanado };
  Estado estado = kSanos;
  // "<path>: no existe", "<path>: permiso denegado", "<path>: da\xF1ado: <finding>"
  // (Windows-1252); empty when the files are sound.
  std::string texto;
};

// The files gexpalm opens for the query's type (palm/my_files.h), in their
// order, each opened here; arbol walks every index tree. For the cause of
// files that cannot be opened.
RevisionArchivos RevisaArchivos(const VarCns& cns, bool arbol);

// The same files as the query opened them (lst), before its walk: each native
// data file's control record against the file's size, each native index's
// last node against its size. One read of a control record and one look at a
// size a file; a finding must survive a second look.
RevisionArchivos RevisaAbiertos(const VarCns& cns, VelLstVelFil& lst);

// The records a native data file of records of longReg bytes holds after its
// control record (whole records only); 0 when it cannot be read.
std::uint32_t RegistrosEnArchivo(const char* ruta, int longReg);

// Whether record reg lies past the end of a native data file of records of
// longReg bytes, registros being what was last measured of it (0: nothing
// known, never past). Other programs may add records while a walk runs: the
// file is measured again (into registros) before the answer is yes.
bool PasaDelFin(const char* ruta, int longReg, std::uint32_t reg, std::uint32_t& registros);
