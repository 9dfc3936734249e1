#include "stats/vel_est.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "testing/compania_prueba.h"
#include "stats/estad_gexw.h"
#include "company/registros_gex.h"

namespace {

// A run over the customers: one level keyed by the customer's key, one
// value (the record's annual sales), walked by position or by the index.
class RunClientes : public VelEst {
 public:
  RunClientes(VelApp* app, bool porIndice, std::uint32_t primero) : VelEst(app, 1), desde_(primero) {
    porIndice_ = porIndice ? 1 : 0;
    def_.numNiveles = 1;
    def_.numAcum = 1;
    def_.lonClave = {5};
    def_.tipoClave = {5};
  }
  short Inicializa() override {
    short numeros[] = {kTablaClie, 0, 255};
    if (InitArchivos(numeros) != 1) return 0;
    defAcum_ = &def_;
    primero_ = desde_;
    ultimo_ = numRegistros_;
    if (porIndice_ != 0) {
      unsigned reg = 0;
      ultimo_ = indice_->Mueve(reg, 0) ? reg : 0;
      reg = 0;
      primero_ = indice_->Mueve(reg, 1) ? reg : 0;
    }
    return 1;
  }
  void ActAcumul() override {
    nodo_->SetClave(registro_.get(), 1);
    double v;
    std::memcpy(&v, registro_.get() + 260, sizeof v);
    nodo_->SetAcum(v, 0);
  }

