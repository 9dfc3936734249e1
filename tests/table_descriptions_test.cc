// The table descriptions as the program serves them, read back through the
// library's readers and checked against each other and against the figures
// the GEX documentation gives for every table.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/table_description.h"
#include "platform/resources.h"
#include "resources/program_resources.h"

namespace {

// Reads the GEX table description resources by id and checks what the readers make of them:
// headers, field lists, references between tables and the place of fields in a record. Rc finds
// the raw bytes, Table turns them into a DescTabla, and StoredLength adds up the stored fields, so
// the tests can compare plain values with the expected tables written here. Offsets are worked out
// by walking campos in order and adding the length of each stored field, which makes field order
// part of what is tested. The last tests cut resources short and check the offsets that key fields
// must have.
std::span<const std::uint8_t> Rc(std::uint16_t id) {
  // Installed on each lookup, so a test can run alone or in any order without relying on an
  // earlier one.
  gexres::InstallProgramResources();
  const plat::Resource* r = plat::FindIn(plat::ProgramModule(), plat::kRcData, id);
  // An id that is not found gives an empty span, which the callers report as a failed read.
  return r ? r->data : std::span<const std::uint8_t>{};
}

// The ids that hold plain table descriptions, 32 in all: 39 from 21200 to 21238, less seven. 21202
// and 21206 are composites, and 21225 to 21227 are control records; both kinds have readers of
// their own.
std::vector<std::uint16_t> TableIds() {
  std::vector<std::uint16_t> ids;
  for (std::uint16_t id = 21200; id <= 21238; ++id)
    if (id != 21202 && id != 21206 && !(id >= 21225 && id <= 21229)) ids.push_back(id);
  return ids;
}

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. After a failed read
// the caller therefore goes on with whatever t holds, so tests that index into campos check it
// first.
DescTabla Table(std::uint16_t id) {
  DescTabla t;
  EXPECT_TRUE(LeeDescTabla(Rc(id), t)) << id;
  return t;
}

// Counts only fields kept in the record. For 21203 the result is 189, which leaves out the one
// byte of Liga_Inv.
int StoredLength(const DescTabla& t) {
  int sum = 0;
  for (const DescCampo& c : t.campos)
    if (c.Almacenado()) sum += c.longitud;
  return sum;
}

// Name, display name, data file, main index, field count and the sum of the
// stored lengths, as the documentation of the GEX tables lists them.
struct Expected {
  std::uint16_t id;
  std::string_view name;
  // Compared byte for byte in Windows-1252, so an accented letter is one byte, such as \xE9; UTF-8
  // text here would not match.
  std::string_view display;
  std::uint16_t data_file;
  // Signed, unlike data_file, because rows such as 21211 hold -1. Tables on the same data file
  // carry the same value: 21203 and 21204 both have file 24 and index 2.
  std::int16_t main_index;
  std::uint16_t fields;
  int stored_length;
};

// clang-format off
constexpr Expected kDocumented[] = {
  {21200, "CLIE",  "Clientes",                          22,  0, 22, 317},
  {21201, "PROV",  "Proveedores",                       23,  1, 22, 317},
  {21203, "FACT",  "Facturas",                          24,  2, 34, 189},
  {21204, "PARF",  "Partidas de facturas",              24,  2, 33, 143},
  {21205, "MINV",  "Movimientos al inventario",         28,  6, 18,  96},
  {21207, "COMP",  "Compras",                           29,  7, 29, 145},
  {21208, "PARC",  "Partidas de compras",               29,  7, 29, 135},
  {21209, "INVE",  "Inventarios",                       27,  5, 42, 263},
  {21210, "VEND",  "Vendedores",                        30,  8,  5,  45},
  {21211, "CONC",  "Conceptos de CxP",                  34, -1,  7,  50},
  {21212, "CONC",  "Conceptos de CxC",                  34, -1,  7,  50},
  {21213, "CUEN",  "Cuentas x cobrar",                  25,  3, 18,  80},
  {21214, "PAGA",  "Cuentas x pagar",                   26,  4, 18,  80},
  {21215, "MULT",  "Multialmac\xE9n",                   31,  9, 12,  85},
  {21216, "SERI",  "Cat\xE1logo de Numeros de Serie",   32, 11, 11,  79},
  {21217, "LTPD",  "Cat\xE1logo de Lotes y Pedimentos", 33, 13, 10,  85},
  {21218, "CONM",  "Conceptos de Mov. al Inv.",         36, -1,  4,  48},
  {21219, "CLIN",  "Catalogo de Lineas",                37, -1,  3,  53},
  {21220, "KITS",  "Catalogo de Kits",                  38, -1,  7,  66},
  {21221, "MONE",  "Catalogo de Monedas",               39, -1,  9,  40},
  {21222, "POLI",  "Politicas de Ventas",               40, -1, 20, 115},
  {21223, "ACOMP", "Acumulado de compras",              42, -1, 26, 203},
  {21224, "AFACT", "Acumulado de compras",              41, -1, 26, 203},
  {21230, "OBS",   "Observaciones",                     43, -1,  1, 255},
  {21231, "OBS",   "Observaciones",                     44, -1,  1, 255},
  {21232, "OBS",   "Observaciones",                     45, -1,  1, 255},
  {21233, "OBS",   "Observaciones",                     46, -1,  1, 255},
  {21234, "OBS",   "Observaciones",                     47, -1,  1, 255},
  {21235, "OBS",   "Observaciones",                     48, -1,  1, 255},
  {21236, "OBS",   "Observaciones",                     49, -1,  1, 255},
  {21237, "OBS",   "Observaciones",                     50, -1,  1, 255},
  {21238, "OBS",   "Observaciones",                     51, -1,  1, 255},
};
// clang-format on

TEST(TableDescriptions, HeadersAndStoredLengthsAreTheDocumentedOnes) {
  // A description listed in only one of the two places changes one count and stops the test here.
  ASSERT_EQ(std::size(kDocumented), TableIds().size());
  for (const Expected& e : kDocumented) {
    // Names repeat, OBS in nine rows, so a failure needs the id to show which row it came from.
    SCOPED_TRACE(e.id);
    const DescTabla t = Table(e.id);
    EXPECT_EQ(t.id, e.id);
    EXPECT_EQ(t.nombre, e.name);
    EXPECT_EQ(t.titulo, e.display);
    EXPECT_EQ(t.archivo, e.data_file);
    EXPECT_EQ(t.indice, e.main_index);
    EXPECT_EQ(t.numCampos, e.fields);
    // numCampos is the count the description states, while campos holds the fields really read;
    // both must agree with the documentation.
    EXPECT_EQ(t.campos.size(), e.fields);
    EXPECT_EQ(StoredLength(t), e.stored_length);
  }
}

TEST(TableDescriptions, EveryFieldIsWellFormed) {
  const auto ids = TableIds();
  const std::set<std::uint16_t> tables(ids.begin(), ids.end());
  for (std::uint16_t id : ids) {
    const DescTabla t = Table(id);
    // Starts true for each table, turns false at the first field that is not stored and never
    // turns back, so a stored field after that point fails.
    bool stored_part = true;
    for (const DescCampo& c : t.campos) {
      SCOPED_TRACE(std::to_string(id) + " " + std::string(c.nombre));
      EXPECT_FALSE(c.nombre.empty());
      // At least one character between the angle brackets. It has to be an ASSERT, since front()
      // and back() on an empty label are undefined.
      ASSERT_GE(c.etiqueta.size(), 3u);
      EXPECT_EQ(c.etiqueta.front(), '<');
      EXPECT_EQ(c.etiqueta.back(), '>');
      EXPECT_EQ(c.tipo2, c.tipo);
      EXPECT_EQ(c.cero, 0);
      EXPECT_GT(c.longitud, 0);
      // Only the low byte is limited, to 0 or 1; the higher bits are not checked here.
      EXPECT_LE(c.banderas & 0xFF, 1);
      // Zero means the field refers to no table. Other values must be in TableIds, so a reference
      // to a composite such as 21202 fails.
      if (c.refiere) {
        EXPECT_TRUE(tables.count(c.refiere)) << "refers to " << c.refiere;
      }
      // fields that are not stored come after every stored one
      if (!c.Almacenado()) {
        stored_part = false;
      } else {
        EXPECT_TRUE(stored_part);
      }
    }
  }
}

TEST(TableDescriptions, TheDocumentLinkIsOfferedButNotStored) {
  for (std::uint16_t id : {21203, 21207}) {
    const DescTabla t = Table(id);
    ASSERT_FALSE(t.campos.empty());
    // The link must be the very last field, which agrees with the rule that fields not stored
    // follow the stored ones.
    const DescCampo& link = t.campos.back();
    EXPECT_EQ(link.nombre, "Liga_Inv");
    EXPECT_EQ(link.tipo, 38);
    EXPECT_EQ(link.longitud, 1);
    EXPECT_EQ(link.refiere, 21209);
    EXPECT_TRUE(link.Ofrecido());
    EXPECT_FALSE(link.Almacenado());
  }
}

TEST(TableDescriptions, CustomerSalesmanFieldRefersToSalesmanTable) {
  // Kept in a named variable because vend points into its campos after the loop.
  const DescTabla t = Table(21200);
  const DescCampo* vend = nullptr;
  for (const DescCampo& c : t.campos)
    if (c.nombre == "Vend") vend = &c;
  ASSERT_NE(vend, nullptr);
  EXPECT_EQ(vend->etiqueta, "<Clie-Vendedor>");
  EXPECT_EQ(vend->refiere, 21210);
}

// The record of a table as its offsets place it: labels that repeat inside a
// table are kept, a formula reaches the first of them.
TEST(TableDescriptions, RepeatedLabelsAreKeptInRecordOrder) {
  struct Case {
    std::uint16_t id;
    std::string_view label;
    std::vector<std::string_view> fields;
  };
  const Case cases[] = {
      {21209, "<Inv-Impuesto_2>", {"Impuesto2", "Proveedor2"}},
      {21215, "<Mult-Exist_Real>", {"ExistReal", "ExistCong"}},
      {21223, "<Acum-Vta-Comp>", {"Fvta_com", "Rvta_com", "Dvta_com", "Pvta_com", "Cvta_com"}},
      {21224, "<Acum-Comi>", {"Fcomi", "Rcomi", "Dcomi", "Pcomi", "Ccomi"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> found;
    for (const DescCampo& f : Table(c.id).campos)
      if (f.etiqueta == c.label) found.push_back(f.nombre);
    // Comparing whole vectors checks count, names and order together, so one more field with the
    // same label would also fail.
    EXPECT_EQ(found, c.fields) << c.id;
  }
}

// Labels outside their table's prefix pattern are how stored formulas name
// these fields; they stand as they are, and reach the field at its place.
TEST(TableDescriptions, LabelsOutsideTheTablePrefixNameTheirFields) {
  struct Case {
    std::uint16_t id;
    std::string_view label, field;
    int offset;
  };
  // Offsets are in bytes from the start of the record. Liga_Inv is not stored, so its place is
  // just past the stored part: 189 and 145 are the full stored lengths of 21203 and 21207.
  const Case cases[] = {
      {21203, "<Fac_Liga_Inv>", "Liga_Inv", 189},   {21207, "<Comp_Liga_Inv>", "Liga_Inv", 145},
      {21216, "<No-Serie>", "No_Serie", 0},         {21217, "<CmpPar-Lote-ped>", "u4Sec", 77},
      {21220, "<Kist-Clv-Art.>", "cve_art", 16},    {21220, "<Kist-Porcentaje>", "porcen", 32},
      {21221, "<Kist-T.Cambio>", "tcambio", 26},    {21221, "<Kist-desliz>", "desliz", 35},
  };
  for (const Case& c : cases) {
    const DescTabla t = Table(c.id);
    int offset = 0;
    const DescCampo* found = nullptr;
    for (const DescCampo& f : t.campos) {
      if (f.etiqueta == c.label) {
        found = &f;
        // Leaves before the field's own length is added, so offset is where the field begins, and
        // the first of any repeated labels wins.
        break;
      }
      if (f.Almacenado()) offset += f.longitud;
    }
    ASSERT_NE(found, nullptr) << c.label;
    EXPECT_EQ(found->nombre, c.field) << c.label;
    EXPECT_EQ(offset, c.offset) << c.label;
  }
}

TEST(TableDescriptions, CompositesPairHeaderAndLinesOfOneFile) {
  const std::map<std::uint16_t, std::vector<std::uint16_t>> composites = {
      {21202, {21203, 21204}}, {21206, {21207, 21208}}};
  for (const auto& [id, parts] : composites) {
    std::vector<std::uint16_t> read;
    ASSERT_TRUE(LeeDescCompuesta(Rc(id), read));
    // Order counts: the header table comes first, then its lines. The checks below index parts,
    // the expected list, so they hold even if read came back shorter.
    EXPECT_EQ(read, parts);
    EXPECT_EQ(Table(parts[0]).archivo, Table(parts[1]).archivo);
    // The header record is at least as long as the line record: 189 against 143, and 145 against
    // 135.
    EXPECT_GE(StoredLength(Table(parts[0])), StoredLength(Table(parts[1])));
  }
}

TEST(TableDescriptions, ControlRecordsStartWithTheLastRecordNumber) {
  struct Case {
    std::uint16_t id;
    std::size_t fields;
    int length;
  };
  for (const Case& c : {Case{21225, 2, 8}, Case{21226, 18, 56}, Case{21227, 11, 34}}) {
    std::vector<DescCampo> f;
    ASSERT_TRUE(LeeDescControl(Rc(c.id), f)) << c.id;
    // Stops here on a wrong count, so that f[0] below exists.
    ASSERT_EQ(f.size(), c.fields) << c.id;
    EXPECT_EQ(f[0].nombre, "NUM_REGS");
    EXPECT_EQ(f[0].tipo, 35);
    EXPECT_EQ(f[0].longitud, 4);
    int sum = 0;
    // Adds every field without asking Almacenado, unlike StoredLength. In 21225, NUM_REGS takes 4
    // bytes and the other field must take 4 to reach 8.
    for (const DescCampo& x : f) sum += x.longitud;
    EXPECT_EQ(sum, c.length) << c.id;
  }
}

TEST(TableDescriptions, ListedTablesExist) {
  const auto ids = TableIds();
  const std::set<std::uint16_t> tables(ids.begin(), ids.end());
  struct Case {
    std::uint16_t id;
    std::size_t entries;
  };
  for (const Case& c : {Case{32444, 14}, Case{32445, 13}}) {
    std::vector<TablaListada> list;
    ASSERT_TRUE(LeeListaTablas(Rc(c.id), list)) << c.id;
    EXPECT_EQ(list.size(), c.entries);
    for (const TablaListada& t : list) {
      // Composites and control records are not in this set, so a list may name plain tables only.
      EXPECT_TRUE(tables.count(t.id)) << t.id;
      EXPECT_FALSE(t.titulo.empty());
    }
  }
}

}  // namespace

namespace {

// Every shortened copy of a real resource is refused by its reader: counts and
// texts that run past the end are a load failure, never a read beyond it.
TEST(TableDescriptions, ResourcesCutShortFailToLoad) {
  // Takes the reader as a callable because each one fills a different type. A failed ASSERT inside
  // leaves only this lambda, and the test goes on with the next resource.
  auto each_prefix = [](std::uint16_t id, auto read) {
    const auto full = Rc(id);
    ASSERT_FALSE(full.empty()) << id;
    // The whole resource must load first; otherwise the refusals below would prove nothing.
    EXPECT_TRUE(read(full)) << id;
    // Runs from the empty input to one byte short. As even that last cut must fail, the resource
    // cannot end in spare bytes that its reader ignores.
    for (std::size_t n = 0; n < full.size(); ++n) {
      std::vector<std::uint8_t> copy(full.begin(), full.begin() + n);  // heap: ASan sees overreads
      EXPECT_FALSE(read(std::span<const std::uint8_t>(copy))) << id << " cut to " << n;
    }
  };
  for (std::uint16_t id : {21200, 21203, 21230}) {
    each_prefix(id, [](std::span<const std::uint8_t> d) {
      DescTabla t;
      return LeeDescTabla(d, t);
    });
  }
  each_prefix(21226, [](std::span<const std::uint8_t> d) {
    std::vector<DescCampo> f;
    return LeeDescControl(d, f);
  });
  each_prefix(21202, [](std::span<const std::uint8_t> d) {
    std::vector<std::uint16_t> ids;
    return LeeDescCompuesta(d, ids);
  });
  each_prefix(32444, [](std::span<const std::uint8_t> d) {
    std::vector<TablaListada> l;
    return LeeListaTablas(d, l);
  });
}

}  // namespace

namespace {

// The key builders of the statistics engine read key fields at fixed record
// offsets; the descriptions must place those fields there.
TEST(TableDescriptions, KeyFieldsLieWhereTheKeyBuildersReadThem) {
  struct Case {
    std::uint16_t id;
    std::string_view field;
    int offset;
  };
  // The same name can lie at different places: cve_clpv is at 9 in 21203 but at 17 in 21207, so
  // offsets cannot be shared between the two tables.
  const Case cases[] = {
      {21203, "tip_doc", 1},   {21203, "cve_doc", 2},  {21203, "cve_clpv", 9},
      {21207, "tip_doc", 1},   {21207, "cve_doc", 3},  {21207, "cve_clpv", 17},
      {21215, "Clv_art", 0},   {21215, "Almacen", 17}, {21216, "No_Serie", 0},
      {21216, "Clv_art", 25},  {21216, "Almacen", 41}, {21217, "u4Sec", 77},
      {21200, "Vend", 235},
  };
  for (const Case& c : cases) {
    // -1 marks a field that was not found, since 0 is a real offset, as for Clv_art in 21215.
    int offset = 0, found = -1;
    for (const DescCampo& f : Table(c.id).campos) {
      // Taken before the field's own length is added, so it is the field's start. This matches the
      // field name, not the label, and a later field of the same name would replace it.
      if (f.nombre == c.field) found = offset;
      if (f.Almacenado()) offset += f.longitud;
    }
    EXPECT_EQ(found, c.offset) << c.id << " " << c.field;
  }
}

}  // namespace
