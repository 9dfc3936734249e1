// Index keys of gexpalm (see llaves.h).
#include "company/llaves.h"

#include <cstdio>
#include <cstring>

#include "company/registros_gex.h"

namespace {

// The text of src (up to its NUL or n characters), blank-padded to n.
void Texto(char* out, const char* src, int n) {
  const int lon = src ? static_cast<int>(strnlen(src, static_cast<std::size_t>(n))) : 0;
  std::memcpy(out, src, static_cast<std::size_t>(lon));
  std::memset(out + lon, ' ', static_cast<std::size_t>(n - lon));
}

// "%07ld" of numero cut to its first 7 characters, into out[7].
void Numero7(char* out, long numero) {
  char texto[24];
  const int lon = std::snprintf(texto, sizeof texto, "%07ld", numero);
  std::memcpy(out, texto, lon < 7 ? static_cast<std::size_t>(lon) : 7);
}

}  // namespace

void LlaveClPv(char* out, const char* clave) {
  Texto(out, clave, kLonLlaveClPv);
  out[kLonLlaveClPv] = '\0';
}

void LlaveVend(char* out, const char* clave) { LlaveClPv(out, clave); }

void LlaveInve(char* out, const char* producto) {
  Texto(out, producto, kLonLlaveInve);
  out[kLonLlaveInve] = '\0';
}

void LlaveMovin(char* out, const char* producto, unsigned char almacen, long numero, char tipoMov) {
  Texto(out, producto, reg::kLonProd);
  out[16] = static_cast<char>(almacen);
  Numero7(out + 17, numero);
  out[24] = tipoMov;
  out[kLonLlaveMovin] = '\0';
}

void LlaveMult(char* out, const char* producto, unsigned char almacen) {
  Texto(out, producto, reg::kLonProd);
  out[16] = static_cast<char>(almacen);
  out[kLonLlaveMult] = '\0';
}

void llave_fact(char* out, const char* registro) {
  out[0] = registro[reg::kFactTipDoc];
  std::memcpy(out + 1, registro + reg::kFactCveDoc, reg::kLonDoc);
  out[kLonLlaveDoc] = '\0';
}

void llave_comp(char* out, const char* registro) {
  out[0] = registro[reg::kCompTipDoc];
  std::memcpy(out + 1, registro + reg::kCompCveDoc, reg::kLonDoc);
  out[kLonLlaveDoc] = '\0';
}

void llave_16(char* out, const char* movimiento) {
  std::memcpy(out, movimiento + reg::kMinvClvArt, reg::kLonProd);
  out[reg::kLonProd] = '\0';
}

void llave_minv(char* out, const char* movimiento, long numero) {
  std::memcpy(out, movimiento + reg::kMinvClvArt, reg::kLonProd);
  out[16] = movimiento[reg::kMinvAlmacen];
  Numero7(out + 17, numero);
  out[24] = movimiento[reg::kMinvTipoMov];
  out[kLonLlaveMovin] = '\0';
}
