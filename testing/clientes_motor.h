// Test support: the customers of a company (data file 22 and its code index)
// opened through the company file list on the engine BaseLib has (or as
// native files), for the tests of additions under faults and load: additions
// through g_actualiza whose every text byte follows from who added them, and
// the checks that follow a fault. BaseLib's run data are put back when it goes.
//
// A record added as addition i of writer w carries "W<w> A<i>" at the start
// of its name and a text made from (w, i) in every text field after it, so a
// record read back tells whose it is and whether it is whole.
#pragma once
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "platform/byte_order.h"
#include "base/g_actualiza.h"
#include "base/vel_dat.h"
#include "company/concordancia.h"
#include "company/lst_vel_fil.h"
#include "company/numeros_gex.h"
#include "testing/datos_corrida.h"

class ClientesMotor {
 public:
  static constexpr short kDatos = gex::arch::kClie, kIndice = gex::ind::kClie;
  static constexpr int kClave = 5;
  // The text fields from the name on: Nombre … Aten_cob.
  static constexpr int kDesde = 6, kHasta = 221;

  // empresa: the company folder (GEXWIN.01, datos/).
  explicit ClientesMotor(const std::string& empresa) {
    std::snprintf(subdir_, sizeof subdir_, "%s/datos/", empresa.c_str());
    BaseLib::subdir = subdir_;
    std::snprintf(BaseLib::SubdirExe, sizeof BaseLib::SubdirExe, "%s/", empresa.c_str());
    std::snprintf(BaseLib::ArchIni, sizeof BaseLib::ArchIni, "GEXWIN.INI");
    BaseLib::num_emp = 1;
    if (!BaseLib::LoadFileDescription(32235)) return;
    cargada_ = true;
    if (!BaseLib::LoadConfig()) return;
    short numeros[] = {kDatos, kIndice, VelLstVelFil::kFinLista};
    if (!CreaLstArch(&lista_, numeros, BaseLib::arch_sys, 0)) return;
    dat_ = dynamic_cast<VelDat*>(lista_->SacaLst(kDatos));
    idx_ = lista_->SacaLst(kIndice);
  }
  ~ClientesMotor() {
    if (lista_) lista_->CierraTodo(nullptr);
    delete lista_;
    if (cargada_) BaseLib::UnLoadFileDescription();
  }
  ClientesMotor(const ClientesMotor&) = delete;
  ClientesMotor& operator=(const ClientesMotor&) = delete;

  bool ok() const { return dat_ && idx_; }
  VelDat& dat() { return *dat_; }
  VelFil& idx() { return *idx_; }

  // The last record number of the control record; -1 when it cannot be read.
  long Ultimo() {
    std::vector<char> ctl(static_cast<std::size_t>(dat_->LongReg()));
    if (dat_->Lee(0, ctl.data()) != 0) return -1;
    return static_cast<long>(GetU32le(reinterpret_cast<unsigned char*>(ctl.data())));
  }

  // The record of addition i of writer w, before its key is given.
  std::string Registro(int w, unsigned i) const {
    std::string r(static_cast<std::size_t>(dat_->LongReg()), ' ');
    char marca[32];
    const int n = std::snprintf(marca, sizeof marca, "W%d A%u", w, i);
    r.replace(kDesde, static_cast<std::size_t>(n), marca);
    for (int k = kDesde + 20; k < kHasta; ++k)
      r[static_cast<std::size_t>(k)] = static_cast<char>('a' + (static_cast<unsigned>(k) * 7u + i * 13u + static_cast<unsigned>(w)) % 26u);
    return r;
  }

  // Adds record (w, i) under the next automatic number: its record number,
  // or 0 (g_mensaje says why).
  unsigned Alta(int w, unsigned i) {
    std::string r = Registro(w, i);
    return g_actualiza(dat_, idx_, 0, r.data(), r.data(), kClave, 1, 1, nullptr);
  }

  // Reads record reg: empty when it is blank; else who added it, or a
  // problem (the record is not one of ours, or not whole).
  struct Leido {
    bool vivo = false;
    int w = -1;
    unsigned i = 0;
    std::string clave;
    std::string problema;
  };
  Leido Lee(unsigned reg) {
    Leido l;
    std::vector<char> rec(static_cast<std::size_t>(dat_->LongReg()));
    if (dat_->Lee(reg, rec.data()) != 0) {
      l.problema = "no se puede leer el registro " + std::to_string(reg);
      return l;
    }
    const std::string r(rec.data(), rec.size());
    if (r.find_first_not_of(' ') == std::string::npos) return l;
    l.vivo = true;
    l.clave = r.substr(0, kClave);
    if (std::sscanf(r.c_str() + kDesde, "W%d A%u", &l.w, &l.i) != 2) {
      l.problema = "registro " + std::to_string(reg) + " ajeno";
      return l;
    }
    std::string esperado = Registro(l.w, l.i);
    esperado.replace(0, kClave, l.clave);
    if (r != esperado) l.problema = "registro " + std::to_string(reg) + " a medias";
    return l;
  }

  // Whether the index finds record reg under the key the record holds.
  bool Encuentra(unsigned reg, const std::string& clave) {
    char k[VelFil::kMaxCve + 1] = {};
    std::memcpy(k, clave.data(), std::min<std::size_t>(clave.size(), VelFil::kMaxCve));
    unsigned encontrado = 0;
    return idx_->Busca(k, encontrado) && encontrado == reg;
  }

  Concordancia Concuerda() { return RevisaConcordancia(*dat_, *idx_, kIndice); }

 private:
  // First: BaseLib's run data are put back after everything else has gone.
  DatosCorridaGuardados guardados_;
  char subdir_[kLongSubdir] = {};
  bool cargada_ = false;
  VelLstVelFil* lista_ = nullptr;
  VelDat* dat_ = nullptr;
  VelFil* idx_ = nullptr;
};
