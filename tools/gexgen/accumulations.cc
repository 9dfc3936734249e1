// The accumulation files of sales (41, AFACT) and purchases (42, ACOMP): one
// record of 203 bytes per month, from the first month of the company's
// history, in month order:
//
//   OFFSET  SIZE  MEANING
//   0       8     amount of the month's invoices (purchases): sum of can_tot
//   8       8     their discounts: sum of des_tot
//   32      8     purchases: their indirect costs (tot_ind)
//   80      8     amount of the month's returns
//   88      8     their discounts
//   200     3     the month: day 1, month, year - 1900 (fech)
// The other groups of totals (40, 120, 160) stay zero. Cancelled documents
// count nowhere, so that a statistic over these records gives, month by
// month, what one over the documents gives.
#include <cstring>
#include <vector>

#include "base/base_lib.h"
#include "tools/gexgen/company.h"
#include "tools/gexgen/record_layout.h"

namespace gexgen {
namespace {

constexpr short kAcumVentas = 41;
constexpr short kAcumCompras = 42;
constexpr std::size_t kMonto = 0, kDescuento = 8, kIndirectos = 32, kDevMonto = 80, kDevDescuento = 88,
                      kFecha = 200;

void PonDoble(std::vector<char>& rec, std::size_t off, double v) { std::memcpy(rec.data() + off, &v, sizeof v); }

void Escribe(Company& c, short archivo, const std::vector<MesAcumulado>& meses) {
  const ARCHIVOS_SYS* e = BaseLib::Entrada(archivo);
  if (e == nullptr || e->longitud < static_cast<short>(kFecha + sizeof(fech)))
    Falla("gexgen: el archivo %d no puede guardar acumulados", archivo);
  for (std::size_t k = 0; k < meses.size(); ++k) {
    std::vector<char> rec(static_cast<std::size_t>(e->longitud), '\0');
    const MesAcumulado& m = meses[k];
    PonDoble(rec, kMonto, m.monto);
    PonDoble(rec, kDescuento, m.descuento);
    PonDoble(rec, kIndirectos, m.indirectos);
    PonDoble(rec, kDevMonto, m.devMonto);
    PonDoble(rec, kDevDescuento, m.devDescuento);
    const int mes = kPrimeraFecha.mes - 1 + static_cast<int>(k);
    const fech f{1, static_cast<std::int8_t>(mes % 12 + 1), static_cast<std::uint8_t>(kPrimeraFecha.anio + mes / 12)};
    std::memcpy(rec.data() + kFecha, &f, sizeof f);
    c.files.Alta(archivo, rec.data(), -1, nullptr);
  }
}

}  // namespace

void GeneraAcumulados(Company& c) {
  Escribe(c, kAcumVentas, c.acumVentas);
  Escribe(c, kAcumCompras, c.acumCompras);
}

}  // namespace gexgen
