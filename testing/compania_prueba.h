// Test support: a small GEX company written through the library's own record
// and index files into a folder of its own, with the program's dictionary
// loaded, and its files opened as gexpalm opens them (CreaLstArch).
//
// Records are built blank-filled with Registro(length) and their fields laid
// at the offsets of company/registros_gex.h; dates, numbers and flags are bytes
// the test sets. Each data file is written with its indexes, whose keys the
// test computes from each record and its number.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "base/fech.h"
#include "base/vel_app.h"
#include "base/vel_dat.h"
#include "base/vel_idx.h"
#include "company/lst_vel_fil.h"
#include "resources/program_resources.h"
#include "testing/datos_corrida.h"
#include "testing/test_dir.h"

class CompaniaPrueba : public testing::Test {
 protected:
  // The key of a record (bytes, with the index's length) from the record
  // and its number.
  using Llave = std::function<std::string(const std::string& registro, unsigned numero)>;
  struct Indice {
    short numero;
    Llave llave;
  };

  void SetUp() override {
    gexres::InstallProgramResources();
    app_ = std::make_unique<VelApp>("GEXPALM", nullptr, nullptr, "", 0);
    dir_ = std::make_unique<TestDir>();
    ASSERT_FALSE(dir_->path().empty());
    raiz_ = dir_->path() + "/";
    std::snprintf(subdir_, sizeof subdir_, "%s", raiz_.c_str());
    guardados_ = std::make_unique<DatosCorridaGuardados>();
    BaseLib::subdir = subdir_;
    std::snprintf(BaseLib::SubdirExe, sizeof BaseLib::SubdirExe, "%s", raiz_.c_str());
    std::snprintf(BaseLib::ArchIni, sizeof BaseLib::ArchIni, "GEXWIN.INI");
    BaseLib::num_emp = 1;
    ASSERT_TRUE(BaseLib::LoadFileDescription(32235));
    ASSERT_TRUE(BaseLib::LoadConfig());
  }

  void TearDown() override {
    Cierra();
    BaseLib::UnLoadFileDescription();
    guardados_.reset();
    dir_.reset();
  }

 public:
  // A blank record of n bytes.
  static std::string Registro(std::size_t n) { return std::string(n, ' '); }
  static void Pon(std::string& r, int off, std::string_view texto) {
    r.replace(static_cast<std::size_t>(off), texto.size(), texto);
  }
  static void PonByte(std::string& r, int off, int valor) {
    r[static_cast<std::size_t>(off)] = static_cast<char>(valor);
  }
  static void PonFecha(std::string& r, int off, fech f) {
    std::memcpy(r.data() + off, &f, sizeof f);
  }
  static void PonDoble(std::string& r, int off, double d) {
    std::memcpy(r.data() + off, &d, sizeof d);
  }
  static void PonU16(std::string& r, int off, unsigned v) {
    PonByte(r, off, static_cast<int>(v & 0xFF));
    PonByte(r, off + 1, static_cast<int>(v >> 8));
  }

 protected:
  // Writes data file dat (records 1...n, control record 0) and its indexes.
  // A record whose key function gives an empty key gets no index entry. The
  // control record names the last record plus `deMas`.
  void Escribe(short dat, const std::vector<std::string>& registros,
               const std::vector<Indice>& indices, unsigned deMas = 0) {
    const short lon = BaseLib::Entrada(dat)->longitud;
    VelDat d(Ruta(dat).c_str(), lon);
    ASSERT_EQ(d.Crea(VelFil::ModoCompartido), 0) << dat;
    std::vector<std::unique_ptr<VelIdx>> xs;
    for (const Indice& i : indices) {
      xs.push_back(std::make_unique<VelIdx>(Ruta(i.numero).c_str(),
                                            BaseLib::Entrada(i.numero)->longitud));
      ASSERT_EQ(xs.back()->Crea(VelFil::ModoCompartido), 0) << i.numero;
    }
    std::string buf;
    unsigned n = 0;
    for (const std::string& r : registros) {
      buf.assign(static_cast<std::size_t>(lon), ' ');
      buf.replace(0, std::min(r.size(), buf.size()), r.substr(0, buf.size()));
      ASSERT_EQ(d.Esc(++n, buf.data()), 0);
      for (std::size_t k = 0; k < indices.size(); ++k) {
        std::string llave = indices[k].llave(buf, n);
        if (llave.empty()) continue;
        llave.resize(static_cast<std::size_t>(BaseLib::Entrada(indices[k].numero)->longitud), ' ');
        ASSERT_TRUE(xs[k]->Alta(llave.data(), n)) << indices[k].numero << " " << n;
      }
    }
    buf.assign(static_cast<std::size_t>(lon), '\0');
    PutU32le(reinterpret_cast<unsigned char*>(buf.data()), n + deMas);
    ASSERT_EQ(d.Esc(0, buf.data()), 0);
    d.Cierra(0);
    for (auto& x : xs) x->Cierra(0);
  }

  // Opens the files as the exporter does.
  VelLstVelFil* Abre(std::vector<short> numeros) {
    Cierra();
    numeros.push_back(255);
    EXPECT_TRUE(CreaLstArch(&lista_, numeros.data(), BaseLib::arch_sys, 0));
    return lista_;
  }

  void Cierra() {
    if (lista_ == nullptr) return;
    lista_->CierraTodo(nullptr);
    delete lista_;
    lista_ = nullptr;
  }

  static std::string Ruta(short n) {
    static const short kNinguno[] = {255};
    LstVelFil l(kNinguno);
    char out[kLongRuta];
    return l.IniNameArch(out, static_cast<unsigned short>(n));
  }

  // Writes a definition file with a section Filtro of key=value lines.
  std::string Definicion(const std::string& lineas) {
    const std::string ruta = raiz_ + "PRUEBA.CNS";
    FILE* f = std::fopen(ruta.c_str(), "wb");
    std::fprintf(f, "[Filtro]\r\n%s", lineas.c_str());
    std::fclose(f);
    return ruta;
  }

  std::unique_ptr<VelApp> app_;
  std::string raiz_;
  char subdir_[kLongSubdir] = {};
  std::unique_ptr<TestDir> dir_;
  std::unique_ptr<DatosCorridaGuardados> guardados_;
  VelLstVelFil* lista_ = nullptr;
};
