// The output query of a view (ConfCnsEst), the rows of its nodes
// (ObtenRegEst), their formatting (EstFormato) and the run's list of result
// objects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "query/masks.h"
#include "stats/comparacion_claves.h"
#include "stats/est_formato.h"
#include "stats/estad_gexw.h"
#include "stats/gex_lib.h"
#include "stats/lista_obj_obten_nodo.h"
#include "stats/obten_reg_est.h"

namespace {

// ---- ConfCnsEst --------------------------------------------------------------

// A customer statistic: the key, its descriptions and the accumulators
// (each with or without percentage).
struct Definicion {
  bool fecha = false;
  int descripciones = 0;
  std::vector<bool> porcentajes;
  const char* tituloClave = "Cliente";
};

void Arma(InfGener_Est& inf, const Definicion& d) {
  NodoDimension* dim = inf.AddNodoDim();
  ASSERT_NE(dim, nullptr);
  ASSERT_TRUE(dim->SetTitulo(d.tituloClave));
  dim->clave.tipoDato = d.fecha ? 3 : 2;
  dim->clave.lonCampo = d.fecha ? 3 : 5;
  dim->clave.off = d.fecha ? 232 : 0;
  dim->clave.posDat = kTablaClie;
  std::memcpy(dim->clave.masc, d.fecha ? "dd/mm/aa" : "5", d.fecha ? 8 : 1);
  if (d.descripciones > 0) {
    ASSERT_TRUE(dim->CreaDescripciones(d.descripciones));
    for (int i = 0; i < d.descripciones; ++i) {
      dim->descrip[i].lonCampo = 30;
      dim->descrip[i].off = 5;
      dim->descrip[i].posDat = kTablaClie;
    }
    dim->numDescrip = static_cast<std::int16_t>(d.descripciones);
  }
  for (bool p : d.porcentajes) {
    NodoAcumulado* a = inf.AddNodoAcu();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->SetTitulo("Ventas"));
    a->SetMascar("###,###.##");
    a->conPorcent = p ? 1 : 0;
    a->col.totDin = 1;
  }
}

// The tipoDato of every column of the output query.
std::vector<int> Tipos(const VarCns& c) {
  std::vector<int> v;
  for (int i = 0; i < c.numCols; ++i) v.push_back(c.columnas[i].tipoDato);
  return v;
}

class ConfCnsEstTest : public testing::Test {
 protected:
  void SetUp() override { g_arma_mascaras(); }
  // The output query of level 1 of the definition.
  std::vector<int> Columnas(const Definicion& d, VarCns** cns = nullptr) {
    inf_ = std::make_unique<InfGener_Est>(kTablaClie, 1, static_cast<std::uint8_t>(d.porcentajes.size()));
    Arma(*inf_, d);
    EstVarEstad vars(kTablaClie);
    est_ = std::make_unique<EstadGEXw>(nullptr, &vars, kTablaClie, inf_.get(), "", 0);
    EXPECT_EQ(est_->ConfCnsEst(), 1);
    VarCns* c = est_->GetCnsEst();
    EXPECT_NE(c, nullptr);
    if (cns != nullptr) *cns = c;
    EXPECT_EQ(est_->GetNumColumnas(), c->numCols);
    return Tipos(*c);
  }
  std::unique_ptr<InfGener_Est> inf_;
  std::unique_ptr<EstadGEXw> est_;
};

TEST_F(ConfCnsEstTest, KeyDescriptionsAccumulatorsAndTheirPercentagesInOrder) {
  VarCns* c = nullptr;
  EXPECT_EQ(Columnas({false, 2, {true, false, true}}, &c), (std::vector<int>{2, 24, 24, 9, 10, 9, 9, 10}));
  const ColCns& k = c->columnas[0];
  EXPECT_EQ(k.posIdx, -1);
  EXPECT_EQ(k.totDin, 0);
  EXPECT_EQ(k.ancho, 8 * 7 + 5);  // "Cliente" is longer than the key
  // Accumulators: 8 bytes each, their place among the values, their mask;
  // the "%" column after them with the percentage mask, width 40, totalled.
  EXPECT_EQ(c->columnas[3].posIdx, 0);
  EXPECT_EQ(c->columnas[5].posIdx, 1);
  EXPECT_EQ(c->columnas[6].posIdx, 2);
  EXPECT_EQ(c->columnas[3].lonCampo, 8);
  EXPECT_EQ(c->columnas[3].off, 5 + 30 + 1);  // after the last description
  EXPECT_STREQ(c->columnas[4].titulo, "%");
  EXPECT_STREQ(c->columnas[4].masc, GexLib::m_porc2);
  EXPECT_EQ(c->columnas[4].ancho, 40);
  EXPECT_EQ(c->columnas[4].totDin, 1);
  EXPECT_EQ(c->columnas[4].posIdx, 0);
  EXPECT_EQ(c->columnas[3].ancho, 8 * 10 + 5);  // the mask is longer than the title
}

