// Reading of the digit pairs of typed dates and periods.
#include "base/digit_pairs.h"

namespace {

// White space as the C locale's isspace has it.
bool EsEspacio(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool LeeParesDigitos(const char* texto, int* campos, int n) {
  const char* p = texto;
  for (int k = 0; k < n; ++k) {
    while (EsEspacio(*p)) ++p;
    int ancho = 2;
    bool negativo = false;
    if (*p == '+' || *p == '-') {
      negativo = *p == '-';
      ++p;
      --ancho;
    }
    int valor = 0;
    int digitos = 0;
    for (; ancho > 0 && EsDigito(*p); --ancho, ++p, ++digitos) valor = valor * 10 + (*p - '0');
    if (digitos == 0) return false;
    campos[k] = negativo ? -valor : valor;
  }
  return true;
}
