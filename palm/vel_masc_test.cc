// The name list over a customer file and its mask index.
#include "palm/vel_masc.h"

#include <cstdio>
#include <string>

#include "testing/compania_prueba.h"
#include "company/registros_gex.h"

namespace {

class NombresClientes : public CompaniaPrueba {
 protected:
  void SetUp() override {
    CompaniaPrueba::SetUp();
    // record: key, name
    const std::pair<const char*, const char*> clientes[] = {
        {"   30", "CASA PLAZA SA"},  // 1
        {"   10", "CASA TORRES"},    // 2
        {"   20", "PLAZA DE LA CASA"},  // 3
        {"   40", "TORRES PLAZA"},   // 4
    };
    std::vector<std::string> clie;
    for (const auto& [clave, nombre] : clientes) {
      std::string r = Registro(317);
      Pon(r, reg::kClPvClave, clave);
      Pon(r, 6, nombre);
      clie.push_back(r);
    }
    Escribe(22, clie, {{0, [](const std::string& r, unsigned) { return r.substr(0, 5); }}});
    // The mask index: every code of the name followed by the record number.
    std::vector<std::string> claves;
    for (unsigned n = 1; n <= clie.size(); ++n) {
      char codigos[kMaxCodigos][kLonCodigo + 1];
      const int num = CodigosTexto(clie[n - 1].substr(6, 60), codigos);
      for (int k = 0; k < num; ++k) {
        char llave[80];
        std::snprintf(llave, sizeof llave, "%s%07u", codigos[k], n);
        claves.push_back(llave);
      }
    }
    claves.push_back("C200" "0000099");  // an entry whose record is not there
    EscribeMascara(claves);
    Abre({22, 0, 14});
  }

  void EscribeMascara(const std::vector<std::string>& claves) {
    VelIdx x(Ruta(14).c_str(), 11);
    ASSERT_EQ(x.Crea(VelFil::ModoCompartido), 0);
    for (const std::string& k : claves)
      ASSERT_TRUE(x.Alta(k.data(), static_cast<unsigned>(std::stoul(k.substr(4)))));
    x.Cierra(0);
  }

  std::vector<uint32_t> Registros(VelMasc& m) {
    std::vector<uint32_t> regs;
    for (uint32_t p = 1; m.IrA(p); ++p) regs.push_back(m.RegActual());
    return regs;
  }
};

TEST_F(NombresClientes, TwoWordsFindTheRecordsThatCarryBothCodes) {
  ClPvMasc m(lista_->SacaLst(14), 40, 16);
  EXPECT_TRUE(m.Buscar("CASA PLAZA", lista_->SacaLst(22)));
  EXPECT_EQ(m.NumCodigos(), 2);
  EXPECT_STREQ(m.Codigo(0), "C200");
  EXPECT_STREQ(m.Codigo(1), "P420");
  EXPECT_EQ(m.Cuenta(), 2u);
  // ordered by the customer key: "   20" (3) before "   30" (1)
  EXPECT_EQ(Registros(m), (std::vector<uint32_t>{3, 1}));
  EXPECT_EQ(std::string(m.Cursor()->orden, 16), "   20           ");  // IrA(3) went back
}

TEST_F(NombresClientes, OneWordListsEveryRecordWithItsCode) {
  ClPvMasc m(lista_->SacaLst(14), 40, 16);
  EXPECT_TRUE(m.Buscar("casa", lista_->SacaLst(22)));
  // "   10" (2), "   20" (3), "   30" (1); the entry of a record that cannot
  // be read sorts under "ERROR de lectura"
  EXPECT_EQ(Registros(m), (std::vector<uint32_t>{2, 3, 1, 99}));
  ASSERT_TRUE(m.IrA(4));
  EXPECT_EQ(std::string(m.Cursor()->orden, 16), "ERROR de lectura");
}

TEST_F(NombresClientes, TextWithoutCodesGivesAnEmptyList) {
  ClPvMasc m(lista_->SacaLst(14), 40, 16);
  ASSERT_TRUE(m.Buscar("TORRES", lista_->SacaLst(22)));
  EXPECT_FALSE(m.Buscar("SOL", lista_->SacaLst(22)));
  EXPECT_EQ(m.Cuenta(), 0u);
  EXPECT_FALSE(m.IrA(1));
  EXPECT_EQ(m.RegActual(), 0u);
  EXPECT_FALSE(m.Buscar("", lista_->SacaLst(22)));
  EXPECT_FALSE(m.Buscar("\xFF", lista_->SacaLst(22)));
  EXPECT_FALSE(m.Buscar("CASA SOLAR", lista_->SacaLst(22)));  // no record holds S460
}

TEST_F(NombresClientes, SameTextKeepsTheList) {
  ClPvMasc m(lista_->SacaLst(14), 40, 16);
  ASSERT_TRUE(m.Buscar("TORRES", lista_->SacaLst(22)));
  EXPECT_EQ(Registros(m), (std::vector<uint32_t>{2, 4}));
  // the same first 40 characters: kept without reading the index
  EXPECT_TRUE(m.Buscar("TORRES", nullptr));
  EXPECT_EQ(Registros(m), (std::vector<uint32_t>{2, 4}));
}

TEST_F(NombresClientes, CursorWrapsAtEitherEnd) {
  ClPvMasc m(lista_->SacaLst(14), 40, 16);
  ASSERT_TRUE(m.Buscar("PLAZA", lista_->SacaLst(22)));  // 3, 1, 4
  EXPECT_EQ(m.RegActual(), 3u);
  EXPECT_TRUE(m.Siguiente(1));
  EXPECT_EQ(m.RegActual(), 1u);
  EXPECT_TRUE(m.Siguiente(1));
  EXPECT_FALSE(m.Siguiente(1));
  EXPECT_EQ(m.RegActual(), 3u);  // back to the first
  EXPECT_FALSE(m.Siguiente(0));
  EXPECT_EQ(m.RegActual(), 4u);  // to the last
  EXPECT_FALSE(m.IrA(0));
  EXPECT_EQ(m.RegActual(), 3u);
  EXPECT_FALSE(m.IrA(4));
  EXPECT_EQ(m.RegActual(), 3u);
}

}  // namespace
