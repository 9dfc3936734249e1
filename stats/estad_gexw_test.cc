#include "stats/estad_gexw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/texts.h"
#include "testing/compania_prueba.h"
#include "stats/acum_default.h"
#include "stats/dim_default.h"
#include "stats/funciones_acum.h"
#include "stats/gex_lib.h"
#include "stats/obten_reg_est.h"
#include "stats/recorre_acum.h"
#include "company/registros_gex.h"

namespace {

// A date key of the tree: the three bytes of the fech.
std::string Fecha3(int dia, int mes, int anio) {
  // The year is held as an offset from 1900 in one byte, so 29 February 2024 becomes the bytes 29,
  // 2, 124.
  const fech f{static_cast<std::int8_t>(dia), static_cast<std::int8_t>(mes),
               static_cast<std::uint8_t>(anio - 1900)};
  return std::string(reinterpret_cast<const char*>(&f), sizeof f);
}

// A month's key in the tree is its last day, so the expected keys are built from here. Dividing by
// four is enough to find the leap years among 2022 to 2024: February 2024 gives 29, February 2023
// gives 28.
int UltimoDia(int mes, int anio) {
  static const int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return mes == 2 && anio % 4 == 0 ? 29 : kDias[mes - 1];
}

// The placeholder cut to a five-byte key: byte 255 and the first four letters of "Indefin". The
// hex escape ends at the I, which is not a hex digit, so the literal is five characters long.
const std::string kIndefinido5 = "\xFFInde";

class EstadGEXwTest : public CompaniaPrueba {
 protected:
  // Today's date is shared by the whole process, so it is saved here, fixed at 15 June 2024 to
  // keep the results independent of the clock, and put back by TearDown.
  void SetUp() override {
    CompaniaPrueba::SetUp();
    fchoyPrevio_ = BaseLib::fchoy;
    BaseLib::fchoy = fech{15, 6, 124};
  }
  void TearDown() override {
    BaseLib::fchoy = fchoyPrevio_;
    CompaniaPrueba::TearDown();
  }

  // Writes a data file with its indexes and notes all their numbers, so that a later call of
  // Vacios does not replace them with empty files.
  void EscribeDatos(short dat, const std::vector<std::string>& registros, const std::vector<Indice>& indices) {
    Escribe(dat, registros, indices);
    escritos_.insert(dat);
    for (const Indice& i : indices) escritos_.insert(i.numero);
  }

  // Every file of the list not written yet, empty.
  void Vacios(std::initializer_list<short> numeros) {
    // An index is created directly with the key length of its catalogue entry, while a data file
    // goes through EscribeDatos, which notes its number itself. A failed assertion leaves this
    // method only; the calling test goes on.
    for (short n : numeros) {
      if (escritos_.count(n) != 0) continue;
      const ARCHIVOS_SYS* e = BaseLib::Entrada(n);
      ASSERT_NE(e, nullptr) << n;
      if (e->EsIndice()) {
        VelIdx x(Ruta(n).c_str(), e->longitud);
        ASSERT_EQ(x.Crea(VelFil::ModoCompartido), 0) << n;
        x.Cierra(0);
        escritos_.insert(n);
      } else {
        EscribeDatos(n, {}, {});
      }
    }
  }

  // The total of the first accumulator under the keys.
  static double Suma(EstadGEXw& est, const std::vector<std::string>& claves) {
    // The tree takes the path as an array of pointers closed by a null. The pointers lead into the
    // strings of claves, which therefore have to live until the call returns. With no keys the
    // path has depth zero and the result is the grand total.
    std::vector<const char*> p;
    for (const std::string& c : claves) p.push_back(c.data());
    p.push_back(nullptr);
    // Starts at zero, and the result of Obten_Nodo is not looked at, so a sum of zero does not
    // prove that the path exists. The tests compare the number of nodes separately for that
    // reason.
    double out[4] = {};
    est.Arbol().Obten_Nodo(static_cast<std::uint8_t>(claves.size()), out, p.data());
    return out[0];
  }

  fech fchoyPrevio_{};
  std::set<short> escritos_;
};

// ---- Sales documents --------------------------------------------------------

struct Linea {
  std::string producto;
  double cant;
  double precio;
};
// The source of truth for the sales tests: the records are written from it and the expected sums
// are computed from it. The type is F for a sale or D for a return, and status C marks a cancelled
// document.
struct Docto {
  char tipo;
  std::string numero;
  std::string cliente;
  char status;
  int dia, mes, anio;
  double canTot, desTot;
  std::vector<Linea> lineas;
};

class VentasTest : public EstadGEXwTest {
 protected:
  // Documents with their lines after them; index 2 over the headers.
  void EscribeVentas() {
    std::mt19937 az(7);
    const char* clientes[] = {"    1", "   12", "  103", "    7", "     "};
    for (int k = 0; k < 60; ++k) {
      Docto d;
      d.tipo = k % 9 == 4 ? 'D' : 'F';
      char num[12];
      std::snprintf(num, sizeof num, "%7d", k + 1);
      d.numero = num;
      d.cliente = clientes[az() % 5];
      d.status = k % 11 == 3 ? 'C' : ' ';
      d.anio = k % 13 == 0 ? 2022 : (k % 3 == 0 ? 2023 : 2024);
      d.mes = 1 + static_cast<int>(az() % 12);
      d.dia = 1 + static_cast<int>(az() % 28);
      d.canTot = 100.0 + static_cast<double>(az() % 900);
      d.desTot = static_cast<double>(az() % 50);
      const int n = 1 + static_cast<int>(az() % 3);
      for (int i = 0; i < n; ++i) {
        char prod[24];
        std::snprintf(prod, sizeof prod, "P%-15d", static_cast<int>(az() % 20));
        d.lineas.push_back({prod, static_cast<double>(1 + az() % 9), static_cast<double>(1 + az() % 40)});
      }
      doctos_.push_back(d);
    }
    const std::size_t lon = static_cast<std::size_t>(BaseLib::Entrada(kTablaFact)->longitud);
    std::vector<std::string> regs;
    std::set<unsigned> cabeceras;
    for (const Docto& d : doctos_) {
      std::string h = Registro(lon);
      PonByte(h, reg::kFactTipDoc, d.tipo);
      Pon(h, reg::kFactCveDoc, d.numero);
      Pon(h, reg::kFactCveClpv, d.cliente);
      PonByte(h, reg::kFactStatus, d.status);
      PonFecha(h, reg::kFactFechaDoc, fech{static_cast<std::int8_t>(d.dia), static_cast<std::int8_t>(d.mes),
                                           static_cast<std::uint8_t>(d.anio - 1900)});
      for (int off : {37, 45, 53, 61, 69}) PonDoble(h, off, 0);
      PonDoble(h, 37, d.canTot);
      PonDoble(h, 61, d.desTot);
      PonU16(h, reg::kFactNumPart, static_cast<unsigned>(d.lineas.size()));
      regs.push_back(h);
      cabeceras.insert(static_cast<unsigned>(regs.size()));
      for (const Linea& l : d.lineas) {
        std::string p = Registro(lon);
        PonByte(p, reg::kPartTipDoc, d.tipo);
        Pon(p, reg::kPartCveDoc, d.numero);
        Pon(p, reg::kPartCveArt, l.producto);
        PonDoble(p, 25, l.cant);
        PonDoble(p, 41, l.precio);
        for (int off : {65, 69, 73}) Pon(p, off, std::string(4, '\0'));
        regs.push_back(p);
      }
    }
    // Documents (2), by customer (16), by date (20): headers only.
    const auto cabecera = [cabeceras](auto llave) {
      return [cabeceras, llave](const std::string& r, unsigned n) {
        return cabeceras.count(n) != 0 ? llave(r) : std::string();
      };
    };
    EscribeDatos(kTablaFact, regs,
                 {{2, cabecera([](const std::string& r) { return r.substr(1, 8); })},
                  {16, cabecera([](const std::string& r) { return r.substr(9, 5) + r[1] + r.substr(2, 7); })},
                  {20, cabecera([](const std::string& r) {
                     const std::size_t f = reg::kFactFechaDoc;
                     return std::string{r[1], r[f + 2], r[f + 1], r[f]} + r.substr(2, 7);
                   })}});
    Vacios({22, 0, 30, 8, 27, 5, 45});
  }

