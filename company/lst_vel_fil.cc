// The company file list: names of the GEX files and the classes that open them.
#include "company/lst_vel_fil.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "base/motor/vel_dat_bde.h"
#include "base/motor/vel_idx_masc_bde.h"
#include "base/vel_dat.h"
#include "base/vel_dat_txt_vel.h"
#include "base/vel_idx.h"
#include "company/numeros_gex.h"
#include "platform/path.h"

namespace {

// The mask indexes of customers, suppliers and products.
bool EsIndiceMascara(long n) { return n == gex::ind::kClim || n == gex::ind::kProm || n == gex::ind::kInvm; }

constexpr short kVentas = gex::arch::kFact;
constexpr short kCompras = gex::arch::kComp;
// The control-record descriptions of the document files.
constexpr short kControlVentas = gex::tabla::kControlVentas;
constexpr short kControlCompras = gex::tabla::kControlCompras;
// The record length given to an engine mask table.
constexpr short kLonMascaraBDE = 100;

}  // namespace

const char* DameExtArch(short tipo, short indexOf) { return ExtensionDe(tipo, indexOf); }

char* ArmaNombre(char* out, const char* dir, const char* name, const char* ext, short empresa,
                 unsigned char conEmpresa) {
  if (!out) return out;
  const int n = conEmpresa ? std::snprintf(out, kLongRuta, "%s%s%s%02d", dir, name, ext, empresa)
                           : std::snprintf(out, kLongRuta, "%s%s%s", dir, name, ext);
  // snprintf answers the length the whole text needs, so kLongRuta or more means the path was cut.
  // An empty text is left instead, since a cut path could name another file; ReadyArchs and
  // CreaArchNoPlanos test the first character.
  if (n < 0 || static_cast<std::size_t>(n) >= kLongRuta) out[0] = '\0';
  return out;
}

char* LstVelFil::IniNameArch(char* out, unsigned short n) {
  if (!out) return out;
  out[0] = '\0';
  const ARCHIVOS_SYS* e = BaseLib::Entrada(n);
  if (!e) return out;
  const char* ext = DameExtArch(e->tipo, e->relacion);
  bool conMarca;
  std::string patron(PatronSinMarca(e->nomArch, conMarca));

  if (EsIndiceMascara(n)) {
    const ARCHIVOS_SYS* datos = BaseLib::Entrada(BaseLib::ArchivoDe(n));
    if (!datos) return out;
    // Name and company mark now both come from the data file, while folder and extension stay
    // those of the index entry: CLNTee is cut to CLNT, becomes CLNM, and ends as CLNM.X01 for
    // company 1.
    patron = PatronSinMarca(datos->nomArch, conMarca);
    if (!patron.empty()) patron.back() = 'M';
    return ArmaNombre(out, e->Carpeta(), patron.c_str(), ext, BaseLib::num_emp, conMarca);
  }
  switch (n) {
    case gex::arch::kUsuarios:
      return ArmaNombre(out, BaseLib::SubdirExe, patron.c_str(), ".D", BaseLib::num_emp, conMarca);
    case gex::arch::kEmpresas:
      // The number is left out even when the pattern carries the mark, so every company gets the
      // same path.
      return ArmaNombre(out, BaseLib::SubdirExe, patron.c_str(), "", BaseLib::num_emp, 0);
    default:
      return ArmaNombre(out, e->Carpeta(), patron.c_str(), ext, BaseLib::num_emp, conMarca);
  }
}

char* LstVelFil::IniNameArch(char* out, char* tabla, unsigned short n) {
  const ARCHIVOS_SYS* e = BaseLib::Entrada(n);
  if (e && tabla && e->tipo >= kTipoParadox && !e->EsIndice()) {
    bool conMarca;
    std::string nombre(PatronSinMarca(e->nomArch, conMarca));
    // The subtraction is unsigned: a name too short for it wraps to a huge value, fails the next
    // test and stays unchanged. CLIE has 4 characters, so position 2 becomes 0 and company 1 gives
    // CL0E01; COMP changes position 3 and gives COM001.
    const std::size_t cambia = n == kCompras ? nombre.size() - 1 : nombre.size() - 2;
    if (cambia < nombre.size()) nombre[cambia] = '0';
    char empresa[8] = "";
    if (conMarca) std::snprintf(empresa, sizeof empresa, "%02d", BaseLib::num_emp);
    nombre += empresa;
    plat::CopyFits(tabla, kLongNomArch, nombre);
  }
  return IniNameArch(out, n);
}

