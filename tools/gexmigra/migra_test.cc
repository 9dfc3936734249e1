// gexmigra on the sample company: there and back gives the native files
// again, and what would not survive the move is refused before anything is
// written, each refusal naming its file, record and field.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/vel_dat.h"
#include "base/vel_idx.h"
#include "testing/test_dir.h"

namespace fs = std::filesystem;

namespace {

struct Salida {
  int rc;
  std::string err;
};

Salida Corre(const std::string& cmd) {
  static const TestDir salidas;
  const std::string err = salidas / "stderr";
  const int rc = std::system((cmd + " >/dev/null 2>" + err).c_str());
  std::ifstream in(err);
  std::ostringstream s;
  s << in.rdbuf();
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, s.str()};
}

class Gexmigra : public testing::Test {
 protected:
  void SetUp() override {
    gex_ = dir_.path() + "/e";
    fs::remove_all(gex_);
    const Salida g = Corre("bin/gexgen --out " + gex_ + " --scale 1 --seed 5");
    ASSERT_EQ(g.rc, 0) << g.err;
    datos_ = gex_ + "/datos/";
  }
  Salida Uno(const std::string& args) { return Corre("bin/gexmigra " + args + " --gex " + gex_ + " --empresa 1"); }
  // Rewrites record reg of a native data file with f applied to its bytes.
  void Cambia(const std::string& archivo, short lon, unsigned reg, void (*f)(std::vector<char>&)) {
    VelDat d((datos_ + archivo).c_str(), lon);
    ASSERT_EQ(d.Abre(VelFil::ModoPrivado), 0);
    std::vector<char> rec(static_cast<std::size_t>(lon));
    ASSERT_EQ(d.Lee(reg, rec.data()), 0);
    f(rec);
    ASSERT_EQ(d.Esc(reg, rec.data()), 0);
    d.Cierra(0);
  }
  TestDir dir_;
  std::string gex_, datos_;
};

TEST_F(Gexmigra, ThereAndBackGivesTheNativeRecordsAgain) {
  ASSERT_EQ(Uno("revisa").rc, 0);
  const Salida a = Uno("a-motor --tipo paradox");
  ASSERT_EQ(a.rc, 0) << a.err;
  EXPECT_TRUE(fs::exists(datos_ + "gexdb.sqlite"));
  EXPECT_TRUE(fs::exists(gex_ + "/GEXWIN.01"));
  const std::string vuelta = dir_.path() + "/vuelta";
  const Salida b = Uno("a-nativo --destino " + vuelta);
  ASSERT_EQ(b.rc, 0) << b.err;
  int datos = 0;
  for (const auto& f : fs::directory_iterator(datos_)) {
    const std::string nombre = f.path().filename().string();
    if (nombre.size() < 4 || nombre.compare(nombre.size() - 4, 2, ".D") != 0) continue;
    if (!fs::exists(vuelta + "/" + nombre)) continue;  // files without a description stay native
    ++datos;
    EXPECT_EQ(ReadBytes(f.path()), ReadBytes(vuelta + "/" + nombre)) << nombre;
  }
  EXPECT_GE(datos, 20);
  // The indexes come back with the same entries in the same order (their
  // nodes may lie otherwise: the tree's shape follows the order of the
  // additions); gexdump checks each.
  struct Indice {
    const char* nombre;
    short lon;
    bool dup;
  };
  for (const Indice& x : {Indice{"CLIE.X01", 5, false}, Indice{"FACT.X01", 8, false}, Indice{"MINV.X01", 22, false},
                          Indice{"CLIM.X01", 11, false}, Indice{"MULI.X01", 17, false}, Indice{"FACF.X01", 11, false}}) {
    EXPECT_EQ(Corre("bin/gexdump " + vuelta + "/" + x.nombre).rc, 0) << x.nombre;
    auto entradas = [&](const std::string& ruta) {
      std::unique_ptr<VelIdx> i(x.dup ? new VelIdxDup(ruta.c_str(), x.lon) : new VelIdx(ruta.c_str(), x.lon));
      std::vector<std::string> out;
      if (i->Abre(VelFil::ModoSoloLeer) != 0) return out;
      unsigned r = 0;
      while (i->Mueve(r, 1)) out.push_back(std::to_string(r) + ":" + std::string(VelFil::X_aixx, static_cast<std::size_t>(x.lon)));
      i->Cierra(0);
      return out;
    };
    const auto antes = entradas(datos_ + x.nombre);
    EXPECT_FALSE(antes.empty()) << x.nombre;
    EXPECT_EQ(antes, entradas(vuelta + "/" + x.nombre)) << x.nombre;
  }
}

TEST_F(Gexmigra, AnExistingTableIsRefusedAndNothingChanges) {
  ASSERT_EQ(Uno("a-motor --tipo dbase --archivos 30").rc, 0);
  // Back to native files in the configuration: the table is still there.
  ASSERT_TRUE(fs::remove(gex_ + "/GEXWIN.01"));
  const Salida s = Uno("a-motor --tipo dbase --archivos 30");
  EXPECT_EQ(s.rc, 1);
  EXPECT_NE(s.err.find("ya existe"), std::string::npos) << s.err;
  EXPECT_FALSE(fs::exists(gex_ + "/GEXWIN.01"));
}

// Records that would not survive: each refused with file, record and field.
TEST_F(Gexmigra, WhatWouldNotSurviveIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* archivo;
    short lon;
    unsigned reg;
    void (*cambio)(std::vector<char>&);
    const char* dice;
  };
  const Case cases[] = {
      // Customer 2 takes customer 1's key: the unique index would hold it twice.
      {"CLIE.D01", 317, 2, [](std::vector<char>& r) { std::memcpy(r.data(), "    1", 5); }, "clave repetida"},
      // A name with bytes after its NUL.
      {"CLIE.D01", 317, 3, [](std::vector<char>& r) { std::memcpy(r.data() + 6, "AB\0C", 4); },
       "campo NOMBRE: bytes despu\xC3\xA9s del NUL"},
      // A line of a sales document with bytes past its description.
      {"FACT.D01", 189, 0, [](std::vector<char>& r) { r[188] = 'x'; }, "m\xC3\xA1s largo que su descripci\xC3\xB3n"},
  };
  for (const Case& c : cases) {
    SetUp();
    unsigned reg = c.reg;
    if (reg == 0) {
      // The first line record of the file.
      VelDat d((datos_ + c.archivo).c_str(), c.lon);
      ASSERT_EQ(d.Abre(VelFil::ModoSoloLeer), 0);
      std::vector<char> rec(static_cast<std::size_t>(c.lon));
      for (unsigned r = 1; d.Lee(r, rec.data()) == 0; ++r)
        if (rec[0] == 'P') {
          reg = r;
          break;
        }
      d.Cierra(0);
      ASSERT_NE(reg, 0u);
    }
    Cambia(c.archivo, c.lon, reg, c.cambio);
    const Salida r = Uno("revisa");
    EXPECT_EQ(r.rc, 1) << c.dice;
    EXPECT_NE(r.err.find(c.dice), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("registro " + std::to_string(reg)), std::string::npos) << r.err;
    const Salida m = Uno("a-motor --tipo paradox");
    EXPECT_EQ(m.rc, 1);
    EXPECT_FALSE(fs::exists(datos_ + "gexdb.sqlite")) << c.dice;
    EXPECT_FALSE(fs::exists(gex_ + "/GEXWIN.01")) << c.dice;
  }
}

}  // namespace