  // Customer and month of the document date, one accumulator.
  static void Define(InfGener_Est& inf, int codigo, bool enPesos) {
    // The order of the two calls fixes the levels of the tree: customer first, then month. Paths
    // given to Suma must list their keys in the same order.
    ASSERT_TRUE(DefaultFactDimens(*inf.AddNodoDim(), 'A', true));
    ASSERT_TRUE(DefaultFactDimens(*inf.AddNodoDim(), 'F', true));
    NodoAcumulado* a = inf.AddNodoAcu();
    ASSERT_TRUE(DefaultFactAcumul(*a, codigo));
    a->enPesos = a->enPesos2 = enPesos ? 1 : 0;
  }

  // The struct keyword introduces the type name in the enclosing namespace ahead of its definition
  // further down.
  void Comprueba(const struct CasoVentas& c);

  std::vector<Docto> doctos_;
};

// One run of Comprueba and what it should give. The functions filtro and incluye state the same
// condition twice, once as criteria for the statistic and once over the documents, and have to
// agree. They are plain function pointers, so the lambdas given for them cannot capture anything.
struct CasoVentas {
  const char* nombre;
  bool enPesos;
  bool porProducto;
  int recorrido;
  double (*valor)(const Docto&);
  void (*filtro)(EstVarEstad&) = nullptr;   // further criteria
  bool (*incluye)(const Docto&) = nullptr;  // the documents they keep
  int codigo = 2;                           // the accumulator's
  char tipo = 'F';                          // the documents it adds
};

double Importe(const Docto& d) { return d.canTot - d.desTot; }
double Unidades(const Docto& d) {
  double s = 0;
  for (const Linea& l : d.lineas) s += l.cant;
  return s;
}
double ImporteDeLineas(const Docto& d) {
  double s = 0;
  for (const Linea& l : d.lineas) s += l.cant * l.precio;
  return s;
}

// Runs a customer-by-month sales statistic and checks its tree against the
// sums of the documents written (sales only, cancelled ones left out).
void VentasTest::Comprueba(const CasoVentas& c) {
  SCOPED_TRACE(c.nombre);
  std::map<std::pair<std::string, std::string>, double> esperado;
  double total = 0;
  for (const Docto& d : doctos_) {
    // Sales pass the filter, and returns with an accumulator of returns;
    // each document adds to the accumulator of its own kind (zero paths
    // stay in the tree).
    const bool pasa = d.tipo == 'F' || (c.codigo == 3 && d.tipo == 'D');
    if (!pasa || d.status == 'C' || (c.incluye != nullptr && !c.incluye(d))) continue;
    const std::string cli = d.cliente == "     " ? kIndefinido5 : d.cliente;
    const double v = d.tipo == c.tipo ? c.valor(d) : 0.0;
    // The day is dropped by moving the date to the end of its month, so documents of 3 and 10
    // February 2024 add up under 29 February 2024.
    esperado[{cli, Fecha3(UltimoDia(d.mes, d.anio), d.mes, d.anio)}] += v;
    total += v;
  }
  InfGener_Est inf(kTablaFact, 2, 1);
  Define(inf, c.codigo, c.enPesos);
  EstVarEstad vars(kTablaFact);
  if (c.porProducto) {
    // One letter at each end is enough: the products written all begin with P, which lies between
    // A and Z. The filter thus drops no line, yet its presence makes the statistic walk the lines.
    std::memcpy(vars.prodD, "A", 1);
    std::memcpy(vars.prodH, "Z", 1);
  }
  if (c.filtro != nullptr) c.filtro(vars);
  EstadGEXw est(app_.get(), &vars, kTablaFact, &inf, "", 0);
  ASSERT_EQ(est.Run(), 6);
  // Read from the statistic's own copy of the definition, since that is where the chosen walk is
  // recorded; the local inf is not the object to look at.
  EXPECT_EQ(est.Definicion()->TipRecorrido, c.recorrido);
  EXPECT_EQ(est.Definicion()->Acumulado(0)->enPesos, c.enPesos ? 1 : 0);
  EXPECT_EQ(est.Archivos(), nullptr);  // the files are closed after the run
  for (const auto& [claves, suma] : esperado) EXPECT_DOUBLE_EQ(Suma(est, {claves.first, claves.second}), suma);
  // Strings compare their characters as unsigned bytes, so the set sorts a key that starts with
  // byte 255 last, as the tree does.
  std::set<std::string> clientes;
  for (const auto& e : esperado) clientes.insert(e.first.first);
  EXPECT_EQ(est.Arbol().Total_Nodos(0, 0, nullptr), static_cast<std::int32_t>(clientes.size()));
  EXPECT_DOUBLE_EQ(est.GetTotales(0), total);
  EXPECT_DOUBLE_EQ(Suma(est, {}), total);
  // The keys in byte order: the placeholder of a blank customer, when there
  // is one, after every real one.
  std::uint32_t k = 0;
  for (const std::string& cli : clientes) {
    // With 1 as its first argument this call numbers the keys from 0; the customers' test passes 0
    // and numbers them from 1.
    const char* clave = est.Arbol().Clave_Dimension(1, 0, k++, nullptr);
    ASSERT_NE(clave, nullptr);
    EXPECT_EQ(std::string(clave, 5), cli);
  }
  // Makes sure that the random data really hold a blank customer among the sales, without which
  // the check of the order would say nothing about the placeholder. Filtered cases may leave that
  // customer out, so they are not asked.
  if (!c.porProducto && c.filtro == nullptr && c.codigo == 2) {
    EXPECT_EQ(*clientes.rbegin(), kIndefinido5);
  }
}

// In money from the headers; an accumulator in units walks the lines even
// though the definition asks for headers.
TEST_F(VentasTest, SalesPerCustomerPerMonthMatchTheDocuments) {
  EscribeVentas();
  for (const CasoVentas& c : {CasoVentas{"headers in money", true, false, 0, Importe},
                              CasoVentas{"units walk the lines", false, false, 1, Unidades}})
    Comprueba(c);
}

// Returns (D) pass the filter of sales (F), which reads the lines of the
// return itself, in either walk.
TEST_F(VentasTest, ReturnsPassTheSalesFilterWithTheirOwnLines) {
  EscribeVentas();
  // Returns that are not cancelled are documents 5, 14, 23, 32, 41 and 50. Only these add an
  // amount; the sales in the tree stay at zero.
  for (const CasoVentas& c :
       {CasoVentas{"headers", true, false, 0, Importe, nullptr, nullptr, 3, 'D'},
        CasoVentas{"lines", false, false, 1, Unidades, nullptr, nullptr, 3, 'D'}})
    Comprueba(c);
}

// A key of a linked table (the customer's classification, through the
// header's customer) is read from the record the link finds; a customer not
// found, or a blank classification, gives the placeholder.
TEST_F(VentasTest, AKeyOfALinkedTableComesFromTheLinkedRecord) {
  const std::size_t lon = static_cast<std::size_t>(BaseLib::Entrada(kTablaClie)->longitud);
  std::vector<std::string> clientes;
  // Customer 103 is on file with a blank classification, while customer 7 is not on file at all.
  // Together with the blank customer these are three ways to reach the placeholder, against one
  // each for AA and BB.
  for (auto [clave, clasif] : {std::pair{"    1", "AA   "}, std::pair{"   12", "BB   "}, std::pair{"  103", "     "}}) {
    std::string r = Registro(lon);
    Pon(r, reg::kClPvClave, clave);
    Pon(r, reg::kClPvClasific, clasif);
    clientes.push_back(r);
  }
  EscribeDatos(kTablaClie, clientes, {{0, [](const std::string& r, unsigned) { return r.substr(0, 5); }}});
  EscribeVentas();
  std::map<std::string, double> esperado;
  for (const Docto& d : doctos_) {
    if (d.tipo != 'F' || d.status == 'C') continue;
    const std::string c = d.cliente == "    1" ? "AA   " : d.cliente == "   12" ? "BB   " : kIndefinido5;
    esperado[c] += Unidades(d);
  }
  InfGener_Est inf(kTablaFact, 1, 1);
  ASSERT_TRUE(DefaultFactDimens(*inf.AddNodoDim(), 'C', true));
  ASSERT_TRUE(DefaultFactAcumul(*inf.AddNodoAcu(), 2));
  // Zero means units, so the expected sums are taken from Unidades.
  inf.Acumulado(0)->enPesos = inf.Acumulado(0)->enPesos2 = 0;
  EstVarEstad vars(kTablaFact);
  EstadGEXw est(app_.get(), &vars, kTablaFact, &inf, "", 0);
  ASSERT_EQ(est.Run(), 6);
  EXPECT_EQ(est.Definicion()->TipRecorrido, 1);  // the key lies outside the header
  EXPECT_EQ(est.Arbol().Total_Nodos(0, 0, nullptr), static_cast<std::int32_t>(esperado.size()));
  for (const auto& [clave, suma] : esperado) EXPECT_DOUBLE_EQ(Suma(est, {clave}), suma) << clave;
}

// The line walk starts and ends where the filter's customers, dates or
// documents do, through the index of each, and loses none of them.
TEST_F(VentasTest, TheLineWalkIsLimitedByTheFilter) {
  EscribeVentas();
  const CasoVentas casos[] = {
      {"one customer", false, false, 1, Unidades,
       [](EstVarEstad& v) {
         std::memcpy(v.clavD, "   12", 5);
         std::memcpy(v.clavH, "   12", 5);
       },
       [](const Docto& d) { return d.cliente == "   12"; }},
      {"customers from 2", false, false, 1, Unidades,
       [](EstVarEstad& v) { std::memcpy(v.clavD, "    2", 5); },
       [](const Docto& d) { return d.cliente != "     " && d.cliente >= "    2"; }},
      {"March to September 2024", false, false, 1, Unidades,
       [](EstVarEstad& v) {
         v.fechD = fech{1, 3, 124};
         v.fechH = fech{30, 9, 124};
       },
       [](const Docto& d) { return d.anio == 2024 && d.mes >= 3 && d.mes <= 9; }},
      {"documents 10 to 30", false, false, 1, Unidades,
       [](EstVarEstad& v) {
         // Both ends belong to the range, so documents 10 and 30 themselves must be counted.
         std::memcpy(v.docuD, "     10", 7);
         std::memcpy(v.docuH, "     30", 7);
       },
       [](const Docto& d) { return d.numero >= "     10" && d.numero <= "     30"; }},
  };
  for (const CasoVentas& c : casos) Comprueba(c);
}

// A product filter walks the lines and adds the amounts of the lines, in
// money as the accumulator says (not units, not the whole document).
TEST_F(VentasTest, AProductFilterKeepsTheAccumulatorInMoney) {
  EscribeVentas();
  // The filter keeps all the lines, so each sum is quantity times price over whole documents.
  // Adding header amounts or plain quantities would give other figures.
  Comprueba({"product filter", true, true, 1, ImporteDeLineas});
}

// Code 0 reads accumulation records and code 2 reads documents, and one walk cannot serve both.
// The run has to stop before the first record: Run gives 0 and no record is counted.
TEST_F(VentasTest, AccumulationAndDocumentAccumulatorsTogetherFailToInitialise) {
  EscribeVentas();
  InfGener_Est inf(kTablaFact, 2, 2);
  Define(inf, 0, true);
  ASSERT_TRUE(DefaultFactAcumul(*inf.AddNodoAcu(), 2));
  EstVarEstad vars(kTablaFact);
  EstadGEXw est(app_.get(), &vars, kTablaFact, &inf, "", 0);
  EXPECT_EQ(est.Run(), 0);
  EXPECT_EQ(est.Acumulados(), 0u);
}

// Purchases walk their own fields (status, line count, supplier); their
// lines count in the purchase unit (quantity times the conversion factor).
TEST_F(EstadGEXwTest, PurchasesPerSupplierCountTheirLinesInPurchaseUnits) {
  const std::size_t lon = static_cast<std::size_t>(BaseLib::Entrada(kTablaComp)->longitud);
  struct Compra {
    const char* prov;
    char status;
    std::vector<double> cants;
  };
  const Compra compras[] = {{"    3", ' ', {2, 5}}, {"    9", ' ', {1}}, {"    3", 'C', {40}}, {"    3", ' ', {7}}};
  std::vector<std::string> regs;
  std::set<unsigned> cabeceras;
  int k = 0;
  for (const Compra& c : compras) {
    std::string h = Registro(lon);
    const std::string numero = "     0" + std::to_string(++k);
    PonByte(h, reg::kCompTipDoc, 'C');
    Pon(h, reg::kCompCveDoc, numero);
    Pon(h, reg::kCompCveClpv, c.prov);
    PonByte(h, reg::kCompStatus, c.status);
    PonFecha(h, reg::kCompFechaDoc, fech{2, 5, 124});
    for (int off : {41, 49, 65, 73, 81}) PonDoble(h, off, 0);
    PonU16(h, reg::kCompNumPart, static_cast<unsigned>(c.cants.size()));
    regs.push_back(h);
    cabeceras.insert(static_cast<unsigned>(regs.size()));
    for (double q : c.cants) {
      std::string p = Registro(lon);
      PonByte(p, reg::kPartTipDoc, 'C');
      Pon(p, reg::kPartCveDoc, numero);
      Pon(p, reg::kPartCveArt, "PROD");
      PonDoble(p, 25, q);
      PonDoble(p, 127, 2);
      regs.push_back(p);
    }
  }
  EscribeDatos(kTablaComp, regs, {{7, [cabeceras](const std::string& r, unsigned n) {
                                     return cabeceras.count(n) != 0 ? r.substr(1, 1) + r.substr(3, 7) : std::string();
                                   }}});
  Vacios({17, 51, 23, 1, 30, 8, 27, 5, 21});
  InfGener_Est inf(kTablaComp, 1, 1);
  ASSERT_TRUE(DefaultFactDimens(*inf.AddNodoDim(), 'A', false));
  ASSERT_TRUE(DefaultFactAcumul(*inf.AddNodoAcu(), 2));
  inf.Acumulado(0)->enPesos = inf.Acumulado(0)->enPesos2 = 0;
  EstVarEstad vars(kTablaComp);
  EstadGEXw est(app_.get(), &vars, kTablaComp, &inf, "", 0);
  ASSERT_EQ(est.Run(), 6);
  EXPECT_STREQ(est.Descripcion(), "Archivo de Compras");
  EXPECT_EQ(est.Arbol().Total_Nodos(0, 0, nullptr), 2);
  EXPECT_DOUBLE_EQ(Suma(est, {"    3"}), 2 * (2 + 5 + 7));  // the cancelled purchase not
  EXPECT_DOUBLE_EQ(Suma(est, {"    9"}), 2 * 1);
}

// ---- Customers --------------------------------------------------------------

class ClientesTest : public EstadGEXwTest {
 protected:
  struct Cliente {
    std::string clave, clasif;
    double ventas;
  };
  void EscribeClientes(const std::vector<Cliente>& clientes) {
    const std::size_t lon = static_cast<std::size_t>(BaseLib::Entrada(kTablaClie)->longitud);
    std::vector<std::string> regs;
    for (const Cliente& c : clientes) {
      std::string r = Registro(lon);
      Pon(r, reg::kClPvClave, c.clave);
      Pon(r, reg::kClPvClasific, c.clasif);
      PonDoble(r, 260, c.ventas);
      regs.push_back(r);
    }
    EscribeDatos(kTablaClie, regs, {{0, [](const std::string& r, unsigned) { return r.substr(0, 5); }}});
    Vacios({30, 8});
  }
  // Groups by classification and adds the amount that EscribeClientes stores at offset 260.
  static void Define(InfGener_Est& inf) {
    ASSERT_TRUE(DefaultClpvDimens(*inf.AddNodoDim(), 1, true));
    ASSERT_TRUE(DefaultClpvAcumul(*inf.AddNodoAcu(), 0, true));
  }
};

TEST_F(ClientesTest, AnEmptyTableGivesAnEmptyTreeAndZeroTotals) {
  EscribeClientes({});
  InfGener_Est inf(kTablaClie, 1, 1);
  Define(inf);
  EstVarEstad vars(kTablaClie);
  EstadGEXw est(app_.get(), &vars, kTablaClie, &inf, "", 0);
  ASSERT_EQ(est.Run(), 6);
  EXPECT_EQ(est.Arbol().Total_Nodos(0, 0, nullptr), 0);
  // The definition has one accumulator, so only index 0 exists. The indexes on either side of it
  // must also answer zero.
  for (int i : {-1, 0, 1}) EXPECT_EQ(est.GetTotales(i), 0.0) << i;
  EXPECT_STREQ(est.Descripcion(), "Archivo de Clientes");
}

// Blank classifications group under the placeholder, after the real ones;
// a last position stops the walk after reading that record.
TEST_F(ClientesTest, BlankClassificationsGroupLastAndTheLastPositionEndsTheWalk) {
  std::vector<Cliente> clientes;
  const char* clases[] = {"B    ", "     ", "A    ", "B    ", "     ", "C    ", "A    ", "     "};
  for (int i = 0; i < 8; ++i) {
    char clave[12];
    std::snprintf(clave, sizeof clave, "%5d", i + 1);
    clientes.push_back({clave, clases[i], 10.0 * (i + 1)});
  }
  EscribeClientes(clientes);
  // Without a limit the sums are A 100, B 50, C 60 and placeholder 150. Stopping after record 5
  // leaves A 30, B 50 and placeholder 70, and C never enters the tree.
  for (std::uint32_t ultimo : {0u, 5u}) {
    SCOPED_TRACE(ultimo);
    std::map<std::string, double> esperado;
    const std::size_t n = ultimo == 0 ? clientes.size() : ultimo;
    for (std::size_t i = 0; i < n; ++i)
      esperado[clientes[i].clasif == "     " ? kIndefinido5 : clientes[i].clasif] += clientes[i].ventas;
    InfGener_Est inf(kTablaClie, 1, 1);
    Define(inf);
    EstVarEstad vars(kTablaClie);
    EstadGEXw est(app_.get(), &vars, kTablaClie, &inf, "", ultimo);
    ASSERT_EQ(est.Run(), 6);
    EXPECT_EQ(est.Acumulados(), n);
    ASSERT_EQ(est.Arbol().Total_Nodos(0, 0, nullptr), static_cast<std::int32_t>(esperado.size()));
    std::uint32_t k = 0;
    for (const auto& [clave, suma] : esperado) {  // std::map order is the tree's: byte order
      // The third argument counts from 1 here, hence k + 1.
      const char* c = est.Arbol().Clave_Dimension(0, 0, k + 1, nullptr);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(std::string(c, 5), clave);
      EXPECT_DOUBLE_EQ(Suma(est, {clave}), suma);
      ++k;
    }
  }
}

// A dimension's key mask gathers the keys it matches under the mask; the
// others keep their own key.
TEST_F(ClientesTest, AKeyMaskGathersTheKeysItMatches) {
  EscribeClientes({{"    1", "A1   ", 1}, {"    2", "B    ", 2}, {"    3", "A2   ", 4}, {"    4", "AB   ", 8}});
  InfGener_Est inf(kTablaClie, 1, 1);
  Define(inf);
  // Three bytes, so that the closing null is copied too. It is set on inf before the statistic is
  // built, because the constructor takes a copy.
  std::memcpy(inf.Dimension(0)->mascDeClave, "A*", 3);
  EstVarEstad vars(kTablaClie);
  EstadGEXw est(app_.get(), &vars, kTablaClie, &inf, "", 0);
  ASSERT_EQ(est.Run(), 6);
  EXPECT_EQ(est.Arbol().Total_Nodos(0, 0, nullptr), 2);
  // The group's key is the mask widened to the five bytes of the field, the star becoming question
  // marks. A1, A2 and AB add up to 1 + 4 + 8 = 13.
  EXPECT_DOUBLE_EQ(Suma(est, {"A????"}), 13);
  EXPECT_DOUBLE_EQ(Suma(est, {"B    "}), 2);
}

// ---- Inventory ------------------------------------------------------------

// The products' annual sales by product line; products that are not active
// stay out (the filter's).
TEST_F(EstadGEXwTest, InventoryPerProductLine) {
  struct Producto {
    const char* clave;
    char status;
    const char* linea;
    double venta;
  };
  const Producto productos[] = {{"P1", 'A', "L1   ", 10}, {"P2", 'A', "L2   ", 20}, {"P3", 'B', "L1   ", 40},
                                {"P4", 'A', "L1   ", 80}, {"P5", 'A', "     ", 160}};
  const std::size_t lon = static_cast<std::size_t>(BaseLib::Entrada(kTablaInve)->longitud);
  std::vector<std::string> regs;
  for (const Producto& p : productos) {
    std::string r = Registro(lon);
    Pon(r, reg::kInvClvArt, p.clave);
    PonByte(r, reg::kInvStatus, p.status);
    Pon(r, reg::kInvLinProd, p.linea);
    PonDoble(r, reg::kInvExist, 1);
    PonDoble(r, 211, p.venta);
    regs.push_back(r);
  }
  EscribeDatos(kTablaInve, regs, {{5, [](const std::string& r, unsigned) { return r.substr(0, 16); }}});
  Vacios({48, 31, 9, 23, 1});
  InfGener_Est inf(kTablaInve, 1, 1);
  ASSERT_TRUE(DefaultInvDimens(*inf.AddNodoDim(), 1));
  ASSERT_TRUE(DefaultInvAcumul(*inf.AddNodoAcu(), 0));
  EstVarEstad vars(kTablaInve);
  EstadGEXw est(app_.get(), &vars, kTablaInve, &inf, "", 0);
  ASSERT_EQ(est.Run(), 6);
  EXPECT_STREQ(est.Descripcion(), "Archivo de Inventarios");
  EXPECT_EQ(est.Arbol().Total_Nodos(0, 0, nullptr), 3);
  // P1 and P4 give 10 + 80; the 40 of P3 is missing because its status is B. P5 has no line and
  // goes to the placeholder with its 160.
  EXPECT_DOUBLE_EQ(Suma(est, {"L1   "}), 90);
  EXPECT_DOUBLE_EQ(Suma(est, {"L2   "}), 20);
  EXPECT_DOUBLE_EQ(Suma(est, {kIndefinido5}), 160);
  EXPECT_DOUBLE_EQ(est.GetTotales(0), 270);
}

// ---- Inventory movements ----------------------------------------------------

class MovimientosTest : public EstadGEXwTest {
 protected:
  // Concepts 1 (a customer's) and 51 (a supplier's); five movements.
  void EscribeMovimientos() {
    const std::size_t lonC = static_cast<std::size_t>(BaseLib::Entrada(36)->longitud);
    std::vector<std::string> conceptos;
    for (auto [num, cpn] : {std::pair{1, 'C'}, std::pair{51, 'P'}}) {
      // The concept's number is a binary byte at the start of the record, and the file has no
      // index.
      std::string r(lonC, '\0');
      PonByte(r, 0, num);
      PonByte(r, reg::kConmCpn, cpn);
      conceptos.push_back(r);
    }
    EscribeDatos(36, conceptos, {});
    struct Mov {
      const char* clpv;
      int tipo;
      double cant;
    };
    // The amounts differ so that each wrong grouping shows: key 1 has 3 + 2 = 5 as a customer and
    // 5 as a supplier, key 2 has 11 and 7.
    const Mov movs[] = {{"    1", 1, 3}, {"    1", 51, 5}, {"    1", 1, 2}, {"    2", 51, 7}, {"    2", 1, 11}};
    const std::size_t lon = static_cast<std::size_t>(BaseLib::Entrada(kTablaMinv)->longitud);
    std::vector<std::string> regs;
    for (const Mov& m : movs) {
      std::string r = Registro(lon);
      Pon(r, reg::kMinvClvArt, "PROD");
      PonByte(r, reg::kMinvTipoMov, m.tipo);
      PonFecha(r, reg::kMinvFecha, fech{3, 4, 124});
      Pon(r, reg::kMinvClaveClpv, m.clpv);
      PonDoble(r, reg::kMinvCant, m.cant);
      PonByte(r, reg::kMinvAlmacen, 1);
      regs.push_back(r);
    }
    EscribeDatos(kTablaMinv, regs, {{6, [](const std::string& r, unsigned n) {
                                       // The movements all carry the same product, so the record
                                       // number is added to keep the keys distinct.
                                       return r.substr(0, 16) + std::to_string(n);
                                     }}});
    Vacios({27, 5, 22, 0, 23, 1, 30, 8});
  }
  // A customer or supplier file of one record: key and classification.
  void UnoClpv(short dat, short idx, const char* clave, const char* clasif) {
    std::string r = Registro(static_cast<std::size_t>(BaseLib::Entrada(dat)->longitud));
    Pon(r, reg::kClPvClave, clave);
    Pon(r, reg::kClPvClasific, clasif);
    EscribeDatos(dat, {r}, {{idx, [](const std::string& x, unsigned) { return x.substr(0, 5); }}});
  }
};

TEST_F(MovimientosTest, ACustomerAndASupplierWithOneKeyStayApart) {
  EscribeMovimientos();
  InfGener_Est inf(kTablaMinv, 1, 1);
  ASSERT_TRUE(DefaultMinvDimens(*inf.AddNodoDim(), 'A'));
  ASSERT_TRUE(inf.AddNodoAcu()->Set_Ecuacion("39"));  // the quantity, by its offset
  EstVarEstad vars(kTablaMinv);
  EstadGEXw est(app_.get(), &vars, kTablaMinv, &inf, "", 0);
  ASSERT_EQ(est.Run(), 6);
  // The key field is five bytes long and grows to six in the statistic's copy of the definition,
  // to make room for the concept's letter. The paths below therefore end in C or P.
  EXPECT_EQ(est.Definicion()->Dimension(0)->clave.lonCampo, 6);
  const std::map<std::string, double> esperado = {{"    1C", 5}, {"    1P", 5}, {"    2C", 11}, {"    2P", 7}};
  EXPECT_EQ(est.Arbol().Total_Nodos(0, 0, nullptr), 4);
  for (const auto& [clave, suma] : esperado) EXPECT_DOUBLE_EQ(Suma(est, {clave}), suma) << clave;
  EXPECT_DOUBLE_EQ(est.GetTotales(0), 28);
}

}  // namespace

