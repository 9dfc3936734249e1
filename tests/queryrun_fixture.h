// Test support for query runs: a small company written record by record
// through the library's own record and index code, query definitions as
// text, and the export run of gexpalm in this process.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "base/g_actualiza.h"
#include "base/table_description.h"
#include "base/vel_app.h"
#include "base/vel_dat.h"
#include "base/vel_idx.h"
#include "palm/export_run.h"
#include "palm/pdb_reader.h"
#include "palm/run_state.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "resources/program_resources.h"

// The fields of a table as its description places them in the record.
class Tabla {
 public:
  struct Campo {
    int off = -1;
    int lon = 0;
  };

  explicit Tabla(std::uint16_t id) {
    gexres::InstallProgramResources();
    const plat::Resource* r = plat::FindIn(plat::ProgramModule(), plat::kRcData, id);
    DescTabla d;
    if (r == nullptr || !LeeDescTabla(r->data, d)) return;
    int off = 0;
    for (const DescCampo& c : d.campos) {
      campos_.emplace(std::string(c.nombre), Campo{off, c.longitud});
      if (c.Almacenado()) off += c.longitud;
    }
  }
  Campo operator[](const std::string& nombre) const {
    auto it = campos_.find(nombre);
    EXPECT_NE(it, campos_.end()) << nombre;
    return it == campos_.end() ? Campo{} : it->second;
  }

 private:
  std::map<std::string, Campo> campos_;
};

// One record of a data file, blank-filled, with its fields set by name.
class Registro {
 public:
  Registro(const Tabla& t, short longitud) : t_(t), bytes_(static_cast<std::size_t>(longitud), ' ') {}
  Registro& Texto(const std::string& campo, const std::string& valor) {
    Tabla::Campo c = t_[campo];
    std::memcpy(&bytes_[static_cast<std::size_t>(c.off)], valor.data(),
                std::min(valor.size(), static_cast<std::size_t>(c.lon)));
    return *this;
  }
  template <class T>
  Registro& Numero(const std::string& campo, T v) {
    std::memcpy(&bytes_[static_cast<std::size_t>(t_[campo].off)], &v, sizeof v);
    return *this;
  }
  char* data() { return bytes_.data(); }

 private:
  const Tabla& t_;
  std::string bytes_;
};

inline long TrayProcPrueba(plat::Hwnd, unsigned, std::uintptr_t, std::intptr_t) { return 1; }

// A company folder "datos/" inside a fresh working folder, with every native
// file of the dictionary created empty; PalmGex.cfg and the definitions are
// written by the test.
class CompaniaPrueba : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/gex_cases_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    antes_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::filesystem::create_directory("datos");
    gexres::InstallProgramResources();
    app_ = std::make_unique<VelApp>("GEXWEB 2.0", nullptr, nullptr, "", 1);
    PreparaSistema("PalmGex.cfg");
    std::snprintf(DirDatos, sizeof DirDatos, "%s/datos/", dir_.c_str());
    VelFil::Red = 0;
    archs_.resize(static_cast<std::size_t>(BaseLib::TotArchs));
    for (short n = 0; n < BaseLib::TotArchs; ++n) {
      const ARCHIVOS_SYS* e = BaseLib::Entrada(n);
      if (e == nullptr || e->tipo != kTipoNativo || e->longitud <= 0) continue;
      char ruta[512];
      BaseLib::DameNombreCompleto(ruta, DirDatos, static_cast<unsigned short>(n));
      if (!*ruta) continue;
      std::unique_ptr<VelFil> f;
      if (e->relacion == 0) f = std::make_unique<VelDat>(ruta, e->longitud);
      else if (e->relacion > 0) f = std::make_unique<VelIdxDup>(ruta, e->longitud);
      else f = std::make_unique<VelIdx>(ruta, e->longitud);
      ASSERT_EQ(f->Crea(VelFil::ModoPrivado), 0) << ruta;
      archs_[static_cast<std::size_t>(n)] = std::move(f);
    }
  }

  void TearDown() override {
    Cierra();
    app_.reset();
    VelFil::Red = 1;
    std::filesystem::current_path(antes_);
    std::filesystem::remove_all(dir_);
  }

  static short Longitud(short n) { return BaseLib::Entrada(n)->longitud; }

  // Adds the record to data file n with key in index idx (-1 none).
  unsigned Alta(short n, Registro& r, short idx, const std::string& key) {
    auto* dat = static_cast<VelDat*>(archs_[static_cast<std::size_t>(n)].get());
    VelFil* ix = idx >= 0 ? archs_[static_cast<std::size_t>(idx)].get() : nullptr;
    char clave[64] = {};
    std::memcpy(clave, key.data(), std::min<std::size_t>(key.size(), sizeof clave - 1));
    const short lon = idx >= 0 ? Longitud(idx) : 0;
    unsigned reg = g_actualiza(dat, ix, 0, r.data(), clave, lon, 1, 0, nullptr);
    EXPECT_NE(reg, 0u) << g_mensaje;
    return reg;
  }

  void Cierra() {
    for (auto& a : archs_)
      if (a && a->GetHandle()) a->Cierra(0);
  }

  static void Escribe(const std::string& ruta, const std::string& texto) {
    std::ofstream(ruta, std::ios::binary) << texto;
  }

  // A definition file: the section Consulta, the columns and the filter.
  static std::string Definicion(const std::string& consulta, const std::vector<std::string>& columnas,
                                const std::string& filtro = "") {
    std::string s = "[Consulta]\r\n" + consulta + "NumCols=" + std::to_string(columnas.size()) + "\r\n";
    for (std::size_t i = 0; i < columnas.size(); ++i)
      s += "[Columna" + std::to_string(i + 1) + "]\r\n" + columnas[i];
    if (!filtro.empty()) s += "[Filtro]\r\n" + filtro;
    return s;
  }

  // Runs the export of the entries (file names with an optional row limit).
  int Exporta(const std::vector<std::string>& entradas, int maxReg = 100,
              plat::WndProc proc = &TrayProcPrueba) {
    Cierra();
    std::string cfg = "[Archivos]\r\nDirDatos=datos/\r\nNumCons=" + std::to_string(entradas.size()) +
                      "\r\nMaxReg=" + std::to_string(maxReg) + "\r\nUsuario=Ventas\r\n";
    for (std::size_t i = 0; i < entradas.size(); ++i)
      cfg += "Consulta" + std::to_string(i + 1) + "=" + entradas[i] + "\r\n";
    Escribe("PalmGex.cfg", cfg);
    plat::Hwnd tray = plat::CreateWindow(proc);
    ParamPalm param("PalmGex.cfg");
    int r = ExportaConsultas(param, tray);
    plat::DestroyWindow(tray);
    return r;
  }

  // The database of that name, read back; false when there is none.
  static bool Lee(const std::string& nombre, PdbImage* img) {
    std::ifstream in(nombre + ".pdb", std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    bool ok = ReadPdb({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, img, &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }

  // Values of data record j (rows, then separator and totals).
  static std::vector<std::string> Fila(const PdbImage& img, std::size_t j) {
    std::vector<std::string> out;
    for (const auto& item : img.row(j).items) out.push_back(item.second);
    return out;
  }

  std::string dir_;
  std::filesystem::path antes_;
  std::unique_ptr<VelApp> app_;
  std::vector<std::unique_ptr<VelFil>> archs_;
};
