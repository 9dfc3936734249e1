// The values of the predefined measures (see valores_acum.h).
#include "stats/valores_acum.h"

#include <cstdlib>
#include <cstring>

#include "stats/gex_lib.h"
#include "stats/inf_gener_est.h"
#include "stats/redondeo.h"

namespace {

// Copies the field out byte by byte because the record's offsets (39, 55, 63) are not aligned for
// a double. The sign is tested before the cast: -8 turned unsigned plus 8 would wrap to 0 and pass
// the size test.
template <class T>
T Lee(Registro reg, long off) {
  T v{};
  if (off >= 0 && static_cast<std::size_t>(off) + sizeof v <= reg.size())
    std::memcpy(&v, reg.data() + off, sizeof v);
  return v;
}
double D(Registro reg, long off) { return Lee<double>(reg, off); }
double F(Registro reg, long off) { return g_ftod(Lee<float>(reg, off)); }

// A null formula is worth 0. A text without a leading number converts to 0 and so reads the double
// at the start of the record.
double PorDefecto(const char* formula, Registro reg) {
  return formula != nullptr ? D(reg, std::strtol(formula, nullptr, 10)) : 0.0;
}

// Inventory movements.
constexpr long kMovTipo = 16;
constexpr long kMovCantidad = 39;
constexpr long kMovPrecio = 55;
constexpr long kMovCosto = 63;
constexpr int kPrimeraSalida = 51;

}  // namespace

std::int16_t OffCampoClpv(int codigo) {
  switch (codigo) {
    case 0: return 260;
    case 1: return 230;
    case 2: return 252;
    case 3: return 244;
    default: return -1;
  }
}

double ValorClpv(int codigo, const char* formula, Registro reg) {
  const std::int16_t off = OffCampoClpv(codigo);
  if (off < 0) return PorDefecto(formula, reg);
  // Code 1 is the one 16-bit field; read as a double it would take in the six bytes that follow
  // it.
  return codigo == 1 ? static_cast<double>(Lee<std::int16_t>(reg, off)) : D(reg, off);
}

double ValorInve(int codigo, const char* formula, bool enPesos, Registro reg) {
  switch (codigo) {
    case 0: case 1: return enPesos ? D(reg, 211) : D(reg, 203);
    case 2: return D(reg, 187) * D(reg, 179);
    case 3: return D(reg, 195) * D(reg, 179);
    case 4: return D(reg, 160) * D(reg, 195);
    case 5: return (D(reg, 179) - D(reg, 171)) * D(reg, 195);
    default: return PorDefecto(formula, reg);
  }
}

double ValorMinv(int codigo, const char* formula, bool enPesos, const std::uint8_t* tmovs, Registro reg) {
  const int tipo = Lee<std::uint8_t>(reg, kMovTipo);
  const bool entrada = tipo < kPrimeraSalida;
  const double cant = D(reg, kMovCantidad);
  const double precio = D(reg, kMovPrecio);
  const double costo = D(reg, kMovCosto);
  // An exit of 2 at price 5 gives +10 under code 0 and an entry of the same gives -10, so entries
  // take away from what exits add up.
  const double sigEntradas = entrada ? -1 : 1;  // negated for entries
  const double sigSalidas = entrada ? 1 : -1;   // negated for exits
  // The quantity as it is for a type in mas, negated for one in menos, and 0 for the others, which
  // drops those movements from the measure.
  const auto Tipo = [&](std::initializer_list<int> mas, std::initializer_list<int> menos) {
    for (int t : mas)
      if (t == tipo) return cant;
    for (int t : menos)
      if (t == tipo) return -cant;
    return 0.0;
  };
  switch (codigo) {
    case 0: return precio * cant * sigEntradas;
    case 1: return costo * cant * sigEntradas;
    case 2: return costo * cant * sigSalidas;
    case 3: return cant * sigEntradas;
    case 4: return cant * sigSalidas;
    case 5: {
      // These three types are left out of the margin altogether, in money and in units.
      if (tipo == 1 || tipo == 52 || tipo == 57) return 0;
      // A movement without cost has no margin over it.
      const double v = enPesos ? precio * cant - costo * cant
                               : (costo != 0 ? (precio - costo) * cant / costo : 0.0);
      return v * sigEntradas;
    }
    case 6: return (entrada ? cant : -cant) * (enPesos ? costo : 1);
    case 7: return Tipo({51}, {4, 2}) * (enPesos ? precio : 1);
    case 8: return Tipo({1}, {52, 57}) * (enPesos ? costo : 1);
    case 9: {
      // The first byte of the set can accept every type; otherwise the type must be marked in it.
      // A null set accepts none.
      const bool acepta = tmovs != nullptr && (tmovs[0] == kTmovsTodos || TieneMovimiento(tmovs, tipo));
      return acepta ? cant * (enPesos ? costo : 1) * sigSalidas : 0.0;
    }
    case 10: return Tipo({51}, {4}) * (enPesos ? precio : 1);
    case 11: return Tipo({2}, {}) * (enPesos ? precio : 1);
    case 12: return Tipo({1}, {57}) * (enPesos ? costo : 1);
    case 13: return Tipo({52}, {}) * (enPesos ? costo : 1);
    default: return PorDefecto(formula, reg);
  }
}

