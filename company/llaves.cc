// Index keys of gexpalm (see llaves.h).
#include "company/llaves.h"

#include <cstdio>
#include <cstdint>
#include <cstring>

#include "company/fonetico.h"
#include "company/registros_gex.h"
#include "company/textos_filtro.h"

namespace {

// The text of src (up to its NUL or n characters), blank-padded to n.
void Texto(char* out, const char* src, int n) {
  // strnlen stops at n, so src may be a record field without a NUL. "AB" with n = 5 becomes "AB"
  // and three blanks; the caller adds the NUL.
  const int lon = src ? static_cast<int>(strnlen(src, static_cast<std::size_t>(n))) : 0;
  std::memcpy(out, src, static_cast<std::size_t>(lon));
  std::memset(out + lon, ' ', static_cast<std::size_t>(n - lon));
}

// "%07ld" of numero cut to its first 7 characters, into out[7].
void Numero7(char* out, long numero) {
  // The longest 64-bit long takes 20 characters with its sign, so the text is whole before it is
  // cut.
  char texto[24];
  const int lon = std::snprintf(texto, sizeof texto, "%07ld", numero);
  std::memcpy(out, texto, lon < 7 ? static_cast<std::size_t>(lon) : 7);
}

}  // namespace

void LlaveClPv(char* out, const char* clave) {
  Texto(out, clave, kLonLlaveClPv);
  out[kLonLlaveClPv] = '\0';
}

void LlaveClPvJustificada(char* out, const char* clave) {
  char cv[kLonLlaveClPv + 1];
  // Works on a copy, since g_justifica changes its text in place and clave may lie inside a
  // record.
  std::memcpy(cv, clave, kLonLlaveClPv);
  cv[kLonLlaveClPv] = '\0';
  g_justifica(cv, kLonLlaveClPv);
  LlaveClPv(out, cv);
}

void LlaveVend(char* out, const char* clave) { LlaveClPv(out, clave); }

void LlaveInve(char* out, const char* producto) {
  Texto(out, producto, kLonLlaveInve);
  out[kLonLlaveInve] = '\0';
}

namespace {

// The number and movement kind of a movement key, at byte 17.
void NumeroYTipo(char* out, long numero, char tipoMov, bool motor) {
  if (!motor) {
    // Digits in bytes 17 to 23 and the kind in 24 make up the 25 bytes.
    Numero7(out + 17, numero);
    out[24] = tipoMov;
  } else {
    // A negative number becomes 0, as the four bytes are unsigned.
    const auto n = static_cast<std::uint32_t>(numero < 0 ? 0 : numero);
    // With the most significant byte first, comparing bytes orders the numbers: 300 is 00 00 01
    // 2C, after 255 as 00 00 00 FF.
    out[17] = static_cast<char>(n >> 24);
    out[18] = static_cast<char>(n >> 16);
    out[19] = static_cast<char>(n >> 8);
    out[20] = static_cast<char>(n);
    out[21] = tipoMov;
    // Clears bytes 22 to 24, so the key has no leftover bytes from the buffer.
    std::memset(out + 22, 0, kLonLlaveMovin - 22);
  }
  out[kLonLlaveMovin] = '\0';
}

}  // namespace

void LlaveMovin(char* out, const char* producto, unsigned char almacen, long numero, char tipoMov, bool motor) {
  Texto(out, producto, reg::kLonProd);
  out[16] = static_cast<char>(almacen);
  NumeroYTipo(out, numero, tipoMov, motor);
}

// The same 17 bytes that start a LlaveMovin key.
void LlaveMult(char* out, const char* producto, unsigned char almacen) {
  Texto(out, producto, reg::kLonProd);
  out[16] = static_cast<char>(almacen);
  out[kLonLlaveMult] = '\0';
}

// The number is copied as stored, blanks included, with no stop at a NUL.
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

// numero comes from the caller; product, warehouse and kind come from the record.
void llave_minv(char* out, const char* movimiento, long numero, bool motor) {
  std::memcpy(out, movimiento + reg::kMinvClvArt, reg::kLonProd);
  out[16] = movimiento[reg::kMinvAlmacen];
  NumeroYTipo(out, numero, movimiento[reg::kMinvTipoMov], motor);
}

// Has the form of llave_fact and llave_comp, so a line's key can be compared directly with its
// header's.
void LlavePartida(char* out, const char* linea) {
  out[0] = linea[reg::kPartTipDoc];
  std::memcpy(out + 1, linea + reg::kPartCveDoc, reg::kLonDoc);
  out[kLonLlaveDoc] = '\0';
}

// The document key is written at byte 5 and brings its own NUL, which lands at byte 13.
void LlaveDocClpv(char* out, const char* cabecera, bool compras) {
  std::memcpy(out, cabecera + (compras ? reg::kCompCveClpv : reg::kFactCveClpv), reg::kLonClave);
  (compras ? llave_comp : llave_fact)(out + reg::kLonClave, cabecera);
}

void LlaveDocFecha(char* out, const char* cabecera, bool compras) {
  const char* f = cabecera + (compras ? reg::kCompFechaDoc : reg::kFactFechaDoc);
  char doc[kLonLlaveDoc + 1];
  (compras ? llave_comp : llave_fact)(doc, cabecera);
  // fech holds day, month, year byte; the key runs year, month, day.
  out[0] = doc[0];
  // For 31 January 2026 the field holds 1F 01 7E and the key gets 7E 01 1F, so keys of one type
  // sort by date.
  out[1] = f[2];
  out[2] = f[1];
  out[3] = f[0];
  std::memcpy(out + 4, doc + 1, reg::kLonDoc);
  out[kLonLlaveDocFecha] = '\0';
}

// Code T662 of record 3 gives "T6620000003".
void LlaveMascara(char* out, const char* codigo, unsigned registro) {
  std::memcpy(out, codigo, kLonCodigo);
  Numero7(out + kLonCodigo, static_cast<long>(registro));
  out[kLonLlaveMascara] = '\0';
}
