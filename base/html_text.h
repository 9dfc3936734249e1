// Texts on an HTML page: the characters that mark it up, written as entities.
// The bytes are not recoded (a Windows-1252 text stays Windows-1252).
#pragma once
#include <string>
#include <string_view>

// The entity that writes c in a page's text ("&amp;" for &, "&lt;" for <,
// "&gt;" for >, "&quot;" for "), or null for a character that stands for
// itself.
inline const char* EntidadHtml(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    default: return nullptr;
  }
}

// texto with those characters as their entities.
inline std::string EscapaHtml(std::string_view texto) {
  std::string out;
  out.reserve(texto.size());
  for (char c : texto) {
    if (const char* e = EntidadHtml(c))
      out += e;
    else
      out += c;
  }
  return out;
}
