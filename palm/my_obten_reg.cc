// gexpalm's row assembly.
#include "palm/my_obten_reg.h"

#include <cstring>
#include <string>

#include "base/base_lib.h"
#include "base/vel_fil.h"
#include "base/vel_idx.h"
#include "base/vel_lst_vel_fil.h"
#include "palm/cant_minv.h"
#include "palm/exportador_gex.h"
#include "palm/revision_archivos.h"
#include "company/llaves.h"
#include "company/registros_gex.h"
#include "palm/texto_status.h"
#include "palm/vel_masc.h"
#include "platform/path.h"
#include "query/var_cns.h"

namespace {

// Dictionary numbers of the files a row reads.
constexpr short kClientes = 22, kProveedores = 23, kVentas = 24, kInventario = 27;
constexpr short kMovimientos = 28, kCompras = 29, kVendedores = 30, kMultialmacen = 31;
// Numbers of the index files, paired in LeeLigas with the data files their keys lead to: 0 with
// 22, 1 with 23, 5 with 27 and 8 with 30.
constexpr short kIdxClientes = 0, kIdxProveedores = 1, kIdxInventario = 5, kIdxVendedores = 8;

// The bytes of a row the assembly starts from clear, and the bytes of the
// salesman buffer a customer row clears.
constexpr int kLimpiaRenglon = 100;
// Applies to the salesman link of a customer row alone; a sales row clears the same buffer in full
// when its salesman is not found.
constexpr int kLimpiaVendedor = 300;

}  // namespace

// The link markers of the document queries: their columns are not compiled.
constexpr const char* kMarcasLiga[] = {"<Fac-Liga_Inv>", "<Fac_Liga_Inv>", "<Comp-Liga_Inv>",
                                       "<Comp_Liga_Inv>", nullptr};

// primera is the place in kMarcasLiga of the first of the two spellings for the file: 0 for sales,
// 2 for purchases, -1 for other files, which have none. So for file 29 entries 2 and 3 are
// compared, and a sales marker in a purchase query does not count. The order of the array must
// stay in step with these numbers.
bool MyObtenReg::EsMarcaLiga(std::int16_t archivo, const char* formula) {
  if (formula == nullptr) return false;
  const int primera = archivo == kVentas ? 0 : archivo == kCompras ? 2 : -1;
  return primera >= 0 && (std::strcmp(formula, kMarcasLiga[primera]) == 0 ||
                          std::strcmp(formula, kMarcasLiga[primera + 1]) == 0);
}

// The base class gets the whole marker list, ended by nullptr, whatever the data file; which
// columns of this query are markers is worked out below and kept in ligas_.
MyObtenReg::MyObtenReg(VarCns* cns, std::uint32_t pri, std::uint32_t ult, VelLstVelFil* lst,
                       VarEstad* vars)
    : ObtenReg(cns, pri, ult, 0, lst, vars, 1, kMarcasLiga) {
  // Filled before the early return, so no entry is left without a value. Without cns_, principal_
  // stays null as well and Ejecuta answers 0.
  registrosLigados_.fill(kSinMedir);
  if (cns_ == nullptr) return;
  principal_ = Registro(Posicion(cns_->archivo));
  for (int i = 0; i < cns_->numCols && i < 32; ++i)
    if (EsMarcaLiga(cns_->archivo, cns_->columnas[i].formula)) ligas_ |= 1u << i;
}

// Measured once and then kept. A length outside 1..kLonRegistro, or no open data file, gives
// kLonRegistro, so the copy in Ejecuta cannot run past the record buffer. It uses cns_ unchecked:
// Ejecuta tests it first.
std::size_t MyObtenReg::LonRegistro() {
  if (lonRegistro_ == 0) {
    VelFil* datos = lstArch_ != nullptr ? lstArch_->SacaLst(static_cast<unsigned short>(cns_->archivo)) : nullptr;
    const int lon = datos != nullptr ? datos->LongReg() : 0;
    lonRegistro_ = lon > 0 && lon <= kLonRegistro ? static_cast<std::size_t>(lon) : kLonRegistro;
  }
  return lonRegistro_;
}

// Only a successful read returns early; every other way through, once there is a buffer, ends at
// the clearing at the bottom, so a row never shows the linked record of the row before.
void MyObtenReg::LeeLigado(short idx, short dat, const char* llave, int limpia) {
  char* buf = Registro(Posicion(dat));
  if (buf == nullptr) return;
  VelFil* indice = lstArch_ != nullptr ? lstArch_->SacaLst(static_cast<unsigned short>(idx)) : nullptr;
  VelFil* datos = lstArch_ != nullptr ? lstArch_->SacaLst(static_cast<unsigned short>(dat)) : nullptr;
  unsigned reg = 0;
  // A data file with records longer than the buffer counts as not found, since Lee would write
  // past its end. Record number 0 counts as not found too.
  const bool hallado = indice != nullptr && datos != nullptr && datos->LongReg() <= kLonRegistro &&
                       indice->Busca(llave, reg) && reg != 0;
  if (!hallado && indice != nullptr && indice->GetStatus() == 1 && camino_ != nullptr) {
    // The search failed: the record is not known to be missing.
    camino_->NotaDano(indice->GetNombre(), "no se puede leer el \xED" "ndice");
  }
  if (hallado) {
    // Each data file has its own entry, so the count is made at the first link that finds a record
    // and reused for the later rows. A count of 0 differs from kSinMedir and is therefore not
    // taken again.
    std::uint32_t& registros = registrosLigados_[static_cast<std::size_t>(dat) % registrosLigados_.size()];
    if (registros == kSinMedir) {
      // Only a native data file is counted by its size (0: not counted).
      const ARCHIVOS_SYS* e = BaseLib::Entrada(static_cast<unsigned short>(dat));
      registros = e != nullptr && e->tipo == kTipoNativo ? RegistrosEnArchivo(datos->GetNombre(), datos->LongReg()) : 0;
    }
    // Tested before the read, so that a record number past the end is reported as damage of the
    // file with both numbers, and no read is tried.
    if (PasaDelFin(datos->GetNombre(), datos->LongReg(), reg, registros)) {
      if (camino_ != nullptr)
        camino_->NotaDano(datos->GetNombre(), "el \xED" "ndice " +
                          plat::SysPath(indice->GetNombre()) + " nombra el registro " + std::to_string(reg) +
                          " y el archivo tiene " + std::to_string(registros));
    } else if (datos->Lee(reg, buf) == 0) {
      return;
    } else if (camino_ != nullptr) {
      camino_->NotaDano(datos->GetNombre(), "no se puede leer el registro " +
                        std::to_string(reg));
    }
  }
  std::memset(buf, 0, static_cast<std::size_t>(limpia));
}

