// gexpalm's row assembly.
#include "palm/my_obten_reg.h"

#include <cstring>

#include "base/vel_fil.h"
#include "base/vel_idx.h"
#include "base/vel_lst_vel_fil.h"
#include "palm/cant_minv.h"
#include "palm/exportador_gex.h"
#include "palm/llaves.h"
#include "palm/registros_gex.h"
#include "palm/texto_status.h"
#include "palm/vel_masc.h"
#include "query/var_cns.h"

namespace {

// Dictionary numbers of the files a row reads.
constexpr short kClientes = 22, kProveedores = 23, kVentas = 24, kInventario = 27;
constexpr short kMovimientos = 28, kCompras = 29, kVendedores = 30, kMultialmacen = 31;
constexpr short kIdxClientes = 0, kIdxProveedores = 1, kIdxInventario = 5, kIdxVendedores = 8;

// Fields that lead to linked records and are not read by the filters.
constexpr int kFactCveVend = 16;     // FACT cve_vend, 5
constexpr int kInvProveedor = 87;    // INVE Proveedor1, 5

// The bytes of a row the assembly starts from clear, and the bytes of the
// salesman buffer a customer row clears.
constexpr int kLimpiaRenglon = 100;
constexpr int kLimpiaVendedor = 300;

constexpr int kMaxLigas = 32;

}  // namespace

bool LigasDocumento::EsMarcaLiga(std::int16_t archivo, const char* formula) {
  if (formula == nullptr) return false;
  if (archivo == kVentas)
    return std::strcmp(formula, "<Fac-Liga_Inv>") == 0 || std::strcmp(formula, "<Fac_Liga_Inv>") == 0;
  if (archivo == kCompras)
    return std::strcmp(formula, "<Comp-Liga_Inv>") == 0 ||
           std::strcmp(formula, "<Comp_Liga_Inv>") == 0;
  return false;
}

LigasDocumento::LigasDocumento(VarCns* cns) : cnsLigas_(cns) {
  if (cns == nullptr) return;
  static char vacia[] = "";
  for (int i = 0; i < cns->numCols && i < kMaxLigas; ++i) {
    ColCns& c = cns->columnas[i];
    if (!EsMarcaLiga(cns->archivo, c.formula)) continue;
    ligas_ |= 1u << i;
    ocultas_[i] = c.formula;
    c.formula = vacia;
  }
}

void LigasDocumento::Restaura() {
  for (int i = 0; i < kMaxLigas; ++i)
    if (EsLiga(i)) cnsLigas_->columnas[i].formula = ocultas_[i];
}

MyObtenReg::MyObtenReg(VarCns* cns, std::uint32_t pri, std::uint32_t ult, VelLstVelFil* lst,
                       VarEstad* vars)
    : LigasDocumento(cns), ObtenReg(cns, pri, ult, 0, lst, vars, 1) {
  Restaura();
}

void MyObtenReg::LeeLigado(short idx, short dat, const char* llave, int limpia) {
  char* buf = Registro(Posicion(dat));
  if (buf == nullptr) return;
  VelFil* indice = lstArch_ != nullptr ? lstArch_->SacaLst(static_cast<unsigned short>(idx)) : nullptr;
  VelFil* datos = lstArch_ != nullptr ? lstArch_->SacaLst(static_cast<unsigned short>(dat)) : nullptr;
  unsigned reg = 0;
  if (indice != nullptr && datos != nullptr && datos->LongReg() <= kLonRegistro &&
      indice->Busca(llave, reg) && reg != 0 && datos->Lee(reg, buf) == 0) {
    return;
  }
  std::memset(buf, 0, static_cast<std::size_t>(limpia));
}

void MyObtenReg::LeeLigas(char* r) {
  char llave[kLonLlaveMovin + 1];
  switch (cns_->archivo) {
    case kClientes:
      if (UsaTabla(1)) {
        LlaveVend(llave, r + reg::kClieVend);
        LeeLigado(kIdxVendedores, kVendedores, llave, kLimpiaVendedor);
      }
      break;
    case kVentas:
      if (DocumentoCancelado(r, false)) status_ = 0;
      if (UsaTabla(1)) {
        LlaveClPv(llave, r + reg::kFactCveClpv);
        LeeLigado(kIdxClientes, kClientes, llave, kLonRegistro);
      }
      if (UsaTabla(2)) {
        LlaveVend(llave, r + kFactCveVend);
        LeeLigado(kIdxVendedores, kVendedores, llave, kLonRegistro);
      }
      break;
    case kInventario:
      if (UsaTabla(1)) {
        LlaveClPv(llave, r + kInvProveedor);
        LeeLigado(kIdxProveedores, kProveedores, llave, kLonRegistro);
      }
      break;
    case kMovimientos:
      CambSignoCantMinv(r);
      if (UsaTabla(1)) {
        llave_16(llave, r);
        LeeLigado(kIdxInventario, kInventario, llave, kLonRegistro);
      }
      if (UsaTabla(2)) {
        LlaveClPv(llave, r + reg::kMinvClaveClpv);
        LeeLigado(kIdxClientes, kClientes, llave, kLonRegistro);
        LeeLigado(kIdxProveedores, kProveedores, llave, kLonRegistro);
      }
      break;
    case kCompras:
      if (DocumentoCancelado(r, true)) status_ = 0;
      if (UsaTabla(1)) {
        LlaveClPv(llave, r + reg::kCompCveClpv);
        LeeLigado(kIdxProveedores, kProveedores, llave, kLonRegistro);
      }
      break;
    case kMultialmacen:
      if (UsaTabla(1)) {
        LlaveInve(llave, r + reg::kMultClvArt);
        LeeLigado(kIdxInventario, kInventario, llave, kLonRegistro);
      }
      break;
    default:
      break;
  }
}

void MyObtenReg::ColumnasDocumento(char* renglon, const char* registro) {
  const bool compras = cns_->archivo == kCompras;
  for (short i = 0; i < cns_->numCols; ++i) {
    const ColCns& c = cns_->columnas[i];
    short off = 0;
    char* slot = DaCampo(i, renglon, off);
    if (slot == nullptr || GetTipo(i) != 1) continue;
    const auto lon = static_cast<std::size_t>(c.lonCampo);
    if (EsLiga(i)) {
      std::memset(slot, 0, lon);
      if (lon > 0) slot[0] = ' ';
    } else if (c.tipoDato == 34) {
      char texto[kLonTextoStatus];
      TextoStatus(registro, compras, texto);
      const std::size_t n = lon < kLonTextoStatus - 1 ? lon : kLonTextoStatus - 1;
      std::memcpy(slot, texto, n);
      std::memset(slot + n, 0, lon - n);
    }
  }
}

short MyObtenReg::Ejecuta(char* renglon, unsigned& pos) {
  if (cns_ == nullptr || renglon == nullptr) return 0;
  char* registro = Registro(Posicion(cns_->archivo));
  if (registro == nullptr) return 0;
  bool ok = true;
  std::memcpy(registro, renglon, kLonRegistro);
  std::memset(renglon, 0, kLimpiaRenglon);
  if (camino_ != nullptr && camino_->GetModoRecorrido() == CaminoGex::kPorNombre) {
    ClPvMasc* lista = camino_->GetLista();
    ok = lista != nullptr && lista->Cuenta() != 0 && lista->IrA(pos);
  }

  status_ = 1;
  LeeLigas(registro);

  const bool armado = ArmaRegistro(renglon) != 0;
  if (cns_->archivo == kVentas || cns_->archivo == kCompras) ColumnasDocumento(renglon, registro);
  act_ = pos;
  return ok && armado ? 1 : 0;
}
