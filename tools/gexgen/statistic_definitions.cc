// The sample statistics: one or more over each source table that the
// statistics engine walks (customers, suppliers, sales documents and their
// lines, inventory, inventory movements, purchases, the accumulation file of
// sales), with keys given by a formula or by field keys, date keys by month
// and by quarter, descriptions from the key's own or its linked table,
// percentages and sort orders.
//
// Keys 1-8 have no filter. Keys 9-16 each have one:
//   key  source  dimensions (descriptions)               filter
//   9    FACT    customer (name), month                  invoices of 2025 (output "Exporta")
//   10   CLIE    classification, customer (name)         active customers
//   11   FACT    product line (lines), salesman (name)   invoices of 2025
//   12   MINV    product (description), warehouse        movements of 2025
//   13   41      month                                   2024-2026
//   14   PROV    supplier (name)                         active suppliers
//   15   INVE    product line, product (description)     products in stock
//   16   COMP    supplier (name), quarter                purchases of 2025
// Statistic 13 is a sales statistic whose accumulator reads accumulation
// records: it runs over the accumulation file of sales (41), block 0
// (EstadGEXw::TablaDeCorrida).
#include <cstdio>
#include <span>
#include <string>

#include "query/definition_names.h"
#include "tools/gexgen/ini_text.h"
#include "tools/gexgen/run_folder.h"