double ValorDocto(int codigo, FormaDocto forma, const char* formula, bool enPesos,
                  const DoctoEst& docto, Registro reg) {
  if (codigo != 2 && codigo != 3) return PorDefecto(formula, reg);
  const char tipoDoc = static_cast<char>(Lee<std::uint8_t>(reg, 1));
  // The letter's case matters: 'd' is a return in purchases, 'D' in sales. Under any other filter
  // type nothing is a return, so those documents count under code 2 and give 0 under code 3.
  const bool esDevolucion = docto.compras ? (docto.tipoFiltro == 'C' && tipoDoc == 'd')
                                          : (docto.tipoFiltro == 'F' && tipoDoc == 'D');
  // Code 2 counts what is no return, code 3 only returns.
  if (esDevolucion != (codigo == 3)) return 0;
  if (forma == FormaDocto::kEncabezado) {
    // A header carries amounts but no units, and it gives nothing while lines of the document are
    // still to come.
    if (!enPesos || docto.pendientes) return 0;
    if (!docto.compras) return D(reg, 37) - D(reg, 61);
    return D(reg, 41) - D(reg, 65) + (codigo == 2 ? D(reg, 81) : 0.0);
  }
  const double cant = D(reg, 25);
  if (!enPesos) return cant;
  // For example 2 units at 10 with 50 % off and 1 in the field at 41: 2 * 10 * 0.5 + 1 = 11.
  if (docto.compras) return cant * D(reg, 49) * (1 - F(reg, 65) / 100) + D(reg, 41);
  const double u = GexLib::parm[GexLib::kParmRedondeo] == 'S' ? 1.0 : 0.01;
  // The gross amount is rounded before the discounts and the net again after them. The three
  // discounts apply one upon the other: 30 less 10 % is 27, less 5 % is 25.65, or 26 when rounding
  // to whole units.
  const double bruto = g_redo(cant * D(reg, 41), u);
  return g_redo(bruto * (1 - F(reg, 65) / 100) * (1 - F(reg, 69) / 100) * (1 - F(reg, 73) / 100),
                u);
}

double ValorAcumulado(int codigo, std::int16_t bloque, bool anual, std::int16_t fuente,
                      std::span<std::uint8_t> reg) {
  constexpr std::size_t kDia = 200;
  constexpr std::size_t kMes = 201;
  // The date is written into the caller's own record before the code is looked at, so it changes
  // even when the answer is 0.
  if (reg.size() > kDia) reg[kDia] = 1;
  if (anual && reg.size() > kMes) reg[kMes] = 1;
  const Registro r(reg.data(), reg.size());
  // The returns have a single pair of fields, so bloque plays no part here.
  if (codigo == 1) return D(r, 80) - D(r, 88);
  if (codigo != 0) return 0;
  // Per block: the amount, what is subtracted from it, and the value added for purchases. Block 1
  // with 200, 20 and 2 gives 180, or 182 for purchases.
  static constexpr long kBloques[][3] = {{0, 8, 32}, {40, 48, 72}, {120, 128, 152}, {160, 168, 192}};
  if (bloque < 0 || bloque > 3) return 0;
  const long* b = kBloques[bloque];
  return D(r, b[0]) - D(r, b[1]) + (fuente == kFuenteAcumCompras ? D(r, b[2]) : 0.0);
}
