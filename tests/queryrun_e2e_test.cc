// A sample company written by gexgen, exported by the export run of gexpalm
// in this process: one database per query, each read by an independent
// reader (Palm::PDB), and for the customer, inventory and sales queries the
// rows the test computes itself from the records and the definitions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/base_lib.h"
#include "base/fech.h"
#include "base/numbers.h"
#include "base/picture_mask.h"
#include "base/table_description.h"
#include "base/vel_app.h"
#include "base/vel_dat.h"
#include "palm/export_run.h"
#include "palm/pdb_reader.h"
#include "palm/run_state.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "resources/program_resources.h"
#include "testing/test_dir.h"

namespace {

namespace fs = std::filesystem;

// Turns the name of a built program into an absolute path, from GEX_BIN_DIR or else the folder
// bin. A relative path is resolved at the call, so it has to be made before the suite changes the
// current folder.
std::string Programa(const char* nombre) {
  const char* bin = std::getenv("GEX_BIN_DIR");
  return fs::absolute(fs::path(bin ? bin : "bin") / nombre).string();
}

// Answers every message with 1 and leaves Continua alone, so no message to the tray window stops
// the run.
long TrayProc(plat::Hwnd, unsigned, std::uintptr_t, std::intptr_t) { return 1; }

// The fields of a table as its description places them in the record.
class Tabla {
 public:
  // Walks the description in field order, adding up the lengths to find each offset. A description
  // that is absent or does not parse leaves the map empty; every lookup then gives offset -1, and
  // Texto throws on it.
  explicit Tabla(std::uint16_t id) {
    const plat::Resource* r = plat::FindIn(plat::ProgramModule(), plat::kRcData, id);
    DescTabla d;
    if (r == nullptr || !LeeDescTabla(r->data, d)) return;
    int off = 0;
    for (const DescCampo& c : d.campos) {
      // The first field of a repeated name keeps the entry; a later one still moves the offset on.
      if (campos_.find(std::string(c.nombre)) == campos_.end())
        campos_[std::string(c.nombre)] = {off, c.longitud};
      // A field that is not stored takes no bytes: with lengths 5 (stored), 3 (not stored) and 4
      // (stored) the offsets are 0, 5 and 5.
      if (c.Almacenado()) off += c.longitud;
    }
  }
  struct Campo {
    int off = -1;
    int lon = 0;
  };
  Campo operator[](const std::string& nombre) const {
    auto it = campos_.find(nombre);
    return it == campos_.end() ? Campo{} : it->second;
  }