 private:
  std::uint32_t desde_;
  DefAcumEst def_;
};

class VelEstTest : public CompaniaPrueba {
 protected:
  // Customers "    1" ... with sales 1, 2, ...; written in the reverse
  // order of their keys, so that the index order differs from positions.
  void Clientes(int n, unsigned deMas) {
    const std::size_t lon = static_cast<std::size_t>(BaseLib::Entrada(kTablaClie)->longitud);
    std::vector<std::string> regs;
    for (int i = n; i >= 1; --i) {
      std::string r = Registro(lon);
      char clave[12];
      std::snprintf(clave, sizeof clave, "%5d", i);
      Pon(r, reg::kClPvClave, clave);
      PonDoble(r, 260, i);
      regs.push_back(r);
    }
    Escribe(kTablaClie, regs, {{0, [](const std::string& r, unsigned) { return r.substr(0, 5); }}}, deMas);
  }
};

TEST_F(VelEstTest, NoAccumulatorsIsAFailedRunThatReadsNothing) {
  VelEst est(app_.get(), 0);
  EXPECT_EQ(est.GetStatus(), 0);
  EXPECT_EQ(est.Run(), 0);
  EXPECT_EQ(est.Acumulados(), 0u);
}

// A control record that counts more records than the file holds: walked by
// position, the record after the last one cannot be read, and the run ends
// with a failure (not complete) said on standard error with the file's
// name; the records read before it stay in the tree. Walked by the index,
// the walk ends with the index, complete.
TEST_F(VelEstTest, ARecordThatCannotBeReadEndsTheRunWithAFailureNamingTheFile) {
  Clientes(6, 3);
  struct Caso {
    bool porIndice;
    std::uint32_t primero;
    std::uint32_t leidos;
    short run;
  };
  for (const Caso& c : {Caso{false, 1, 6, 0}, Caso{false, 4, 3, 0}, Caso{true, 0, 6, 6}}) {
    SCOPED_TRACE(testing::Message() << c.porIndice << " " << c.primero);
    RunClientes est(app_.get(), c.porIndice, c.primero);
    testing::internal::CaptureStderr();
    ASSERT_EQ(est.Run(), c.run);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(est.GetStatus(), c.run == 6 ? 1 : 0);
    if (c.run == 0) {
      EXPECT_NE(err.find("No se pudo leer el registro 7 de "), std::string::npos) << err;
      EXPECT_NE(err.find("CLIE"), std::string::npos) << err;
    } else {
      EXPECT_EQ(err, "");
    }
    EXPECT_EQ(est.NumRegistros(), 9u);
    EXPECT_EQ(est.Acumulados(), c.leidos);
    double total = 0;
    // Positions 1... hold the customers 6, 5, ...
    for (std::uint32_t p = c.primero == 0 ? 1 : c.primero; p <= 6; ++p) total += 7 - p;
    EXPECT_DOUBLE_EQ(est.GetTotales(0), total);
    EXPECT_EQ(est.Arbol().Total_Nodos(0, 0, nullptr), static_cast<std::int32_t>(c.leidos));
    // Walked by index or not, the tree holds the keys in order.
    const char* k = est.Arbol().Clave_Dimension(0, 0, 1, nullptr);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(std::string(k, 5), "    1");
  }
}

// Files that cannot be opened stop the run with status 2; a table the
// engine has no module for, with 0.
TEST_F(VelEstTest, MissingFilesAndUnknownTablesStopTheRun) {
  struct Caso {
    std::int16_t tabla;
    short run;
    std::uint8_t status;
  };
  for (const Caso& c : {Caso{kTablaClie, 2, 2}, Caso{kTablaVend, 0, 0}}) {
    SCOPED_TRACE(c.tabla);
    InfGener_Est inf(static_cast<std::uint8_t>(c.tabla), 1, 1);
    ASSERT_NE(inf.AddNodoDim(), nullptr);
    inf.Dimension(0)->clave.lonCampo = 5;
    inf.Dimension(0)->clave.tipoDato = 2;
    ASSERT_NE(inf.AddNodoAcu(), nullptr);
    EstVarEstad vars(c.tabla);
    EstadGEXw est(app_.get(), &vars, c.tabla, &inf, "", 0);
    EXPECT_EQ(est.Run(), c.run);
    EXPECT_EQ(est.GetStatus(), c.status);
  }
}

// The periods start at the filter's from date, or on 1 January of the year
// before today; they end at its to date, or on 31 December of this year.
TEST_F(VelEstTest, PeriodsDefaultToLastYearAndThisOne) {
  VelEst est(app_.get(), 1);
  const fech hoy{15, 6, 124};
  const fech cero{0, 0, 0};
  const fech d{3, 2, 120}, h{9, 10, 121};
  ASSERT_EQ(est.InitPeriodos(&cero, &cero, &hoy), 1);
  EXPECT_EQ(std::memcmp(&est.Periodos()->inicio, "\x01\x01\x7B", 3), 0);
  EXPECT_EQ(std::memcmp(&est.Periodos()->fin, "\x1F\x0C\x7C", 3), 0);
  ASSERT_EQ(est.InitPeriodos(&d, &h, &hoy), 1);
  EXPECT_EQ(std::memcmp(&est.Periodos()->inicio, &d, 3), 0);
  EXPECT_EQ(std::memcmp(&est.Periodos()->fin, &h, 3), 0);
  EXPECT_EQ(est.Periodos()->extensible, 1);
}

}  // namespace

namespace {

// A record that cannot be added into the tree (here: the tree is gone when
// the third record comes) ends the run with a failure said on standard
// error, as an unreadable one does.
class RunSinArbol : public RunClientes {
 public:
  using RunClientes::RunClientes;
  void ActAcumul() override {
    RunClientes::ActAcumul();
    if (++leidos_ == 3) arbol_.Libera();
  }

 private:
  int leidos_ = 0;
};

TEST_F(VelEstTest, ARecordThatCannotBeAddedEndsTheRunWithAFailure) {
  Clientes(6, 0);
  RunSinArbol est(app_.get(), false, 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(est.Run(), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(est.GetStatus(), 0);
  EXPECT_EQ(est.Acumulados(), 3u) << "the walk stops at the failure";
  EXPECT_NE(err.find("No se pudo acumular el registro 3 de "), std::string::npos) << err;
}

}  // namespace