// ---- Accumulation files -------------------------------------------------------

class AcumuladosTest : public EstadGEXwTest {
 protected:
  // 24 months from January 2023, month k with amount 100 k less 1.
  void EscribeMeses() {
    const std::size_t lon = static_cast<std::size_t>(BaseLib::Entrada(EstadGEXw::kAcumVentas)->longitud);
    std::vector<std::string> regs;
    for (int k = 0; k < 24; ++k) {
      std::string r(lon, '\0');
      // Records are in order of time without gaps, which is what makes walking by position
      // possible: k = 14 gives position 15, March 2024.
      PonFecha(r, 200, fech{1, static_cast<std::int8_t>(1 + k % 12), static_cast<std::uint8_t>(123 + k / 12)});
      PonDoble(r, 0, 100.0 * (k + 1));
      // The second amount is subtracted from the first, so position 3 counts as 300 - 1 = 299.
      PonDoble(r, 8, 1);
      regs.push_back(r);
    }
    EscribeDatos(EstadGEXw::kAcumVentas, regs, {});
  }
};

// The filter's months within the file's are walked by position; dates in
// the wrong order (3) or outside the file (4) stop the run.
TEST_F(AcumuladosTest, TheFiltersMonthsAreWalkedWithinTheFile) {
  EscribeMeses();
  struct Caso {
    fech desde, hasta;
    short run;
    std::uint8_t status;
    int mesD, mesH;  // months of the file walked, from 1
  };
  // Years count from 1900. March 2023 is position 3 and June 2024 is position 12 + 6 = 18, so the
  // first case walks 16 months and adds up to 16784.
  const Caso casos[] = {
      {{1, 3, 123}, {30, 6, 124}, 6, 1, 3, 18},
      {{1, 1, 120}, {31, 12, 130}, 6, 1, 1, 24},  // cut to the file's months
      {{1, 6, 124}, {1, 3, 124}, 0, 3, 0, 0},
      {{1, 1, 130}, {31, 12, 131}, 0, 4, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << int(c.desde.anio) << "/" << int(c.desde.mes) << " " << int(c.status));
    InfGener_Est inf(EstadGEXw::kAcumVentas, 1, 1);
    ASSERT_TRUE(DefaultFactDimens(*inf.AddNodoDim(), 'F', true));
    ASSERT_TRUE(DefaultFactAcumul(*inf.AddNodoAcu(), 0));
    inf.bloqueAcum = 0;
    EstVarEstad vars(EstadGEXw::kAcumVentas);
    vars.fechD = c.desde;
    vars.fechH = c.hasta;
    EstadGEXw est(app_.get(), &vars, EstadGEXw::kAcumVentas, &inf, "", 0);
    ASSERT_EQ(est.Run(), c.run);
    EXPECT_EQ(est.GetStatus(), c.status);
    // A stopped run has no tree to compare; its result and status are all there is to check.
    if (c.run != 6) continue;
    EXPECT_EQ(est.Definicion()->TipRecorrido, 3);
    double total = 0;
    for (int m = c.mesD; m <= c.mesH; ++m) {
      const int mes = 1 + (m - 1) % 12, anio = 2023 + (m - 1) / 12;
      // The record is dated on the first of the month but its key is the month's last day:
      // position 14, 1 February 2024, is found under 29 February 2024 with 1399.
      EXPECT_DOUBLE_EQ(Suma(est, {Fecha3(UltimoDia(mes, anio), mes, anio)}), 100.0 * m - 1) << m;
      total += 100.0 * m - 1;
    }
    EXPECT_EQ(est.Arbol().Total_Nodos(0, 0, nullptr), c.mesH - c.mesD + 1);
    EXPECT_DOUBLE_EQ(est.GetTotales(0), total);
  }
}