 private:
  std::map<std::string, Campo> campos_;
};

// The records of a data file of the company (record 0, the control record,
// holds the last record number).
std::vector<std::string> Registros(const std::string& ruta, short lon) {
  // A file that does not open, or whose control record cannot be read, gives an empty list, which
  // the customer, inventory and sales tests catch by asserting that they expect at least one row.
  std::vector<std::string> out;
  VelDat dat(ruta.c_str(), lon);
  if (dat.Abre(VelFil::ModoSoloLeer) != 0) return out;
  std::string buf(static_cast<std::size_t>(lon), '\0');
  if (dat.Lee(0, buf.data()) != 0) return out;
  // The first four bytes of record 0 are the last record number, so lon must be at least 4.
  std::uint32_t ultimo = 0;
  std::memcpy(&ultimo, buf.data(), 4);
  // Records come in file order, not key order, which is why the tests sort them. A record that
  // fails to read is left out.
  for (std::uint32_t r = 1; r <= ultimo; ++r)
    if (dat.Lee(r, buf.data()) == 0) out.push_back(buf);
  dat.Cierra(0);
  return out;
}

// Cuts the field at its first NUL or at corte bytes, whichever comes first. Leading blanks stay,
// because keys are compared and looked up with them: "    1" is not "1".
std::string Texto(const std::string& reg, Tabla::Campo c, std::size_t corte = 1000) {
  std::string s = reg.substr(static_cast<std::size_t>(c.off), static_cast<std::size_t>(c.lon));
  s = s.substr(0, std::min(s.find('\0'), corte));
  return s;
}

// Strips blanks at both ends. A string of blanks becomes empty in the first erase, and the second
// then starts at npos + 1, which is 0, and does nothing.
std::string Recorta(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

template <class T>
T Numero(const std::string& reg, Tabla::Campo c) {
  // Copied rather than read through a pointer, since a field may start at an unaligned offset. The
  // size comes from T and not from the description, so T must match the stored type.
  T v{};
  std::memcpy(&v, reg.data() + c.off, sizeof v);
  return v;
}

// The type tipo names must be the type v points to, and the masked text must fit in 300 bytes with
// its terminator.
std::string Mascara(const char* masc, std::int16_t tipo, const void* v) {
  char out[300];
  u_picmasc(masc, tipo, v, out);
  return out;
}

std::string Doble(const char* masc, double v) { return Mascara(masc, kNumDouble, &v); }

std::string Fecha(const std::string& reg, Tabla::Campo c) {
  // The three bytes are day, month and years since 1900: 5, 3, 125 reads "05/03/25". A part out of
  // range, such as the zeros of an empty date, gives an empty text; the day is checked against 31
  // whatever the month.
  const auto* b = reinterpret_cast<const unsigned char*>(reg.data() + c.off);
  if (b[0] < 1 || b[0] > 31 || b[1] < 1 || b[1] > 12 || b[2] == 0 || b[2] > 130) return "";
  char out[16];
  std::snprintf(out, sizeof out, "%02d/%02d/%02d", b[0], b[1], b[2] % 100);
  return out;
}

bool Coincide(std::string_view masc, std::string_view campo) {
  for (std::size_t i = 0; i < masc.size(); ++i)
    if (masc[i] != '?' && (i >= campo.size() || masc[i] != campo[i])) return false;
  return true;
}

// The name of the record whose first kLonClave characters are the key.
std::map<std::string, std::string> Nombres(const std::vector<std::string>& regs, Tabla::Campo clave,
                                           Tabla::Campo nombre) {
  // Keys keep their leading blanks, so a lookup needs the key as Texto gives it. When a key
  // repeats, emplace keeps the first record's name.
  std::map<std::string, std::string> out;
  for (const std::string& r : regs) out.emplace(Texto(r, clave), Texto(r, nombre));
  return out;
}

std::string NombreDe(const std::map<std::string, std::string>& nombres, const std::string& clave,
                     std::size_t corte) {
  // The cut comes before the trim, so leading blanks count towards corte. A key with no record
  // gives an empty text, as the export shows for a missing linked record.
  auto it = nombres.find(clave);
  return it == nombres.end() ? "" : Recorta(it->second.substr(0, corte));
}

using Fila = std::vector<std::string>;

// The company is generated and exported once for the whole suite; the tests share the folder and
// the result and only read them, so they can run in any order.
class QueryRunE2E : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/gex_queryrun_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::string gen = Programa("gexgen") + " --out " + dir_.string() + " > /dev/null";
    ASSERT_EQ(std::system(gen.c_str()), 0);

    // The table descriptions are looked up among these resources, so they are installed before the
    // export and before any test builds a Tabla.
    gexres::InstallProgramResources();
    fs::path antes = fs::current_path();
    // PalmGex.cfg is named relative to the current folder and the databases are written there, so
    // the run takes place inside the company folder. The old folder is restored afterwards.
    fs::current_path(dir_);
    std::string reg = (dir_ / "registry.reg").string();
    ::setenv("GEX_REGISTRY", reg.c_str(), 1);
    {
      // The application object must outlive the tray window and the export run, so the block
      // closes only after the window is destroyed.
      VelApp app("GEXWEB 2.0", nullptr, nullptr, "", 1);
      plat::Hwnd tray = plat::CreateWindow(&TrayProc);
      ParamPalm param("PalmGex.cfg");
      resultado_ = ExportaConsultas(param, tray);
      plat::DestroyWindow(tray);
    }
    fs::current_path(antes);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  // The data rows and the separator and totals lines of the database.
  static std::vector<Fila> Lineas(const std::string& nombre) {
    std::string bytes = ReadBytes((dir_ / (nombre + ".pdb")).string());
    PdbImage img;
    std::string error;
    std::vector<Fila> out;
    // EXPECT and not ASSERT, because an ASSERT returns without a value and this function returns
    // rows. A failed read is reported here.
    EXPECT_TRUE(ReadPdb({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, &img, &error))
        << nombre << ": " << error;
    // Four description records come ahead of the rows, so an image with fewer has no row to give.
    if (img.records.size() < 4) return out;
    for (std::size_t j = 0; j < img.dataRows(); ++j) {
      Fila f;
      for (const auto& item : img.row(j).items) f.push_back(item.second);
      out.push_back(f);
    }
    return out;
  }

  static std::string Datos(const char* archivo) { return (dir_ / "datos" / archivo).string(); }

  static inline fs::path dir_;
  static inline int resultado_ = 0;
};

TEST_F(QueryRunE2E, EveryQueryGivesADatabaseThatAnIndependentReaderReads) {
  EXPECT_EQ(resultado_, 1);
  std::vector<fs::path> bases;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().extension() == ".pdb") bases.push_back(e.path());
  // The sample's PalmGex.cfg lists nine queries, and each is expected to find rows, since a walk
  // without rows writes no database.
  EXPECT_EQ(bases.size(), 9u);
  // Without GEX_SOURCE_DIR the script is looked for one folder up from the current one. Perl must
  // be on the path, or every database fails here.
  const char* src = std::getenv("GEX_SOURCE_DIR");
  for (const fs::path& p : bases) {
    std::string cmd = std::string("perl ") + (src ? src : "..") + "/testing/read_pdb.pl '" +
                      p.string() + "' > /dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << p;
    // Being written is not enough: a database must also be queued in the user's install folder
    // under the same file name.
    EXPECT_TRUE(fs::exists(dir_ / "Palm" / "Ventas" / "install" / p.filename())) << p;
  }
}

// Customers with keys 1 to 90000, classification A?, status A, in key
// order, at most 25 (the entry's row limit).
TEST_F(QueryRunE2E, CustomerRowsAreTheFilteredCustomersInKeyOrder) {
  Tabla clie(21200), vend(21210);
  auto clientes = Registros(Datos("CLIE.D01"), BaseLib::Entrada(22)->longitud);
  auto vendedores = Nombres(Registros(Datos("VEND.D01"), BaseLib::Entrada(30)->longitud), vend["Clv_Vend"],
                            vend["Nombre"]);
  ASSERT_FALSE(clientes.empty());
  // Keys are right-justified with blanks, so text order is numeric order: "    9" sorts before "
  // 10", because a blank is below any digit.
  std::sort(clientes.begin(), clientes.end(),
            [&](const std::string& a, const std::string& b) { return Texto(a, clie["CClie"]) < Texto(b, clie["CClie"]); });
  std::vector<Fila> esperado;
  double limite = 0, saldo = 0;
  for (const std::string& r : clientes) {
    std::string clave = Texto(r, clie["CClie"]);
    if (clave < "    1" || clave > "90000" || !Coincide("A????", Texto(r, clie["Clasific"])) ||
        Texto(r, clie["Status"]) != "A")
      continue;
    // Tested after the filters, so refused customers do not use up the limit, and before the sums,
    // so the 26th match does not reach the totals.
    if (esperado.size() == 25) break;
    std::int16_t dias = Numero<std::int16_t>(r, clie["Dias_cre"]);
    float desc = Numero<float>(r, clie["Descuento"]);
    double lim = Numero<double>(r, clie["Lim_cred"]), sal = Numero<double>(r, clie["Saldo"]);
    limite += lim;
    saldo += sal;
    // One entry per column of the definition, in its order. Text and the credit days are trimmed,
    // so 30 days is "30"; amounts keep the padding of their mask and must match it to the blank.
    esperado.push_back({Recorta(clave), Recorta(Texto(r, clie["Nombre"], 40)), Recorta(Texto(r, clie["Clasific"])),
                        Texto(r, clie["Status"]), Recorta(Mascara("####", kNumI16, &dias)),
                        Mascara("##0.00", kNumFloat, &desc), Doble("###,###,##0.00", lim),
                        Doble("###,###,##0.00", sal), Fecha(r, clie["Fch_ultcom"]),
                        Recorta(Texto(r, clie["Telefono"], 25)),
                        NombreDe(vendedores, Texto(r, clie["Vend"]), 30)});
  }
  ASSERT_FALSE(esperado.empty());
  // The file name holds the accented letter as one byte. The literal is split because the d that
  // follows would otherwise be read as another hex digit of the escape.
  std::vector<Fila> lineas = Lineas("Clientes con cr\xE9" "dito");
  ASSERT_EQ(lineas.size(), esperado.size() + 2);
  for (std::size_t j = 0; j < esperado.size(); ++j) EXPECT_EQ(lineas[j], esperado[j]) << "row " << j;
  const Fila& separador = lineas[esperado.size()];
  const Fila& totales = lineas[esperado.size() + 1];
  EXPECT_EQ(separador[6], "----------------");
  EXPECT_EQ(separador[0], "                ");
  EXPECT_EQ(totales[0], "TOTALES");
  EXPECT_EQ(totales[6], Doble("###,###,##0.00", limite));
  EXPECT_EQ(totales[7], Doble("###,###,##0.00", saldo));
}

// Products of line F?, with stock, not kits (services pass), status A, in
// key order, with the name of their first supplier.
TEST_F(QueryRunE2E, InventoryRowsAreTheFilteredProductsInKeyOrder) {
  Tabla inve(21209), prov(21201);
  auto productos = Registros(Datos("INVE.D01"), BaseLib::Entrada(27)->longitud);
  auto proveedores = Nombres(Registros(Datos("PROV.D01"), BaseLib::Entrada(23)->longitud), prov["CProv"],
                             prov["Nombre"]);
  std::sort(productos.begin(), productos.end(), [&](const std::string& a, const std::string& b) {
    return Texto(a, inve["Clv_art"]) < Texto(b, inve["Clv_art"]);
  });
  std::vector<Fila> esperado;
  double existencia = 0, valor = 0;
  for (const std::string& r : productos) {
    const std::string tipo = Texto(r, inve["Tipo_ele"]);
    double exist = Numero<double>(r, inve["Exist"]);
    // Written as a negated comparison so that zero, negative and not-a-number stock are all
    // refused.
    if (Texto(r, inve["Status"]) != "A" || !Coincide("F????", Texto(r, inve["Lin_prod"])) || !(exist > 0) ||
        (tipo != "I" && tipo != "S"))
      continue;
    std::int16_t surt = Numero<std::int16_t>(r, inve["Tiem_surt"]);
    float iva = Numero<float>(r, inve["Impuesto1"]);
    double costo = Numero<double>(r, inve["Costo_prom"]);
    double precio = Numero<double>(r, inve["precio1"]);
    existencia += exist;
    // The value column is a formula, stock times average cost; its total is the sum of the row
    // products, not the product of two totals.
    valor += exist * costo;
    esperado.push_back({Recorta(Texto(r, inve["Clv_art"])), Recorta(Texto(r, inve["Descr"], 30)),
                        Recorta(Texto(r, inve["Lin_prod"])), tipo, Recorta(Mascara("####", kNumI16, &surt)),
                        Mascara("##0.00", kNumFloat, &iva), Doble("###,##0.00", exist),
                        Doble("###,###,##0.00", costo), Doble("###,###,##0.00", precio),
                        Doble("###,###,##0.00", exist * costo),
                        Fecha(r, inve["Fch_ultcom"]), NombreDe(proveedores, Texto(r, inve["Proveedor1"]), 20)});
  }
  ASSERT_FALSE(esperado.empty());
  // Split for the same reason as in the customer test: the a after the escape is a hex digit.
  std::vector<Fila> lineas = Lineas("Existencias de ferreter\xED" "a");
  ASSERT_EQ(lineas.size(), esperado.size() + 2);
  for (std::size_t j = 0; j < esperado.size(); ++j) EXPECT_EQ(lineas[j], esperado[j]) << "row " << j;
  const Fila& separador = lineas[esperado.size()];
  const Fila& totales = lineas[esperado.size() + 1];
  // A totalled float column shows blanks under its total; a totalled
  // column of type 10 dashes, and blanks for its total.
  EXPECT_EQ(separador[5], "                ");
  EXPECT_EQ(totales[5], "        ");
  EXPECT_EQ(separador[8], "----------------");
  EXPECT_EQ(totales[8], "        ");
  EXPECT_EQ(separador[6], "----------------");
  EXPECT_EQ(totales[6], Doble("###,##0.00", existencia));
  EXPECT_EQ(totales[9], Doble("###,###,##0.00", valor));
}

// Invoices of 2025 in date order (the documents-by-date index), every state;
// cancelled invoices are listed but stay out of the totals.
TEST_F(QueryRunE2E, SalesRowsAreTheInvoicesOfTheYearInDateOrder) {
  Tabla fact(21203), clie(21200), vend(21210);
  auto documentos = Registros(Datos("FACT.D01"), BaseLib::Entrada(24)->longitud);
  auto clientes = Nombres(Registros(Datos("CLIE.D01"), BaseLib::Entrada(22)->longitud), clie["CClie"],
                          clie["Nombre"]);
  auto vendedores = Nombres(Registros(Datos("VEND.D01"), BaseLib::Entrada(30)->longitud), vend["Clv_Vend"],
                            vend["Nombre"]);
  std::vector<std::string> facturas;
  for (const std::string& r : documentos) {
    const auto* f = reinterpret_cast<const unsigned char*>(r.data() + fact["fecha_doc"].off);
    // Only header records of type F whose year byte is 125, that is 2025, are kept.
    if (Texto(r, fact["tip_reg"]) == "E" && Texto(r, fact["tip_doc"]) == "F" && f[2] == 125) facturas.push_back(r);
  }
  // The sort key turns the stored day, month, year round, so that comparing text compares dates:
  // 15 March 2025 becomes bytes 125, 3, 15. The document number follows and settles invoices of
  // the same day.
  auto orden = [&](const std::string& r) {
    const auto* f = reinterpret_cast<const unsigned char*>(r.data() + fact["fecha_doc"].off);
    return std::string{static_cast<char>(f[2]), static_cast<char>(f[1]), static_cast<char>(f[0])} +
           Texto(r, fact["cve_doc"]);
  };
  std::sort(facturas.begin(), facturas.end(),
            [&](const std::string& a, const std::string& b) { return orden(a) < orden(b); });
  std::vector<Fila> esperado;
  double subtotal = 0, iva = 0, total = 0;
  int canceladas = 0;
  for (const std::string& r : facturas) {
    double s = Numero<double>(r, fact["can_tot"]), i = Numero<double>(r, fact["imp_tot1"]);
    double t = s + i - Numero<double>(r, fact["des_tot"]);
    const char status = r[static_cast<std::size_t>(fact["status"].off)];
    const auto bloq = Numero<signed char>(r, fact["bloq"]);
    // A bloq of 0 or more wins over the status letter unless the invoice is cancelled: 'E' with
    // bloq 0 is "dev.Parc.", with 1 "Devuelta", with -1 "Emitida". Any letter other than A or E
    // ends as "Cancelada".
    std::string estado = status != 'C' && bloq >= 0 ? (bloq == 0 ? "dev.Parc." : "Devuelta")
                         : status == 'A'             ? "Original"
                         : status == 'E'             ? "Emitida"
                                                     : "Cancelada";
    // Only the sums are skipped; the cancelled invoice still gets its row below.
    if (status == 'C') {
      ++canceladas;
    } else {
      subtotal += s;
      iva += i;
      total += t;
    }
    // to_string promotes the byte to int, so warehouse 1 prints as "1" and not as a character.
    unsigned char alm = Numero<unsigned char>(r, fact["num_alma"]);
    esperado.push_back({Recorta(Texto(r, fact["cve_doc"])), Recorta(Texto(r, fact["cve_clpv"])),
                        NombreDe(clientes, Texto(r, fact["cve_clpv"]), 30), Fecha(r, fact["fecha_doc"]),
                        std::to_string(alm), Doble("###,###,##0.00", s), Doble("###,###,##0.00", i),
                        Doble("###,###,##0.00", t), estado, NombreDe(vendedores, Texto(r, fact["cve_vend"]), 20)});
  }
  ASSERT_FALSE(esperado.empty());
  // Without a cancelled invoice in the sample, the totals below would match even if the export
  // added cancelled ones.
  EXPECT_GT(canceladas, 0) << "the sample has cancelled invoices";
  std::vector<Fila> lineas = Lineas("Facturas 2025");
  ASSERT_EQ(lineas.size(), esperado.size() + 2);
  for (std::size_t j = 0; j < esperado.size(); ++j) EXPECT_EQ(lineas[j], esperado[j]) << "row " << j;
  const Fila& totales = lineas[esperado.size() + 1];
  EXPECT_EQ(totales[5], Doble("###,###,##0.00", subtotal));
  EXPECT_EQ(totales[6], Doble("###,###,##0.00", iva));
  EXPECT_EQ(totales[7], Doble("###,###,##0.00", total));
}

// The movements of concepts 01 and 51 (Conceptos "01,51,"): the exits
// (kinds above 50) show their quantity and cost with the opposite sign.
TEST_F(QueryRunE2E, MovementsOfExitKindsShowNegativeQuantities) {
  std::vector<Fila> lineas = Lineas("Entradas y ventas del almac\xE9n 1");
  ASSERT_GT(lineas.size(), 2u);
  int salidas = 0;
  // The last two lines are the separator and the totals, which have no concept or sign to check.
  for (std::size_t j = 0; j + 2 < lineas.size(); ++j) {
    const Fila& f = lineas[j];
    ASSERT_EQ(f.size(), 8u);
    // The concept is shown as a number, so 01 of the definition reads "1".
    EXPECT_TRUE(f[2] == "1" || f[2] == "51") << f[2];
    const bool negativa = Recorta(f[6])[0] == '-';
    // Checked both ways: an exit without a minus sign fails, and so does an entry with one.
    EXPECT_EQ(negativa, f[2] == "51") << "row " << j << ": " << f[6];
    salidas += negativa;
  }
  // Makes sure at least one exit was seen, since rows of entries alone would pass the loop.
  EXPECT_GT(salidas, 0);
}

}  // namespace
