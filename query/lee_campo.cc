// Reading a field of the current record (see lee_campo.h).
#include "query/lee_campo.h"

#include <cstring>

#include "base/fech.h"

Almacen AlmacenDe(std::int16_t tipo) {
  switch (tipo) {
    case 3:
      return Almacen::kFecha;
    case 4: case 5: case 6: case 7: case 35: case 36:
      return Almacen::kEntero;
    case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 22: case 30: case 32:
      return Almacen::kReal;
    default:
      return Almacen::kTexto;
  }
}

namespace {

std::uint32_t Le(const unsigned char* p, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

double Entero(std::int16_t tipo, const unsigned char* p) {
  switch (tipo) {
    case 4: return p[0];
    case 6: return static_cast<std::int8_t>(p[0]);
    case 5: return Le(p, 2);
    case 7: return static_cast<std::int16_t>(Le(p, 2));
    case 35: return Le(p, 4);
    default: return static_cast<std::int32_t>(Le(p, 4));
  }
}

double Real(std::int16_t tipo, const unsigned char* p) {
  if (tipo == 8) {
    const std::uint32_t bits = Le(p, 4);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  const std::uint64_t bits = (static_cast<std::uint64_t>(Le(p + 4, 4)) << 32) | Le(p, 4);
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

}  // namespace

ValorCampo LeeCampo(const CampoDesc& campo, const char* registro, char* trabajo) {
  // The storage widths read at most 8 bytes, a text its length and a NUL.
  const bool dentro = registro != nullptr && campo.off >= 0 && campo.lon > 0 &&
                      campo.off + campo.lon <= kLonRegistro && campo.lon < kLonTrabajo - 8;
  const std::size_t lon = dentro ? static_cast<std::size_t>(campo.lon) : 0;
  std::memset(trabajo, 0, lon + 9);
  if (dentro) std::memcpy(trabajo, registro + campo.off, lon);

  ValorCampo v;
  v.texto = trabajo;
  v.lon = static_cast<std::int16_t>(std::strlen(trabajo));
  const auto* bytes = reinterpret_cast<const unsigned char*>(trabajo);
  switch (AlmacenDe(campo.tipo)) {
    case Almacen::kTexto:
      v.es_texto = true;
      v.numero = v.lon;
      break;
    case Almacen::kFecha:
      v.es_texto = false;
      v.numero = DiaDe(bytes);
      break;
    case Almacen::kEntero:
      v.es_texto = false;
      v.numero = Entero(campo.tipo, bytes);
      break;
    case Almacen::kReal:
      v.es_texto = false;
      v.numero = Real(campo.tipo, bytes);
      break;
  }
  return v;
}
