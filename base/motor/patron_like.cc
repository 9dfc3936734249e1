// LIKE over bytes.
#include "base/motor/patron_like.h"

namespace motor {

bool CoincideLike(std::string_view texto, std::string_view patron) {
  while (!texto.empty() && texto.back() == ' ') texto.remove_suffix(1);
  // The classic walk with one backtrack point: the last "%" seen and the
  // text position it has absorbed up to. Linear in practice, O(n*m) at worst.
  std::size_t t = 0, p = 0;
  std::size_t pctP = std::string_view::npos, pctT = 0;
  while (t < texto.size()) {
    if (p < patron.size()) {
      const char c = patron[p];
      if (c == '%') {
        pctP = ++p;
        pctT = t;
        continue;
      }
      if (c == '_') {
        ++p;
        ++t;
        continue;
      }
      const bool escapado = c == '\\' && p + 1 < patron.size();
      const char literal = escapado ? patron[p + 1] : c;
      if (texto[t] == literal) {
        p += escapado ? 2 : 1;
        ++t;
        continue;
      }
    }
    if (pctP == std::string_view::npos) return false;
    p = pctP;
    t = ++pctT;
  }
  while (p < patron.size() && patron[p] == '%') ++p;
  return p == patron.size();
}

}  // namespace motor
