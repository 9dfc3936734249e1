// The list of a company's open files.
#include "base/vel_lst_vel_fil.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/base_lib.h"
#include "base/motor/vel_dat_bde.h"
#include "base/motor/vel_idx_bde.h"
#include "base/vel_dat.h"

// Keeps one slot per dictionary number for file objects and builds the engine-backed ones on
// request. CreaArchivos fills slots through MeteLst, the data file before the index that needs it,
// and the other methods find objects through the same slots. BuscaReg uses them to reread a
// record, and CierraTodo closes those whose number the constructor marked.
VelLstVelFil::VelLstVelFil(const short* numeros) {
  numArchs = BaseLib::TotArchs > 0 ? static_cast<unsigned short>(BaseLib::TotArchs) : 0;
  archs = new VelFil*[numArchs]();
  marcas = new short[numArchs]();
  // With three slots, the list {1, 0, 7, -2, 255, 2} marks 1 and 0: 7 and -2 are out of range, and
  // 2 comes after the end mark.
  for (const short* p = numeros; p && *p != kFinLista; ++p)
    if (*p >= 0 && *p < numArchs) marcas[*p] = 1;
}

VelLstVelFil::~VelLstVelFil() {
  delete[] archs;
  delete[] marcas;
}

void VelLstVelFil::MeteLst(VelFil* obj, unsigned short n) {
  if (n < numArchs) archs[n] = obj;
}

VelFil* VelLstVelFil::SacaLst(unsigned short n) const { return n < numArchs ? archs[n] : nullptr; }

bool VelLstVelFil::EsArchivoPlano(short) { return true; }

VelFil* VelLstVelFil::CreaArchNoPlanos(short) { return nullptr; }

VelFil* VelLstVelFil::CreaArchivos(short n) {
  if (n < 0 || n >= numArchs) return nullptr;
  const short datos = BaseLib::ArchivoDe(n);
  if (datos < 0 || datos >= numArchs) return nullptr;
  const ARCHIVOS_SYS& e = *BaseLib::Entrada(n);
  const ARCHIVOS_SYS& d = *BaseLib::Entrada(datos);
  // An index is constructed over its data table, so the data slot is filled first; an object
  // already there is reused.
  if (!SacaLst(static_cast<unsigned short>(datos))) {
    if (EsArchivoPlano(datos)) {
      char ruta[kLongRuta] = "", tabla[kLongNomArch] = "";
      IniNameArch(ruta, tabla, static_cast<unsigned short>(datos));
      // Both buffers start empty, so a name the override leaves unwritten ends here, before
      // anything is stored.
      if (!*ruta || !*tabla) return nullptr;
      // Every flat table keeps the control record of the native files
      // (last record, last key number).
      MeteLst(new (std::nothrow) VelDatBDE(ruta, tabla, d.tipo, d.longitud, d.idCampos, kControlPlano),
              static_cast<unsigned short>(datos));
    } else {
      // The result is not used: the object is found below only if the override stored it with
      // MeteLst.
      CreaArchNoPlanos(datos);
    }
  }
  // Null when the slot is empty or holds another kind of object; no index is then created.
  auto* tabla = dynamic_cast<VelDatBDE*>(SacaLst(static_cast<unsigned short>(datos)));
  if (e.EsIndice() && !SacaLst(static_cast<unsigned short>(n)) && tabla) {
    char ruta[kLongRuta] = "";
    IniNameArch(ruta, static_cast<unsigned short>(n));
    VelFil* idx = e.relacion > 0 ? new (std::nothrow) VelIdxBDEDup(tabla, ruta, e.llave, e.longitud)
                                 : new (std::nothrow) VelIdxBDE(tabla, ruta, e.llave, e.longitud);
    MeteLst(idx, static_cast<unsigned short>(n));
  }
  return SacaLst(static_cast<unsigned short>(n));
}

bool VelLstVelFil::BuscaReg(unsigned short n) {
  VelFil* obj = SacaLst(n);
  const short datos = BaseLib::ArchivoDe(n);
  if (!obj || datos < 0) return false;
  VelFil* dat = SacaLst(static_cast<unsigned short>(datos));
  if (!dat) return false;

  long reg;
  const ARCHIVOS_SYS& e = *BaseLib::Entrada(n);
  if (e.EsIndice()) {
    const char* actual = obj->RetCve();
    // A length below kMaxCve leaves at least one zero byte after the copied key.
    if (!actual || e.longitud <= 0 || e.longitud >= VelFil::kMaxCve) return false;
    char clave[VelFil::kMaxCve] = {};
    std::memcpy(clave, actual, static_cast<std::size_t>(e.longitud));
    unsigned encontrado = 0;
    if (!obj->Busca(clave, encontrado)) return false;
    reg = encontrado;
  } else {
    // Taken before record 0 is read, since a read moves the object's current record.
    reg = dat->RetReg();
  }
  // The last record number takes the first four bytes of record 0, so shorter records cannot hold
  // it.
  if (reg < 0 || dat->LongReg() < 4) return false;

  std::vector<std::uint8_t> buf(static_cast<std::size_t>(dat->LongReg()));
  if (dat->Lee(0, buf.data()) != 0) return false;
  const std::uint32_t ultimo = GetU32le(buf.data());
  // If record 0 says 1 and the index found 3, the reread is refused.
  if (ultimo < static_cast<std::uint32_t>(reg)) return false;
  return dat->Lee(static_cast<unsigned>(reg), buf.data()) == 0;
}

void VelLstVelFil::CierraTodo(VelLstVelFil* otra) {
  for (unsigned short j = 0; j < numArchs; ++j)
    if (marcas[j] == 1 && archs[j]) archs[j]->Cierra(2);
  if (otra) {
    // Bounded by the other list's own size, which may differ from this one's.
    for (unsigned short j = 0; j < otra->numArchs; ++j) {
      otra->archs[j] = nullptr;
      otra->marcas[j] = 0;
    }
  }
}
