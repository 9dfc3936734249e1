// The check of a query's native files.
#include "palm/revision_archivos.h"

#include <cstring>

#include "base/base_lib.h"
#include "base/idx_check.h"
#include "base/vel_fil.h"
#include "base/vel_idx.h"
#include "base/vel_lst_vel_fil.h"
#include "company/lst_vel_fil.h"
#include "palm/my_files.h"
#include "platform/byte_order.h"
#include "platform/file_handle.h"
#include "platform/folder.h"
#include "platform/path.h"
#include "query/lee_campo.h"
#include "query/var_cns.h"

namespace {

// Two checks take the query's list of file numbers, look at its native entries and stop at the
// first one with a finding. RevisaArchivos works from paths, testing existence, then opening, then
// content. RevisaAbiertos works through the objects the query already holds and compares sizes.
// Both judge a data file with DatosContraControl, where the count in record 0 and the record
// length set the least size allowed. RegistrosEnArchivo and PasaDelFin answer from the file size
// alone.
constexpr unsigned kLeer = plat::kDosRead | plat::kDosDenyNone;

RevisionArchivos Con(RevisionArchivos::Estado estado, const std::string& ruta, const std::string& causa) {
  return {estado, plat::SysPath(ruta) + ": " + causa};
}

// Why the file cannot be opened as the file list opens it (for reading and
// writing; for reading only where the program allows it), in words; empty
// when it can.
std::string NoSeAbre(const std::string& ruta) {
  plat::FileCause causa;
  // Reading is tried first, so a file that refuses only writing gets its own wording. A handle of
  // 0 means failure.
  int h = plat::FileOpen(ruta, kLeer, &causa);
  if (h == 0) return plat::TextoCausa(causa);
  plat::FileClose(h, &causa);
  h = plat::FileOpen(ruta, plat::kDosReadWrite | plat::kDosDenyNone, &causa);
  if (h == 0) return std::string(plat::TextoCausa(causa)) + " para escribir";
  plat::FileClose(h, &causa);
  return {};
}

// The size of the file, or -1.
long long Tamano(const char* ruta) {
  plat::EntryInfo info;
  return plat::PathInfo(ruta, &info) ? static_cast<long long>(info.size) : -1;
}

// Records 0 ... last must be whole in a data file of tamano bytes.
RevisionArchivos DatosContraControl(const std::string& ruta, std::uint32_t ultimo, long long tamano, int longReg) {
  // Record 0 takes a slot too, hence the + 1, widened first so that a count of 0xFFFFFFFF cannot
  // wrap. With 100-byte records and a count of 10, 1100 bytes are needed; 1050 bytes give 1050 /
  // 100 - 1 = 9 whole records and a cut one. A longer file passes.
  if (tamano >= (static_cast<long long>(ultimo) + 1) * longReg) return {};
  const long long enteros = tamano / longReg - 1;
  return Con(RevisionArchivos::kDanado, ruta,
             "da\xF1" "ado: el registro de control cuenta " + std::to_string(ultimo) + " registros y el archivo tiene " +
                 std::to_string(enteros > 0 ? enteros : 0) + (tamano % longReg != 0 ? " y un registro cortado" : ""));
}

// A data file against its control record.
RevisionArchivos RevisaDatos(const std::string& ruta, int longReg) {
  if (const std::string no = NoSeAbre(ruta); !no.empty()) return Con(RevisionArchivos::kNoSeAbre, ruta, no);
  plat::FileCause causa;
  const int h = plat::FileOpen(ruta, kLeer, &causa);
  // NoSeAbre has closed its handles, so this opening can still fail.
  if (h == 0) return Con(RevisionArchivos::kNoSeAbre, ruta, plat::TextoCausa(causa));
  unsigned char control[4] = {};
  const long leidos = plat::FileRead(h, control, sizeof control, &causa);
  plat::FileClose(h, &causa);
  // Measured after the count is read: a record appended in between only makes the file longer than
  // needed, which passes.
  const long long tamano = Tamano(ruta.c_str());
  if (leidos < 0 || tamano < 0) return Con(RevisionArchivos::kNoSeAbre, ruta, "no se puede leer");
  if (leidos < static_cast<long>(sizeof control))
    return Con(RevisionArchivos::kDanado, ruta, "da\xF1" "ado: no tiene registro de control");
  return DatosContraControl(ruta, GetU32le(control), tamano, longReg);
}

RevisionArchivos RevisaIndice(const std::string& ruta, int longClave, bool arbol) {
  if (const std::string no = NoSeAbre(ruta); !no.empty()) return Con(RevisionArchivos::kNoSeAbre, ruta, no);
  const idx::IdxReport r = arbol ? idx::CheckIndex(ruta, longClave) : idx::CheckIndexHeader(ruta, longClave);
  if (!r.opened) return Con(RevisionArchivos::kDanado, ruta, "da\xF1" "ado: no se puede leer como \xED" "ndice");
  if (r.errors.empty()) return {};
  std::string hallazgo = "da\xF1" "ado: " + r.errors.front();
  if (r.errors.size() > 1) hallazgo += " (y " + std::to_string(r.errors.size() - 1) + " hallazgos m\xE1s)";
  return Con(RevisionArchivos::kDanado, ruta, hallazgo);
}

}  // namespace

