// Modules loaded at run time (a shared library on Linux, a DLL on Windows).
#pragma once
#include <string>

namespace plat {

// The file name of the module called name in this system's convention:
// "libNAME.so" on Linux, "NAME.dll" on Windows.
std::string ModuleFileName(const std::string& name);

// The folder (with a final separator) of the module that holds address, or ""
// when the system does not say.
std::string ModuleFolderOf(const void* address);

// Loads the module at path: its handle, or null.
void* LoadModule(const std::string& path);
// The address of symbol in a loaded module, or null.
void* ModuleSymbol(void* module, const char* symbol);
void FreeModule(void* module);

}  // namespace plat