// The classification of a supplier's movement comes from the supplier with
// that key, of a customer's movement from the customer.
TEST_F(MovimientosTest, ASuppliersMovementLinksToTheSupplier) {
  // Both files are written before EscribeMovimientos, which creates the customer and supplier
  // files empty if they are not there yet. The shared key with different classifications shows
  // which file the link read.
  UnoClpv(kTablaClie, 0, "    1", "CLI  ");
  UnoClpv(kTablaProv, 1, "    1", "PRO  ");
  EscribeMovimientos();
  InfGener_Est inf(kTablaMinv, 1, 1);
  ASSERT_TRUE(DefaultMinvDimens(*inf.AddNodoDim(), 'C'));
  ASSERT_TRUE(inf.AddNodoAcu()->Set_Ecuacion("39"));
  EstVarEstad vars(kTablaMinv);
  EstadGEXw est(app_.get(), &vars, kTablaMinv, &inf, "", 0);
  ASSERT_EQ(est.Run(), 6);
  // Customer 2 and supplier 2 are not on file.
  const std::map<std::string, double> esperado = {{"CLI  ", 5}, {"PRO  ", 5}, {kIndefinido5, 18}};
  EXPECT_EQ(est.Arbol().Total_Nodos(0, 0, nullptr), 3);
  for (const auto& [clave, suma] : esperado) EXPECT_DOUBLE_EQ(Suma(est, {clave}), suma) << clave;
}

