// Walk ranges over small companies: key ranges of customers and movements,
// document ranges by customer, document and date, and the empty walk.
#include "palm/rango_recorrido.h"

#include <cstring>

#include "testing/compania_prueba.h"
#include "company/llaves.h"
#include "palm/my_var_estad.h"
#include "company/registros_gex.h"

namespace {

class DomRecorridoTest : public CompaniaPrueba {
 protected:
  struct Rango {
    uint32_t primero, ultimo;
    bool operator==(const Rango&) const = default;
  };
  friend std::ostream& operator<<(std::ostream& o, const Rango& r) {
    return o << r.primero << ".." << r.ultimo;
  }

  // The range of the walk of table over index numero (the whole index on
  // entry, as the exporter gives it).
  Rango Camina(short tabla, const MyVarEstad& crudo, short numero, short* usado = nullptr,
               const Rango* entrada = nullptr) {
    MyVarEstad v(tabla);
    v.InitVars(&crudo, tabla);
    VelFil* indice = lista_->SacaLst(static_cast<unsigned short>(numero));
    unsigned primero = 0, ultimo = 0;
    indice->Mueve(primero, 1);
    indice->Mueve(ultimo, 0);
    if (entrada) {
      primero = entrada->primero;
      ultimo = entrada->ultimo;
    }
    uint32_t p = primero, u = ultimo, actual = 0;
    short numIndice = numero;
    RangoRecorrido rango;
    EXPECT_TRUE(DomRecorrido(tabla, &v, p, u, actual, lista_, indice, numIndice, rango));
    EXPECT_EQ(actual, p);
    if (usado) *usado = numIndice;
    return {p, u};
  }
};

class ClientesRango : public DomRecorridoTest {
 protected:
  void SetUp() override {
    DomRecorridoTest::SetUp();
    std::vector<std::string> clie;
    for (const char* k : {"   20", "    5", "   10", "AB   ", "   15", "A1   ", "C1   ", "   25",
                          "B1   ", "BZ   "}) {
      std::string r = Registro(317);
      Pon(r, reg::kClPvClave, k);
      clie.push_back(r);
    }
    Escribe(22, clie, {{0, [](const std::string& r, unsigned) { return r.substr(0, 5); }}});
    Abre({22, 0});
  }
  static std::unique_ptr<MyVarEstad> Filtro(const char* d, const char* h) {
    auto v = std::make_unique<MyVarEstad>(kTablaClientes);
    std::strcpy(v->clavD, d);
    std::strcpy(v->clavH, h);
    return v;
  }
};

TEST_F(ClientesRango, BoundsOfTheCustomerIndex) {
  // records: 1 "   20", 2 "    5", 3 "   10", 4 "AB", 5 "   15", 6 "A1", 7 "C1",
  // 8 "   25", 9 "B1", 10 "BZ"; the whole index runs from 2 to 7.
  struct Case {
    const char *d, *h;
    Rango rango;
  };
  const Case cases[] = {
      {"10", "20", {3, 1}},   // the justified keys 10 and 20
      {"12", "22", {5, 1}},   // bounds between keys: the first not below, the last not above
      {"10", "", {2, 7}},     // no upper bound: five blanks sort below every key
      {"", "", {2, 7}},
      {"A*", "B*", {6, 10}},  // "A    " .. "B\xFF\xFF\xFF\xFF"
      {"A?", "A?", {6, 4}},   // "A " .. "A\xFF"
      {"D", "E", {2, 7}},     // beyond the last key: the whole index
      {"20", "10", {100, 200}},  // hi below lo: as they came in (100, 200)
  };
  for (const Case& c : cases) {
    const Rango entrada{100, 200};
    EXPECT_EQ(Camina(kTablaClientes, *Filtro(c.d, c.h), 0, nullptr, &entrada),
              c.rango.primero == 100 ? entrada : c.rango)
        << c.d << ".." << c.h;
  }
}

class DocumentosRango : public DomRecorridoTest {
 protected:
  void SetUp() override {
    DomRecorridoTest::SetUp();
    struct Doc {
      char tipo;
      const char* doc;
      const char* cliente;
      int dia;
    };
    // 1 D1 c1; 2 F1 c1 1 Jan; 3 F2 c2 5 Jan; 4 F3 c1 3 Jan; 5 R1 c1 2 Jan (2025)
    const Doc docs[] = {{'D', "      1", "    1", 9}, {'F', "      1", "    1", 1},
                        {'F', "      2", "    2", 5}, {'F', "      3", "    1", 3},
                        {'R', "      1", "    1", 2}};
    std::vector<std::string> fact;
    for (const Doc& d : docs) {
      std::string r = Registro(189);
      PonByte(r, reg::kFactTipDoc, d.tipo);
      Pon(r, reg::kFactCveDoc, d.doc);
      Pon(r, reg::kFactCveClpv, d.cliente);
      PonFecha(r, reg::kFactFechaDoc, fech{static_cast<int8_t>(d.dia), 1, 125});
      fact.push_back(r);
    }
    auto tipoDoc = [](const std::string& r, unsigned) { return r.substr(1, 8); };
    auto cliente = [](const std::string& r, unsigned) {
      return r.substr(reg::kFactCveClpv, 5) + r.substr(1, 8);
    };
    auto fecha = [](const std::string& r, unsigned) {
      return r.substr(1, 1) + r[reg::kFactFechaDoc + 2] + r[reg::kFactFechaDoc + 1] +
             r[reg::kFactFechaDoc] + r.substr(2, 7);
    };
    Escribe(24, fact, {{2, tipoDoc}, {16, cliente}, {20, fecha}});
    Abre({24, 2, 16, 20});
  }
  static std::unique_ptr<MyVarEstad> Filtro(char tipo) {
    auto v = std::make_unique<MyVarEstad>(kTablaFacturas);
    v->tipo = tipo;
    return v;
  }
};

TEST_F(DocumentosRango, CustomerWalksItsDocumentsOfTheType) {
  auto f = Filtro('F');
  std::strcpy(f->clavD, "1");
  short usado = 0;
  // from the customer's first F to the last F of the index by customer (3, of
  // customer 2): without an upper customer the record test keeps customer 1
  EXPECT_EQ(Camina(kTablaFacturas, *f, 2, &usado), (Rango{2, 3}));
  EXPECT_EQ(usado, 16);
  std::strcpy(f->clavH, "1");
  EXPECT_EQ(Camina(kTablaFacturas, *f, 2), (Rango{2, 4}));
}

TEST_F(DocumentosRango, DocumentBoundsWalkTheDocumentIndex) {
  auto f = Filtro('F');
  std::strcpy(f->docD, "2");
  std::strcpy(f->docH, "3");
  short usado = 0;
  EXPECT_EQ(Camina(kTablaFacturas, *f, 2, &usado), (Rango{3, 4}));
  EXPECT_EQ(usado, 2);
}

TEST_F(DocumentosRango, DateWalkWithOnlyALowerDateRunsToTheLastDocumentOfItsTypeByDate) {
  auto f = Filtro('F');
  f->fechaD = fech{2, 1, 125};
  short usado = 0;
  // by date the documents of F are 2 (1 Jan), 4 (3 Jan), 3 (5 Jan)
  EXPECT_EQ(Camina(kTablaFacturas, *f, 2, &usado), (Rango{2, 3}));
  EXPECT_EQ(usado, 20);
}

TEST_F(DocumentosRango, TypeWithoutDocumentsGivesAnEmptyWalk) {
  for (char tipo : {'X', 'E', 'A'}) {
    EXPECT_EQ(Camina(kTablaFacturas, *Filtro(tipo), 2), (Rango{0, 0})) << tipo;
    auto porCliente = Filtro(tipo);
    std::strcpy(porCliente->clavD, "1");
    EXPECT_EQ(Camina(kTablaFacturas, *porCliente, 2), (Rango{0, 0})) << tipo;
  }
  auto otroCliente = Filtro('F');
  std::strcpy(otroCliente->clavD, "3");
  std::strcpy(otroCliente->clavH, "3");
  EXPECT_EQ(Camina(kTablaFacturas, *otroCliente, 2), (Rango{0, 0}));
}

TEST_F(DocumentosRango, NoBoundWalksTheWholeTypeInTheDocumentIndex) {
  short usado = 0;
  EXPECT_EQ(Camina(kTablaFacturas, *Filtro('F'), 2, &usado), (Rango{2, 4}));
  EXPECT_EQ(usado, 2);
  EXPECT_EQ(Camina(kTablaFacturas, *Filtro('R'), 2), (Rango{5, 5}));
  EXPECT_EQ(Camina(kTablaFacturas, *Filtro('D'), 2), (Rango{1, 1}));
}

class MovimientosRango : public DomRecorridoTest {
 protected:
  void SetUp() override {
    DomRecorridoTest::SetUp();
    struct Mov {
      const char* prod;
      int almacen;
    };
    // 1 B/1, 2 A/0, 3 C/1, 4 B/0, 5 B/2
    const Mov movs[] = {{"B", 1}, {"A", 0}, {"C", 1}, {"B", 0}, {"B", 2}};
    std::vector<std::string> minv;
    for (const Mov& m : movs) {
      std::string r = Registro(96);
      Pon(r, reg::kMinvClvArt, m.prod);
      PonByte(r, reg::kMinvAlmacen, m.almacen);
      PonByte(r, reg::kMinvTipoMov, 1);
      minv.push_back(r);
    }
    Escribe(28, minv, {{6, [](const std::string& r, unsigned n) {
                          char k[kLonLlaveMovin + 1];
                          llave_minv(k, r.data(), static_cast<long>(n));
                          return std::string(k, kLonLlaveMovin);
                        }}});
    Abre({28, 6});
  }
};

TEST_F(MovimientosRango, UpperProductBoundTakesEveryWarehouseOfTheProduct) {
  struct Case {
    const char *d, *h;
    Rango rango;
  };
  const Case cases[] = {
      {"B", "B", {4, 5}},  // the movements of B in key order: 4 (0), 1 (1), 5 (2)
      {"A", "B", {2, 5}},
      {"B*", "", {2, 3}},  // no upper bound: the whole index
      {"A*", "B*", {2, 5}},
      {"", "", {2, 3}},
  };
  for (const Case& c : cases) {
    MyVarEstad f(kTablaMovimientos);
    std::strcpy(f.prodD, c.d);
    std::strcpy(f.prodH, c.h);
    EXPECT_EQ(Camina(kTablaMovimientos, f, 6), c.rango) << c.d << ".." << c.h;
  }
}

}  // namespace

