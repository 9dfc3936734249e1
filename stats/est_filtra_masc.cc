// Keys against bounds and masks (see est_filtra_masc.h).
#include "stats/est_filtra_masc.h"

#include <algorithm>
#include <cstring>

#include "query/masks.h"
#include "company/textos_filtro.h"

namespace {

bool Cumple(int r, short modo) {
  if (modo == 1) return r <= 0;
  if (modo == 2) return r >= 0;
  return r == 0;
}

}  // namespace

EstFiltraMasc::EstFiltraMasc(const char* masc, short lon, std::uint8_t consistente)
    : lon_(std::clamp<short>(lon, 0, kLonMax)), consistente_(consistente) {
  // masc_ starts zeroed and is longer than kLonMax, so the copy stays terminated even when masc
  // fills the length.
  if (masc != nullptr)
    std::memcpy(masc_, masc, strnlen(masc, static_cast<std::size_t>(lon_)));
}

void EstFiltraMasc::Prepara() {
  char* m = masc_;
  tieneMasc_ = TieneMasc(m, lon_) != 0 ? 1 : 0;
  if (tieneMasc_ == 0) return;
  g_completa_masc(m, lon_);  // a shorter mask leaves the rest of the key free
  numerica_ = 1;
  // The whole text is scanned before the tail is overwritten, so a letter behind the "*" still
  // counts: "1*A" is not numeric.
  for (int i = 0; i < lon_; ++i) {
    const char c = m[i];
    if (!((c >= '0' && c <= '9') || c == '?' || c == '*' || c == ' ' || c == '\0')) numerica_ = 0;
  }
  const char* asterisco = static_cast<const char*>(std::memchr(m, '*', static_cast<std::size_t>(lon_)));
  if (asterisco == nullptr) return;
  const int pos = static_cast<int>(asterisco - m);
  lonCola_ = static_cast<std::int8_t>(lon_ - pos);
  std::memset(m + pos, '?', static_cast<std::size_t>(lon_ - pos));
  if (pos == 0) {
    tieneMasc_ = 0;
    std::memset(m, ' ', static_cast<std::size_t>(lon_));
  }
}

void EstFiltraMasc::Alinea(char* valor) {
  valor[lon_] = '\0';
  int inicio = 0;
  if (numerica_ != 0)
    while (inicio < lon_ && valor[inicio] == ' ') ++inicio;
  const char* m = masc_;
  for (int i = 0; i < 5 && i < lon_ && inicio + i < lon_; ++i)
    if (m[i] == '?') valor[inicio + i] = '?';
}

bool EstFiltraMasc::Compara(const char* valor, short modo) {
  // The copy protects the caller's key from the "?" that Alinea writes, and Aplica later passes it
  // to ComparaPalabra. valor must have lon_ readable characters.
  std::memcpy(trabajo_, valor, static_cast<std::size_t>(lon_));
  trabajo_[lon_] = '\0';
  int r;
  if (tieneMasc_ == 0) {
    r = std::memcmp(valor, masc_, static_cast<std::size_t>(lon_));
  } else {
    Alinea(trabajo_);
    r = std::strcmp(trabajo_, masc_);
  }
  return Cumple(r, modo);
}

bool EstFiltraMasc::ComparaPalabra(const char* valor, short modo) {
  const char* m = masc_;
  char patron[kLonMax + 2];
  patron[0] = ' ';
  int lon = lonCola_ > 0 ? lon_ - lonCola_ : static_cast<int>(strnlen(m, static_cast<std::size_t>(lon_)));
  if (lonCola_ == 0) {
    const char* blanco = static_cast<const char*>(std::memchr(m, ' ', static_cast<std::size_t>(lon)));
    if (blanco != nullptr) lon = static_cast<int>(blanco - m);
  }
  std::memcpy(patron + 1, m, static_cast<std::size_t>(lon));
  patron[lon + 1] = '\0';
  if (valor[0] == m[0]) {
    const int r = std::strncmp(valor, patron + 1, static_cast<std::size_t>(lon));
    return modo == 0 ? r <= 0 : r >= 0;
  }
  const char* hallado = std::strstr(valor, patron);
  if (hallado == nullptr) return false;
  // strstr finds the whole pattern or nothing, so this comparison gives 0 and each modo accepts a
  // word that was found.
  return Cumple(std::strncmp(hallado, patron, static_cast<std::size_t>(lon) + 1), modo);
}

bool EstFiltraMasc::Aplica(const char* valor, short modo) {
  if (Compara(valor, modo)) return true;
  if (consistente_ == 0 || numerica_ == 0) return false;
  return ComparaPalabra(trabajo_, modo);
}