namespace {

// Movements: 1 (customer, entry) 3, 2, 11; 51 (supplier, exit) 5, 7.
TEST_F(MovimientosTest, ChosenTypesAccumulatorsTakeTheFiltersMovementTypes) {
  EscribeMovimientos();
  const struct {
    const char* conceptos;  // the filter's
    double total;
  } casos[] = {{"", 3 + 2 + 11 - 5 - 7}, {"51", -5 - 7}, {"01", 3 + 2 + 11}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.conceptos);
    InfGener_Est inf(kTablaMinv, 1, 2);
    ASSERT_TRUE(DefaultMinvDimens(*inf.AddNodoDim(), 'A'));
    NodoAcumulado* a = inf.AddNodoAcu();
    ASSERT_TRUE(a->Set_Ecuacion(TagMinvEst(9)));
    a->enPesos = a->enPesos2 = 0;
    ASSERT_TRUE(inf.AddNodoAcu()->Set_Ecuacion("39"));  // a code without a preset
    EstVarEstad vars(kTablaMinv);
    if (c.conceptos[0] != '\0') {
      std::memset(vars.tmovs, 0, sizeof vars.tmovs);
      vars.tmovs[0] = static_cast<std::uint8_t>(GetTmovBuffer(c.conceptos, vars.tmovs));
    }
    EstadGEXw est(app_.get(), &vars, kTablaMinv, &inf, "", 0);
    ASSERT_EQ(est.Run(), 6);
    EXPECT_DOUBLE_EQ(est.GetTotales(0), c.total);
    // The quantity by its offset, only over the movements of the chosen types.
    const double cantidades = c.conceptos[0] == '\0' ? 28 : std::string(c.conceptos) == "51" ? 12 : 16;
    EXPECT_DOUBLE_EQ(est.GetTotales(1), cantidades);
  }
}

