// The free mask functions (see masks.h).
#include "query/masks.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/fech.h"
#include "base/months.h"
#include "base/picture_mask.h"
#include "base/texts.h"
#include "query/vel_fto.h"

namespace {

// The work buffer of a picture: 254 characters and the NUL.
constexpr int kTrabajo = 255;

}  // namespace

char* PicMasc(const char* masc, short tipo, void* valor, char* out) {
  if (out == nullptr) return out;
  out[0] = '\0';
  if (masc == nullptr) return out;
  char m[kTrabajo];
  const size_t lon = strnlen(masc, kTrabajo - 1);
  std::memcpy(m, masc, lon);
  m[lon] = '\0';

  if (tipo == 3 || tipo == 4) {
    u_picmasc(m, tipo, valor, out);
    u_bcos_izq(out);
  } else if (tipo == 5 || tipo == 7) {
    VelFtoStr fto(static_cast<short>(lon), 'N', 0);
    fto.FtoMasc(valor != nullptr ? static_cast<const char*>(valor) : "", out);
  } else {
    char trabajo[kTrabajo];
    u_picmasc(m, tipo, valor, trabajo);
    VelFtoNum fto(m);
    fto.FtoMasc(trabajo, out);
  }
  return out;
}

char* eval_fech(char* out, const fech* f, const char* formato) {
  if (out == nullptr) return out;
  if (f == nullptr || f->dia < 1 || f->dia > 31 || f->mes < 1 || f->mes > 12 || f->anio == 0 ||
      f->anio > 130) {
    std::strcpy(out, "        ");
    return out;
  }
  const int d = f->dia;
  const int m = f->mes;
  const int yy = f->anio % 100;
  auto es = [formato](const char* minus, const char* mayus) {
    const size_t n = std::strlen(minus);
    return formato != nullptr &&
           (std::strncmp(formato, minus, n) == 0 || std::strncmp(formato, mayus, n) == 0);
  };
  const char* esp = GetUNombreMes(static_cast<short>(m), 1, 'E');
  const char* ing = GetUNombreMes(static_cast<short>(m), 1, 'I');
  if (es("mes/dd/aa", "MES/DD/AA")) {
    std::snprintf(out, 10, "%s/%02d/%02d", esp, d, yy);
  } else if (es("dd/mon/yy", "DD/MON/YY")) {
    std::snprintf(out, 10, "%02d/%s/%02d", d, ing, yy);
  } else if (es("mon/dd/yy", "MON/DD/YY")) {
    std::snprintf(out, 10, "%s/%02d/%02d", ing, d, yy);
  } else if (es("dd/mm/aa", "DD/MM/AA")) {
    std::snprintf(out, 10, "%02d/%02d/%02d", d, m, yy);
  } else if (es("aa/mm/dd", "AA/MM/DD")) {
    std::snprintf(out, 10, "%02d/%02d/%02d", yy, m, d);
  } else {
    std::snprintf(out, 10, "%02d/%s/%02d", d, esp, yy);
  }
  return out;
}

char TieneMasc(const char* text, int n) {
  if (text == nullptr) return 0;
  for (int i = 0; i < n && text[i] != '\0'; ++i) {
    if (text[i] == '?' || text[i] == '*') return text[i];
  }
  return 0;
}

void SustMasc(char* text, int n, char c) {
  if (text == nullptr) return;
  for (int i = 0; i < n && text[i] != '\0'; ++i) {
    if (text[i] == '*') {
      std::memset(text + i, static_cast<unsigned char>(c), static_cast<size_t>(n - i));
      return;
    }
    if (text[i] == '?') text[i] = c;
  }
}

double G_trun(double x, double step) {
  if (std::fabs(step) > 0.00001) return std::floor(x / step) * step;
  return x;
}

void u_00s(char* text, int n) {
  if (text == nullptr || n < 0) return;
  for (int i = static_cast<int>(strnlen(text, static_cast<size_t>(n))); i < n; ++i) text[i] = '\0';
  text[n] = '\0';
}

void u_mayus(char* text) {
  if (text == nullptr) return;
  for (char* p = text; *p != '\0'; ++p) {
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  }
}
