// Inventory movements: entries (concepts below 51) and exits (above 50) of
// the products of kind I in the warehouses that hold them, in date order.
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/base_lib.h"
#include "tools/gexgen/company.h"
#include "tools/gexgen/record_layout.h"
#include "tools/gexgen/sample_text.h"

namespace gexgen {
namespace {

// The concepts drawn, with their weights; the first is the customer's and
// supplier's movement of each direction (see catalogs.cc).
struct Uso {
  int concepto;
  int peso;
};
constexpr Uso kUsos[] = {{1, 20}, {2, 4}, {3, 6}, {4, 3}, {5, 2}, {6, 3},
                         {51, 40}, {52, 3}, {53, 6}, {54, 5}, {55, 4}, {56, 4}};

int Concepto(Azar& az) {
  int total = 0;
  for (const Uso& u : kUsos) total += u.peso;
  long r = az.Hasta(total);
  for (const Uso& u : kUsos) {
    if (r < u.peso) return u.concepto;
    r -= u.peso;
  }
  return kUsos[0].concepto;
}

}  // namespace

// The key of a movement in its index (22 bytes): the product (16), the
// warehouse byte, and the movement's number among the movements of that
// product in that warehouse in 5 decimal digits. The movement key builder
// writes its number in decimal digits too ("%07ld", cut by the key length;
// the concept byte it appends does not fit), so every real key lies above
// the key it builds for number 0, where a walk from a product and a
// warehouse starts.
inline constexpr int kDigitosMovimiento = 5;

void GeneraMovimientos(Company& c) {
  if (c.inventariables.empty()) return;
  const RecordLayout l(DescripcionDe(arch::kMinv));
  const Campo art = l.Buscar("Clv_art"), tipo = l.Buscar("Tipo_mov"), fecha = l.Buscar("Fecha_docu"),
              refer = l.Buscar("Refer"), clpv = l.Buscar("Clave_clpv"), vend = l.Buscar("Vend"),
              cant = l.Buscar("Cant"), cantCost = l.Buscar("Cant_cost"), precio = l.Buscar("Precio"),
              costo = l.Buscar("Costo"), alm = l.Buscar("Almacen"), afec = l.Buscar("Afec_kav"),
              obs = l.Buscar("Obs_minv"), uni = l.Buscar("uni_venta"), exist = l.Buscar("Db8Exist"),
              tipoProd = l.Buscar("Tipo_prod");
  const short lonClave = BaseLib::Entrada(ind::kMinv)->longitud;
  if (lonClave != art.lon + 1 + kDigitosMovimiento) Falla("gexgen: clave de movimientos de %d bytes", lonClave);
  std::vector<long> numeros(c.productos.size() * kAlmacenes, 0);
  std::vector<char> rec(static_cast<std::size_t>(BaseLib::Entrada(arch::kMinv)->longitud));
  const long total = c.escala * kMovimientosPorEscala;
  for (long i = 1; i <= total; ++i) {
    const std::size_t ip = c.inventariables[static_cast<std::size_t>(c.az.Hasta(static_cast<long>(c.inventariables.size())))];
    const Producto& p = c.productos[ip];
    int w = 1;
    do w = static_cast<int>(c.az.Entre(1, kAlmacenes));
    while (!(p.almacenes & (1 << (w - 1))));
    const int cpto = Concepto(c.az);
    l.Limpia(rec.data(), static_cast<int>(rec.size()));
    PutTexto(rec.data(), art, p.clave);
    PutEntero(rec.data(), tipo, cpto);
    PutFecha(rec.data(), fecha, FechaDia(i * kDiasHistoria / (total + 1)));
    char ref[24];
    const bool cliente = cpto == 2 || cpto == 51;
    const bool proveedor = cpto == 1 || cpto == 52;
    std::snprintf(ref, sizeof ref, "%c%7ld", cliente ? 'F' : proveedor ? 'C' : 'M', c.az.Entre(1, 99999));
    PutTexto(rec.data(), refer, ref);
    if (cliente && !c.clientes.empty()) {
      PutTexto(rec.data(), clpv, c.clientes[c.az.Hasta(static_cast<long>(c.clientes.size()))]);
      if (!c.vendedores.empty()) PutTexto(rec.data(), vend, c.vendedores[c.az.Hasta(static_cast<long>(c.vendedores.size()))]);
    } else if (proveedor && !c.proveedores.empty()) {
      PutTexto(rec.data(), clpv, c.proveedores[c.az.Hasta(static_cast<long>(c.proveedores.size()))]);
    }
    const double q = static_cast<double>(c.az.Entre(1, 120));
    PutReal(rec.data(), cant, q);
    PutReal(rec.data(), cantCost, cpto < 51 ? q : 0.0);
    PutReal(rec.data(), precio, cpto == 51 ? p.precio : 0.0);
    PutReal(rec.data(), costo, p.costo);
    PutEntero(rec.data(), alm, w);
    PutCar(rec.data(), afec, 'S');
    if (c.az.Pct(5)) PutEntero(rec.data(), obs, AltaObservacion(c, arch::kOmin, Observacion(c.az)));
    PutTexto(rec.data(), uni, p.unidad);
    PutReal(rec.data(), exist, static_cast<double>(c.az.Entre(-20, 800)));
    PutCar(rec.data(), tipoProd, p.tipo);

    const long numero = ++numeros[ip * kAlmacenes + static_cast<std::size_t>(w - 1)];
    if (numero > 99999) Falla("gexgen: demasiados movimientos de %.16s", p.clave);
    char clave[VelFil::kMaxCve];
    std::snprintf(clave, sizeof clave, "%-*.*s%c%0*ld", art.lon, art.lon, p.clave, static_cast<char>(w),
                  kDigitosMovimiento, numero);
    c.files.Alta(arch::kMinv, rec.data(), ind::kMinv, clave);
  }
}

}  // namespace gexgen