TEST_F(MovimientosTest, ADimensionOutsideTheRecordBufferIsRefusedBeforeAnyRead) {
  EscribeMovimientos();
  InfGener_Est inf(kTablaMinv, 1, 1);
  NodoDimension* d = inf.AddNodoDim();
  ASSERT_TRUE(DefaultMinvDimens(*d, 'A'));
  VelFarFree(d->clave.formula);  // a key given by its field: the offset as the file gives it
  d->clave.off = 20000;
  ASSERT_TRUE(inf.AddNodoAcu()->Set_Ecuacion("39"));
  EstVarEstad vars(kTablaMinv);
  EstadGEXw est(app_.get(), &vars, kTablaMinv, &inf, "", 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(est.Run(), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(est.Acumulados(), 0u);
  EXPECT_NE(err.find("dimensi\xC3\xB3n 1"), std::string::npos) << err;
}

}  // namespace

namespace {

// Three invoices of customer 7 in units: the first says 3 lines and has 2
// (the next header follows), the second has its line, the third says 2 and
// the file ends after its first.
TEST_F(EstadGEXwTest, DocumentLinesEndAtTheirCountAtAnotherDocumentAndAnUnreadableOneFailsTheRun) {
  const std::size_t lon = static_cast<std::size_t>(BaseLib::Entrada(kTablaFact)->longitud);
  struct Factura {
    const char* numero;
    unsigned dice;
    std::vector<double> cants;
  };
  for (bool conUltima : {false, true}) {
    SCOPED_TRACE(conUltima);
    std::vector<Factura> facturas = {{"      1", 3, {2, 5}}, {"      2", 1, {11}}};
    if (conUltima) facturas.push_back({"      3", 2, {13}});
    std::vector<std::string> regs;
    std::set<unsigned> cabeceras;
    for (const Factura& f : facturas) {
      std::string h = Registro(lon);
      PonByte(h, reg::kFactTipDoc, 'F');
      Pon(h, reg::kFactCveDoc, f.numero);
      Pon(h, reg::kFactCveClpv, "    7");
      PonByte(h, reg::kFactStatus, ' ');
      PonFecha(h, reg::kFactFechaDoc, fech{2, 5, 124});
      for (int off : {37, 45, 53, 61, 69}) PonDoble(h, off, 0);
      PonU16(h, reg::kFactNumPart, f.dice);
      regs.push_back(h);
      cabeceras.insert(static_cast<unsigned>(regs.size()));
      for (double q : f.cants) {
        std::string p = Registro(lon);
        PonByte(p, reg::kPartTipDoc, 'F');
        Pon(p, reg::kPartCveDoc, f.numero);
        Pon(p, reg::kPartCveArt, "PROD");
        PonDoble(p, 25, q);
        PonDoble(p, 41, 1);
        for (int off : {65, 69, 73}) Pon(p, off, std::string(4, '\0'));
        regs.push_back(p);
      }
    }
    escritos_.clear();
    EscribeDatos(kTablaFact, regs, {{2, [cabeceras](const std::string& r, unsigned n) {
                                       return cabeceras.count(n) != 0 ? r.substr(1, 8) : std::string();
                                     }}});
    Vacios({16, 22, 0, 30, 8, 27, 5, 45, 20});
    InfGener_Est inf(kTablaFact, 1, 1);
    ASSERT_TRUE(DefaultFactDimens(*inf.AddNodoDim(), 'A', true));
    ASSERT_TRUE(DefaultFactAcumul(*inf.AddNodoAcu(), 2));
    inf.Acumulado(0)->enPesos = inf.Acumulado(0)->enPesos2 = 0;
    EstVarEstad vars(kTablaFact);
    EstadGEXw est(app_.get(), &vars, kTablaFact, &inf, "", 0);
    testing::internal::CaptureStderr();
    const short r = est.Run();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(est.Definicion()->TipRecorrido, 1);
    // The header of the second invoice is no line of the first.
    EXPECT_DOUBLE_EQ(est.GetTotales(0), conUltima ? 2 + 5 + 11 + 13 : 2 + 5 + 11);
    if (!conUltima) {
      EXPECT_EQ(r, 6);
      EXPECT_EQ(err, "");
    } else {
      EXPECT_EQ(r, 0) << "the missing line is a failure, not the end";
      EXPECT_NE(err.find("No se pudo leer el registro 8 de "), std::string::npos) << err;
    }
  }
}

}  // namespace

namespace {

// Descriptions of customer keys come from the customers file; the counter
// customer ("MOSTR...") is shown as "No registrado" although it is there,
// and so is every key once the host's limit of look-ups is reached.
TEST_F(ClientesTest, DescriptionsComeFromTheLinkedTableAndTheCounterCustomerIsNotRegistered) {
  const std::size_t lon = static_cast<std::size_t>(BaseLib::Entrada(kTablaClie)->longitud);
  std::vector<std::string> regs;
  for (auto [clave, nombre] : {std::pair{"    1", "Ana Torres"}, {"MOSTR", "Mostrador"}, {"    3", "Luis Pliego"}}) {
    std::string r = Registro(lon);
    Pon(r, reg::kClPvClave, clave);
    Pon(r, 6, nombre);
    PonDoble(r, 260, 10);
    regs.push_back(r);
  }
  EscribeDatos(kTablaClie, regs, {{0, [](const std::string& r, unsigned) { return r.substr(0, 5); }}});
  Vacios({30, 8, 23, 1, 27, 5});
  InfGener_Est inf(kTablaClie, 1, 1);
  ASSERT_TRUE(DefaultClpvDimens(*inf.AddNodoDim(), 0, true));
  ASSERT_TRUE(DefaultClpvAcumul(*inf.AddNodoAcu(), 0, true));
  EstVarEstad vars(kTablaClie);
  EstadGEXw est(app_.get(), &vars, kTablaClie, &inf, "", 0);
  ASSERT_EQ(est.Run(), 6);
  ObtenNodoFormat* o = ObtenObjIntercambio(&est);
  ASSERT_NE(o, nullptr);
  ASSERT_EQ(est.ConfCnsEst(), 1);
  VarCns* cns = est.GetCnsEst();
  ASSERT_EQ(cns->columnas[1].tipoDato, 24);
  const auto lst = EstadGEXw::AbreDescripciones();
  ASSERT_NE(lst, nullptr);
  const auto descripciones = [&] {
    ObtenRegEst filas(est.Definicion(), 1, 3, 3, lst.get(), cns, nullptr, 0);
    std::vector<std::string> v;
    for (unsigned n = 1; n <= 3; ++n) {
      char renglon[kLonRenglon] = {};
      EXPECT_TRUE(filas.Ejecuta(renglon, n, o, nullptr));
      v.emplace_back(renglon + 6, strnlen(renglon + 6, 60));
    }
    return v;
  };
  // Tree order: "    1", "    3", "MOSTR".
  const std::string blancos50(50, ' ');
  EXPECT_EQ(descripciones(),
            (std::vector<std::string>{"Ana Torres" + blancos50, "Luis Pliego" + std::string(49, ' '), "No registrado"}));
  const std::uint32_t antes = GexLib::TotNodosWeb, antesNodos = GexLib::TotNodos;
  GexLib::TotNodosWeb = 2;
  GexLib::TotNodos = 2;
  EXPECT_EQ(descripciones(), (std::vector<std::string>(3, "No registrado")));
  GexLib::TotNodosWeb = antes;
  GexLib::TotNodos = antesNodos;
  est.EliminaEst(o);
  delete o;
}

// The key of a movement's customer or supplier is 6 bytes once the module
// set it: an output query made during the initialisation has 5, one made
// after the run 6.
TEST_F(MovimientosTest, TheOutputQueryAfterTheRunHasTheSixByteCustomerOrSupplierKey) {
  EscribeMovimientos();
  InfGener_Est inf(kTablaMinv, 1, 1);
  ASSERT_TRUE(DefaultMinvDimens(*inf.AddNodoDim(), 'A'));
  ASSERT_TRUE(inf.AddNodoAcu()->Set_Ecuacion("39"));
  EstVarEstad vars(kTablaMinv);
  EstadGEXw est(app_.get(), &vars, kTablaMinv, &inf, "", 0);
  ASSERT_EQ(est.Run(), 6);
  ASSERT_NE(est.GetCnsEst(), nullptr);
  EXPECT_EQ(est.GetCnsEst()->columnas[0].lonCampo, 5);
  ASSERT_EQ(est.ConfCnsEst(), 1);
  EXPECT_EQ(est.GetCnsEst()->columnas[0].lonCampo, 6);
}

}  // namespace

namespace {

// Weekly (and ten-day) keys of the customers' last sale. The range starts on
// 1 January 2023 (the year before today); a date of 2022 read between two
// dates of the first week of 2023 must not shift the grid: one week is one
// key. A period of days keeps its kind's sign in the run.
TEST_F(ClientesTest, AWeekBeforeTheRangeKeepsTheWeeklyGridSoOneWeekIsOneKey) {
  const std::size_t lon = static_cast<std::size_t>(BaseLib::Entrada(kTablaClie)->longitud);
  std::vector<std::string> regs;
  const struct {
    const char* clave;
    fech fecha;
  } clientes[] = {{"    1", {4, 1, 123}}, {"    2", {10, 3, 122}}, {"    3", {5, 1, 123}}, {"    4", {11, 1, 123}}};
  for (const auto& c : clientes) {
    std::string r = Registro(lon);
    Pon(r, reg::kClPvClave, c.clave);
    PonFecha(r, reg::kClPvFchUlt, c.fecha);
    PonDoble(r, 260, 1);
    regs.push_back(r);
  }
  EscribeDatos(kTablaClie, regs, {{0, [](const std::string& r, unsigned) { return r.substr(0, 5); }}});
  Vacios({30, 8});
  for (const std::int16_t periodo : {1, -10}) {
    SCOPED_TRACE(periodo);
    InfGener_Est inf(kTablaClie, 1, 1);
    NodoDimension* d = inf.AddNodoDim();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->SetTitulo("Semana"));
    d->clave.tipoDato = 3;
    d->clave.lonCampo = 3;
    d->clave.off = reg::kClPvFchUlt;
    d->clave.posDat = kTablaClie;
    d->tipoPeriodo = periodo;
    ASSERT_TRUE(DefaultClpvAcumul(*inf.AddNodoAcu(), 0, true));
    inf.defAcum.reset();
    inf.ArmaAcumEst();
    EstVarEstad vars(kTablaClie);
    EstadGEXw est(app_.get(), &vars, kTablaClie, &inf, "", 0);
    ASSERT_EQ(est.Run(), 6);
    // 4 and 5 January one key; 11 January the next period; 10 March 2022 its own.
    std::map<std::string, double> claves;
    for (std::uint32_t n = 1; const char* k = est.Arbol().Clave_Dimension(0, 0, n, nullptr); ++n) {
      double v[1] = {};
      const char* p[] = {k, nullptr};
      est.Arbol().Obten_Nodo(1, v, p);
      claves[std::string(k, 3)] = v[0];
    }
    // Weeks end on 7 and 14 January; periods of ten days on 10 and 20.
    const std::string primera = periodo == 1 ? Fecha3(7, 1, 2023) : Fecha3(10, 1, 2023);
    ASSERT_EQ(claves.count(primera), 1u) << "the first period of 2023 keeps its key";
    EXPECT_DOUBLE_EQ(claves[primera], 2) << "4 and 5 January together";
    EXPECT_EQ(claves.count(periodo == 1 ? Fecha3(14, 1, 2023) : Fecha3(20, 1, 2023)), 1u);
    EXPECT_EQ(claves.size(), 3u);
  }
}

}  // namespace

