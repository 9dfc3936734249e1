// Reading a field of the current record by the storage of its data type.
//
//   DATA TYPE                          STORAGE
//   1, 15, 16, 17, 34, 38              one character
//   2, 18-21, 23, 24, 31, 33           text of the field's length
//   3                                  date: the three-byte fech
//   4 / 6                              8-bit integer, unsigned / signed
//   5 / 7                              16-bit integer, unsigned / signed
//   35 / 36                            32-bit integer, unsigned / signed
//   8                                  32-bit IEEE floating point
//   9-14, 22, 30, 32                   64-bit IEEE floating point
//   any other                          text of the field's length
//
// Numbers lie in the records least significant byte first. A field shorter
// than its storage reads the missing bytes as zero (it is taken into a work
// area cleared to zero first).
#pragma once
#include <cstdint>

#include "query/tabla.h"

// Bytes of a record buffer of the files a formula reads.
constexpr int kLonRegistro = 1016;

enum class Almacen : std::uint8_t { kTexto, kFecha, kEntero, kReal };

// Storage class of a data type (table above).
Almacen AlmacenDe(std::int16_t tipo);

struct ValorCampo {
  const char* texto;  // the field's bytes up to the first zero byte (not terminated:
                      // lon bytes, in the record or the work area)
  std::int16_t lon;   // length of that text
  double numero;      // numeric storage: its value; date: its day number; text: lon
  bool es_texto;      // text storage (texts and one-character fields)
};

// Reads field `campo` of the record `registro` (kLonRegistro bytes, or null:
// an empty record); the work area `trabajo` (at least kLonTrabajo bytes) holds
// a numeric field shorter than its storage. A field that does not lie within
// the record, or of kLonTrabajo - 8 bytes or more, reads as empty.
constexpr int kLonTrabajo = 264;
ValorCampo LeeCampo(const CampoDesc& campo, const char* registro, char* trabajo);
