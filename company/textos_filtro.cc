// Text rules of the filter values (see textos_filtro.h).
#include "company/textos_filtro.h"

#include <cstring>

namespace {

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void g_justifica(char* campo, int n) {
  if (campo == nullptr || n <= 0) return;
  const int lon = static_cast<int>(strnlen(campo, static_cast<std::size_t>(n)));
  int i = 0;
  while (i < lon && campo[i] == ' ') ++i;
  const int inicio = i;
  while (i < lon && EsDigito(campo[i])) ++i;
  const int fin = i;
  while (i < lon && campo[i] == ' ') ++i;
  // An all-blank field passes this test with no digits and simply stays blank.
  if (i != lon) return;  // something else than blanks and one run of digits
  const int digitos = fin - inicio;
  // Source and target may overlap, as when "1234 " moves by one place, hence memmove. The digits
  // move before the blanks are written, since the fill covers their old place: with n = 5, "12   "
  // copies two digits to position 3 and then blanks positions 0 to 2.
  std::memmove(campo + n - digitos, campo + inicio, static_cast<std::size_t>(digitos));
  std::memset(campo, ' ', static_cast<std::size_t>(n - digitos));
}

void g_completa_masc(char* masc, int n) {
  if (masc == nullptr || n < 0) return;
  const int lon = static_cast<int>(strnlen(masc, static_cast<std::size_t>(n)));
  std::memset(masc + lon, '?', static_cast<std::size_t>(n - lon));
  masc[n] = '\0';
}

bool g_mascarilla(const char* masc, const char* campo, int n) {
  // The end of the mask ends the comparison, so a short mask accepts any remainder of the field.
  for (int i = 0; i < n && masc[i] != '\0'; ++i) {
    if (masc[i] != '?' && masc[i] != campo[i]) return false;
  }
  return true;
}

bool EsMascara(const char* masc, int n) {
  for (int i = 0; i < n && masc[i] != '\0'; ++i) {
    // Blanks count as no criterion here, although g_mascarilla compares them literally.
    if (masc[i] != '?' && masc[i] != ' ') return true;
  }
  return false;
}

bool TieneTexto(const char* texto, int n) {
  for (int i = 0; i < n && texto[i] != '\0'; ++i) {
    if (texto[i] != ' ') return true;
  }
  return false;
}

void CopiaRellena(char* dst, const char* src, int n) {
  // A null src counts as an empty text and gives n blanks.
  const int lon = src ? static_cast<int>(strnlen(src, static_cast<std::size_t>(n))) : 0;
  if (lon > 0 && dst != src) std::memmove(dst, src, static_cast<std::size_t>(lon));
  std::memset(dst + lon, ' ', static_cast<std::size_t>(n - lon));
  dst[n] = '\0';
}