char* LstVelFil::NombreSinRuta(char* out, short n) {
  if (!out) return out;
  char ruta[kLongRuta];
  IniNameArch(ruta, static_cast<unsigned short>(n));
  const std::string_view r(ruta);
  const std::size_t sep = plat::LastSep(r);
  // A path without any separator, as when the folder is empty, is taken whole.
  plat::CopyFits(out, kLongNomArch, sep == std::string_view::npos ? r : r.substr(sep + 1));
  return out;
}

bool LstVelFil::EsArchivoPlano(short n) { return n != kVentas && n != kCompras; }

VelFil* LstVelFil::CreaArchNoPlanos(short n) {
  if (n != kVentas && n != kCompras) return nullptr;
  const ARCHIVOS_SYS* e = BaseLib::Entrada(n);
  if (!e) return nullptr;
  // tabla starts empty because IniNameArch leaves it alone for a native entry; the test below then
  // refuses to make an engine table for it.
  char ruta[kLongRuta] = "", tabla[kLongNomArch] = "";
  IniNameArch(ruta, tabla, static_cast<unsigned short>(n));
  if (!*ruta || !*tabla) return nullptr;
  const short control = n == kVentas ? kControlVentas : kControlCompras;
  VelFil* obj = new (std::nothrow) VelDatBDECabPar(ruta, tabla, e->tipo, e->longitud, e->idCampos, control);
  MeteLst(obj, static_cast<unsigned short>(n));
  return obj;
}

bool LstVelFil::ReadyArchs(VelLstVelFil*, unsigned char noCheck, ModoOpen modo, short accion) {
  bool ok = true;
  char ruta[kLongRuta] = {};
  // Goes through the marks by ascending file number and stops at the first failure. Files opened
  // until then stay open here; CreaLstArch closes them when it drops the list.
  for (unsigned short i = 0; i < numArchs && ok; ++i) {
    if (marcas[i] != 1) continue;
    const ARCHIVOS_SYS* e = BaseLib::Entrada(i);
    if (!e || !*IniNameArch(ruta, i)) return false;

    if ((accion == 0 || accion == 1) && !archs[i]) {
      VelFil* obj = nullptr;
      // Mask indexes are kept out of this branch and fall to the index branch, where an engine
      // kind gives them a VelIdxMascBDE.
      if (e->tipo >= kTipoParadox && !EsIndiceMascara(i)) {
        CreaArchivos(static_cast<short>(i));  // stores what it creates
        obj = archs[i];
      } else if (e->EsIndice()) {
        if (e->tipo != kTipoNativo) {
          obj = new (std::nothrow) VelIdxMascBDE(ruta, e->tipo, kLonMascaraBDE, 0);
        } else if (e->relacion > 0) {
          obj = new (std::nothrow) VelIdxDup(ruta, e->longitud);
        } else {
          obj = new (std::nothrow) VelIdx(ruta, e->longitud);
        }
      } else if (e->tipo == kTipoNativo) {
        obj = new (std::nothrow) VelDat(ruta, e->longitud);
      } else {
        obj = new (std::nothrow) VelDatTxtVel(ruta, e->longitud);
      }
      MeteLst(obj, i);
    }
    VelFil* obj = archs[i];
    if (accion == 2 && obj) obj->ChgName(ruta);
    // Tested under every action, so action 1 can tell whether the whole set is present without
    // opening a file. The null test also covers an object that could not be created.
    if (!obj || !obj->ExisteArchivo()) return false;
    if (accion == 0 || accion == 2) ok = obj->Abre(modo) == 0;
    if (!noCheck) ok = BuscaReg(i);
  }
  return ok;
}

bool LstVelFil::ReadyArchs(VelLstVelFil*, unsigned char, ModoOpen, short, char*, short) { return false; }

bool CreaLstArch(VelLstVelFil** out, short* numeros, ARCHIVOS_SYS*, short) {
  if (!out) return false;
  *out = nullptr;
  LstVelFil* lista = new (std::nothrow) LstVelFil(numeros);
  if (!lista) return false;
  // The caller receives the list only when every wanted file is ready, and then owns it: it has to
  // close the files with CierraTodo and delete the list.
  if (lista->ReadyArchs(BaseLib::GexArch, 1, VelFil::ModoCompartido, 0)) {
    *out = lista;
    return true;
  }
  lista->CierraTodo(BaseLib::GexArch);
  delete lista;
  return false;
}