namespace {

// Eight months from July 2023: no January start, fewer than twelve. Without
// dates the run covers the months the file holds; with dates the months
// asked for, found from the file's own first month.
TEST_F(AcumuladosTest, AFileOfEightMonthsFromJulyIsWalkedByItsOwnMonths) {
  const std::size_t lon = static_cast<std::size_t>(BaseLib::Entrada(EstadGEXw::kAcumVentas)->longitud);
  std::vector<std::string> regs;
  for (int k = 0; k < 8; ++k) {
    std::string r(lon, '\0');
    const int mes = 7 + k;
    PonFecha(r, 200, fech{1, static_cast<std::int8_t>((mes - 1) % 12 + 1), static_cast<std::uint8_t>(123 + (mes - 1) / 12)});
    PonDoble(r, 0, 10.0 * (k + 1));
    regs.push_back(r);
  }
  EscribeDatos(EstadGEXw::kAcumVentas, regs, {});
  struct Caso {
    fech desde, hasta;
    int primero, ultimo;  // months of the file, from 1
  };
  for (const Caso& c : {Caso{{}, {}, 1, 8}, Caso{{1, 9, 123}, {31, 1, 124}, 3, 7}, Caso{{1, 1, 123}, {31, 12, 125}, 1, 8}}) {
    SCOPED_TRACE(testing::Message() << int(c.desde.mes) << "/" << int(c.desde.anio));
    InfGener_Est inf(EstadGEXw::kAcumVentas, 1, 1);
    ASSERT_TRUE(DefaultFactDimens(*inf.AddNodoDim(), 'F', true));
    ASSERT_TRUE(DefaultFactAcumul(*inf.AddNodoAcu(), 0));
    inf.bloqueAcum = 0;
    EstVarEstad vars(EstadGEXw::kAcumVentas);
    vars.fechD = c.desde;
    vars.fechH = c.hasta;
    EstadGEXw est(app_.get(), &vars, EstadGEXw::kAcumVentas, &inf, "", 0);
    ASSERT_EQ(est.Run(), 6);
    EXPECT_EQ(est.Acumulados(), static_cast<std::uint32_t>(c.ultimo - c.primero + 1));
    double total = 0;
    for (int m = c.primero; m <= c.ultimo; ++m) {
      const int mes = (7 + m - 2) % 12 + 1, anio = 2023 + (7 + m - 2) / 12;
      EXPECT_DOUBLE_EQ(Suma(est, {Fecha3(UltimoDia(mes, anio), mes, anio)}), 10.0 * m) << m;
      total += 10.0 * m;
    }
    EXPECT_DOUBLE_EQ(est.GetTotales(0), total);
  }
}

}  // namespace