TEST_F(ConfCnsEstTest, AtMostTenColumnsThePercentagesDroppedFirstAndOnlyRealColumnsCounted) {
  // Seven columns without percentages: three of six percentages fit.
  EXPECT_EQ(Columnas({false, 0, {true, true, true, true, true, true}}),
            (std::vector<int>{2, 9, 10, 9, 10, 9, 10, 9, 9, 9}));
  for (int a = 0; a < 6; ++a) EXPECT_EQ(inf_->Acumulado(a)->conPorcent, 1) << "the host's definition stays";
  EXPECT_EQ(est_->Definicion()->Acumulado(2)->conPorcent, 1);
  EXPECT_EQ(est_->Definicion()->Acumulado(3)->conPorcent, 0);
  // A date key (two columns), five descriptions and five accumulators need
  // twelve: the columns stop at index 9 and the count says ten.
  EXPECT_EQ(Columnas({true, 5, {true, false, false, false, false}}),
            (std::vector<int>{3, 3, 24, 24, 24, 24, 24, 9, 9, 9}));
}

TEST_F(ConfCnsEstTest, ADateKeyHasItsLastDayBesideAndLongTitlesAreCut) {
  VarCns* c = nullptr;
  const std::string largo(60, 'T');
  Definicion d{true, 0, {false}};
  d.tituloClave = largo.c_str();
  EXPECT_EQ(Columnas(d, &c), (std::vector<int>{3, 3, 9}));
  EXPECT_EQ(std::string(c->columnas[0].titulo), std::string(29, 'T'));
  EXPECT_STREQ(c->columnas[1].titulo, "Al");
  EXPECT_EQ(c->columnas[0].ancho, 8 * 8 + 5);  // the mask's length
  EXPECT_EQ(c->columnas[1].lonCampo, 3);
}

// ---- Rows and their formatting ---------------------------------------------------

// A tree of one text level of 5 bytes and three values.
class FilasTest : public testing::Test {
 protected:
  void SetUp() override {
    g_arma_mascaras();
    def_.numNiveles = 1;
    def_.numAcum = 3;
    def_.lonClave = {5};
    def_.tipoClave = {kClaveTexto};
    ASSERT_TRUE(arbol_.Inicia(&def_));
  }
  void Suma(const char* clave, double a, double b, double c) {
    const double v[] = {a, b, c};
    const char* k[] = {clave};
    ASSERT_TRUE(arbol_.Suma_Nodo(v, k));
  }
  // Columns: key, description of customers, value 0, its percentage, the
  // ratio value 1 / value 0.
  void Consulta(VarCns& cns) {
    cns.numCols = 5;
    ColCns* c = cns.columnas;
    c[0].tipoDato = 2;
    c[0].lonCampo = 5;
    c[0].posIdx = -1;
    c[1].tipoDato = 24;
    c[1].lonCampo = 20;
    c[1].posDat = kTablaClie;
    c[2].tipoDato = 9;
    c[2].lonCampo = 8;
    c[2].posIdx = 0;
    std::memcpy(c[2].masc, "###.##", 6);
    c[3] = c[2];
    c[3].tipoDato = 10;
    c[4] = c[2];
    c[4].tipoDato = 12;
    c[4].off = 10 * 0 + 1;
    c[4].posIdx = 255;
  }
  static double Numero(const char* renglon, int off) {
    double d;
    std::memcpy(&d, renglon + off, sizeof d);
    return d;
  }

  DefAcumEst def_;
  Acum_Est arbol_;
};

TEST_F(FilasTest, ARowHoldsKeyDescriptionValuePercentageAndRatioWithZeroForNoBase) {
  Suma("    1", 30, 6, 0);
  Suma("    2", 0, 5, 0);
  Suma("MOSTR", 10, 0, 0);
  VarCns cns(5);
  Consulta(cns);
  ObtenNodoFormat o(&arbol_, nullptr, nullptr, nullptr);
  ASSERT_TRUE(o.CambRuta(1));
  ObtenRegEst filas(nullptr, 1, 3, 3, nullptr, &cns, nullptr, 0);
  ASSERT_EQ(filas.GetSucess(), 1);
  char renglon[kLonRenglon] = {};
  char columnas[12] = {};
  unsigned n = 1;
  ASSERT_TRUE(filas.Ejecuta(renglon, n, &o, columnas));
  // key 5 | description 20 | value 8 | % 8 | ratio 8, each followed by 0xFF.
  EXPECT_EQ(std::string(renglon, 5), "    1");
  EXPECT_EQ(static_cast<unsigned char>(renglon[5]), 0xFF);
  EXPECT_EQ(std::string(renglon + 6, 13), "No registrado") << "no description files";
  EXPECT_EQ(renglon[6 + 19], '\0');
  EXPECT_DOUBLE_EQ(Numero(renglon, 27), 30);
  EXPECT_DOUBLE_EQ(Numero(renglon, 36), 75);  // of the parent's 40
  EXPECT_DOUBLE_EQ(Numero(renglon, 45), 0.2);
  EXPECT_EQ(std::string(columnas), std::string(1, '\x02'));
  n = 2;
  ASSERT_TRUE(filas.Ejecuta(renglon, n, &o, nullptr));
  EXPECT_DOUBLE_EQ(Numero(renglon, 45), 0) << "a ratio whose amount is 0";
  n = 4;
  EXPECT_FALSE(filas.Ejecuta(renglon, n, &o, nullptr));
}

