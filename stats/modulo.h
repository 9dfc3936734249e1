// Which module the host runs: the receivables edition of the application
// (resource 32005), the module switch and the documents flag.
#pragma once

// True when, in the application resource 32005, the byte after the first
// NUL-terminated text is "e". False without an application object or that
// resource, or when the resource ends before that byte.
bool EsCxC();
// GexLib::c_m = 1 when the flag is set, else 0.
void PonModulo(int flag);
// Byte 26 of GexLib::parm is "S" in the receivables edition, else byte 27.
bool GetVsDocto();
// AvisoSonoro: the standard beep five times in a row; answers 2. With no
// loudspeaker, each beep is the bell character on the message sink
// (standard error).
int AvisoSonoro();