namespace {

// The run hands out result objects and keeps them in its list until the
// host takes them out; ReOrdena sorts a walker's cursor when the order
// changes; the grand totals are the run's.
TEST_F(ClientesTest, TheRunListsItsResultObjectsAndReordersAWalker) {
  EscribeClientes({{"    1", "A    ", 30}, {"    2", "B    ", 10}, {"    3", "A    ", 20}});
  InfGener_Est inf(kTablaClie, 1, 1);
  Define(inf);
  EstVarEstad vars(kTablaClie);
  EstadGEXw est(app_.get(), &vars, kTablaClie, &inf, "", 0);
  ASSERT_EQ(est.Run(), 6);
  EXPECT_DOUBLE_EQ(est.GetTotales(0), 60);
  EXPECT_EQ(est.GetTotales(1), 0);
  ListaObjObtenNodo::Entrada* e = est.NvoObjetoCns();
  ASSERT_NE(e, nullptr);
  ObtenNodoFormat* a = e->objeto;
  ObtenNodoFormat* b = ObtenObjIntercambio(&est);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(est.Resultados().Cuenta(), 2);
  ASSERT_TRUE(a->CambRuta(1));
  RecorreAcum r(a, 0);
  EXPECT_EQ(est.ReOrdena(-2, 1, &r), 1);
  ASSERT_EQ(r.SacaInfo(1), 1);
  std::int16_t lon = 0;
  EXPECT_EQ(std::string(r.Renglon(1, lon, true), 5), "A    ") << "classes: A 50, B 10";
  EXPECT_EQ(a->OrdenAct(), -2);
  EXPECT_EQ(est.EliminaEst(a), 0);
  EXPECT_EQ(est.EliminaEst(b), 1) << "the list is empty";
  delete a;
  delete b;
}

}  // namespace
