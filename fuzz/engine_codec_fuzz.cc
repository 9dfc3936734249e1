// Fuzz target: the field codec and the key builder of the engine tables.
// A field layout, a record and a key from the input: the record becomes a
// row and the row a record again, which must give back every byte a field
// covers (a NaN is refused, never stored); the key becomes the parts of a row
// and the row a key again, which must give back the key's bytes. Nothing may
// crash or read out of bounds.
//
// Input: byte 0 the number of fields (1 ... 16), then per field a type byte
// and a length byte (0 ... 255), then one byte naming the key parts (bit i:
// field i, bit 7: NUM_REG first); the rest is the record, then the key.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/motor/codec.h"

namespace {

// The field types with a column (texts of every code, date, integers, reals, memo).
constexpr short kTipos[] = {1, 2, 15, 23, 34, 37, 3, 4, 5, 6, 7, 35, 36, 8, 9, 22};

// The fixed widths of the numeric types; a text keeps its length.
short Ancho(short tipo, short lon) {
  switch (tipo) {
    case 3: return 3;
    case 4: case 6: return 1;
    case 5: case 7: return 2;
    case 35: case 36: case 8: return 4;
    case 9: case 22: return 8;
    default: return lon;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int n = 1 + data[0] % 16;
  size_t pos = 1;
  if (size < pos + 2u * static_cast<size_t>(n) + 1) return 0;
  std::vector<motor::CampoBDE> campos;
  int offset = 0;
  for (int i = 0; i < n; ++i) {
    motor::CampoBDE c;
    c.tipo = kTipos[data[pos] % (sizeof kTipos / sizeof kTipos[0])];
    c.longitud = Ancho(c.tipo, data[pos + 1]);
    c.nombre = "F" + std::to_string(i);
    c.offset = offset;
    offset += c.longitud;
    campos.push_back(c);
    pos += 2;
  }
  const uint8_t bits = data[pos++];
  std::vector<int> partes;
  if (bits & 0x80) partes.push_back(motor::kParteNumReg);
  for (int i = 0; i < n && i < 7; ++i)
    if (bits & (1 << i)) partes.push_back(i);

  // Record -> row -> record: every covered byte comes back.
  const int lonReg = offset;
  std::vector<unsigned char> reg(static_cast<size_t>(lonReg), 0), vuelta(reg.size(), 0xAA);
  const size_t enReg = std::min(reg.size(), size - pos);
  if (enReg) std::memcpy(reg.data(), data + pos, enReg);
  pos += enReg;
  motor::Fila fila;
  if (motor::RegistroAFila(campos, reg.data(), lonReg, fila) == motor::kOk) {
    motor::FilaARegistro(campos, fila, vuelta.data(), lonReg);
    if (!reg.empty() && std::memcmp(reg.data(), vuelta.data(), reg.size()) != 0) __builtin_trap();
  }
  // A record cut short keeps the texts that fit, and never writes past it.
  if (lonReg > 1) {
    std::vector<unsigned char> corto(static_cast<size_t>(lonReg / 2));
    motor::FilaARegistro(campos, fila, corto.data(), lonReg / 2);
    motor::Fila f2;
    motor::RegistroAFila(campos, corto.data(), lonReg / 2, f2);
  }

  // Key bytes -> row -> key bytes.
  const int lonCve = motor::LongitudClave(partes, campos);
  if (lonCve <= 0 || lonCve > 255 * 8) return 0;
  std::vector<unsigned char> clave(static_cast<size_t>(lonCve), 0), otra(clave.size(), 0);
  const size_t enCve = std::min(clave.size(), size - pos);
  if (enCve) std::memcpy(clave.data(), data + pos, enCve);
  motor::Fila k;
  if (motor::ClaveAFila(partes, campos, clave.data(), static_cast<int>(enCve), k) == motor::kOk) {
    motor::FilaAClave(partes, campos, k, otra.data());
    if (std::memcmp(clave.data(), otra.data(), clave.size()) != 0) __builtin_trap();
  }
  return 0;
}
