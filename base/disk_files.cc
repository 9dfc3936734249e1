// File functions: existence with DOS wildcards, folder searches, free disk
// space and the current drive unit.
#include "base/disk_files.h"

#include <array>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/path.h"

namespace {

// The current drive unit (0 = none).
uint8_t g_unidad = 0;

// Matches a name against a pattern of '*', '?' and plain characters without
// letter case, keeping for every prefix of the name whether the pattern read
// so far can match it.
bool CoincideComodines(std::string_view patron, std::string_view nombre) {
  const std::size_t n = nombre.size();
  std::array<bool, kNombreDir + 2> actual{}, siguiente{};
  actual[0] = true;
  for (char c : patron) {
    siguiente.fill(false);
    if (c == '*') {
      bool alguno = false;
      for (std::size_t j = 0; j <= n; ++j) siguiente[j] = alguno = alguno || actual[j];
    } else if (c == '?') {
      for (std::size_t j = 0; j <= n; ++j) {
        if (!actual[j]) continue;
        if (j < n) siguiente[j + 1] = true;
        if (j == n || nombre[j] == '.') siguiente[j] = true;  // '?' may match nothing there
      }
    } else {
      char f = plat::FoldCase(c);
      for (std::size_t j = 0; j < n; ++j)
        if (actual[j] && plat::FoldCase(nombre[j]) == f) siguiente[j + 1] = true;
    }
    actual = siguiente;
  }
  return actual[n];
}

// The DOS rules for the end of a pattern: a final "." asks for a name without
// extension, a final ".*" also takes one.
bool Coincide(std::string_view patron, std::string_view nombre) {
  bool sin_extension = nombre.find('.') == std::string_view::npos;
  if (!patron.empty() && patron.back() == '.') {
    patron.remove_suffix(1);
    return sin_extension && CoincideComodines(patron, nombre);
  }
  if (CoincideComodines(patron, nombre)) return true;
  if (patron.size() >= 2 && patron.substr(patron.size() - 2) == ".*" && sin_extension) {
    patron.remove_suffix(2);
    return CoincideComodines(patron, nombre);
  }
  return false;
}

}  // namespace

int16_t u_existe_prog(const char* nombre) {
  if (nombre == nullptr) return 0;
  // A name without wildcards that exists as written needs no folder search.
  const std::string_view n(nombre);
  const std::size_t sep = plat::LastSep(n);
  const std::string_view archivo = sep == std::string_view::npos ? n : n.substr(sep + 1);
  const bool simple = !archivo.empty() && archivo.front() != '.' && archivo.back() != '.' &&
                      archivo.size() <= static_cast<std::size_t>(kNombreDir) &&
                      archivo.find_first_of("*?") == std::string_view::npos;
  if (simple && plat::IsRegularFileExactly(n)) return 1;
  VelBuscaDir reg;
  return u_dir(nombre, &reg);
}

int16_t u_dir(const char* patron, VelBuscaDir* reg) {
  if (!reg || !patron) return 0;
  std::string_view p(patron);
  std::size_t sep = plat::LastSep(p);
  std::string_view carpeta, nombre = p;
  if (sep != std::string_view::npos) {
    carpeta = p.substr(0, sep == 0 ? 1 : sep);
    nombre = p.substr(sep + 1);
  }
  reg->patron.assign(nombre);
  if (!reg->scan.Open(carpeta)) return 0;
  return u_dirsig(reg);
}

int16_t u_dirsig(VelBuscaDir* reg) {
  if (!reg) return 0;
  const char* nombre;
  while (reg->scan.Next(&nombre)) {
    std::size_t largo = std::strlen(nombre);
    if (largo > static_cast<std::size_t>(kNombreDir) || nombre[0] == '.') continue;
    if (!Coincide(reg->patron, std::string_view(nombre, largo))) continue;
    plat::EntryInfo info;
    if (!reg->scan.Info(nombre, &info) || !info.regular) continue;
    std::memcpy(reg->nombre, nombre, largo + 1);
    reg->atrib = kAtribArchivo | (info.read_only ? kAtribSoloLectura : 0);
    reg->tamanio = info.size > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                                     : static_cast<uint32_t>(info.size);
    reg->fecha = info.mtime;
    return 1;
  }
  reg->scan.Close();
  return 0;
}

int32_t u_espdk(uint8_t unidad) {
  if (unidad != 0 && unidad != g_unidad) return 0;
  uint64_t libres = 0;
  if (!plat::FreeBytes("", &libres)) return 0;
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(libres > kMax ? kMax : libres);
}

char u_unidsk(const char* path) {
  g_unidad = 0;
  if (path && path[0] != '\0' && path[1] == ':') {
    char c = path[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') g_unidad = static_cast<uint8_t>(c - 'A' + 1);
  }
  return static_cast<char>(g_unidad);
}

void SetUnid(uint8_t unidad) { g_unidad = unidad; }

uint8_t GetUnid() { return g_unidad; }
