// The program's own resource module: the data dictionary (32235), the
// data-file map (32234), the table descriptions (21200-21238), the table lists
// (32444, 32445) and the application resource (32005), in the binary forms of
// resources/resource_format.h.
//
// Every program (and every test that reads the dictionary) installs it once at
// start, before the application object looks for a resource:
//   gexres::InstallProgramResources();
#pragma once
#include "platform/resources.h"

namespace gexres {

// Makes the module the program's module of the resource layer: the
// resources of the program's own file where it carries them (Windows, same
// ids and bytes), else the module below. Calling it again changes nothing.
void InstallProgramResources();

// The module itself (for tools that list or dump resources).
const plat::ResourceModule& ProgramResources();

}  // namespace gexres
