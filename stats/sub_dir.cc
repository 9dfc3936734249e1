// Normalising a folder (see sub_dir.h).
#include "stats/sub_dir.h"

#include <cstring>
#include <string>

#include "base/code_pages.h"
#include "platform/path.h"

namespace {
constexpr std::size_t kMaxRutaResuelta = 260;

bool EsLetra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// "C" or "C:" and what follows: a drive, which has no meaning to resolve here.
bool ConUnidad(const std::string& s) { return s.size() >= 2 && EsLetra(s[0]) && s[1] == ':'; }
}  // namespace

bool g_sub_dir(char* ruta, std::size_t size) {
  if (ruta == nullptr || size == 0) return false;
  std::string s(ruta, strnlen(ruta, size));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s.size() == 1 && EsLetra(s[0])) {
    s += ':';
  } else if (!s.empty() && !ConUnidad(s)) {
    std::string absoluta = plat::IsSep(s[0]) ? s : plat::CurrentFolder() + s;
    if (absoluta.size() <= kMaxRutaResuelta) {
      VelOemToAnsi(absoluta.data());
      s = std::move(absoluta);
    }
  }
  if (s.empty() || (!plat::IsSep(s.back()) && s.back() != ':')) s += '\\';
  if (s.size() >= size) return false;
  std::memcpy(ruta, s.c_str(), s.size() + 1);
  return true;
}
