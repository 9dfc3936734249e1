// The values the predefined measures take from the record being walked.
// Offsets are those of the GEX records (8-byte doubles, 4-byte floats,
// little-endian 16-bit integers). A field that does not lie wholly inside
// the record reads as 0. A formula that names no predefined measure (code
// -1 or unknown) takes the double at the offset the formula gives as a
// decimal number.
#pragma once
#include <cstdint>
#include <span>

using Registro = std::span<const std::uint8_t>;

// Customers and suppliers: the offset of a code's field (code 0: 260, 1:
// 230, 2: 252, 3: 244), -1 for others; and its value (the 16-bit credit days
// of code 1, the doubles of the others).
std::int16_t OffCampoClpv(int codigo);
double ValorClpv(int codigo, const char* formula, Registro reg);

// Inventory (record of INVE).
//   0, 1  in money: double at 211; in units: double at 203
//   2     average cost (187) x stock (179)     3  last cost (195) x stock
//   4     to receive (160) x last cost         5  (stock - pending (171)) x last cost
double ValorInve(int codigo, const char* formula, bool enPesos, Registro reg);

// Inventory movements: type byte at 16, quantity at 39, price at 55, cost at
// 63; types below 51 enter stock, the others leave it. tmovs is the
// accumulator's movement-type set (code 9). The signs of the unit codes 3
// and 4 are the same whatever the number of accumulators of the statistic.
double ValorMinv(int codigo, const char* formula, bool enPesos, const std::uint8_t* tmovs, Registro reg);

// Documents: which record a function reads.
enum class FormaDocto { kEncabezado, kPartida };
struct DoctoEst {
  bool compras = false;    // the statistic is on purchases (COMP)
  char tipoFiltro = 'F';   // the filter's document type: F sales, C purchases
  bool pendientes = false; // lines of the current document are still to come
};
// Codes 2 and 3 of documents (amounts and returns) in the header or line
// form; other codes the default function on the record.
double ValorDocto(int codigo, FormaDocto forma, const char* formula, bool enPesos,
                  const DoctoEst& docto, Registro reg);

// Codes 0 and 1 over an accumulation record: sets its date (byte 200 day 1,
// and byte 201 month 1 when anual), then block 0-3 of the amounts (code 0;
// purchases' accumulation file, fuente 42, adds the block's third value) or
// the returns (code 1).
inline constexpr std::int16_t kFuenteAcumCompras = 42;
double ValorAcumulado(int codigo, std::int16_t bloque, bool anual, std::int16_t fuente,
                      std::span<std::uint8_t> reg);
