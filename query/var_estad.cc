// The run variables of the base (see var_estad.h).
#include "query/var_estad.h"

VarEstad::VarEstad(short tabla) { VarEstad::InitVars(nullptr, tabla); }

VarEstad::VarEstad(const VarEstad* otra, short tabla) { VarEstad::InitVars(otra, tabla); }

void VarEstad::InitVars(const VarEstad*, short) {}

short VarEstad::HayFiltro(short) { return 1; }