namespace gexgen {
namespace {

constexpr const char* kImporte = "###,###,###,###.##";
constexpr const char* kCantidad = "##,###,###,###";

struct Acumulado {
  const char* titulo;
  const char* ecuacion;
  const char* masc;
  bool porcentaje;
  bool enPesos;
};

struct Descripcion {
  const char* formula;
  const char* titulo;
  const char* masc;
  int ancho;
};

// A key given by a formula, or (formula null) a date field of the source
// record: its offset, data file and index.
struct Dimension {
  const char* titulo;
  int orden;
  const char* formula;
  const char* masc;
  const char* periodo;
  std::span<const Descripcion> descripciones = {};
  int fechaOff = 0;
  int fechaDat = 0;
  int fechaIdx = 0;
};

struct Filtro {
  const char* clave;
  const char* valor;
};

struct Estadistica {
  const char* archivo;
  int idTabla;
  const char* titulo;
  const char* origen;
  std::span<const Dimension> dimensiones;
  std::span<const Acumulado> acumulados;
  std::span<const Filtro> filtro = {};  // empty: no Filtro section
  const char* salida = "Grafica";
};

constexpr Descripcion kNombreCliente[] = {{"<Clie-Nombre>", "Nombre", "40", 285}};
constexpr Descripcion kNombreProveedor[] = {{"<Prov-Nombre>", "Nombre", "40", 285}};
constexpr Descripcion kNombreVendedor[] = {{"<Vend-Nombre>", "Nombre", "30", 245}};
constexpr Descripcion kDescProducto[] = {{"<Inv-Descripcion>", "Descripci\xF3n", "40", 285}};

// Sales documents: the month of the document date, then the salesman.
constexpr Dimension kDimVentasMes[] = {
    {"Mes", 1, nullptr, "dd/mm/aa", "Mensual", {}, 28, 24, 2},
    {"Vendedor", -2, "<Fac-Vendedor>", "5", "0", kNombreVendedor},
};
constexpr Acumulado kAcuVentas[] = {
    {"Ventas", "<EstFactComp-Ventas/Compras>", kImporte, true, true},
    {"Devoluciones", "<EstFactComp-Devolucion Vtas/Cmps>", kImporte, false, true},
};

// Customers: classification, then the customer.
constexpr Dimension kDimClientes[] = {
    {"Clasificaci\xF3n", 1, "<Clie-Clasificacion>", "5", "0"},
    {"Cliente", -2, "<Clie-Clave>", "5", "0", kNombreCliente},
};
constexpr Acumulado kAcuClientes[] = {
    {"Saldo", "<Clie-Saldo>", kImporte, true, true},
    {"Venta anual", "<Clie-Ventas Anuales>", kImporte, false, true},
};

// Sales lines: the product with its description, in units and amount.
constexpr Dimension kDimProductosVendidos[] = {
    {"Producto", -2, "<FacPar-Producto>", "16", "0", kDescProducto},
};
constexpr Acumulado kAcuProductosVendidos[] = {
    {"Unidades", "<EstFactComp-Ventas/Compras>", kCantidad, true, false},
};

// Inventory: product line, then the product.
constexpr Dimension kDimInventario[] = {
    {"L\xEDnea", 1, "<Inv-Linea_Producto>", "5", "0"},
    {"Producto", -2, "<Inv-Producto>", "16", "0", kDescProducto},
};
constexpr Acumulado kAcuInventario[] = {
    {"Costo promedio x exist.", "<EstInve-Cto. prom. por existencias>", kImporte, true, true},
    {"\xDAltimo costo x exist.", "<EstInve-Ult. cto. por existencias>", kImporte, false, true},
};

// Sales documents: the quarter of the document date, then the customer.
constexpr Dimension kDimTrimestres[] = {
    {"Trimestre", 1, nullptr, "dd/mm/aa", "Trimestral", {}, 28, 24, 2},
    {"Cliente", -2, "<Fac-Cliente>", "5", "0", kNombreCliente},
};
constexpr Acumulado kAcuTrimestres[] = {
    {"Ventas", "<EstFactComp-Ventas/Compras>", kImporte, true, true},
};

// Suppliers: classification, then the supplier.
constexpr Dimension kDimProveedores[] = {
    {"Clasificaci\xF3n", 1, "<Prov-Clasificacion>", "5", "0"},
    {"Proveedor", -2, "<Prov-Clave>", "5", "0", kNombreProveedor},
};
constexpr Acumulado kAcuProveedores[] = {
    {"Compra anual", "<Prov-Compras_Anuales>", kImporte, true, true},
    {"Saldo", "<Prov-Saldo>", kImporte, false, true},
};

// Inventory movements: the product, units and cost of purchases.
constexpr Dimension kDimProductosComprados[] = {
    {"Producto", -2, "<Movin-Producto>", "16", "0", kDescProducto},
};
constexpr Acumulado kAcuProductosComprados[] = {
    {"Unidades compradas", "<EstMovin-Unidades de cmp.>", kCantidad, true, false},
    {"Costo de compra", "<EstMovin-Costo de comp.>", kImporte, false, true},
};

// Purchases: the month of the document date, then the supplier.
constexpr Dimension kDimComprasMes[] = {
    {"Mes", 1, nullptr, "dd/mm/aa", "Mensual", {}, 32, 29, 7},
    {"Proveedor", -2, "<Comp-Proveedor>", "5", "0", kNombreProveedor},
};
constexpr Acumulado kAcuCompras[] = {
    {"Compras", "<EstFactComp-Ventas/Compras>", kImporte, true, true},
};


// ---- The statistics with a filter ----------------------------------------------

constexpr Filtro kFilVentas2025[] = {{"Tipo", "F"}, {"Fech_d", "010125"}, {"Fech_h", "311225"}};
constexpr Filtro kFilActivos[] = {{"Status", "Activos"}};

// Invoices of 2025: the customer, then the month.
constexpr Dimension kDimVentasCliente[] = {
    {"Cliente", -2, "<Fac-Cliente>", "5", "0", kNombreCliente},
    {"Mes", 1, "<Fac-Fecha_docto>", "dd/mm/aa", "Mensual"},
};
constexpr Acumulado kAcuVentasFiltro[] = {{"Ventas", "<EstFactComp-Ventas/Compras>", kImporte, true, true}};

// Active customers: classification, then the customer.
constexpr Dimension kDimClientesClase[] = {
    {"Clasificaci\xF3n", 1, "<Clie-Clasificacion>", "5", "0"},
    {"Cliente", -2, "<Clie-Clave>", "5", "0", kNombreCliente},
};
constexpr Acumulado kAcuVentaAnual[] = {{"Venta anual", "<Clie-Ventas Anuales>", kImporte, true, true}};

// Lines of the invoices of 2025: the product line (through the product),
// then the salesman.
constexpr Dimension kDimLineaVendedor[] = {
    {"L\xEDnea", 1, "<Inv-Linea_Producto>", "5", "0"},
    {"Vendedor", -2, "<Fac-Vendedor>", "5", "0", kNombreVendedor},
};

// Movements of 2025: the product by its profit, then the warehouse.
constexpr Dimension kDimProductoAlmacen[] = {
    {"Producto", -3, "<Movin-Producto>", "16", "0", kDescProducto},
    {"Almac\xE9n", 1, "<Movin-Almacen>", "###", "0"},
};
constexpr Acumulado kAcuUtilidad[] = {
    {"Unidades vendidas", "<EstMovin-Unidades de vta.>", kCantidad, false, false},
    {"Utilidad", "<EstMovin-Utilidad de vta.>", kImporte, true, true},
};
constexpr Filtro kFilMovimientos2025[] = {{"Fech_d", "010125"}, {"Fech_h", "311225"}};

// The accumulation records of sales: the best months first.
constexpr Dimension kDimPeriodos[] = {
    {"Mes", -2, "<Fac-Fecha_docto>", "dd/mm/aa", "Mensual"},
};
constexpr Acumulado kAcuAcumulados[] = {
    {"Ventas acumuladas", "<EstFactComp-Acumulados Vtas/Cmps>", kImporte, true, true}};
constexpr Filtro kFilPeriodos[] = {{"Fech_d", "010124"}, {"Fech_h", "311226"}};

// Active suppliers by their purchases of the year.
constexpr Dimension kDimProveedorActivo[] = {
    {"Proveedor", -2, "<Prov-Clave>", "5", "0", kNombreProveedor},
};
constexpr Acumulado kAcuCompraAnual[] = {{"Compra anual", "<Prov-Compras_Anuales>", kImporte, true, true}};

// Products in stock: product line, then the product.
constexpr Acumulado kAcuUltimoCosto[] = {
    {"\xDAltimo costo x exist.", "<EstInve-Ult. cto. por existencias>", kImporte, true, true}};
constexpr Filtro kFilEnExistencia[] = {{"Existencias", "Si"}};

// Purchases of 2025: the supplier, then the quarter.
constexpr Dimension kDimComprasTrimestre[] = {
    {"Proveedor", -2, "<Comp-Proveedor>", "5", "0", kNombreProveedor},
    {"Trimestre", 1, "<Comp-Fecha_docto>", "dd/mm/aa", "Trimestral"},
};
constexpr Filtro kFilCompras2025[] = {{"Tipo", "C"}, {"Fech_d", "010125"}, {"Fech_h", "311225"}};

constexpr Estadistica kEstadisticas[] = {
    {"FACT", 21203, "Ventas mensuales por vendedor", "Facturas", kDimVentasMes, kAcuVentas},
    {"CLIE", 21200, "Clientes m\xE1s importantes", "Clientes", kDimClientes, kAcuClientes},
    {"FACT", 21203, "Productos m\xE1s vendidos", "Facturas", kDimProductosVendidos, kAcuProductosVendidos},
    {"INVE", 21209, "Valor del inventario por l\xEDnea", "Inventarios", kDimInventario, kAcuInventario},
    {"FACT", 21203, "Trimestres de mejor venta", "Facturas", kDimTrimestres, kAcuTrimestres},
    {"PROV", 21201, "Proveedores m\xE1s importantes", "Proveedores", kDimProveedores, kAcuProveedores},
    {"MINV", 21205, "Productos m\xE1s comprados", "Movs. Inve", kDimProductosComprados,
     kAcuProductosComprados},
    {"COMP", 21207, "Compras mensuales por proveedor", "Compras", kDimComprasMes, kAcuCompras},
    {"FACT", 21203, "Ventas mensuales por cliente", "Facturas", kDimVentasCliente, kAcuVentasFiltro,
     kFilVentas2025, "Exporta"},
    {"CLIE", 21200, "Mejores clientes activos por clasificaci\xF3n", "Clientes", kDimClientesClase, kAcuVentaAnual,
     kFilActivos},
    {"FACT", 21203, "Ventas por l\xEDnea de producto y vendedor", "Facturas", kDimLineaVendedor, kAcuVentasFiltro,
     kFilVentas2025},
    {"MINV", 21205, "Unidades y utilidad por producto y almac\xE9n", "Movs. Inve", kDimProductoAlmacen,
     kAcuUtilidad, kFilMovimientos2025},
    {"FACT", 21203, "Meses de mejor venta acumulada", "Facturas", kDimPeriodos, kAcuAcumulados, kFilPeriodos},
    {"PROV", 21201, "Mejores proveedores activos", "Proveedores", kDimProveedorActivo, kAcuCompraAnual,
     kFilActivos},
    {"INVE", 21209, "Inventario con existencia por l\xEDnea", "Inventarios", kDimInventario, kAcuUltimoCosto,
     kFilEnExistencia, "Reporta"},
    {"COMP", 21207, "Compras por proveedor por trimestre", "Compras", kDimComprasTrimestre, kAcuCompras,
     kFilCompras2025},
};

// The width GEX gives a column of that title: 8 per character and 5.
long Ancho(const char* titulo) { return 8 * static_cast<long>(std::string(titulo).size()) + 5; }

std::string TextoDefinicion(const Estadistica& e) {
  IniText ini;
  ini.Seccion("ArchFuente");
  ini.Clave("Archivo", e.archivo);
  ini.Clave("IdTabla", e.idTabla);
  ini.Clave("No_Dim", static_cast<long>(e.dimensiones.size()));
  ini.Clave("Tot_Acum", static_cast<long>(e.acumulados.size()));
  ini.Clave("Titulo", e.titulo);
  ini.Clave("EjecutaDlgFil", "No");
  ini.Clave("TipRecorrido", 0L);
  ini.Clave("Salida", e.salida);
  int i = 0;
  for (const Acumulado& a : e.acumulados) {
    ini.Seccion("Acumulado" + std::to_string(++i));
    ini.Clave("Titulo", a.titulo);
    ini.Clave("ConPorcent", a.porcentaje ? "Si" : "No");
    ini.Clave("ConTotalDin", "Si");
    ini.Clave("Masc", a.masc);
    ini.Clave("Ecuacion", a.ecuacion);
    ini.Clave("EnPesos", a.enPesos ? "Si" : "No");
  }
  i = 0;
  for (const Dimension& d : e.dimensiones) {
    ini.Seccion("Dimension" + std::to_string(++i));
    ini.Clave("Titulo", d.titulo);
    ini.Clave("Orden", d.orden);
    if (d.formula != nullptr) {
      ini.Clave("ClaveFormula", d.formula);
    } else {
      ini.Clave("ClaveTipodato", 3L);
      ini.Clave("ClaveOff", d.fechaOff);
      ini.Clave("Claveloncampo", 3L);
      ini.Clave("Claveposdat", d.fechaDat);
      ini.Clave("Claveposidx", d.fechaIdx);
    }
    ini.Clave("ClaveAncho", Ancho(d.titulo));
    ini.Clave("ClaveMasc", d.masc);
    ini.Clave("TipoPeriodo", d.periodo);
    ini.Clave("TieneDescripcion", d.descripciones.empty() ? "No" : "Si");
    for (const Descripcion& s : d.descripciones) {
      ini.Clave("DescripFormula", s.formula);
      ini.Clave("DescripTitulo", s.titulo);
      ini.Clave("DescripMasc", s.masc);
      ini.Clave("DescripAncho", s.ancho);
    }
  }
  if (!e.filtro.empty()) {
    ini.Seccion("Filtro");
    for (const Filtro& f : e.filtro) ini.Clave(f.clave, f.valor);
  }
  return ini.Texto();
}

}  // namespace

int EscribeEstadisticas(const std::string& carpetaDatos) {
  IniText catalogo;
  catalogo.Seccion("Informacion");
  catalogo.Clave("Estd", static_cast<long>(std::size(kEstadisticas)));
  catalogo.Clave("UltClave", static_cast<long>(std::size(kEstadisticas)));
  short clave = 0;
  for (const Estadistica& e : kEstadisticas) {
    char nombre[kLongNombreDef];
    ArmaNombreArch(++clave, 0, nombre, nullptr);
    EscribeArchivo(carpetaDatos + "/" + nombre, TextoDefinicion(e));
    catalogo.Seccion("Estd" + std::to_string(clave));
    catalogo.Clave("Descripcion", e.titulo);
    catalogo.Clave("Origen", e.origen);
    catalogo.Clave("Archivo", nombre);
  }
  char nombreCatalogo[kLongNombreDef];
  ArmaNomArchCfg(0, nombreCatalogo);
  EscribeArchivo(carpetaDatos + "/" + nombreCatalogo, catalogo.Texto());
  return clave;
}

}  // namespace gexgen
