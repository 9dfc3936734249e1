// Test fixture of the retrieval and export tests: the program's resources and
// dictionary, a small company of customers written through the library (CLIE
// and its index by customer code), a company file list that opens them, and
// the column definitions of a customer query.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "base/fech.h"
#include "base/g_actualiza.h"
#include "base/vel_app.h"
#include "base/vel_dat.h"
#include "base/vel_idx.h"
#include "base/vel_lst_vel_fil.h"
#include "testing/test_dir.h"
#include "query/hooks.h"
#include "query/lst_arch.h"
#include "query/obten_reg.h"
#include "query/var_cns.h"
#include "resources/program_resources.h"

namespace prueba {

// Dictionary numbers and the record of the customer file (field description
// 21200).
constexpr short kClie = 22;
constexpr short kClieIdx = 0;
constexpr short kLonClie = 317;
constexpr short kLonCve = 5;
struct OffClie {
  static constexpr int kClave = 0, kStatus = 5, kNombre = 6, kDias = 230, kFecha = 232,
                       kVend = 235, kDescuento = 240, kSaldo = 252, kColonia = 272;
};

struct Cliente {
  const char* clave;
  char status;
  const char* nombre;
  std::int16_t dias;
  fech fecha;
  float descuento;
  double saldo;
  const char* colonia;
};

// The company's folder and the paths of its customer files.
struct Empresa {
  TestDir dir;
  std::string dat = dir / "CLIE.D01";
  std::string idx = dir / "CLIE.X01";
  short lonDat = kLonClie;  // record length the file list opens the data file with

  // Writes the customers in record order (record 1, 2, ...), each with its
  // key in the index.
  void Escribe(const std::vector<Cliente>& clientes) const {
    VelDat d(dat.c_str(), kLonClie);
    VelIdx x(idx.c_str(), kLonCve);
    ASSERT_EQ(d.Crea(VelFil::ModoCompartido), 0);
    ASSERT_EQ(x.Crea(VelFil::ModoCompartido), 0);
    for (const Cliente& c : clientes) {
      char r[kLonClie];
      std::memset(r, ' ', sizeof r);
      auto texto = [&r](int off, const char* s) { std::memcpy(r + off, s, std::strlen(s)); };
      texto(OffClie::kClave, c.clave);
      r[OffClie::kStatus] = c.status;
      texto(OffClie::kNombre, c.nombre);
      std::memcpy(r + OffClie::kDias, &c.dias, 2);
      std::memcpy(r + OffClie::kFecha, &c.fecha, 3);
      std::memcpy(r + OffClie::kDescuento, &c.descuento, 4);
      std::memcpy(r + OffClie::kSaldo, &c.saldo, 8);
      texto(OffClie::kColonia, c.colonia);
      char key[kLonCve + 1] = {};
      std::memcpy(key, c.clave, kLonCve);
      ASSERT_NE(g_actualiza(&d, &x, 0, r, key, kLonCve, 1, 0, nullptr), 0u) << g_mensaje;
    }
    d.Cierra(0);
    x.Cierra(0);
  }
};

// A company file list that opens the customer file and its index of the
// fixture's company (other numbers find nothing). It owns its file objects.
class ListaPrueba : public VelLstVelFil {
 public:
  ListaPrueba(const short* numeros, const Empresa& e) : VelLstVelFil(numeros), e_(e) {}
  ~ListaPrueba() override {
    for (unsigned short n = 0; n < numArchs; ++n) delete archs[n];
  }
  bool ReadyArchs(VelLstVelFil*, unsigned char, ModoOpen modo, short) override {
    for (unsigned short n = 0; n < numArchs; ++n) {
      if (!Marcado(n)) continue;
      VelFil* f = n == kClie ? static_cast<VelFil*>(new VelDat(e_.dat.c_str(), e_.lonDat))
                  : n == kClieIdx ? static_cast<VelFil*>(new VelIdx(e_.idx.c_str(), kLonCve))
                                  : nullptr;
      if (f == nullptr) return false;
      MeteLst(f, n);
      if (f->Abre(modo) != 0) return false;
    }
    return true;
  }
  bool ReadyArchs(VelLstVelFil*, unsigned char, ModoOpen, short, char*, short) override {
    return false;
  }
  char* IniNameArch(char* out, unsigned short) override { return out; }
  char* IniNameArch(char* out, char*, unsigned short) override { return out; }

 private:
  const Empresa& e_;
};

// The builder registered with SetCreaLstArch for the fixture's company.
inline const Empresa* g_empresa = nullptr;
inline bool CreaListaPrueba(VelLstVelFil** out, short* numeros, ARCHIVOS_SYS*, short) {
  auto* l = new ListaPrueba(numeros, *g_empresa);
  if (!l->ReadyArchs(nullptr, 1, VelFil::ModoCompartido, 0)) {
    l->CierraTodo(nullptr);
    delete l;
    *out = nullptr;
    return false;
  }
  *out = l;
  return true;
}

// A retrieval object whose row of a record is the row of its columns over
// that record (the way the programs' retrieval objects build theirs): the
// record given in the buffer becomes the current record of the query's data
// file, and the row is built in the buffer.
class ObtenRegPrueba : public ObtenReg {
 public:
  using ObtenReg::ObtenReg;
  short Ejecuta(char* renglon, unsigned&) override {
    std::memcpy(Registro(Posicion(cns_->archivo)), renglon, kLonRegistro);
    status_ = 1;
    return ArmaRegistro(renglon);
  }
};

// One column of a definition.
struct Columna {
  const char* titulo;
  const char* formula;
  std::int16_t tipoDato;
  std::int16_t lonCampo;
  const char* masc = "";
  std::uint8_t totDin = 0;
  std::int16_t just = 0;
};

// A customer query (type 21200 on CLIE, by its index) of the columns. The
// formula texts belong to the query.
class Consulta : public VarCns {
 public:
  explicit Consulta(const std::vector<Columna>& cols, const char* titulo = "Clientes")
      : VarCns(static_cast<std::int16_t>(cols.size())) {
    numCols = static_cast<std::int16_t>(cols.size());
    archivo = kClie;
    indice = kClieIdx;
    id = 21200;
    std::snprintf(this->titulo, sizeof this->titulo, "%s", titulo);
    for (std::size_t i = 0; i < cols.size(); ++i) {
      ColCns& c = columnas[i];
      std::snprintf(c.titulo, sizeof c.titulo, "%s", cols[i].titulo);
      std::memcpy(c.masc, cols[i].masc, std::min(std::strlen(cols[i].masc), sizeof c.masc));
      c.formula = new char[kLongFormula]();
      std::snprintf(c.formula, kLongFormula, "%s", cols[i].formula);
      c.tipoDato = cols[i].tipoDato;
      c.lonCampo = cols[i].lonCampo;
      c.totDin = cols[i].totDin;
      c.just = cols[i].just;
    }
  }
  ~Consulta() { LiberaFormulas(); }
};

// The program's resources, application object and dictionary.
class DiccionarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gexres::InstallProgramResources();
    app_ = std::make_unique<VelApp>("GEXWEB 2.0", nullptr, nullptr, "", 0);
    ASSERT_TRUE(BaseLib::LoadFileDescription(32235));
    ASSERT_TRUE(BaseLib::LoadFilePosition(32234));
  }
  void TearDown() override {
    SetCreaLstArch(nullptr);
    BaseLib::UnLoadFileDescription();
  }

  std::unique_ptr<VelApp> app_;
};

}  // namespace prueba
