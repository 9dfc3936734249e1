// The field codec of the engine tables.
#include "base/motor/codec.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/byte_order.h"

namespace motor {
namespace {

// Converts between native record or key bytes and the typed values of a row. CampoAValor and
// ValorACampo handle one field; the record functions walk the field list around them, and the key
// functions walk the parts found by PartesDeExpresion. Reading a record or key stops at the first
// value that cannot be stored, while writing saturates or cuts and reports nothing.
// EscribeRegistro is the common writer behind the FilaARegistro forms, which differ only in where
// a field's value comes from.
void PutLe(unsigned char* p, std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
// Values out of range stop at the nearer bound: 300 for an unsigned byte gives 255, where a plain
// cast would give 44.
std::int64_t Satura(std::int64_t v, std::int64_t lo, std::int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Type 37 is left out because it needs a column type of its own, though its bytes are handled like
// text.
constexpr bool EsTexto(short t) {
  return t == 1 || t == 2 || (t >= 15 && t <= 21) || t == 23 || t == 24 || t == 31 || t == 33 || t == 34;
}
constexpr bool EsDoble(short t) { return (t >= 9 && t <= 14) || t == 22 || t == 30 || t == 32; }

// How a field's bytes hold its value, by field type (looked up once a field
// on the paths that write every field of every row).
enum class Nativo : std::uint8_t { kNinguno, kTexto, kFecha, kU8, kS8, kU16, kS16, kU32, kS32, kFloat, kDouble };
// Must agree with ColumnaDeCampo: a type known there but not here would be read into a value and
// never written back.
constexpr Nativo NativoDeTipo(short t) {
  if (EsTexto(t) || t == 37) return Nativo::kTexto;
  if (EsDoble(t)) return Nativo::kDouble;
  switch (t) {
    case 3: return Nativo::kFecha;
    case 4: return Nativo::kU8;
    case 6: return Nativo::kS8;
    case 5: return Nativo::kU16;
    case 7: return Nativo::kS16;
    case 35: return Nativo::kU32;
    case 36: return Nativo::kS32;
    case 8: return Nativo::kFloat;
    default: return Nativo::kNinguno;
  }
}
constexpr short kTiposConTabla = 64;
// Built at compile time from NativoDeTipo, so the table and the switch cannot differ.
constexpr auto kNativos = [] {
  std::array<Nativo, kTiposConTabla> a{};
  for (short t = 0; t < kTiposConTabla; ++t) a[static_cast<std::size_t>(t)] = NativoDeTipo(t);
  return a;
}();
// Types outside the table give kNinguno, as NativoDeTipo itself would, since it knows none above
// 37. A new type of 64 or more needs a larger kTiposConTabla.
Nativo NativoDe(short t) {
  return t >= 0 && t < kTiposConTabla ? kNativos[static_cast<std::size_t>(t)] : Nativo::kNinguno;
}

}  // namespace

// Unsigned types take the next wider column where their top values need it: 65535 of type 5 does
// not fit a signed 16-bit column. On false, out is left as it was.
bool ColumnaDeCampo(short tipo, TipoColumna& out) {
  if (EsTexto(tipo)) out = TipoColumna::kTexto;
  else if (tipo == 37) out = TipoColumna::kMemo;
  else if (tipo == 3) out = TipoColumna::kFecha;
  else if (tipo == 4 || tipo == 6 || tipo == 7) out = TipoColumna::kEntero16;
  else if (tipo == 5 || tipo == 36) out = TipoColumna::kEntero32;
  else if (tipo == 35) out = TipoColumna::kEntero64;
  else if (tipo == 8 || EsDoble(tipo)) out = TipoColumna::kReal;
  else return false;
  return true;
}

// Gives one column for each field, in the same order, so a field's position is also its column's
// position.
std::vector<Columna> ColumnasDe(std::span<const CampoBDE> campos) {
  std::vector<Columna> out;
  out.reserve(campos.size());
  for (const CampoBDE& c : campos) {
    Columna col;
    col.nombre = c.nombre;
    ColumnaDeCampo(c.tipo, col.tipo);
    col.longitud = static_cast<std::uint16_t>(c.longitud);
    out.push_back(std::move(col));
  }
  return out;
}

// Sets only the member of v that the column type uses; the others keep what they held. A number
// field too short for its type reads as 0, but a short date is refused.
short CampoAValor(const CampoBDE& c, const unsigned char* p, Valor& v) {
  const std::size_t n = c.longitud > 0 ? static_cast<std::size_t>(c.longitud) : 0;
  TipoColumna col;
  if (!ColumnaDeCampo(c.tipo, col)) return kValorInvalido;
  switch (col) {
    case TipoColumna::kTexto:
    case TipoColumna::kMemo:
      v.bytes.assign(reinterpret_cast<const char*>(p), n);
      return kOk;
    case TipoColumna::kFecha:
      if (n < 3) return kValorInvalido;
      // The year goes to the highest bits so that the numbers order like the dates: bytes 15, 3,
      // 124 give 124 << 16 | 3 << 8 | 15 = 8127247.
      v.entero = std::int64_t{p[2]} << 16 | std::int64_t{p[1]} << 8 | p[0];
      return kOk;
    default:
      break;
  }
  switch (c.tipo) {
    case 4:
      v.entero = n >= 1 ? p[0] : 0;
      return kOk;
    case 6:
      // The signed cast makes byte 0xFF read as -1, where type 4 reads it as 255.
      v.entero = n >= 1 ? static_cast<signed char>(p[0]) : 0;
      return kOk;
    case 5:
      v.entero = n >= 2 ? GetU16le(p) : 0;
      return kOk;
    case 7:
      v.entero = n >= 2 ? static_cast<std::int16_t>(GetU16le(p)) : 0;
      return kOk;
    case 35:
      v.entero = n >= 4 ? GetU32le(p) : 0;
      return kOk;
    case 36:
      v.entero = n >= 4 ? static_cast<std::int32_t>(GetU32le(p)) : 0;
      return kOk;
    case 8: {
      float f = 0;
      // Copied with memcpy because a field may start at any offset in the record, so p need not be
      // aligned for a float.
      if (n >= 4) std::memcpy(&f, p, 4);
      if (std::isnan(f)) return kValorInvalido;
      v.real = f;
      return kOk;
    }
    default: {
      double d = 0;
      if (n >= 8) std::memcpy(&d, p, 8);
      if (std::isnan(d)) return kValorInvalido;
      v.real = d;
      return kOk;
    }
  }
}

void ValorACampo(const CampoBDE& c, const Valor& v, unsigned char* p) {
  ValorACampo(c, VistaValor{v.entero, v.real, v.bytes}, p);
}

// A number or date field too short for its type, or a type without native form, leaves the bytes
// at p untouched, so the caller must have set them beforehand.
void ValorACampo(const CampoBDE& c, const VistaValor& v, unsigned char* p) {
  const std::size_t n = c.longitud > 0 ? static_cast<std::size_t>(c.longitud) : 0;
  switch (NativoDe(c.tipo)) {
    case Nativo::kNinguno:
      return;
    case Nativo::kTexto: {
      const std::size_t k = v.bytes.size() < n ? v.bytes.size() : n;
      if (k) std::memcpy(p, v.bytes.data(), k);
      // Clears the rest of the field: "ABC" in a field of 5 is followed by two zero bytes, and no
      // older text shows through.
      std::memset(p + k, 0, n - k);
      return;
    }
    case Nativo::kFecha:
      if (n < 3) return;
      p[0] = static_cast<unsigned char>(v.entero);
      p[1] = static_cast<unsigned char>(v.entero >> 8);
      p[2] = static_cast<unsigned char>(v.entero >> 16);
      return;
    case Nativo::kU8:
      if (n >= 1) p[0] = static_cast<unsigned char>(Satura(v.entero, 0, 255));
      return;
    case Nativo::kS8:
      if (n >= 1) p[0] = static_cast<unsigned char>(Satura(v.entero, -128, 127));
      return;
    case Nativo::kU16:
      if (n >= 2) PutLe(p, static_cast<std::uint64_t>(Satura(v.entero, 0, 65535)), 2);
      return;
    case Nativo::kS16:
      if (n >= 2) PutLe(p, static_cast<std::uint64_t>(Satura(v.entero, -32768, 32767)), 2);
      return;
    case Nativo::kU32:
      if (n >= 4) PutLe(p, static_cast<std::uint64_t>(Satura(v.entero, 0, 0xFFFFFFFFLL)), 4);
      return;
    case Nativo::kS32:
      if (n >= 4) PutLe(p, static_cast<std::uint64_t>(Satura(v.entero, INT32_MIN, INT32_MAX)), 4);
      return;
    case Nativo::kFloat: {
      if (n < 4) return;
      // A finite value beyond the float's range saturates; infinities stay.
      constexpr double kMax = std::numeric_limits<float>::max();
      // The clamp comes before the cast because C++ does not define the conversion of a finite
      // double outside the float's range.
      const double d = std::isinf(v.real) ? v.real : v.real > kMax ? kMax : v.real < -kMax ? -kMax : v.real;
      const float f = static_cast<float>(d);
      std::memcpy(p, &f, 4);
      return;
    }
    case Nativo::kDouble:
      if (n >= 8) std::memcpy(p, &v.real, 8);
      return;
  }
}

// On a failure the fields before the failing one are already replaced, so the row must not be used
// as a whole.
short RegistroAFila(std::span<const CampoBDE> campos, const unsigned char* reg, int longReg, Fila& fila) {
  fila.valores.resize(campos.size());
  for (std::size_t i = 0; i < campos.size(); ++i) {
    const CampoBDE& c = campos[i];
    if (c.offset + c.longitud > longReg) {
      // Cut by the record: a text keeps the bytes inside it, zero bytes
      // after them; any other field is its empty value.
      fila.valores[i] = Valor{};
      TipoColumna col;
      if (ColumnaDeCampo(c.tipo, col) && (col == TipoColumna::kTexto || col == TipoColumna::kMemo)) {
        // With longReg 10, a text of 5 bytes at offset 8 has 2 bytes inside the record; the resize
        // adds 3 zero bytes. A text that starts past the end becomes all zeros.
        const int dentro = c.offset < longReg ? longReg - c.offset : 0;
        fila.valores[i].bytes.assign(reinterpret_cast<const char*>(reg + c.offset), static_cast<std::size_t>(dentro));
        fila.valores[i].bytes.resize(static_cast<std::size_t>(c.longitud), '\0');
      }
      continue;
    }
    if (const short r = CampoAValor(c, reg + c.offset, fila.valores[i]); r != kOk) return r;
  }
  return kOk;
}

namespace {

// The record of the values valorDe(i) of the first n fields.
template <class ValorDe>
void EscribeRegistro(std::span<const CampoBDE> campos, std::size_t n, ValorDe&& valorDe, unsigned char* reg,
                     int longReg) {
  if (longReg <= 0) return;
  // Everything starts at zero, so gaps between fields, fields without a value and numbers cut by
  // the end need no further step.
  std::memset(reg, 0, static_cast<std::size_t>(longReg));
  for (std::size_t i = 0; i < campos.size() && i < n; ++i) {
    const CampoBDE& c = campos[i];
    if (c.offset < 0 || c.offset >= longReg) continue;
    const VistaValor v = valorDe(i);
    // With longReg 10, a text at offset 8 writes at most 2 bytes. A number or date in that place
    // stays zero, since part of its bytes would read as another value.
    if (c.offset + c.longitud > longReg) {
      // Cut by the record: a text gives the bytes that fit.
      TipoColumna col;
      if (ColumnaDeCampo(c.tipo, col) && (col == TipoColumna::kTexto || col == TipoColumna::kMemo)) {
        const std::size_t cabe = static_cast<std::size_t>(longReg - c.offset);
        const std::size_t k = v.bytes.size() < cabe ? v.bytes.size() : cabe;
        if (k) std::memcpy(reg + c.offset, v.bytes.data(), k);
      }
      continue;
    }
    ValorACampo(c, v, reg + c.offset);
  }
}

}  // namespace

// Values pair with fields by position; when the row has fewer values, the remaining fields stay
// zero.
void FilaARegistro(std::span<const CampoBDE> campos, const Fila& fila, unsigned char* reg, int longReg) {
  EscribeRegistro(
      campos, fila.valores.size(),
      [&](std::size_t i) {
        const Valor& v = fila.valores[i];
        return VistaValor{v.entero, v.real, v.bytes};
      },
      reg, longReg);
}

void FilaARegistro(std::span<const CampoBDE> campos, const Fila& fila, std::span<const int> columnaDe,
                   unsigned char* reg, int longReg) {
  EscribeRegistro(
      campos, columnaDe.size(),
      [&](std::size_t i) {
        const int c = columnaDe[i];
        // A column the row does not hold counts like a field without column: the empty view writes
        // zeros.
        if (c < 0 || static_cast<std::size_t>(c) >= fila.valores.size()) return VistaValor{};
        const Valor& v = fila.valores[static_cast<std::size_t>(c)];
        return VistaValor{v.entero, v.real, v.bytes};
      },
      reg, longReg);
}

// Works on the backend's views directly, without building a Fila, so their buffers must stay valid
// until the call returns.
void FilaARegistro(const FormaRegistro& forma, std::span<const VistaValor> columnas, unsigned char* reg) {
  EscribeRegistro(
      forma.campos, forma.columnaDe.size(),
      [&](std::size_t i) {
        const int c = forma.columnaDe[i];
        return c >= 0 && static_cast<std::size_t>(c) < columnas.size() ? columnas[static_cast<std::size_t>(c)]
                                                                        : VistaValor{};
      },
      reg, forma.longReg);
}

// With CLAVE and FECHA as fields 0 and 1, "clave + FECHA+NUM_REG" gives 0, 1, kParteNumReg. Blanks
// around a part are dropped, and the order of the parts is the order of the key bytes.
std::vector<int> PartesDeExpresion(std::string_view e, std::span<const CampoBDE> campos) {
  std::vector<int> partes;
  if (const std::size_t tab = e.find('\t'); tab != std::string_view::npos) e = e.substr(0, tab);
  auto igual = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      char x = a[i], y = b[i];
      if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
      if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
      if (x != y) return false;
    }
    return true;
  };
  while (!e.empty()) {
    const std::size_t mas = e.find('+');
    std::string_view parte = e.substr(0, mas);
    while (!parte.empty() && parte.front() == ' ') parte.remove_prefix(1);
    while (!parte.empty() && parte.back() == ' ') parte.remove_suffix(1);
    // Tested before the fields, so the row number wins over a field of the same name.
    if (igual(parte, "NUM_REG")) {
      partes.push_back(kParteNumReg);
    } else {
      for (std::size_t i = 0; i < campos.size(); ++i)
        if (igual(parte, campos[i].nombre)) {
          partes.push_back(static_cast<int>(i));
          break;
        }
    }
    if (mas == std::string_view::npos) break;
    // Steps over the "+" as well; after a trailing one nothing is left and the loop ends.
    e.remove_prefix(mas + 1);
  }
  return partes;
}

// A text of 8, a date of 3 and NUM_REG make 8 + 3 + 4 = 15. Positions outside campos add nothing,
// just as the two key functions skip them.
int LongitudClave(std::span<const int> partes, std::span<const CampoBDE> campos) {
  int n = 0;
  for (int p : partes) {
    if (p == kParteNumReg) n += 4;
    else if (p >= 0 && static_cast<std::size_t>(p) < campos.size()) n += campos[static_cast<std::size_t>(p)].longitud;
  }
  return n;
}

short ClaveAFila(std::span<const int> partes, std::span<const CampoBDE> campos, const unsigned char* clave, int lon,
                 Fila& fila) {
  // Fields that are no part of the key keep the values they had when the row already has this
  // size.
  fila.valores.resize(campos.size());
  unsigned char buf[256];
  int pos = 0;
  for (int p : partes) {
    const bool numReg = p == kParteNumReg;
    if (!numReg && (p < 0 || static_cast<std::size_t>(p) >= campos.size())) continue;
    const int n = numReg ? 4 : campos[static_cast<std::size_t>(p)].longitud;
    // A part must fit buf, so one longer than 256 bytes is refused before anything is copied.
    if (n < 0 || n > static_cast<int>(sizeof buf)) return kValorInvalido;
    // Allows a partial key: with lon 6, a text part of 8 gets 6 key bytes and 2 zeros, and the
    // parts after it are all zeros.
    for (int i = 0; i < n; ++i) buf[i] = pos + i < lon ? clave[pos + i] : 0;
    pos += n;
    if (numReg) {
      fila.numReg = GetU32be(buf);
      continue;
    }
    const CampoBDE& c = campos[static_cast<std::size_t>(p)];
    if (c.tipo == 3 && n >= 3) std::swap(buf[0], buf[2]);  // year, month, day -> fech
    if (const short r = CampoAValor(c, buf, fila.valores[static_cast<std::size_t>(p)]); r != kOk) return r;
  }
  return kOk;
}

// The result is LongitudClave bytes long only if the row has a value for the field of each part; a
// part skipped here does not advance pos, and the next one takes its place.
void FilaAClave(std::span<const int> partes, std::span<const CampoBDE> campos, const Fila& fila,
                unsigned char* clave) {
  int pos = 0;
  for (int p : partes) {
    if (p == kParteNumReg) {
      const std::uint32_t n = fila.numReg;
      // Most significant byte first makes a byte comparison follow the numbers: 258 becomes 0, 0,
      // 1, 2 and sorts after 255, which is 0, 0, 0, 255.
      clave[pos] = static_cast<unsigned char>(n >> 24);
      clave[pos + 1] = static_cast<unsigned char>(n >> 16);
      clave[pos + 2] = static_cast<unsigned char>(n >> 8);
      clave[pos + 3] = static_cast<unsigned char>(n);
      pos += 4;
      continue;
    }
    if (p < 0 || static_cast<std::size_t>(p) >= campos.size() || static_cast<std::size_t>(p) >= fila.valores.size())
      continue;
    const CampoBDE& c = campos[static_cast<std::size_t>(p)];
    ValorACampo(c, fila.valores[static_cast<std::size_t>(p)], clave + pos);
    // ValorACampo wrote day, month, year; exchanging the ends turns 15, 3, 124 into 124, 3, 15,
    // which ClaveAFila swaps back.
    if (c.tipo == 3 && c.longitud >= 3) std::swap(clave[pos], clave[pos + 2]);
    pos += c.longitud;
  }
}

}  // namespace motor
