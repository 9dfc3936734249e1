// LIKE worked out by plain recursion, for tests to check the engine tables'
// own against: the text without its trailing blanks against the pattern,
// where "_" is any one byte, "%" any run of bytes and "\" makes the byte
// after it literal.
#pragma once
#include <string_view>

namespace prueba {

inline bool LikeRecursivo(std::string_view t, std::string_view p) {
  if (p.empty()) return t.empty();
  if (p[0] == '%') return LikeRecursivo(t, p.substr(1)) || (!t.empty() && LikeRecursivo(t.substr(1), p));
  if (t.empty()) return false;
  if (p[0] == '_') return LikeRecursivo(t.substr(1), p.substr(1));
  if (p[0] == '\\' && p.size() > 1) return t[0] == p[1] && LikeRecursivo(t.substr(1), p.substr(2));
  return t[0] == p[0] && LikeRecursivo(t.substr(1), p.substr(1));
}

inline bool Like(std::string_view texto, std::string_view patron) {
  while (!texto.empty() && texto.back() == ' ') texto.remove_suffix(1);
  return LikeRecursivo(texto, patron);
}

}  // namespace prueba
