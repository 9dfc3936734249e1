// Reading a field of the current record (see lee_campo.h).
#include "query/lee_campo.h"

#include <array>
#include <cstring>

#include "base/fech.h"

namespace {

// Storage class of the data types 0 ... 63 (the table of lee_campo.h); every
// other type is a text.
constexpr std::array<Almacen, 64> kAlmacenes = [] {
  std::array<Almacen, 64> a{};
  a.fill(Almacen::kTexto);
  a[3] = Almacen::kFecha;
  for (int t : {4, 5, 6, 7, 35, 36}) a[t] = Almacen::kEntero;
  for (int t : {8, 9, 10, 11, 12, 13, 14, 22, 30, 32}) a[t] = Almacen::kReal;
  return a;
}();

// The widest storage: a number reads at most this many bytes.
constexpr int kAnchoNumero = 8;

std::uint32_t Le16(const unsigned char* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }

std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

double Entero(std::int16_t tipo, const unsigned char* p) {
  switch (tipo) {
    case 4: return p[0];
    case 6: return static_cast<std::int8_t>(p[0]);
    case 5: return Le16(p);
    case 7: return static_cast<std::int16_t>(Le16(p));
    case 35: return Le32(p);
    default: return static_cast<std::int32_t>(Le32(p));
  }
}

double Real(std::int16_t tipo, const unsigned char* p) {
  if (tipo == 8) {
    const std::uint32_t bits = Le32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  const std::uint64_t bits = (static_cast<std::uint64_t>(Le32(p + 4)) << 32) | Le32(p);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

double DiaDe(const unsigned char* p) {
  fech f;
  f.dia = static_cast<std::int8_t>(p[0]);
  f.mes = static_cast<std::int8_t>(p[1]);
  f.anio = p[2];
  if (f.dia < 1 || f.mes < 1) return 0;  // no date
  return u_fecha_dia(f);
}

// Length of the text of n bytes at p: up to its first zero byte.
std::int16_t LonTexto(const char* p, std::size_t n) {
  const void* cero = std::memchr(p, 0, n);
  return static_cast<std::int16_t>(cero != nullptr ? static_cast<const char*>(cero) - p : n);
}

// AlmacenDe, inside this file (an exported function is not inlined).
Almacen Almacen_(std::int16_t tipo) {
  return tipo >= 0 && tipo < static_cast<int>(kAlmacenes.size()) ? kAlmacenes[tipo] : Almacen::kTexto;
}

}  // namespace

Almacen AlmacenDe(std::int16_t tipo) { return Almacen_(tipo); }

ValorCampo LeeCampo(const CampoDesc& campo, const char* registro, char* trabajo) {
  const bool dentro = registro != nullptr && campo.off >= 0 && campo.lon > 0 &&
                      campo.off + campo.lon <= kLonRegistro && campo.lon < kLonTrabajo - 8;
  const std::size_t lon = dentro ? static_cast<std::size_t>(campo.lon) : 0;
  const char* bytes = dentro ? registro + campo.off : "";

  ValorCampo v;
  v.texto = bytes;
  v.lon = LonTexto(bytes, lon);
  const Almacen almacen = Almacen_(campo.tipo);
  if (almacen == Almacen::kTexto) {
    v.es_texto = true;
    v.numero = v.lon;
    return v;
  }
  // A number shorter than its storage is read from the cleared work area.
  if (lon < kAnchoNumero) {
    std::memset(trabajo, 0, kAnchoNumero);
    std::memcpy(trabajo, bytes, lon);
    bytes = trabajo;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  v.es_texto = false;
  v.numero = almacen == Almacen::kFecha    ? DiaDe(p)
             : almacen == Almacen::kEntero ? Entero(campo.tipo, p)
                                           : Real(campo.tipo, p);
  return v;
}
