// Reading a field of the current record (see lee_campo.h).
#include "query/lee_campo.h"

#include <cstring>

#include "base/fech.h"
#include "platform/byte_order.h"

namespace {

// The widest storage: a number reads at most this many bytes.
constexpr std::size_t kAnchoNumero = 8;

double Entero(std::int16_t tipo, const unsigned char* p) {
  switch (tipo) {
    case 4: return p[0];
    case 6: return static_cast<std::int8_t>(p[0]);
    case 5: return GetU16le(p);
    case 7: return static_cast<std::int16_t>(GetU16le(p));
    case 35: return GetU32le(p);
    default: return static_cast<std::int32_t>(GetU32le(p));
  }
}

double Real(std::int16_t tipo, const unsigned char* p) {
  if (tipo == 8) {
    const std::uint32_t bits = GetU32le(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  const std::uint64_t bits = GetU64le(p);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

double DiaDe(const unsigned char* p) {
  fech f;
  f.dia = static_cast<std::int8_t>(p[0]);
  f.mes = static_cast<std::int8_t>(p[1]);
  f.anio = p[2];
  // Day and month are read as signed bytes, so values from 0x80 up are negative and also give 0.
  if (f.dia < 1 || f.mes < 1) return 0;  // no date
  return u_fecha_dia(f);
}

}  // namespace

Almacen AlmacenDe(std::int16_t tipo) { return lee_campo::De(tipo); }

// trabajo needs room for eight bytes, but is written only when lon is below eight.
double lee_campo::Numero(Almacen almacen, std::int16_t tipo, const char* bytes, std::size_t lon,
                         char* trabajo) {
  // A number shorter than its storage is read from the cleared work area.
  if (lon < kAnchoNumero) {
    std::memset(trabajo, 0, kAnchoNumero);
    std::memcpy(trabajo, bytes, lon);
    bytes = trabajo;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  return almacen == Almacen::kFecha    ? DiaDe(p)
         : almacen == Almacen::kEntero ? Entero(tipo, p)
                                       : Real(tipo, p);
}
