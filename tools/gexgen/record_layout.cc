/*
 * Turns field descriptions held in the program's resources into byte offsets, and moves values in
 * and out of raw record buffers at those offsets. A layout object walks its description once, on
 * construction, and keeps the offsets in a vector parallel to the fields. Buscar then answers a
 * Campo, which the caller passes with the buffer to the Put and Get functions. A missing resource,
 * an unknown name or a Put of the wrong kind ends the process in Falla, so callers have no error
 * to test.
 */
#include "tools/gexgen/record_layout.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/message.h"
#include "platform/resources.h"

namespace gexgen {
namespace {

enum class Almacen { kTexto, kCar, kEntero, kReal, kFecha, kOtro };

// Types outside these lists give kOtro, which no Put function asks for, so Comprueba turns such a
// field away whichever one is called.
Almacen AlmacenDe(std::uint16_t tipo) {
  switch (tipo) {
    case 1: case 15: case 16: case 17: case 34: case 38:
      return Almacen::kCar;
    case 2: case 18: case 19: case 20: case 21: case 23: case 24: case 31: case 33:
      return Almacen::kTexto;
    case 3:
      return Almacen::kFecha;
    case 4: case 5: case 6: case 7: case 35: case 36:
      return Almacen::kEntero;
    case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 22: case 30: case 32:
      return Almacen::kReal;
    default:
      return Almacen::kOtro;
  }
}

std::span<const std::uint8_t> Recurso(std::uint16_t id) {
  const plat::Resource* r = plat::FindIn(plat::ProgramModule(), plat::kRcData, id);
  if (!r) Falla("gexgen: falta el recurso %u", id);
  return r->data;
}

void Comprueba(Campo c, Almacen a, const char* que) {
  if (AlmacenDe(c.tipo) != a) Falla("gexgen: el campo de tipo %u no guarda %s", c.tipo, que);
}

}  // namespace

void Falla(const char* fmt, ...) {
  char text[300];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  // The messages hold single-byte accented letters such as \xF3, hence the conversion before
  // printing.
  std::fprintf(stderr, "%s\n", plat::ToUtf8(text).c_str());
  std::exit(1);
}

// Fields that are not stored get an offset too, so that offsets_ and tabla_.campos share one
// index, but they take no room: lengths 5, 2 (not stored) and 8 give offsets 0, 5 and 5.
RecordLayout::RecordLayout(std::uint16_t idDesc) : id_(idDesc) {
  if (!LeeDescTabla(Recurso(idDesc), tabla_)) Falla("gexgen: descripci\xF3n %u ilegible", idDesc);
  std::uint16_t off = 0;
  for (const DescCampo& c : tabla_.campos) {
    offsets_.push_back(off);
    if (c.Almacenado()) off = static_cast<std::uint16_t>(off + c.longitud);
  }
}

Campo RecordLayout::Buscar(std::string_view name) const {
  for (std::size_t i = 0; i < tabla_.campos.size(); ++i) {
    const DescCampo& c = tabla_.campos[i];
    if (c.nombre == name && c.Almacenado()) return Campo{offsets_[i], c.longitud, c.tipo};
  }
  Falla("gexgen: la tabla %u no tiene el campo %.*s", id_, static_cast<int>(name.size()), name.data());
}

void RecordLayout::Limpia(char* rec, int lon) const {
  std::memset(rec, 0, static_cast<std::size_t>(lon));
  for (std::size_t i = 0; i < tabla_.campos.size(); ++i) {
    const DescCampo& c = tabla_.campos[i];
    // A text field that would run past lon keeps its zeros: with lon 10, one of 4 bytes at offset
    // 8 is skipped.
    if (c.Almacenado() && AlmacenDe(c.tipo) == Almacen::kTexto && offsets_[i] + c.longitud <= lon)
      std::memset(rec + offsets_[i], ' ', c.longitud);
  }
}

std::vector<std::uint16_t> Componentes(std::uint16_t idCompuesta) {
  std::vector<std::uint16_t> ids;
  if (!LeeDescCompuesta(Recurso(idCompuesta), ids) || ids.size() != 2)
    Falla("gexgen: descripci\xF3n compuesta %u ilegible", idCompuesta);
  return ids;
}

ControlLayout::ControlLayout(std::uint16_t idControl) {
  if (!LeeDescControl(Recurso(idControl), campos_)) Falla("gexgen: descripci\xF3n %u ilegible", idControl);
  std::uint16_t off = 0;
  for (const DescCampo& c : campos_) {
    offsets_.push_back(off);
    // Unlike in RecordLayout, every field takes up room here; Almacenado() plays no part.
    off = static_cast<std::uint16_t>(off + c.longitud);
  }
}

// Lets a caller ask first about a field that may be absent, since Buscar would stop the program.
bool ControlLayout::Hay(std::string_view name) const {
  for (const DescCampo& c : campos_)
    if (c.nombre == name) return true;
  return false;
}

Campo ControlLayout::Buscar(std::string_view name) const {
  for (std::size_t i = 0; i < campos_.size(); ++i)
    if (campos_[i].nombre == name) return Campo{offsets_[i], campos_[i].longitud, campos_[i].tipo};
  Falla("gexgen: el registro de control no tiene el campo %.*s", static_cast<int>(name.size()),
        name.data());
}

void PutTexto(char* rec, Campo c, std::string_view text) {
  Comprueba(c, Almacen::kTexto, "texto");
  const std::size_t n = text.size() < c.lon ? text.size() : c.lon;
  std::memcpy(rec + c.off, text.data(), n);
  // In a field of 5, "AB" is followed by 3 blanks; a text of 7 is cut to 5 and this fills nothing.
  std::memset(rec + c.off + n, ' ', c.lon - n);
}

void PutCar(char* rec, Campo c, char v) {
  Comprueba(c, Almacen::kCar, "un car\xE1" "cter");
  rec[c.off] = v;
}

void PutEntero(char* rec, Campo c, long v) {
  Comprueba(c, Almacen::kEntero, "un entero");
  auto u = static_cast<unsigned long>(v);
  // 300 (0x012C) in a 2-byte field becomes 2C 01; higher bytes that do not fit are dropped.
  for (int i = 0; i < c.lon; ++i) rec[c.off + i] = static_cast<char>(u >> (8 * i));
}

void PutReal(char* rec, Campo c, double v) {
  Comprueba(c, Almacen::kReal, "un real");
  if (c.lon == 4) {
    const float f = static_cast<float>(v);
    std::memcpy(rec + c.off, &f, 4);
  } else {
    // Any length but 4 is written as 8 bytes, so the buffer must have room for them. memcpy is
    // used because the offset need not be aligned for a double.
    std::memcpy(rec + c.off, &v, 8);
  }
}

void PutFecha(char* rec, Campo c, fech f) {
  Comprueba(c, Almacen::kFecha, "una fecha");
  std::memcpy(rec + c.off, &f, sizeof f);
}

// The view points into rec and keeps the padding blanks; it is good only while the buffer lives
// unchanged.
std::string_view GetTexto(const char* rec, Campo c) { return {rec + c.off, c.lon}; }

double GetReal(const char* rec, Campo c) {
  if (c.lon == 4) {
    float f;
    std::memcpy(&f, rec + c.off, 4);
    return f;
  }
  double d;
  std::memcpy(&d, rec + c.off, 8);
  return d;
}

}  // namespace gexgen
