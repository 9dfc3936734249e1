// The engine's aliases and drivers as the programs ask for them.
#pragma once

// Whether path (one trailing separator ignored) is usable for the driver
// type: an alias of the engine configuration of that type (a STANDARD alias
// serves PARADOX and DBASE, and STANDARD), or, for PARADOX, DBASE and VELKO,
// an existing folder. "SQL SERVER" is taken as "SYBASE"; types compare
// without case. The current folder is never changed.
bool IsValidPath(const char* path, const char* tipoDriver);

// "VELKO", a tab and the drivers of the engine tables (PARADOX, DBASE,
// POSTGRESQL), tab-separated: a new text (VelFarFree).
char* DameDrvsBDE();
// The aliases of the engine configuration, tab-separated (empty when there
// are none): a new text (VelFarFree).
char* DameAliasBDE();
