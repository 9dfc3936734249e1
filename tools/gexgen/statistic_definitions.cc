// The sample statistics: one definition file per statistic (GEX01001.E01
// ...) and their catalogue (ESTADI01.C01), in the data folder. Together
// they run every source module: customers, suppliers, inventory, movements,
// sales and purchases (headers and lines) and the accumulation file of
// sales; each has a filter.
//
//   key  source  dimensions (descriptions)               accumulators
//   1    FACT    customer (name), month                  sales, %   (output "Exporta")
//   2    CLIE    classification, customer (name)         annual sales, %
//   3    FACT    product line (lines), salesman (name)   sales, %
//   4    MINV    product (description), warehouse        units sold, profit, %
//   5    41      month (accumulation records)            accumulated sales, %
//   6    PROV    supplier (name)                         annual purchases, %
//   7    INVE    product line, product (description)     stock at last cost, %
//   8    COMP    supplier (name), quarter                purchases, %
//
// Statistic 5 is a sales statistic whose accumulator reads accumulation
// records: a host runs it over the accumulation file of sales (41), block 0.
#include <cstdio>
#include <span>
#include <string>

#include "query/definition_names.h"
#include "tools/gexgen/ini_text.h"
#include "tools/gexgen/run_folder.h"

namespace gexgen {
namespace {

struct Descripcion {
  const char* formula;
  const char* titulo;
  const char* masc;
};

struct Dimension {
  const char* titulo;
  int orden;
  const char* formula;
  const char* masc;
  const char* periodo;  // TipoPeriodo (null: none written)
  std::span<const Descripcion> descrip;
};

struct Acumulado {
  const char* titulo;
  const char* ecuacion;
  const char* masc;
  bool porcentaje;
  bool total;
  bool enPesos;
};

struct Filtro {
  const char* clave;
  const char* valor;
};

struct Estadistica {
  const char* archivo;
  int idTabla;
  const char* titulo;
  const char* origen;  // catalogue origin
  const char* salida;
  std::span<const Dimension> dims;
  std::span<const Acumulado> acums;
  std::span<const Filtro> filtro;
};

constexpr const char* kImporte = "###,###,###.##";
constexpr const char* kUnidades = "###,###,###";
constexpr const char* kFecha = "dd/mm/aa";

constexpr Descripcion kNombreCliente[] = {{"<Clie-Nombre>", "Nombre", "30"}};
constexpr Descripcion kNombreProveedor[] = {{"<Prov-Nombre>", "Proveedor", "30"}};
constexpr Descripcion kNombreVendedor[] = {{"<Vend-Nombre>", "Vendedor", "30"}};
constexpr Descripcion kDescProducto[] = {{"<Inv-Descripcion>", "Descripci\xF3n", "30"}};

constexpr Dimension kDimVentasCliente[] = {
    {"Cliente", -2, "<Fac-Cliente>", "5", nullptr, kNombreCliente},
    {"Mes", 1, "<Fac-Fecha_docto>", kFecha, "Mensual", {}},
};
constexpr Acumulado kAcuVentas[] = {{"Ventas", "<EstFactComp-Ventas/Compras>", kImporte, true, true, true}};
constexpr Filtro kFilVentas2025[] = {{"Tipo", "F"}, {"Fech_d", "010125"}, {"Fech_h", "311225"}};

constexpr Dimension kDimClientesClase[] = {
    {"Clasificaci\xF3n", 1, "<Clie-Clasificacion>", "5", nullptr, {}},
    {"Cliente", -2, "<Clie-Clave>", "5", nullptr, kNombreCliente},
};
constexpr Acumulado kAcuClientes[] = {{"Ventas del a\xF1o", "<Clie-Ventas Anuales>", kImporte, true, true, true}};
constexpr Filtro kFilClientes[] = {{"Status", "Activos"}};

constexpr Dimension kDimLineaVendedor[] = {
    {"L\xEDnea", 1, "<Inv-Linea_Producto>", "5", nullptr, {}},
    {"Vendedor", -2, "<Fac-Vendedor>", "5", nullptr, kNombreVendedor},
};
constexpr Filtro kFilVentasLinea[] = {{"Tipo", "F"}, {"Fech_d", "010125"}, {"Fech_h", "311225"}};

constexpr Dimension kDimProductoAlmacen[] = {
    {"Producto", -3, "<Movin-Producto>", "16", nullptr, kDescProducto},
    {"Almac\xE9n", 1, "<Movin-Almacen>", "###", nullptr, {}},
};
constexpr Acumulado kAcuUtilidad[] = {
    {"Unidades vendidas", "<EstMovin-Unidades de vta.>", kUnidades, false, true, false},
    {"Utilidad", "<EstMovin-Utilidad de vta.>", kImporte, true, true, true},
};
constexpr Filtro kFilMovimientos[] = {{"Fech_d", "010125"}, {"Fech_h", "311225"}};

constexpr Dimension kDimPeriodos[] = {
    {"Mes", -2, "<Fac-Fecha_docto>", kFecha, "Mensual", {}},
};
constexpr Acumulado kAcuAcumulados[] = {
    {"Ventas acumuladas", "<EstFactComp-Acumulados Vtas/Cmps>", kImporte, true, true, true}};
constexpr Filtro kFilPeriodos[] = {{"Fech_d", "010124"}, {"Fech_h", "311226"}};

constexpr Dimension kDimProveedores[] = {
    {"Proveedor", -2, "<Prov-Clave>", "5", nullptr, kNombreProveedor},
};
constexpr Acumulado kAcuProveedores[] = {
    {"Compras del a\xF1o", "<Prov-Compras_Anuales>", kImporte, true, true, true}};
constexpr Filtro kFilProveedores[] = {{"Status", "Activos"}};

constexpr Dimension kDimInventario[] = {
    {"L\xEDnea", 1, "<Inv-Linea_Producto>", "5", nullptr, {}},
    {"Producto", -2, "<Inv-Producto>", "16", nullptr, kDescProducto},
};
constexpr Acumulado kAcuInventario[] = {
    {"Valor a \xFAltimo costo", "<EstInve-Ult. cto. por existencias>", kImporte, true, true, true}};
constexpr Filtro kFilInventario[] = {{"Existencias", "Si"}};

constexpr Dimension kDimComprasTrimestre[] = {
    {"Proveedor", -2, "<Comp-Proveedor>", "5", nullptr, kNombreProveedor},
    {"Trimestre", 1, "<Comp-Fecha_docto>", kFecha, "Trimestral", {}},
};
constexpr Acumulado kAcuCompras[] = {{"Compras", "<EstFactComp-Ventas/Compras>", kImporte, true, true, true}};
constexpr Filtro kFilCompras2025[] = {{"Tipo", "C"}, {"Fech_d", "010125"}, {"Fech_h", "311225"}};

constexpr Estadistica kEstadisticas[] = {
    {"FACT", 21203, "Ventas mensuales por cliente", "Facturas", "Exporta", kDimVentasCliente, kAcuVentas,
     kFilVentas2025},
    {"CLIE", 21200, "Clientes m\xE1s importantes por clasificaci\xF3n", "Clientes", "Consulta", kDimClientesClase,
     kAcuClientes, kFilClientes},
    {"FACT", 21203, "Ventas por l\xEDnea de producto y vendedor", "Facturas", "Consulta", kDimLineaVendedor,
     kAcuVentas, kFilVentasLinea},
    {"MINV", 21205, "Unidades y utilidad por producto y almac\xE9n", "Movs. Inve", "Consulta", kDimProductoAlmacen,
     kAcuUtilidad, kFilMovimientos},
    {"FACT", 21203, "Periodos de mejor venta", "Facturas", "Grafica", kDimPeriodos, kAcuAcumulados, kFilPeriodos},
    {"PROV", 21201, "Proveedores m\xE1s importantes", "Proveedores", "Consulta", kDimProveedores, kAcuProveedores,
     kFilProveedores},
    {"INVE", 21209, "Valor del inventario por l\xEDnea", "Inventarios", "Reporta", kDimInventario, kAcuInventario,
     kFilInventario},
    {"COMP", 21207, "Compras por proveedor por trimestre", "Compras", "Consulta", kDimComprasTrimestre, kAcuCompras,
     kFilCompras2025},
};

std::string TextoEstadistica(const Estadistica& e) {
  IniText ini;
  ini.Seccion("ArchFuente");
  ini.Clave("Archivo", e.archivo);
  ini.Clave("IdTabla", e.idTabla);
  ini.Clave("No_Dim", static_cast<long>(e.dims.size()));
  ini.Clave("Tot_Acum", static_cast<long>(e.acums.size()));
  ini.Clave("Titulo", e.titulo);
  ini.Clave("EjecutaDlgFil", "No");
  ini.Clave("TipRecorrido", 0L);
  ini.Clave("Salida", e.salida);
  int n = 0;
  for (const Acumulado& a : e.acums) {
    char seccion[24];
    std::snprintf(seccion, sizeof seccion, "Acumulado%d", ++n);
    ini.Seccion(seccion);
    ini.Clave("Titulo", a.titulo);
    ini.Clave("ConPorcent", a.porcentaje ? "Si" : "No");
    ini.Clave("ConTotalDin", a.total ? "Si" : "No");
    ini.Clave("Masc", a.masc);
    ini.Clave("Ecuacion", a.ecuacion);
    ini.Clave("EnPesos", a.enPesos ? "Si" : "No");
  }
  n = 0;
  for (const Dimension& d : e.dims) {
    char seccion[24];
    std::snprintf(seccion, sizeof seccion, "Dimension%d", ++n);
    ini.Seccion(seccion);
    ini.Clave("Titulo", d.titulo);
    ini.Clave("Orden", d.orden);
    ini.Clave("ClaveFormula", d.formula);
    ini.Clave("ClaveAncho", 0L);
    ini.Clave("ClaveMasc", d.masc);
    if (d.periodo != nullptr) ini.Clave("TipoPeriodo", d.periodo);
    ini.Clave("TieneDescripcion", d.descrip.empty() ? "No" : "Si");
    for (const Descripcion& x : d.descrip) {
      ini.Clave("DescripFormula", x.formula);
      ini.Clave("DescripTitulo", x.titulo);
      ini.Clave("DescripMasc", x.masc);
      ini.Clave("DescripAncho", 0L);
    }
  }
  ini.Seccion("Filtro");
  for (const Filtro& f : e.filtro) ini.Clave(f.clave, f.valor);
  return ini.Texto();
}

}  // namespace

std::string EscribeEstadisticas(const std::string& carpetaDatos, int* numEstadisticas) {
  std::string nombres;
  IniText catalogo;
  catalogo.Seccion("Informacion");
  catalogo.Clave("Cons", static_cast<long>(std::size(kEstadisticas)));
  catalogo.Clave("UltClave", static_cast<long>(std::size(kEstadisticas)));
  short clave = 0;
  for (const Estadistica& e : kEstadisticas) {
    char nombre[kLongNombreDef];
    ArmaNombreArch(++clave, 0, nombre, nullptr);
    EscribeArchivo(carpetaDatos + "/" + nombre, TextoEstadistica(e));
    char seccion[24];
    std::snprintf(seccion, sizeof seccion, "Estd%d", clave);
    catalogo.Seccion(seccion);
    catalogo.Clave("Descripcion", e.titulo);
    catalogo.Clave("Origen", e.origen);
    catalogo.Clave("Archivo", nombre);
    nombres += nombre;
    nombres += '\n';
  }
  char nombreCatalogo[kLongNombreDef];
  ArmaNomArchCfg(0, nombreCatalogo);
  EscribeArchivo(carpetaDatos + "/" + nombreCatalogo, catalogo.Texto());
  *numEstadisticas = clave;
  return nombres;
}

}  // namespace gexgen
