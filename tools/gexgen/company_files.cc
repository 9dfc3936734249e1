/*
 * Creates a company's files on first use and writes records, keys and control records to them.
 * Each dictionary number owns one slot, which Crea fills and later calls reuse; Datos and Indice
 * check the kind of entry before casting what it returns. Failures go to Falla, so callers get no
 * error codes.
 */
#include "tools/gexgen/company_files.h"

#include "base/base_lib.h"
#include "base/g_actualiza.h"
#include "tools/gexgen/record_layout.h"

namespace gexgen {

// The slots are sized once, so the dictionary must be loaded before construction.
CompanyFiles::CompanyFiles() : archs_(static_cast<std::size_t>(BaseLib::TotArchs)), red_(VelFil::Red) {
  VelFil::Red = 0;
}

CompanyFiles::~CompanyFiles() {
  // Closing comes first, so the files close under the same Red setting they were used with.
  CierraTodo();
  VelFil::Red = red_;
}

void CompanyFiles::CierraTodo() {
  for (auto& a : archs_)
    if (a && a->GetHandle()) a->Cierra(0);
}

VelFil* CompanyFiles::Crea(short n) {
  ARCHIVOS_SYS* e = BaseLib::Entrada(n);
  if (!e) Falla("gexgen: el archivo %d no est\xE1 en el diccionario", n);
  auto& slot = archs_[static_cast<std::size_t>(n)];
  if (slot) return slot.get();
  char ruta[kLongRuta];
  BaseLib::DameNombreCompleto(ruta, BaseLib::subdir, static_cast<unsigned short>(n));
  if (!*ruta) Falla("gexgen: sin nombre para el archivo %d", n);
  // The sign of relacion picks the class. Datos accepts 0 alone and Indice the rest, which is what
  // their casts rely on.
  if (e->relacion == 0)
    slot = std::make_unique<VelDat>(ruta, e->longitud);
  else if (e->relacion > 0)
    slot = std::make_unique<VelIdxDup>(ruta, e->longitud);
  else
    slot = std::make_unique<VelIdx>(ruta, e->longitud);
  if (slot->Crea(VelFil::ModoPrivado) != 0) Falla("gexgen: no se pudo crear %s", ruta);
  return slot.get();
}

VelDat* CompanyFiles::Datos(short n) {
  ARCHIVOS_SYS* e = BaseLib::Entrada(n);
  if (!e || e->relacion != 0) Falla("gexgen: %d no es un archivo de datos", n);
  return static_cast<VelDat*>(Crea(n));
}

VelIdx* CompanyFiles::Indice(short n) {
  ARCHIVOS_SYS* e = BaseLib::Entrada(n);
  if (!e || e->relacion == 0) Falla("gexgen: %d no es un \xEDndice", n);
  // The data file is created before its index, and an index whose ArchivoDe is not a data file
  // stops here.
  Datos(BaseLib::ArchivoDe(n));
  return static_cast<VelIdx*>(Crea(n));
}

// The user profiles (USUARIOW) lie in the program's folder, not in the
// company's: they are not company data.
inline constexpr short kPerfilesUsuario = 55;

void CompanyFiles::CreaRestantes() {
  for (short n = 0; n < BaseLib::TotArchs; ++n) {
    const ARCHIVOS_SYS* e = BaseLib::Entrada(n);
    if (n == kPerfilesUsuario || !e || e->tipo != kTipoNativo || e->longitud <= 0) continue;
    if (!archs_[static_cast<std::size_t>(n)]) Crea(n);
  }
}

// Record number 0 with operation 1 adds a record; a change passes the existing number and 4.
// Without an index, the key stays zeroed with length 0.
unsigned CompanyFiles::Alta(short n, char* rec, short idx, const char* key) {
  VelDat* dat = Datos(n);
  VelIdx* ix = idx >= 0 ? Indice(idx) : nullptr;
  char clave[VelFil::kMaxCve] = {};
  short lon = 0;
  if (ix) {
    lon = BaseLib::Entrada(idx)->longitud;
    ix->CpyCve(clave, key);
  }
  const unsigned reg = g_actualiza(dat, ix, 0, rec, clave, lon, 1, 0, nullptr);
  // Record 0 is the control record, so an added record never has that number and 0 can mean
  // failure.
  if (reg == 0) Falla("gexgen: archivo %d: %s", n, g_mensaje);
  return reg;
}

void CompanyFiles::AltaClave(short idx, const char* key, unsigned reg) {
  if (!Indice(idx)->Alta(key, reg)) Falla("gexgen: \xEDndice %d: clave repetida o no escrita", idx);
}

void CompanyFiles::EscribeControl(short n, char* rec) {
  // Esc and Lee answer 0 on success, the reverse of g_actualiza. Call LeeControl first and change
  // that buffer, since the whole record is written back.
  if (Datos(n)->Esc(0, rec) != 0) Falla("gexgen: no se pudo escribir el control de %d", n);
}

void CompanyFiles::LeeControl(short n, char* rec) {
  if (Datos(n)->Lee(0, rec) != 0) Falla("gexgen: no se pudo leer el control de %d", n);
}

}  // namespace gexgen