namespace {

class MultialmacenRango : public CompaniaPrueba {};

TEST_F(MultialmacenRango, UpperProductBoundTakesEveryWarehouseOfTheProduct) {
  // 1 B/1, 2 A/0, 3 C/1, 4 B/0, 5 B/2
  const std::pair<const char*, int> recs[] = {{"B", 1}, {"A", 0}, {"C", 1}, {"B", 0}, {"B", 2}};
  std::vector<std::string> mult;
  for (const auto& [prod, almacen] : recs) {
    std::string r = Registro(85);
    Pon(r, reg::kMultClvArt, prod);
    PonByte(r, reg::kMultAlmacen, almacen);
    mult.push_back(r);
  }
  Escribe(31, mult, {{9, [](const std::string& r, unsigned) {
               return r.substr(0, 16) + r[reg::kMultAlmacen];
             }}});
  Abre({31, 9});
  VelFil* indice = lista_->SacaLst(9);
  struct Case {
    const char *d, *h;
    int almacen;
    uint32_t primero, ultimo;
  };
  const Case cases[] = {
      {"A", "B", 0, 2, 5},  // to B/2, the last warehouse of B
      {"B", "B", 0, 4, 5},
      {"B", "B", 1, 1, 1},  // with a warehouse: B/1
  };
  for (const Case& c : cases) {
    MyVarEstad crudo(kTablaMultialmacen);
    std::strcpy(crudo.prodD, c.d);
    std::strcpy(crudo.prodH, c.h);
    crudo.almacen = static_cast<uint8_t>(c.almacen);
    MyVarEstad v(kTablaMultialmacen);
    v.InitVars(&crudo, kTablaMultialmacen);
    uint32_t p = 2, u = 3, actual = 0;
    short numIndice = 9;
    RangoRecorrido rango;
    DomRecorrido(kTablaMultialmacen, &v, p, u, actual, lista_, indice, numIndice, rango);
    EXPECT_EQ(p, c.primero) << c.d << ".." << c.h << " " << c.almacen;
    EXPECT_EQ(u, c.ultimo) << c.d << ".." << c.h << " " << c.almacen;
  }
}

}  // namespace
