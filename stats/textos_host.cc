// Small text utilities for the host (see textos_host.h).
#include "stats/textos_host.h"

#include <cstdio>
#include <cstring>

#include "base/texts.h"
#include "company/textos_filtro.h"

namespace {
constexpr std::size_t kOffTextoEmp = 3;
constexpr char kArroba = '@';

bool EsBlanco(char c) { return c == ' ' || c == '\0'; }
}  // namespace

void pon_valor(char* buffer, std::size_t lon, int modo) {
  if (buffer == nullptr) return;
  if (modo != 0) {
    // An empty text gives n = 0, so the loop is skipped and the buffer is cleared like a blank
    // one.
    const std::size_t n = strnlen(buffer, lon);
    for (std::size_t i = 0; i < n; ++i)
      if (buffer[i] != ' ') return;
  }
  std::memset(buffer, 0, lon);
}

void g_BlancosSinNulo(char* texto, std::size_t n) {
  if (texto == nullptr) return;
  // lon is at most n, so n - lon cannot wrap; a full text gives a fill of zero bytes.
  const std::size_t lon = strnlen(texto, n);
  std::memset(texto + lon, ' ', n - lon);
}

void formatea(char* out, const HoraDos& hora) {
  if (out == nullptr) return;
  if (hora.ti_hour == 0 && hora.ti_min == 0) {
    // Seven bytes: the six blanks and the literal's NUL.
    std::memcpy(out, "      ", 7);
    return;
  }
  // The remainder keeps each part to two digits, so the text and its NUL always fit the 7 bytes.
  std::snprintf(out, 7, "%02d:%02d", hora.ti_hour % 100, hora.ti_min % 100);
}

void arroba(char* texto, int modo) {
  if (texto == nullptr) return;
  constexpr std::size_t kUltima = kLongCampoArroba - 1;
  texto[kUltima] = ' ';
  if (modo == 1) {
    std::size_t pos = kUltima;  // behind the last non-blank of 0-58
    while (pos > 0 && EsBlanco(texto[pos - 1])) --pos;
    // With positions 0-58 full, pos is still 59 and the at sign replaces the blank just written
    // there.
    texto[pos] = kArroba;
  } else if (modo == -1) {
    for (std::size_t i = kLongCampoArroba; i-- > 0;) {
      if (texto[i] == kArroba) {
        texto[i] = '\0';
        break;
      }
    }
  }
}

void arroba(EMP_1* registro, int modo) {
  if (registro != nullptr) arroba(reinterpret_cast<char*>(registro) + kOffTextoEmp, modo);
}

void JustCad(char* texto, int lon, int modo, int termina) {
  if (texto == nullptr || lon <= 0 || modo < 1 || modo > 3) return;
  const int n = lon < kMaxJustCad ? lon : kMaxJustCad;
  // One byte longer than the widest text and zeroed, so the copy is terminated even when it fills
  // all n characters.
  char trabajo[kMaxJustCad + 1] = {};
  std::memcpy(trabajo, texto, strnlen(texto, static_cast<std::size_t>(n)));
  if (modo == 1) {
    u_blancos(trabajo, static_cast<int16_t>(n));
    g_justifica(trabajo, n);
  }
  char salida[kMaxJustCad + 1];
  // The width pads and the precision cuts, so salida holds exactly n characters in either form.
  std::snprintf(salida, sizeof salida, modo == 3 ? "%-*.*s" : "%*.*s", n, n, trabajo);
  std::memcpy(texto, salida, static_cast<std::size_t>(n));
  if (termina == 1) texto[n] = '\0';
}
