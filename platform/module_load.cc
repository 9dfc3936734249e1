// Modules with dlopen.
#include "platform/module_load.h"

#include <dlfcn.h>

namespace plat {

std::string ModuleFileName(const std::string& name) { return "lib" + name + ".so"; }

std::string ModuleFolderOf(const void* address) {
  Dl_info info{};
  if (!::dladdr(address, &info) || !info.dli_fname) return {};
  const std::string r(info.dli_fname);
  const std::size_t slash = r.rfind('/');
  return slash == std::string::npos ? std::string() : r.substr(0, slash + 1);
}

void* LoadModule(const std::string& path) { return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE); }

void* ModuleSymbol(void* module, const char* symbol) { return ::dlsym(module, symbol); }

void FreeModule(void* module) { ::dlclose(module); }

}  // namespace plat