// Runs after the main record is in its buffer and before the columns are evaluated, because the
// keys come from the record and the formulas read the buffers filled here. The one key buffer is
// reused for each link.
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
      // Overrides the 1 that Ejecuta has just set. The links are still read, since a cancelled
      // document is exported with its linked data like the others.
      if (DocumentoCancelado(r, false)) status_ = 0;
      if (UsaTabla(1)) {
        LlaveClPv(llave, r + reg::kFactCveClpv);
        LeeLigado(kIdxClientes, kClientes, llave, kLonRegistro);
      }
      if (UsaTabla(2)) {
        LlaveVend(llave, r + reg::kFactCveVend);
        LeeLigado(kIdxVendedores, kVendedores, llave, kLonRegistro);
      }
      break;
    case kInventario:
      if (UsaTabla(1)) {
        LlaveClPv(llave, r + reg::kInvProveedor1);
        LeeLigado(kIdxProveedores, kProveedores, llave, kLonRegistro);
      }
      break;
    case kMovimientos:
      // Changes the quantity inside the record buffer itself, so it must come before the
      // evaluation and run once per record.
      CambSignoCantMinv(r);
      if (UsaTabla(1)) {
        llave_16(llave, r);
        LeeLigado(kIdxInventario, kInventario, llave, kLonRegistro);
      }
      if (UsaTabla(2)) {
        // One key is looked up among customers and suppliers alike, and each search fills or
        // clears its own buffer.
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

// The slots lie one after the other, each lonCampo bytes and an end mark. Columns of 5 and 8 bytes
// start at 0 and 6, have their marks at 5 and 14, and the next would start at 15.
bool MyObtenReg::ArmaDocumento(char* renglon, const char* registro) {
  const bool compras = cns_->archivo == kCompras;
  bool ok = true;
  int off = 0;
  for (int i = 0; i < cns_->numCols; ++i) {
    const ColCns& c = cns_->columnas[i];
    char* slot = renglon + off;
    // A link marker is not compiled: its slot is cleared as a text.
    ok = EscribeColumna(i, slot) && ok;
    if ((ligas_ >> i) & 1u) {
      if (c.lonCampo > 0) slot[0] = ' ';
    } else if (c.tipoDato == 34 && GetTipo(static_cast<short>(i)) == 1) {
      char texto[kLonTextoStatus];
      TextoStatus(registro, compras, texto);
      const auto lon = static_cast<std::size_t>(c.lonCampo);
      // The text is cut to the column or to its own maximum, whichever is shorter, and zero bytes
      // fill the rest of the slot.
      const std::size_t n = lon < kLonTextoStatus - 1 ? lon : kLonTextoStatus - 1;
      std::memcpy(slot, texto, n);
      std::memset(slot + n, 0, lon - n);
    }
    // The slot of a numeric column was widened by EscribeColumna.
    const int lon = cns_->columnas[i].lonCampo;
    slot[lon] = static_cast<char>(kFinCampo);
    off += lon + 1;
  }
  return ok;
}

// renglon is both input and output: it comes in holding the record and leaves holding the row. The
// record must therefore be copied to its buffer before renglon is cleared.
short MyObtenReg::Ejecuta(char* renglon, unsigned& pos) {
  if (cns_ == nullptr || renglon == nullptr) return 0;
  char* const registro = principal_;
  if (registro == nullptr) return 0;
  bool ok = true;
  const bool porNombre = camino_ != nullptr && camino_->GetModoRecorrido() == CaminoGex::kPorNombre;
  std::memcpy(registro, renglon, porNombre ? kLonRegistro : LonRegistro());
  std::memset(renglon, 0, kLimpiaRenglon);
  if (porNombre) {
    // In a walk by name the list must also accept the position. When it does not, the row is still
    // assembled but the answer is 0.
    ClPvMasc* lista = camino_->GetLista();
    ok = lista != nullptr && lista->Cuenta() != 0 && lista->IrA(pos);
  }

  // Set for each row, so that a cancelled document does not keep the next one out of the totals.
  status_ = 1;
  LeeLigas(registro);

  // Only sales and purchases need the marker and status columns; the other files use the base
  // class's assembly as it is.
  const bool documento = cns_->archivo == kVentas || cns_->archivo == kCompras;
  const bool armado = documento ? ArmaDocumento(renglon, registro) : ArmaRegistro(renglon) != 0;
  act_ = pos;
  return ok && armado ? 1 : 0;
}
