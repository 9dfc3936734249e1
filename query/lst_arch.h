// The company file list of a query run: the program registers the builder
// (gexpalm and the statistics engine register CreaLstArch, company/lst_vel_fil.h)
// and the exporter calls it for every query (VelExp::InitArchs).
#pragma once

struct ARCHIVOS_SYS;
class VelLstVelFil;

// Builds and opens a company's file list of the numbers (closed by 255): the
// list in *out and true, or null and false. tabla is the dictionary
// (BaseLib::arch_sys), modo the sharing mode (VelFil::ModoCompartido).
using FnCreaLstArch = bool (*)(VelLstVelFil** out, short* numeros, ARCHIVOS_SYS* tabla, short modo);

// Registers the builder (null: none); the last registration holds.
void SetCreaLstArch(FnCreaLstArch fn);
// The registered builder, or null.
FnCreaLstArch GetCreaLstArch();

// Closes every file of the list (CierraTodo with BaseLib::GexArch), destroys
// it and clears the pointer. Nothing for a null list.
void BorraLstArch(VelLstVelFil*& lst);
