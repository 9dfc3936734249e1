// LstVelFil and CreaLstArch: the naming and opening policy of a company's
// files, shared by the statistics engine and the export program (both link
// the static library company).
//
// A list is built from the numbers of the wanted files (closed by 255).
// ReadyArchs builds the path of each wanted file, creates the object of the
// class its dictionary entry prescribes, checks that the file exists and
// opens it:
//   native index (kind 0)     VelIdx (unique keys) or VelIdxDup (relation > 0)
//   native data file (kind 0) VelDat
//   other non-engine kinds    VelDatTxtVel for data files
//   engine tables (kind >= 3) through CreaArchivos (VelDatBDE, VelIdxBDE,
//                             VelIdxBDEDup; the document files 24 and 29
//                             VelDatBDECabPar); the engine mask indexes
//                             14, 15, 19 VelIdxMascBDE
//
// Paths (IniNameArch), D the entry's folder, X its extension (DameExtArch),
// P its base name cut at the company mark "ee", NN the company number in two
// digits when the mark was found:
//   14, 15, 19 (mask indexes)  D + P of the data file with its last letter
//                              made M + X + NN (of the data file's mark)
//   55                         SubdirExe + P + ".D" + NN
//   56                         SubdirExe + P
//   any other                  D + P + X + NN
// With company 1: 22 -> D + "CLIE.D01", 0 -> "CLIE.X01", 14 -> "CLIM.X01",
// 55 -> SubdirExe + "USUARIOW.D01", 56 -> SubdirExe + "EMPRESAW.GEX".
//
// Out buffers of paths hold kLongRuta bytes; a path that does not fit is an
// empty text and the file is not opened.
#pragma once
#include "base/base_lib.h"
#include "base/vel_lst_vel_fil.h"

class LstVelFil : public VelLstVelFil {
 public:
  using VelLstVelFil::VelLstVelFil;

  // Slot 0. For each wanted number in order while all is well: builds its
  // path; with action 0 or 1 creates its object when the list has none; with
  // action 2 gives the existing object the new path; false at once when the
  // object is missing or its file does not exist; with action 0 or 2 opens it
  // in mode (false unless that answers 0); with noCheck 0 rereads its current
  // record (BuscaReg). Action 1 creates without opening. otra is not used.
  bool ReadyArchs(VelLstVelFil* otra, unsigned char noCheck, ModoOpen modo, short accion) override;
  // Slot 1: false; does nothing.
  bool ReadyArchs(VelLstVelFil* otra, unsigned char noCheck, ModoOpen modo, short accion, char* texto,
                  short n) override;
  // Slot 2: the full path of entry n into out (kLongRuta bytes).
  char* IniNameArch(char* out, unsigned short n) override;
  // Slot 3: the path into out; for an engine table (kind >= 3, a data file)
  // its table name into tabla: P with its next-to-last character (for 29
  // its last) made '0', and NN when the mark was found. tabla is otherwise
  // left as it was.
  char* IniNameArch(char* out, char* tabla, unsigned short n) override;
  // Slot 5: false for the document files 24 and 29, true for the others.
  bool EsArchivoPlano(short n) override;
  // Slot 6: the header-and-lines engine table of 24 or 29 (VelDatBDECabPar
  // with the composite description and the control description 21226 or
  // 21227), stored in the list; nothing for other numbers.
  VelFil* CreaArchNoPlanos(short n) override;
  // Slot 7: the file name of entry n without its folder (what follows the
  // last separator of its path) into out (kLongNomArch bytes).
  virtual char* NombreSinRuta(char* out, short n);
};

// The factory of company file lists registered with SetCreaLstArch: a
// LstVelFil of the numbers, made ready with ReadyArchs(BaseLib::GexArch, 1,
// VelFil::ModoCompartido, 0). On success *out is the list and the answer
// true; on failure its files are closed (CierraTodo(BaseLib::GexArch)), it is
// destroyed, *out is null and the answer false. tabla and modo are not used.
bool CreaLstArch(VelLstVelFil** out, short* numeros, ARCHIVOS_SYS* tabla, short modo);

// dir, name, ext and, with conEmpresa, the company number as "%02d" into out
// (kLongRuta bytes); empty when it does not fit. Answers out.
char* ArmaNombre(char* out, const char* dir, const char* name, const char* ext, short empresa,
                 unsigned char conEmpresa);

// "" when the kind is not 0; ".X" when indexOf is not 0; else ".D".
const char* DameExtArch(short tipo, short indexOf);
