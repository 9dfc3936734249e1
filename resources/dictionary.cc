// The data dictionary of the GEX system (resource 32235) and its data-file to
// main-index map (resource 32234).
//
// The dictionary numbers every file of a company: 0-21 and 58 are indexes,
// 22-57 and 59 data files. The two tables below are written as the indexes and
// the data files are listed; BuildDictionary puts every row at its number and
// the build fails when a number is missing or given twice.
#include "resources/resource_format.h"
#include "resources/resource_parts.h"

namespace gexres {
namespace {

// The choice is not stored as a field of its own: `BuildDictionary` turns it into the sign of the
// data file number.
enum class Keys { kUnique, kDuplicates };

// One index of the dictionary. Several indexes may lie over the same data file: 9 and 10 both
// cover 31, with the same two key fields in opposite order. key_expression is filled where a key
// field goes through str or dtoc, and is empty where the fields are joined as they are. The name
// does not identify a row, since an index and its data file can share it, as entries 0 and 22
// share CLIE; the number does.
struct IndexRow {
  std::uint16_t no;
  std::string_view name;
  std::uint16_t key_length;
  Keys keys;
  std::uint16_t over;  // data file entry
  std::string_view description;
  std::string_view key_fields;
  std::string_view key_expression;
};

// One data file of the dictionary. The two description numbers may be shared between rows, as
// 21225 is by entries 22, 23, 30 and 33. kind comes last and has a default, so a row leaves it out
// unless it is 1, as EMPRESAW.GEX does.
struct DataRow {
  std::uint16_t no;
  std::string_view name;
  std::uint16_t record_length;
  std::string_view description;
  std::uint16_t field_description;    // 0 none
  std::uint16_t control_description;  // 0 none
  std::uint16_t kind = 0;             // 1: a fixed file of the system
};

constexpr auto U = Keys::kUnique;
constexpr auto D = Keys::kDuplicates;

// clang-format off
constexpr IndexRow kIndexes[] = {
  // no  name       key  kind over description                              key fields                        key expression
  { 0, "CLIE",       5, U, 22, "Indice de clientes",                     "CClie",                          ""},
  { 1, "PROV",       5, U, 23, "Indice de proveedores",                  "CProv",                          ""},
  { 2, "FACT",       8, U, 24, "Indice de facturaci\xF3n",               "tip_doc+cve_doc",                ""},
  { 3, "CUEN",      16, D, 25, "Indice de cuentas por cobrar",           "CClie+Refer+cConRefer+Tipo_mov", "CClie+Refer+cConRefer+str(Tipo_mov)"},
  { 4, "PAGA",      16, D, 26, "Indice de cuentas por pagar",            "CProv+Refer+cConRefer+Tipo_mov", "CProv+Refer+cConRefer+str(Tipo_mov)"},
  { 5, "INVE",      16, U, 27, "Indice de inventarios",                  "Clv_art",                        ""},
  { 6, "MINV",      22, U, 28, "Indice de movs. a inventarios",          "Clv_art+Almacen+num_reg+Tipo_mov", "Clv_art+str(Almacen)+str(num_reg)+str(Tipo_mov)"},
  { 7, "COMP",       8, U, 29, "Indice de compras",                      "tip_doc+cve_doc",                ""},
  { 8, "VEND",       5, U, 30, "Indice de vendedores",                   "Clv_Vend",                       ""},
  { 9, "MULT",      17, U, 31, "Indice de multialmac\xE9n",              "Clv_art+Almacen",                "Clv_art+str(Almacen)"},
  {10, "MULI",      17, U, 31, "2do Indice de multialmac\xE9n",          "Almacen+Clv_art",                "str(Almacen)+Clv_art"},
  {11, "SERI",      42, U, 32, "Indice de N\xFAmeros de Serie",          "Clv_art+Almacen+No_Serie",       "Clv_art+str(Almacen)+No_Serie"},
  {12, "SER2",      20, U, 32, "Indice 2 de N\xFAmeros de Serie",        "Clv_art+ftrNumSec",              "Clv_art+str(ftrNumSec)"},
  {13, "LTPD",      20, U, 33, "Indice de Lotes y Pedimentos",           "Cve_art+u4Sec",                  "Cve_art+str(u4Sec)"},
  {14, "CLIM",      11, U, 22, "Indice m\xE1scara de clientes",          "mascara+p_num_reg",              ""},
  {15, "PROM",      11, U, 23, "Indice m\xE1scara de proveedores",       "mascara+p_num_reg",              ""},
  {16, "FCLI",      13, U, 24, "Indice doctos. por cliente",             "cve_clpv+tip_doc+cve_doc",       ""},
  {17, "CPRO",      13, U, 29, "Indice doctos. por proveedor",           "cve_clpv+tip_doc+cve_doc",       ""},
  {18, "KITS",      32, U, 38, "Indice de Kits",                         "cve_kit+cve_art",                ""},
  {19, "INVM",      11, U, 27, "Indice m\xE1scara de productos",         "mascara+p_num_reg",              ""},
  {20, "FACF",      11, U, 24, "Indice de Fechas de Factura",            "tip_doc+fecha_doc+cve_doc",      "tip_doc+dtoc(fecha_doc)+cve_doc"},
  {21, "CMPF",      11, U, 29, "Indice de Fechas de Compra",             "tip_doc+fecha_doc+cve_doc",      "tip_doc+dtoc(fecha_doc)+cve_doc"},
  {58, "CONFEST",    5, D, 52, "Indice de Conf. de estad.",              "",                               ""},
};

// Accented letters are written as one-byte hex escapes. Such an escape also takes in the hex
// digits that follow it, so a text with a digit or a letter from a to f right after the accent
// must be split into two literals. The order of the rows does not matter, because each is placed
// by its number.
constexpr DataRow kDataFiles[] = {
  // no  name            length  description                                   fields  control
  {22, "CLIE",            317, "Cat\xE1logo de clientes",                       21200, 21225},
  {23, "PROV",            317, "Cat\xE1logo de proveedores",                    21201, 21225},
  {24, "FACT",            189, "Facturaci\xF3n",                                21202, 21226},
  {25, "CUEN",             80, "Cuentas por cobrar",                            21213,     0},
  {26, "PAGA",             80, "Cuentas por pagar",                             21214,     0},
  {27, "INVE",            263, "Cat\xE1logo de inventarios",                    21209,     0},
  {28, "MINV",             96, "Movimientos al inventario",                     21205,     0},
  {29, "COMP",            145, "Compras",                                       21206, 21227},
  {30, "VEND",             45, "Cat\xE1logo de vendedores",                     21210, 21225},
  {31, "MULT",             85, "Cat\xE1logo de multialmac\xE9n",                21215,     0},
  {32, "SERI",             79, "N\xFAmeros de serie",                           21216,     0},
  {33, "LTPD",             85, "Lotes y Pedimentos",                            21217, 21225},
  {34, "CONC",             50, "Cptos. de cuentas por cobrar",                  21212,     0},
  {35, "CONP",             50, "Cptos. de cuentas por pagar",                   21211,     0},
  {36, "CONM",             48, "Cptos. de movs. a inventarios",                 21218,     0},
  {37, "CLIN",             53, "Cat\xE1logo de L\xEDneas de Inventarios",       21219,     0},
  {38, "KITS",             66, "Cat\xE1logo de kits",                           21220,     0},
  {39, "MONED",            40, "Cat\xE1logo de monedas",                        21221,     0},
  {40, "POLI",            115, "Cat. de pol\xEDticas de ventas",                21222,     0},
  {41, "AFACT",           203, "Acumulados de Ventas",                          21224,     0},
  {42, "ACOMP",           203, "Acumulados de Compras",                         21223,     0},
  {43, "OCLI",             30, "Obs. de clientes",                              21230,     0},
  {44, "OPRV",             30, "Obs. de proveedores",                           21231,     0},
  {45, "OFAC",             30, "Obs. de facturaci\xF3n",                        21232,     0},
  {46, "OCXC",             30, "Obs. de cuentas por cobrar",                    21233,     0},
  {47, "OCXP",             30, "Obs. de cuentas por pagar",                     21234,     0},
  {48, "OINV",             30, "Obs. de inventarios",                           21235,     0},
  {49, "OMIN",             30, "Obs. de movs. a inventario",                    21236,     0},
  {50, "OLTPD",            30, "Obs. de LOtes y Pedimentos",                    21237,     0},
  {51, "OCOM",             30, "Obs. de compras",                               21238,     0},
  {52, "CVTA",             83, "Consolidado de ventas",                             0,     0},
  {53, "CCOM",             83, "Consolidado de compras",                            0,     0},
  {54, "CONSOLI",         129, "Configuraci\xF3n de consolidados",                  0,     0},
  {55, "USUARIOW",       1045, "Perfiles de usuario",                               0,     0},
  {56, "EMPRESAW.GEX",    392, "Archivo de Empresaw",                               0,     0, 1},
  {57, "CONFEST",         177, "Conf. de estad\xEDsticas",                          0,     0},
  {59, "CONGEX",          256, "Conf. de Consultas",                                0,     0},
};

// The data-file to main-index map: (data file, main index entry). Entries 60
// and 61 lie beyond the dictionary; a lookup of them finds nothing.
constexpr MapPair kMainIndexes[] = {
  {22, 0}, {23, 1}, {24, 2}, {28, 6}, {27, 5}, {29, 7}, {30, 8}, {31, 9}, {60, kNoIndex}, {61, kNoIndex},
};
// clang-format on

constexpr std::size_t kEntries = std::size(kIndexes) + std::size(kDataFiles);

// Merges both tables into one array in which the position of an entry is its number. There are 23
// indexes and 37 data files, so kEntries is 60 and the valid numbers are 0 to 59. Since there are
// as many rows as places, rows that all land on different places inside the range leave no gap,
// and no separate search for missing numbers is needed.
constexpr std::array<DictionaryEntry, kEntries> BuildDictionary() {
  std::array<DictionaryEntry, kEntries> out{};
  std::array<bool, kEntries> placed{};
  auto place = [&](std::uint16_t no, const DictionaryEntry& e) {
    // Reaching a throw while a constexpr variable is being initialised is a compile error, so this
    // stops the build and not the program. Without row 40, for example, kEntries would be 59 and
    // row 59 would fail the range test; with a second row 40 the placed test would fail.
    if (no >= kEntries || placed[no]) throw "dictionary number missing or given twice";
    placed[no] = true;
    out[no] = e;
  };
  for (const IndexRow& r : kIndexes) {
    // Unique keys are stored as a negative data file number and duplicate keys as a positive one:
    // index 0 over file 22 gives -22, index 3 over file 25 gives 25. The uint16_t is promoted to
    // int before the minus, so the value really is negative and fits the int16_t it is cast to.
    const int over = r.keys == Keys::kUnique ? -r.over : r.over;
    // The entry is filled by position, so the order of the values must follow the fields of
    // DictionaryEntry. An index has kind 0 and no description numbers.
    place(r.no, {r.name, r.key_length, static_cast<std::int16_t>(over), 0, r.description, r.key_fields,
                 r.key_expression, 0, 0});
  }
  // A data file puts its record length where an index has its key length. Its third value is 0,
  // which no index row can produce because the data file numbers start at 22.
  for (const DataRow& r : kDataFiles)
    place(r.no, {r.name, r.record_length, 0, r.kind, r.description, "", "", r.field_description,
                 r.control_description});
  return out;
}

// Declaring the table constexpr is what forces the build-time run of `BuildDictionary`, and with
// it the checks on the numbers.
constexpr auto kEntryTable = BuildDictionary();
constexpr Dictionary kDictionary{kEntryTable};
// Where a data file has several indexes, the map names one: file 24 is covered by 2, 16 and 20,
// and the map gives 2. The pairs are not in ascending order, as 28 stands before 27.
// `BuildDictionary` does not look at them, so a row that gets a new number above must be changed
// in the pairs by hand, and also in the over column of its indexes.
constexpr DataFileMap kMap{kMainIndexes};

// kEncoded takes both tables as template arguments, so they have to be constants at namespace
// scope and cannot be built when the program starts.
constexpr plat::Resource kResources[] = {
    {plat::kRcData, kDictionaryId, kEncoded<kDictionary>},
    {plat::kRcData, kDataFileMapId, kEncoded<kMap>},
};

}  // namespace

// The span refers to a static array, so it stays valid for the whole run and the caller has
// nothing to free.
std::span<const plat::Resource> DictionaryResources() { return kResources; }

}  // namespace gexres