TEST_F(FilasTest, APercentageOfAParentWhoseTotalIsZeroIsZero) {
  Suma("    1", 0, 0, 0);
  Suma("    2", 0, 0, 0);
  VarCns cns(5);
  Consulta(cns);
  ObtenNodoFormat o(&arbol_, nullptr, nullptr, nullptr);
  ASSERT_TRUE(o.CambRuta(1));
  ObtenRegEst filas(nullptr, 1, 2, 2, nullptr, &cns, nullptr, 0);
  char renglon[kLonRenglon] = {};
  unsigned n = 1;
  ASSERT_TRUE(filas.Ejecuta(renglon, n, &o, nullptr));
  EXPECT_DOUBLE_EQ(Numero(renglon, 36), 0);
}

TEST_F(FilasTest, TheFormatterGivesEachColumnWhole) {
  Suma("    1", 1234.5, 0, 0);
  VarCns cns(5);
  Consulta(cns);
  cns.columnas[1].lonCampo = 200;  // a description longer than 60 bytes
  std::memset(cns.columnas[2].masc, 0, sizeof cns.columnas[2].masc);
  std::memcpy(cns.columnas[2].masc, "#####.##", 8);
  ObtenNodoFormat o(&arbol_, nullptr, nullptr, nullptr);
  ASSERT_TRUE(o.CambRuta(1));
  ObtenRegEst filas(nullptr, 1, 1, 1, nullptr, &cns, nullptr, 0);
  char renglon[kLonRenglon] = {};
  unsigned n = 1;
  ASSERT_TRUE(filas.Ejecuta(renglon, n, &o, nullptr));
  std::memset(renglon + 6 + 13, 'x', 200 - 13);  // fill the whole description slot
  EstFormato f;
  char out[kLonValor];
  std::memset(out, 'Z', sizeof out);
  ASSERT_EQ(f.Ejecuta(renglon, out, 0, 0, QueTipo(2), &cns), 1);
  EXPECT_STREQ(out, "    1");
  ASSERT_EQ(f.Ejecuta(renglon, out, 1, 0, QueTipo(24), &cns), 1);
  EXPECT_EQ(std::strlen(out), 200u) << "the whole slot, not 60 bytes";
  ASSERT_EQ(f.Ejecuta(renglon, out, 2, 1, QueTipo(9), &cns), 1);
  EXPECT_STREQ(out, "1234.50") << "laid into the mask";
  // The form without class goes by the type.
  ASSERT_EQ(f.Ejecuta(renglon, out, 2, 1, &cns), 1);
  EXPECT_STREQ(out, "1234.50");
  ASSERT_EQ(f.Ejecuta(renglon, out, 2, 0, &cns), 1);
  double d;
  std::memcpy(&d, out, sizeof d);
  EXPECT_DOUBLE_EQ(d, 1234.5);
  EXPECT_EQ(f.Ejecuta(renglon, out, 7, 0, &cns), 0);
}

TEST(ListaObjObtenNodo, EntriesByPlaceAndTheirRemoval) {
  ListaObjObtenNodo l;
  std::vector<ObtenNodoFormat*> o;
  for (int i = 0; i < 5; ++i) o.push_back(reinterpret_cast<ObtenNodoFormat*>(static_cast<std::uintptr_t>(0x1000 + 16 * i)));
  EXPECT_EQ(l.AddNodo(nullptr), nullptr);
  for (ObtenNodoFormat* x : o) ASSERT_NE(l.AddNodo(x), nullptr);
  EXPECT_EQ(l.Cuenta(), 5);
  EXPECT_EQ(l.DaNodo(3)->objeto, o[2]);
  EXPECT_EQ(l.DaNodo(0)->objeto, o[0]);
  EXPECT_EQ(l.DaNodo(9)->objeto, o[4]);
  EXPECT_EQ(l.DaNodo(1)->palabra, 0u);
  EXPECT_EQ(l.DaNodo(1)->marca, 255);
  EXPECT_TRUE(l.Elimina(o[2]));
  EXPECT_FALSE(l.Elimina(o[2]));
  EXPECT_EQ(l.Busca(o[2]), nullptr);
  EXPECT_EQ(l.DaNodo(3)->objeto, o[3]);
  EXPECT_TRUE(l.Elimina(o[0]));
  EXPECT_TRUE(l.Elimina(o[4]));
  EXPECT_EQ(l.Primero()->objeto, o[1]);
  EXPECT_EQ(l.Ultimo()->objeto, o[3]);
  EXPECT_EQ(l.Cuenta(), 2);
}

}  // namespace
