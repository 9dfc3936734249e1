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
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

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
inline ValorCampo LeeCampo(const CampoDesc& campo, const char* registro, char* trabajo);

// The bytes of field `campo` of `registro` that LeeCampo reads (none for a
// field it reads as empty), for a reader that needs no number; and whether a
// field lies where its bytes are read in every record.
inline std::string_view BytesCampo(const CampoDesc& campo, const char* registro);
inline bool CampoDentro(const CampoDesc& campo);

// ---------------------------------------------------------------------------
// Inline: every evaluation reads its fields through LeeCampo.

namespace lee_campo {

// Storage class of the data types 0 ... 63 (the table above); every other
// type is a text.
inline constexpr std::array<Almacen, 64> kAlmacenes = [] {
  std::array<Almacen, 64> a{};
  a.fill(Almacen::kTexto);
  a[3] = Almacen::kFecha;
  for (int t : {4, 5, 6, 7, 35, 36}) a[t] = Almacen::kEntero;
  for (int t : {8, 9, 10, 11, 12, 13, 14, 22, 30, 32}) a[t] = Almacen::kReal;
  return a;
}();

inline Almacen De(std::int16_t tipo) {
  return tipo >= 0 && tipo < static_cast<int>(kAlmacenes.size()) ? kAlmacenes[tipo] : Almacen::kTexto;
}

// The value of a field of numeric storage (almacen is not kTexto) whose lon
// bytes lie at bytes.
double Numero(Almacen almacen, std::int16_t tipo, const char* bytes, std::size_t lon, char* trabajo);

}  // namespace lee_campo

inline bool CampoDentro(const CampoDesc& campo) {
  return campo.off >= 0 && campo.lon > 0 && campo.off + campo.lon <= kLonRegistro &&
         campo.lon < kLonTrabajo - 8;
}

inline std::string_view BytesCampo(const CampoDesc& campo, const char* registro) {
  return registro != nullptr && CampoDentro(campo)
             ? std::string_view(registro + campo.off, static_cast<std::size_t>(campo.lon))
             : std::string_view("", 0);
}

inline ValorCampo LeeCampo(const CampoDesc& campo, const char* registro, char* trabajo) {
  const std::string_view b = BytesCampo(campo, registro);
  const std::size_t lon = b.size();
  const char* bytes = b.data();
  const void* cero = std::memchr(bytes, 0, lon);
  ValorCampo v;
  v.texto = bytes;
  v.lon = static_cast<std::int16_t>(cero != nullptr ? static_cast<const char*>(cero) - bytes : lon);
  const Almacen almacen = lee_campo::De(campo.tipo);
  v.es_texto = almacen == Almacen::kTexto;
  v.numero = v.es_texto ? v.lon : lee_campo::Numero(almacen, campo.tipo, bytes, lon, trabajo);
  return v;
}
