// Test fixture of the formula tests: two small tables with a field of every
// storage, their records, and the file position map that places them.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "base/base_lib.h"
#include "query/lee_campo.h"
#include "query/posicion.h"
#include "query/tabla.h"

namespace prueba {

// Customers (data file 22, slot 0) and salesmen (data file 30, slot 8).
inline CampoDesc kCamposClie[] = {
    {"<Clie-Nombre>", 10, 2, 2, 0, 0},
    {"<Clie-Status>", 1, 1, 1, 10, 0},
    {"<Clie-Alma>", 1, 4, 4, 11, 0},
    {"<Clie-Bloq>", 1, 6, 6, 12, 0},
    {"<Clie-Partidas>", 2, 5, 5, 13, 0},
    {"<Clie-Dias>", 2, 7, 7, 15, 0},
    {"<Clie-Descuento>", 4, 8, 8, 17, 0},
    {"<Clie-Saldo>", 8, 9, 9, 21, 0},
    {"<Clie-Fecha>", 3, 3, 3, 29, 0},
    {"<Clie-Regs>", 4, 35, 35, 32, 0},
    {"<Clie-Obser>", 4, 36, 36, 36, 0},
    {"<Clie-Tel\xE9" "fono>", 6, 2, 2, 40, 0},
    {"<Clie-Vend>", 5, 2, 2, 46, 21210},
    {"<N>", 120, 2, 2, 100, 0},  // a long text: 120 bytes of 'n'
};
inline CampoDesc kCamposVend[] = {
    {"<Vend-Nombre>", 8, 2, 2, 5, 0},
};
inline tabla kTablas[] = {
    {kCamposClie, "Clientes", 22, 0, 14, 21200},
    {kCamposVend, "Vendedores", 30, 8, 1, 21210},
};
constexpr std::int16_t kNumTablas = 2;

template <typename T>
void Pon(char* registro, int off, T valor) {
  std::memcpy(registro + off, &valor, sizeof valor);
}

// The current records of a query run, with one customer and its salesman.
struct Registros {
  char buffers[kNumRegistros][kLonRegistro] = {};
  char* records[kNumRegistros];

  Registros() {
    for (int i = 0; i < kNumRegistros; ++i) records[i] = buffers[i];
    // The map places file 22 in slot 0 and file 30 in slot 8.
    static const std::uint8_t mapa[] = {2, 0, 22, 0, 0, 0, 30, 0, 8, 0};
    BaseLib::CargaPosiciones(mapa);
    char* c = buffers[0];
    std::memcpy(c, "ANA LOPEZ ", 10);
    c[10] = 'A';
    Pon<std::uint8_t>(c, 11, 200);
    Pon<std::int8_t>(c, 12, -5);
    Pon<std::uint16_t>(c, 13, 60000);
    Pon<std::int16_t>(c, 15, -300);
    Pon<float>(c, 17, 1.5f);
    Pon<double>(c, 21, 1234.5);
    c[29] = 2;    // 2 February 2000
    c[30] = 2;
    c[31] = 100;
    Pon<std::uint32_t>(c, 32, 4000000000u);
    Pon<std::int32_t>(c, 36, -7);
    std::memcpy(c + 40, "555-12", 6);
    std::memcpy(c + 46, "V01  ", 5);
    std::memset(c + 100, 'n', 120);
    std::memcpy(buffers[8] + 5, "LUIS    ", 8);
  }
};

// The number laid in the mask of numeric results ("##,###,###,###,###.###").
inline std::string EnMascara(const std::string& digitos) {
  return std::string(22 - digitos.size(), ' ') + digitos;
}

}  // namespace prueba
