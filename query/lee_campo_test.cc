#include "query/lee_campo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/fech.h"

namespace {

CampoDesc Campo(std::int16_t off, std::int16_t lon, std::int16_t tipo) {
  CampoDesc c{};
  std::snprintf(c.nombre, sizeof c.nombre, "<Campo>");
  c.off = off;
  c.lon = lon;
  c.tipo = tipo;
  return c;
}

TEST(LeeCampo, FieldsAreReadInPlaceByTheirStorage) {
  char registro[kLonRegistro] = {};
  std::memcpy(registro + 10, "ANA\0XYZ", 7);                // a text ends at its first zero byte
  std::memcpy(registro + 20, "LUIS  ", 6);                  // a full text keeps its blanks
  const double saldo = -1234.5;
  std::memcpy(registro + 30, &saldo, sizeof saldo);
  std::memcpy(registro + 40, "\x10\x27", 2);                // 10000 in 16 bits
  std::memcpy(registro + 50, "\x02\x02\x64", 3);            // 2 February 2000
  std::memcpy(registro + 60, "\xFF\xFF\xFF\xFF", 4);        // -1 signed, 4294967295 unsigned
  std::memcpy(registro + 70, "\x2C\x01", 2);                // 300 in two bytes of a 32-bit type
  // The last byte of the record: a field may end there.
  registro[kLonRegistro - 1] = 'z';
  char trabajo[kLonTrabajo];
  const struct {
    CampoDesc campo;
    std::string texto;
    double numero;
    bool es_texto;
  } casos[] = {
      {Campo(10, 7, 2), "ANA", 3, true},
      {Campo(20, 6, 2), "LUIS  ", 6, true},
      {Campo(10, 1, 1), "A", 1, true},
      {Campo(30, 8, 9), "", -1234.5, false},  // its bytes start with a zero byte
      {Campo(40, 2, 5), "\x10\x27", 10000, false},
      {Campo(50, 3, 3), "\x02\x02\x64", static_cast<double>(u_fecha_dia(fech{2, 2, 100})), false},
      {Campo(60, 4, 36), "\xFF\xFF\xFF\xFF", -1, false},
      {Campo(60, 4, 35), "\xFF\xFF\xFF\xFF", 4294967295.0, false},
      // Shorter than its storage: the missing bytes read as zero, whatever
      // follows the field in the record.
      {Campo(70, 2, 36), "\x2C\x01", 300, false},
      {Campo(60, 1, 5), "\xFF", 255, false},
      {Campo(kLonRegistro - 1, 1, 2), "z", 1, true},
      // Outside the record, past its end or too long: empty.
      {Campo(kLonRegistro - 1, 2, 2), "", 0, true},
      {Campo(-1, 4, 2), "", 0, true},
      {Campo(0, kLonTrabajo - 8, 2), "", 0, true},
      {Campo(30, 0, 9), "", 0, false},
  };
  for (const auto& c : casos) {
    const ValorCampo v = LeeCampo(c.campo, registro, trabajo);
    EXPECT_EQ(std::string(v.texto, static_cast<std::size_t>(v.lon)), c.texto) << c.campo.off << " " << c.campo.tipo;
    EXPECT_EQ(v.es_texto, c.es_texto) << c.campo.off << " " << c.campo.tipo;
    EXPECT_DOUBLE_EQ(v.numero, c.numero) << c.campo.off << " " << c.campo.tipo;
  }
  // Without a record every field is empty.
  const ValorCampo v = LeeCampo(Campo(30, 8, 9), nullptr, trabajo);
  EXPECT_EQ(v.lon, 0);
  EXPECT_EQ(v.numero, 0);
}

}  // namespace