RevisionArchivos RevisaArchivos(const VarCns& cns, bool arbol) {
  const short* numeros = ArchivosConsulta(cns.id);
  if (numeros == nullptr) return {};
  // A list with just the end marker: nombres serves only to build paths.
  static const short kNinguno[] = {VelLstVelFil::kFinLista};
  LstVelFil nombres(kNinguno);
  for (const short* n = numeros; *n != VelLstVelFil::kFinLista; ++n) {
    const ARCHIVOS_SYS* e = BaseLib::Entrada(static_cast<unsigned short>(*n));
    if (e == nullptr || e->tipo != kTipoNativo) continue;
    char ruta[kLongRuta] = {};
    if (!*nombres.IniNameArch(ruta, static_cast<unsigned short>(*n))) continue;
    if (!plat::Exists(ruta)) return Con(RevisionArchivos::kNoSeAbre, ruta, "no existe");
    auto revisa = [&] { return e->EsIndice() ? RevisaIndice(ruta, e->longitud, arbol) : RevisaDatos(ruta, e->longitud); };
    RevisionArchivos r = revisa();
    // A workstation adding a record may be between two writes of one file:
    // damage is what a second look still finds.
    if (r.estado == RevisionArchivos::kDanado) r = revisa();
    if (r.estado != RevisionArchivos::kSanos) return r;
  }
  return {};
}

std::uint32_t RegistrosEnArchivo(const char* ruta, int longReg) {
  const long long tamano = ruta != nullptr && longReg > 0 ? Tamano(ruta) : -1;
  // Less than two record lengths means no record after the control one. The -1 for a zero longReg
  // also ends here, before the division.
  if (tamano < 2LL * longReg) return 0;
  const long long n = tamano / longReg - 1;
  return n > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<std::uint32_t>(n);
}

bool PasaDelFin(const char* ruta, int longReg, std::uint32_t reg, std::uint32_t& registros) {
  // Only a record beyond the last measure costs a new look at the file. With registros 50 and reg
  // 51, a file now holding 53 sets registros to 53 and the answer is false.
  if (registros == 0 || reg <= registros) return false;
  const std::uint32_t ahora = RegistrosEnArchivo(ruta, longReg);
  // The measure never shrinks, so a failed one, which gives 0, keeps the earlier value.
  if (ahora > registros) registros = ahora;
  return reg > registros;
}

RevisionArchivos RevisaAbiertos(const VarCns& cns, VelLstVelFil& lst) {
  const short* numeros = ArchivosConsulta(cns.id);
  if (numeros == nullptr) return {};
  unsigned char control[kLonRegistro];
  for (const short* n = numeros; *n != VelLstVelFil::kFinLista; ++n) {
    const ARCHIVOS_SYS* e = BaseLib::Entrada(static_cast<unsigned short>(*n));
    VelFil* f = lst.SacaLst(static_cast<unsigned short>(*n));
    if (e == nullptr || e->tipo != kTipoNativo || f == nullptr || f->GetNombre() == nullptr) continue;
    const std::string ruta = f->GetNombre();
    auto revisa = [&]() -> RevisionArchivos {
      const long long tamano = Tamano(ruta.c_str());
      // An unknown size is no finding here, unlike in RevisaDatos.
      if (tamano < 0) return {};
      if (const auto* x = dynamic_cast<const VelIdx*>(f)) {
        const std::string hallazgo = idx::HallazgoTamano(x->UltimoNodo(), static_cast<std::uint64_t>(tamano));
        return hallazgo.empty() ? RevisionArchivos{} : Con(RevisionArchivos::kDanado, ruta, "da\xF1" "ado: " + hallazgo);
      }
      const int lon = f->LongReg();
      // The whole record is read though only its first four bytes count, so lon must fit the
      // buffer. A failed read is passed over.
      if (e->EsIndice() || lon <= 0 || lon > static_cast<int>(sizeof control) || f->Lee(0, control) != 0) return {};
      return DatosContraControl(ruta, GetU32le(control), tamano, lon);
    };
    RevisionArchivos r = revisa();
    // The size was taken before the count, so a record added in between can look missing; the
    // second pass takes both again.
    if (r.estado == RevisionArchivos::kDanado) r = revisa();
    if (r.estado != RevisionArchivos::kSanos) return r;
  }
  return {};
}
