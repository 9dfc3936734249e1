// The tables offered to queries (resource 32444) and to statistics (32445):
// field description id and display name. A statistic names a document table
// once per document kind.
#include "resources/resource_format.h"
#include "resources/resource_parts.h"

namespace gexres {
namespace {

// clang-format off
constexpr ListedTable kQueryTables[] = {
  {21200, "Clientes"},
  {21201, "Proveedores"},
  {21213, "Cuentas x cobrar"},
  {21214, "Cuentas x pagar"},
  {21209, "Inventarios"},
  {21205, "Movimientos al inventario"},
  {21212, "Conceptos de CxC"},
  {21211, "Conceptos de CxP"},
  {21210, "Vendedores"},
  {21203, "Facturas"},
  {21204, "Partidas de facturas"},
  {21207, "Compras"},
  {21208, "Partidas de compras"},
  {21215, "Multialmac\xE9n"},
};

constexpr ListedTable kStatisticsTables[] = {
  {21200, "Clientes"},
  {21201, "Proveedores"},
  {21209, "Inventarios"},
  {21205, "Movimientos al inventario"},
  {21215, "Multialmac\xE9n"},
  {21203, "Facturas"},
  {21203, "Remisiones"},
  {21203, "Pedidos"},
  {21203, "Cotizaciones"},
  {21203, "Devoluciones de facturas"},
  {21207, "Compras"},
  {21207, "Ordenes"},
  {21207, "Devoluciones de compras"},
};
// clang-format on

constexpr TableList kQueryList{kQueryTables};
constexpr TableList kStatisticsList{kStatisticsTables};

constexpr plat::Resource kResources[] = {
    {plat::kRcData, kQueryTablesId, kEncoded<kQueryList>},
    {plat::kRcData, kStatisticsTablesId, kEncoded<kStatisticsList>},
};

}  // namespace

std::span<const plat::Resource> TableListResources() { return kResources; }

}  // namespace gexres
