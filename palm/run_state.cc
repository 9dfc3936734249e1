// The program-wide state of gexpalm.
#include "palm/run_state.h"

std::int32_t Continua = 0;
std::int16_t MaxReg = 0;
char Usuario[kUsuarioSize] = {};
char DirDatos[kFolderSize] = {};
plat::Hwnd Bandeja = nullptr;
