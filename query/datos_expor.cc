// Export options and output file names (see datos_expor.h).
#include "query/datos_expor.h"

#include <cstdio>
#include <cstring>

#include "base/base_lib.h"
#include "base/disk_files.h"

namespace {

constexpr char kPatron[] = "*.*";

// Copies s (null: "") into a field of n bytes; false when it does not fit.
bool Pon(char* out, std::size_t n, const char* s) {
  // A null text counts as empty, so a null folder or extension is accepted and leaves an empty
  // field.
  if (s == nullptr) s = "";
  const std::size_t k = std::strlen(s);
  // The final zero needs a byte too: a field of 13 bytes takes 12 characters and refuses 13. On
  // refusal out is left untouched.
  if (k >= n) return false;
  std::memcpy(out, s, k + 1);
  return true;
}

bool Comodin(const char* s) { return std::strpbrk(s, "*?") != nullptr; }

}  // namespace

// The results of Pon are not looked at here: a part that does not fit leaves its field empty, as
// the member initialisers set it.
NameFiles::NameFiles(const char* path, const char* name, const char* ext) {
  Pon(path_, sizeof path_, path);
  Pon(name_, sizeof name_, name);
  Pon(ext_, sizeof ext_, ext != nullptr ? ext : kPatron);
}

const char* NameFiles::GetFile() {
  std::snprintf(file_, sizeof file_, "%s%s", path_, name_);
  return file_;
}

bool NameFiles::SetName(const char* name, const char* ext) {
  char n[kLongName];
  char e[kLongExt];
  // Both texts go to local copies first, so a refused extension cannot leave a new name beside the
  // old extension.
  if (!Pon(n, sizeof n, name) || !Pon(e, sizeof e, ext)) return false;
  std::memcpy(name_, n, sizeof n);
  std::memcpy(ext_, e, sizeof e);
  return true;
}

bool NameFiles::Inicializa(const char* full) {
  if (full == nullptr) full = "";
  const char* barra = std::strrchr(full, '\\');
  const char* otra = std::strrchr(full, '/');
  // Both pointers lie in the same text, so the greater one is the last separator, even in a mixed
  // path.
  if (otra != nullptr && (barra == nullptr || otra > barra)) barra = otra;
  const char* nombre = barra != nullptr ? barra + 1 : full;
  if (*nombre == '\0' || std::strncmp(nombre, kPatron, 3) == 0) return Inicializa();
  char p[kLongPath];
  char n[kLongName];
  // The folder keeps its separator, because GetFile joins folder and name with nothing between
  // them.
  const std::size_t lonPath = static_cast<std::size_t>(nombre - full);
  if (lonPath >= sizeof p || !Pon(n, sizeof n, nombre)) return false;
  std::memcpy(p, full, lonPath);
  p[lonPath] = '\0';
  std::memcpy(path_, p, sizeof p);
  std::memcpy(name_, n, sizeof n);
  return true;
}

bool NameFiles::Inicializa() {
  char p[kLongPath];
  if (!Pon(p, sizeof p, BaseLib::subdir)) return false;
  std::memcpy(path_, p, sizeof p);
  Pon(name_, sizeof name_, kPatron);
  Pon(ext_, sizeof ext_, kPatron);
  return true;
}

bool NameFiles::NombreCompleto(char* out, int size) const {
  const std::size_t lon = std::strlen(name_);
  // "VENTAS" (6 characters) becomes "VENTAS.FTO"; "RESUMEN1" (8) stays as it is.
  const bool conExt = std::strchr(name_, '.') == nullptr && lon < 8;
  const int n = std::snprintf(out, static_cast<std::size_t>(size), "%s%s%s", path_, name_,
                              conExt ? ".FTO" : "");
  // snprintf answers the length it wanted to write, so a value of size or more means the name was
  // cut.
  return n >= 0 && n < size;
}

bool NameFiles::ValExiste() {
  char nombre[kLongPath + kLongName + 4];
  if (Comodin(name_) || !NombreCompleto(nombre, sizeof nombre)) return false;
  return u_existe_prog(nombre) != 0;
}

short NameFiles::ValNoExiste() { return Comodin(name_) ? 0 : 1; }

DatosExpor::DatosExpor() : salida(BaseLib::subdir, kPatron, nullptr) {}
