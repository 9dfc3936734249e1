// The sample queries: at least one for each of the seven query types that
// gexpalm exports, with filters over key ranges, masks, the name search,
// date ranges, document states, concepts, warehouses, stock conditions and
// product kinds, and columns of many data types, masks and totals.
#include <cstdio>
#include <span>
#include <string>

#include "base/base_lib.h"
#include "company/numeros_gex.h"
#include "query/definition_names.h"
#include "query/escape_formula.h"
#include "tools/gexgen/ini_text.h"
#include "tools/gexgen/run_folder.h"

namespace gexgen {
namespace {

namespace arch = gex::arch;
namespace ind = gex::ind;
namespace tabla = gex::tabla;

// One column of a query, written by TextoDefinicion as its own numbered section. masc and tipoDato
// have to agree: in these tables type 3 goes with a date picture and type 34 with the list
// kStatusDoc.
struct Columna {
  const char* titulo;
  const char* formula;
  // For text columns a plain number of characters, for numbers a picture of # and 0, for dates an
  // order of day, month and year, for states a list.
  const char* masc;
  int ancho;
  int tipoDato;
  // Not the width of masc. A client name has masc "40" but lonCampo 60. Dates carry the length of
  // their picture, 8 for dd/mm/aa and 9 for dd/mes/aa. Columns with a # picture carry 8 however
  // wide it is, and those with kStatusDoc carry 9, the length of "Cancelada".
  int lonCampo;
  bool total;
  const char* just;
};

// One line of the section Filtro. Both sides are text, even for numbers and dates, and go out
// unchanged.
struct Filtro {
  const char* clave;
  const char* valor;
};

// A whole query. The spans own nothing: they point at the constexpr arrays below, which live as
// long as the program. A span over a local array would dangle.
struct Definicion {
  short id;
  short archivo;
  short indice;
  const char* titulo;
  // An empty text leaves the key Observa out of the file; a null pointer is not allowed, as
  // TextoDefinicion reads its first character.
  const char* observa;
  std::span<const Columna> columnas;
  std::span<const Filtro> filtro;
};

constexpr const char* kImporte = "###,###,##0.00";
constexpr const char* kFecha = "dd/mm/aa";
// Items parted by commas, each a single letter followed at once by its word, so E goes with
// "Emitida".
constexpr const char* kStatusDoc = "AOriginal,EEmitida,CCancelada";

// Accented letters are Windows-1252 bytes written as hex escapes. An escape swallows every hex
// digit after it, so "D\xED" "as" is split: joined, the a would become part of the escape.
// "L\xEDmite" needs no split, because m is not a hex digit.
constexpr Columna kColsClientes[] = {
    {"Clave", "<Clie-Clave>", "5", 20, 2, 5, false, "der"},
    {"Nombre", "<Clie-Nombre>", "40", 120, 2, 60, false, "izq"},
    {"Clasif.", "<Clie-Clasificacion>", "5", 20, 2, 5, false, "izq"},
    {"St", "<Clie-Status>", "1", 10, 1, 1, false, "cent"},
    {"D\xED" "as", "<Clie-Dias_de_credito>", "####", 20, 7, 8, false, "der"},
    {"Descuento", "<Clie-Descuento>", "##0.00", 30, 8, 8, false, "der"},
    {"L\xEDmite", "<Clie-L\xEDmite_credito>", kImporte, 60, 9, 8, true, "der"},
    {"Saldo", "<Clie-Saldo>", kImporte, 60, 9, 8, true, "der"},
    {"\xDAltima venta", "<Clie-Fech_Ult_Vta>", kFecha, 40, 3, 8, false, "cent"},
    {"Tel\xE9" "fono", "<Clie-Tel\xE9" "fono>", "25", 60, 2, 25, false, "izq"},
    {"Vendedor", "<Vend-Nombre>", "30", 80, 2, 30, false, "izq"},
};
// A key range, a mask on the classification and a single status in one filter.
constexpr Filtro kFilClientes[] = {
    {"Clav_d", "1"}, {"Clav_h", "90000"}, {"Clasifi", "A?"}, {"Status", "A"}};

constexpr Columna kColsProveedores[] = {
    {"Clave", "<Prov-Clave>", "5", 20, 2, 5, false, "der"},
    {"Proveedor", "<Prov-Nombre>", "40", 120, 2, 60, false, "izq"},
    {"Poblaci\xF3n", "<Prov-Poblacion>", "30", 80, 2, 30, false, "izq"},
    {"RFC", "<Prov-RFC>", "15", 50, 23, 15, false, "izq"},
    {"C.P.", "<Prov-Codigo_Postal>", "5", 20, 5, 5, false, "cent"},
    {"Compras del a\xF1o", "<Prov-Compras_Anuales>", kImporte, 60, 9, 8, true, "der"},
    {"Saldo", "<Prov-Saldo>", kImporte, 60, 9, 8, true, "der"},
};
// The only filter by name. It has two words of more than 3 characters, so CodigosTexto would give
// two codes for it, C200 and P420.
constexpr Filtro kFilProveedores[] = {{"Nombre", "Casa Plaza"}};

// Total is a formula over three fields, not a field of its own, and has type 22 where the plain
// amounts have 9.
constexpr Columna kColsFacturas[] = {
    {"Factura", "<Fac-Documento>", "7", 30, 2, 7, false, "der"},
    {"Cliente", "<Fac-Cliente>", "5", 20, 2, 5, false, "der"},
    {"Nombre del cliente", "<Clie-Nombre>", "30", 100, 2, 60, false, "izq"},
    {"Fecha", "<Fac-Fecha_docto>", kFecha, 40, 3, 8, false, "cent"},
    {"Alm.", "<Fac-Num_Almac>", "###", 10, 4, 8, false, "der"},
    {"Subtotal", "<Fac-Subtotal>", kImporte, 60, 9, 8, true, "der"},
    {"IVA", "<Fac-Impuesto1>", kImporte, 60, 9, 8, true, "der"},
    {"Total", "<Fac-Subtotal>+<Fac-Impuesto1>-<Fac-Desc_Com>", kImporte, 60, 22, 8, true, "der"},
    {"Estado", "<Fac-Status>", kStatusDoc, 40, 34, 9, false, "izq"},
    {"Vendedor", "<Vend-Nombre>", "20", 60, 2, 30, false, "izq"},
};
// Dates are six digits, day first: "311225" is 31 December 2025. Each document state has its own
// key, and its value is a distinct power of two from 1 to 32.
constexpr Filtro kFilFacturas[] = {
    {"Tipo", "F"},          {"Fech_elab_ini", "010125"}, {"Fech_elab_fin", "311225"},
    {"Original", "1"},      {"Emitida", "2"},            {"Cancelada", "4"},
    {"Devuelta", "8"},      {"DevParc", "16"},           {"SinMov", "32"}};

// The underscore after Fac in "<Fac_Liga_Inv>" matters: the spelling with a hyphen, used in
// kColsCotizaciones, names no field. The first date has the picture with the month as "mes", hence
// its length of 9.
constexpr Columna kColsPedidos[] = {
    {"Pedido", "<Fac-Documento>", "7", 30, 2, 7, false, "der"},
    {"Fecha", "<Fac-Fecha_docto>", "dd/mes/aa", 40, 3, 9, false, "cent"},
    {"Entrega", "<Fac-Fecha_entrega>", kFecha, 40, 3, 8, false, "cent"},
    {"Importe", "<Fac-Subtotal>", kImporte, 60, 9, 8, true, "der"},
    {"Surtido", "<Fac-Status>", kStatusDoc, 40, 34, 9, false, "izq"},
    {"Inv.", "<Fac_Liga_Inv>", "1", 10, 2, 1, false, "izq"},
};
// Cancelada, value 4, is left out, unlike in the invoice and quotation filters, so this query
// covers a partial set of states.
constexpr Filtro kFilPedidos[] = {
    {"Tipo", "P"},     {"Cliente", "12"},  {"Original", "1"}, {"Emitida", "2"},
    {"Devuelta", "8"}, {"DevParc", "16"}, {"SinMov", "32"}};

constexpr Columna kColsCotizaciones[] = {
    {"Cotizaci\xF3n", "<Fac-Documento>", "7", 30, 2, 7, false, "der"},
    {"Cliente", "<Clie-Nombre>", "30", 100, 2, 60, false, "izq"},
    {"Fecha", "<Fac-Fecha_docto>", "aa/mm/dd", 40, 3, 8, false, "cent"},
    // The link marker in its other spelling, which names no field.
    {"Inv.", "<Fac-Liga_Inv>", "1", 10, 2, 1, false, "izq"},
    {"Importe", "<Fac-Subtotal>", kImporte, 60, 9, 8, true, "der"},
    {"Estado", "<Fac-Status>", kStatusDoc, 40, 34, 9, false, "izq"},
};
// Only a starting date, 1 June 2025, with no Fech_elab_fin: a range open at its end.
constexpr Filtro kFilCotizaciones[] = {
    {"Tipo", "C"}, {"Fech_elab_ini", "010625"}, {"Original", "1"}, {"Emitida", "2"},
    {"Cancelada", "4"}, {"Devuelta", "8"}, {"DevParc", "16"}, {"SinMov", "32"}};

constexpr Columna kColsMovimientos[] = {
    {"Producto", "<Movin-Producto>", "16", 60, 2, 16, false, "izq"},
    {"Descripci\xF3n", "<Inv-Descripcion>", "30", 100, 2, 40, false, "izq"},
    {"Cpto", "<Movin-Tipo_movimiento>", "###", 10, 4, 8, false, "der"},
    {"Fecha", "<Movin-Fecha>", kFecha, 40, 3, 8, false, "cent"},
    {"Documento", "<Movin-Documento>", "9", 30, 2, 9, false, "izq"},
    {"Alm.", "<Movin-Almacen>", "###", 10, 4, 8, false, "der"},
    {"Cantidad", "<Movin-Cantidad>", "###,##0.00", 40, 9, 8, true, "der"},
    {"Costo", "<Movin-Cantidad>*<Movin-Costo_unitario>", kImporte, 60, 9, 8, true, "der"},
};
// The date keys are Fech_d and Fech_h here, not the Fech_elab_ini and Fech_elab_fin of the
// documents. The concept list keeps a comma after its last item too.
constexpr Filtro kFilMovimientos[] = {
    {"Prod_d", "FER"}, {"Prod_h", "PIN-999999"}, {"Fech_d", "010125"}, {"Fech_h", "301125"},
    {"Almacen", "1"},  {"Conceptos", "01,51,"}};

constexpr Columna kColsCompras[] = {
    {"Orden", "<Comp-Cve_doc>", "7", 30, 2, 7, false, "der"},
    {"Proveedor", "<Comp-Proveedor>", "5", 20, 2, 5, false, "der"},
    {"Nombre", "<Prov-Nombre>", "30", 100, 2, 60, false, "izq"},
    {"Fecha", "<Comp-Fecha_docto>", kFecha, 40, 3, 8, false, "cent"},
    {"Importe", "<Comp-Cant_tot>", kImporte, 60, 9, 8, true, "der"},
    {"Estado", "<Comp-Status>", kStatusDoc, 40, 34, 9, false, "izq"},
    {"Inv.", "<Comp_Liga_Inv>", "1", 10, 2, 1, false, "izq"},
};
// Same state keys and values as for invoices, with Tipo "O" and no dates.
constexpr Filtro kFilCompras[] = {
    {"Tipo", "O"},     {"Original", "1"}, {"Emitida", "2"}, {"Cancelada", "4"},
    {"Devuelta", "8"}, {"DevParc", "16"}, {"SinMov", "32"}};

constexpr Columna kColsInventario[] = {
    {"Producto", "<Inv-Producto>", "16", 60, 2, 16, false, "izq"},
    {"Descripci\xF3n", "<Inv-Descripcion>", "30", 100, 2, 40, false, "izq"},
    {"L\xEDnea", "<Inv-Linea_Producto>", "5", 20, 2, 5, false, "izq"},
    {"T", "<Inv-Tipo_Ele>", "1", 10, 1, 1, false, "cent"},
    {"Surt.", "<Inv-Tiempo_de_surtido>", "####", 20, 7, 8, false, "der"},
    {"IVA %", "<Inv-Impuesto_1>", "##0.00", 30, 8, 8, true, "der"},
    {"Existencia", "<Inv-Existencias>", "###,##0.00", 40, 9, 8, true, "der"},
    {"Costo prom.", "<Inv-Costo_promedio>", kImporte, 60, 9, 8, false, "der"},
    {"Precio", "<Inv-Precio_publico>", kImporte, 60, 10, 8, true, "der"},
    {"Valor", "<Inv-Existencias>*<Inv-Costo_promedio>", kImporte, 60, 9, 8, true, "der"},
    {"\xDAlt. compra", "<Inv-Fecha_ult_compra>", kFecha, 40, 3, 8, false, "cent"},
    {"Proveedor", "<Prov-Nombre>", "20", 60, 2, 60, false, "izq"},
};
// Existencias holds a letter, not a quantity; kFilMultialmacen uses the same key with "N".
constexpr Filtro kFilInventario[] = {
    {"Linea", "F?"}, {"Existencias", "S"}, {"Kits", "N"}, {"Servicios", "S"}};

constexpr Columna kColsMultialmacen[] = {
    {"Producto", "<Mult-Producto>", "16", 60, 2, 16, false, "izq"},
    {"Descripci\xF3n", "<Inv-Descripcion>", "30", 100, 2, 40, false, "izq"},
    {"Alm.", "<Mult-Almacen>", "###", 10, 4, 8, false, "der"},
    {"Existencia", "<Mult-Existencias>", "###,##0.00", 40, 9, 8, true, "der"},
    {"M\xEDnimo", "<Mult-Stock_Min>", "###,##0", 30, 9, 8, false, "der"},
    {"M\xE1ximo", "<Mult-Stock_Max>", "###,##0", 30, 9, 8, false, "der"},
    {"Inv. f\xEDsico", "<Mult-Inv_Fisico>", "###,##0.00", 40, 12, 8, true, "der"},
};
constexpr Filtro kFilMultialmacen[] = {{"Almacen", "2"}, {"Existencias", "N"}};

// The position decides the key: the first entry gets 1 in the file name and the catalogue.
// Inserting an entry renumbers those after it and moves the row limits, which
// EscribeCarpetaEjecucion gives to every third name from the first (now entries 1, 4 and 7). The
// three on tabla::kFact differ in index and in the Tipo of their filter.
constexpr Definicion kDefiniciones[] = {
    {tabla::kClie, arch::kClie, ind::kClie, "Clientes con cr\xE9\x64ito", "Cartera", kColsClientes, kFilClientes},
    {tabla::kProv, arch::kProv, ind::kProv, "Proveedores Casa Plaza", "", kColsProveedores, kFilProveedores},
    {tabla::kFact, arch::kFact, ind::kFact, "Facturas 2025", "Ventas", kColsFacturas, kFilFacturas},
    {tabla::kFact, arch::kFact, ind::kFcli, "Pedidos del cliente 12", "", kColsPedidos, kFilPedidos},
    {tabla::kFact, arch::kFact, ind::kFacf, "Cotizaciones desde junio de 2025", "", kColsCotizaciones, kFilCotizaciones},
    {tabla::kMinv, arch::kMinv, ind::kMinv, "Entradas y ventas del almac\xE9n 1", "Kardex", kColsMovimientos, kFilMovimientos},
    {tabla::kComp, arch::kComp, ind::kComp, "\xD3rdenes de compra", "", kColsCompras, kFilCompras},
    {tabla::kInve, arch::kInve, ind::kInve, "Existencias de ferreter\xED" "a", "Inventario", kColsInventario, kFilInventario},
    {tabla::kMult, arch::kMult, ind::kMult, "Almac\xE9n 2: sin existencia negativa", "", kColsMultialmacen, kFilMultialmacen},
};

// Builds the text of one definition in memory: the section Consulta, one section per column, then
// Filtro. Keys follow the Seccion they belong to, so the order of the calls is the layout of the
// file.
std::string TextoDefinicion(const Definicion& d) {
  IniText ini;
  ini.Seccion("Consulta");
  ini.Clave("Id", d.id);
  // Taken from the span, so it cannot differ from the number of ColumnaN sections written below.
  ini.Clave("NumCols", static_cast<long>(d.columnas.size()));
  ini.Clave("Archivo", d.archivo);
  ini.Clave("Indice", d.indice);
  ini.Clave("Titulo", d.titulo);
  ini.Clave("EjecutaDlgFil", "No");
  if (*d.observa) ini.Clave("Observa", d.observa);
  // Fixed, as each entry of kDefiniciones has at least one filter pair.
  ini.Clave("TieneFiltro", "Si");
  int n = 0;
  for (const Columna& c : d.columnas) {
    char seccion[24];
    // n is raised before use, so the sections start at Columna1.
    std::snprintf(seccion, sizeof seccion, "Columna%d", ++n);
    ini.Seccion(seccion);
    ini.Clave("Titulo", c.titulo);
    ini.Clave("Masc", c.masc);
    // The longest formula in the tables, Total of the invoices, has 45 characters before escaping.
    char formula[2 * 351];
    EscapeFormula(c.formula, formula, sizeof formula, kFormulaArchivo);
    ini.Clave("Formula", formula);
    ini.Clave("Ancho", c.ancho);
    ini.Clave("Tipodato", c.tipoDato);
    // The L makes the literal a long; a plain 0 also converts to a pointer, which could make a
    // call with text and number overloads ambiguous.
    ini.Clave("Off", 0L);
    ini.Clave("loncampo", c.lonCampo);
    ini.Clave("posdat", 0L);
    ini.Clave("posidx", 0L);
    ini.Clave("TotDin", c.total ? "Si" : "No");
    ini.Clave("Just", c.just);
  }
  ini.Seccion("Filtro");
  for (const Filtro& f : d.filtro) ini.Clave(f.clave, f.valor);
  return ini.Texto();
}

}  // namespace

// Writes one file per definition and then the catalogue. The names come back one per line, the
// form that EscribeCarpetaEjecucion splits again to fill Consulta1 and on. numConsultas must not
// be null, since it is set without a test.
std::string EscribeConsultas(const std::string& carpetaDatos, int* numConsultas) {
  std::string nombres;
  IniText catalogo;
  catalogo.Seccion("Informacion");
  catalogo.Clave("Cons", static_cast<long>(std::size(kDefiniciones)));
  // Equal to the count because the keys run from 1 without gaps.
  catalogo.Clave("UltClave", static_cast<long>(std::size(kDefiniciones)));
  short clave = 0;
  for (const Definicion& d : kDefiniciones) {
    char nombre[kLongNombreDef];
    // clave is raised here, before anything uses it, so the file name and the section ConsN of one
    // pass share the same number.
    ArmaNombreArch(++clave, 1, nombre, nullptr);
    EscribeArchivo(carpetaDatos + "/" + nombre, TextoDefinicion(d));
    char seccion[24];
    std::snprintf(seccion, sizeof seccion, "Cons%d", clave);
    catalogo.Seccion(seccion);
    // The same title as inside the definition file, both taken from d.
    catalogo.Clave("Descripcion", d.titulo);
    catalogo.Clave("Origen", "Usuario");
    catalogo.Clave("Archivo", nombre);
    nombres += nombre;
    // Every name ends with a line feed, the last too; std::getline makes no empty extra name from
    // it.
    nombres += '\n';
  }
  char nombreCatalogo[kLongNombreDef];
  ArmaNomArchCfg(1, nombreCatalogo);
  // Written after the loop, when the catalogue holds a section for each definition.
  EscribeArchivo(carpetaDatos + "/" + nombreCatalogo, catalogo.Texto());
  *numConsultas = clave;
  return nombres;
}

}  // namespace gexgen
