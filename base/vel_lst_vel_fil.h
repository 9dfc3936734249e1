// VelLstVelFil: a company's list of open file objects, one slot per
// dictionary number (BaseLib::TotArchs at construction), each created on
// demand. A program derives its own list (company/lst_vel_fil.h) and decides
// there which entries become native files, engine tables or header-and-lines
// tables.
//
// The list is built from the numbers of the files a caller will use, closed by
// the end mark 255; those numbers are marked, and only marked files are closed
// by CierraTodo. The destructor frees the arrays and closes nothing: file
// objects belong to the library's file manager (VelFil::MainMgr), and a list
// is closed with CierraTodo before it is destroyed.
//
// Every number is checked against the list's size and the dictionary: a
// number outside them finds no object, stores nothing and creates nothing.
#pragma once
#include "base/vel_fil.h"

class VelLstVelFil {
 public:
  static constexpr short kFinLista = 255;  // end mark of a number list
  // The control description of flat engine tables: NUM_REGS and ULT_CLV, as
  // record 0 of a native file.
  static constexpr short kControlPlano = 21225;

  // numeros: 16-bit file numbers closed by 255 (null: none).
  explicit VelLstVelFil(const short* numeros);
  VelLstVelFil(const VelLstVelFil&) = delete;
  VelLstVelFil& operator=(const VelLstVelFil&) = delete;

  // Virtual operations in slot order. The first four belong to the program's
  // own list.
  // 0: creates (and opens, as action says) every marked file; true when all
  // are ready.
  virtual bool ReadyArchs(VelLstVelFil* otra, unsigned char noCheck, ModoOpen modo, short accion) = 0;
  // 1: no work in the programs of the system.
  virtual bool ReadyArchs(VelLstVelFil* otra, unsigned char noCheck, ModoOpen modo, short accion,
                          char* texto, short n) = 0;
  // 2: the full path of entry n into out; out.
  virtual char* IniNameArch(char* out, unsigned short n) = 0;
  // 3: the path into out and, for an engine table, its table name into tabla.
  virtual char* IniNameArch(char* out, char* tabla, unsigned short n) = 0;
  // 4: the engine object of entry n, created when needed: for an index, its
  // data file's object first. A flat data file becomes a VelDatBDE named by
  // slot 3 (path and control table), with the control description
  // kControlPlano; another data file is made by CreaArchNoPlanos; an index
  // becomes a VelIdxBDE (unique keys) or VelIdxBDEDup (relation > 0) over
  // its data file's table. Null when a name cannot be built.
  virtual VelFil* CreaArchivos(short n);
  // 5: whether entry n is one table of its own (true in this class).
  virtual bool EsArchivoPlano(short n);
  // 6: the header-and-lines object of entry n (nothing in this class).
  virtual VelFil* CreaArchNoPlanos(short n);
  virtual ~VelLstVelFil();

  // Stores obj under n; ignored beyond the list's size.
  void MeteLst(VelFil* obj, unsigned short n);
  // The object stored under n, or null.
  VelFil* SacaLst(unsigned short n) const;
  // Rereads the current record of file n: for an index, its current key is
  // searched again for the record number; for a data file, the record number
  // is the object's RetReg(). Record 0 of the data file is read and, when the
  // last record number it holds is not below the record number, that record.
  // True when the search and both reads succeed.
  bool BuscaReg(unsigned short n);
  // Closes (Cierra(2)) every marked file of this list that has an object;
  // when otra is given, its objects and marks are cleared (not destroyed).
  void CierraTodo(VelLstVelFil* otra);

  unsigned short NumArchs() const { return numArchs; }
  bool Marcado(unsigned short n) const { return n < numArchs && marcas[n] == 1; }

 protected:
  unsigned short numArchs = 0;  // slots: BaseLib::TotArchs at construction
  VelFil** archs = nullptr;     // the file object of each number, null until created
  short* marcas = nullptr;      // 1 for the numbers given at construction
};
