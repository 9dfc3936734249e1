// The data dictionary, the data-file map, file names and the company
// configuration.
#include "base/base_lib.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/motor/motor.h"
#include "base/motor/motor_gex.h"
#include "base/resource_reader.h"
#include "base/texts.h"
#include "base/vel_app.h"
#include "platform/message.h"
#include "platform/path.h"
#include "platform/profile.h"

namespace {

// Holds the library-wide static state and turns a binary resource into a table of files, which the
// company's profile file then adjusts. Loading parses everything before it replaces anything, and
// LoadConfig afterwards rewrites folder, kind, name and description in the same entries. File
// names are not stored but built on request from entry, kind and num_emp, so these must be set
// before a name is asked for. Lookups go through Entrada, which answers null for a number outside
// the table. The database engine is started only on demand, and BDECargado remembers whether it
// must be shut down.
char g_subdirVacio[1] = "";
char g_nulos[BaseLib::kLongNulos] = {};
motor::Motor* g_motor = nullptr;  // null: the library's own

}  // namespace

ARCHIVOS_SYS* BaseLib::arch_sys = nullptr;
short BaseLib::TotArchs = 0;
POSARCH* BaseLib::Pstpos = nullptr;
short BaseLib::NumPstpos = 0;
// Points at a one-byte array until the program sets it, so it can be read from the start, but it
// must be pointed at another buffer and not written into.
char* BaseLib::subdir = g_subdirVacio;
char BaseLib::SubdirExe[kLongSubdir] = "";
char BaseLib::ArchIni[20] = "";
short BaseLib::num_emp = 1;
short BaseLib::EmpDat = 0;
short BaseLib::UsrDat = 0;
short BaseLib::num_usr = 0;
fech BaseLib::fchoy = {0, 0, 0};
char BaseLib::NomSistema[60] = "";
char BaseLib::NomArch[20] = "";
char BaseLib::SisPrefer[20] = "";
char BaseLib::PreSist[10] = "";
VelLstVelFil* BaseLib::GexArch = nullptr;
char BaseLib::m_can_c[16] = "";
const char BaseLib::blancos[81] =
    "                                                                                ";
const char* const BaseLib::nulos = g_nulos;
unsigned char BaseLib::BDECargado = 0;

// ---- Resources --------------------------------------------------------------

namespace {

// The raw-data resource id, found through the application object; empty when
// there is no application object or no module holds the resource.
std::span<const std::uint8_t> RecursoRc(short id) {
  VelApp* app = GetVelApplication();
  if (!app) return {};
  const plat::Resource* r = app->LoadResource(app->FindResourceA(static_cast<std::uint16_t>(id)));
  if (!r) return {};
  return {app->LockResource(r), app->SizeofResource(r)};
}

// A dictionary entry as read from the resource, before it is committed.
struct EntradaLeida {
  std::string_view nombre, descripcion, llave;
  std::uint16_t longitud = 0, relacion = 0, tipo = 0, campos = 0, control = 0, tercero = 0;
};

// The smallest entry: three empty texts and six 16-bit values.
constexpr std::size_t kMinEntrada = 3 + 12;

// nombre followed by "ee", or nombre itself when it holds a point.
char* NombreBase(const char* nombre, bool siempreEe) {
  // The caller owns the result on both paths. "CLIE" gives "CLIEee" and "EMPRESAW.GEX" stays as it
  // is, unless siempreEe asks for the mark regardless of the point.
  if (!siempreEe && std::strchr(nombre, '.')) return VelStrDup(nombre);
  return VelStrDup(std::string(nombre) + "ee");
}

// Frees the texts that each entry owns before the array that holds their pointers. dir is not
// freed, because it only refers to subdir or to the entry's own dirPropio.
void LiberaDiccionario() {
  for (short i = 0; BaseLib::arch_sys && i < BaseLib::TotArchs; ++i) {
    ARCHIVOS_SYS& e = BaseLib::arch_sys[i];
    VelFarFree(e.dirPropio);
    VelFarFree(e.nomArch);
    VelFarFree(e.descripcion);
    VelFarFree(e.llave);
  }
  delete[] BaseLib::arch_sys;
  BaseLib::arch_sys = nullptr;
  BaseLib::TotArchs = 0;
}

}  // namespace

bool BaseLib::LoadFileDescription(short id) {
  const auto data = RecursoRc(id);
  if (data.empty()) return false;
  return CargaDiccionario(data);
}

// Works in two passes: the first reads and checks all entries into leidas, the second builds the
// table. A failure in the first pass returns before LiberaDiccionario, which is what keeps the
// earlier dictionary whole. The views in leidas are not copies, so data must stay alive until the
// second pass has duplicated them.
bool BaseLib::CargaDiccionario(std::span<const std::uint8_t> data) {
  LectorRc in(data);
  std::uint16_t n;
  // The count is limited to 0x7FFF because TotArchs is a signed short; a larger one would turn
  // negative there.
  if (!in.Cuenta(kMinEntrada, n) || n > 0x7FFF) return false;
  std::vector<EntradaLeida> leidas(n);
  for (EntradaLeida& e : leidas) {
    in.Text(e.nombre);
    in.U16(e.longitud);
    in.U16(e.relacion);
    in.U16(e.tipo);
    in.Text(e.descripcion);
    in.Text(e.llave);
    in.U16(e.campos);
    in.U16(e.control);
    in.U16(e.tercero);
    if (!in.Ok() || e.nombre.size() >= kLongNombreSys || e.longitud > 0x7FFF) return false;
  }

  LiberaDiccionario();
  // The parentheses zero every entry. The name is later copied without a terminator, and since it
  // has at most 39 characters the zeroed field supplies the NUL.
  arch_sys = new ARCHIVOS_SYS[n]();
  TotArchs = static_cast<short>(n);
  for (std::uint16_t i = 0; i < n; ++i) {
    const EntradaLeida& l = leidas[i];
    ARCHIVOS_SYS& e = arch_sys[i];
    l.nombre.copy(e.nombre, l.nombre.size());
    e.nomArch = NombreBase(e.nombre, false);
    e.nomCambiado = 0;
    e.descCambiada = 0;
    // Stores the address of subdir, not its text, so a program that later points subdir elsewhere
    // moves every entry that has no folder of its own.
    e.dir = &subdir;
    e.longitud = static_cast<short>(l.longitud);
    // Only the low byte counts, read as signed: 0xFFFF becomes 0xFF and so -1, a unique index over
    // entry 1.
    e.relacion = static_cast<signed char>(l.relacion & 0xFF);
    e.tipo = static_cast<unsigned char>(l.tipo & 0xFF);
    e.descripcion = VelStrDup(l.descripcion);
    e.llave = VelStrDup(l.llave);
    e.idCampos = static_cast<short>(l.campos);
    e.idControl = static_cast<short>(l.control);
    e.idTercero = static_cast<short>(l.tercero);
  }
  return true;
}

bool BaseLib::LoadFilePosition(short id) {
  const auto data = RecursoRc(id);
  if (data.empty()) return false;
  return CargaPosiciones(data);
}

bool BaseLib::CargaPosiciones(std::span<const std::uint8_t> data) {
  LectorRc in(data);
  std::uint16_t n;
  if (!in.Cuenta(4, n) || n > 0x7FFF) return false;
  // The new map stays in a local owner until all pairs are read, so a short resource frees it and
  // leaves Pstpos untouched. The pairs are not compared with the dictionary, which may be loaded
  // before or after.
  auto pares = std::make_unique<POSARCH[]>(n);
  for (std::uint16_t i = 0; i < n; ++i) {
    in.S16(pares[i].archivo);
    in.S16(pares[i].indice);
  }
  if (!in.Ok()) return false;
  delete[] Pstpos;
  Pstpos = pares.release();
  NumPstpos = static_cast<short>(n);
  return true;
}

void BaseLib::UnLoadFileDescription() {
  LiberaDiccionario();
  delete[] Pstpos;
  Pstpos = nullptr;
  NumPstpos = 0;
}

ARCHIVOS_SYS* BaseLib::Entrada(long n) {
  // The null test is needed beside the range test, because a program may set TotArchs before a
  // dictionary exists.
  if (!arch_sys || n < 0 || n >= TotArchs) return nullptr;
  return &arch_sys[n];
}

short BaseLib::ArchivoDe(long n) {
  const ARCHIVOS_SYS* e = Entrada(n);
  if (!e) return -1;
  if (!e->EsIndice()) return static_cast<short>(n);
  // The sign only tells unique from duplicate keys, so it is dropped: relation -1 leads to entry
  // 1. As 0 means a data file, no index can refer to entry 0.
  const int datos = e->relacion < 0 ? -e->relacion : e->relacion;
  const ARCHIVOS_SYS* d = Entrada(datos);
  // An index whose relation leads to another index is refused like one that leads outside the
  // table, so callers get a real data file or -1.
  return d && !d->EsIndice() ? static_cast<short>(datos) : -1;
}

// ---- Names ------------------------------------------------------------------

const char* BaseLib::DameExtArch(unsigned short n) {
  const ARCHIVOS_SYS* e = Entrada(n);
  return e ? ExtensionDe(e->tipo, e->relacion) : "";
}

char* BaseLib::DameNomArch(char* out, unsigned short n, std::size_t size) {
  if (!out || size == 0) return out;
  out[0] = '\0';
  const ARCHIVOS_SYS* e = Entrada(n);
  if (!e || !e->nomArch) return out;
  bool conMarca;
  const std::string_view nombre = PatronSinMarca(e->nomArch, conMarca);
  const char* ext = DameExtArch(n);
  // Eight bytes are enough for any short, whose longest text is "-32768".
  char empresa[8] = "";
  if (conMarca) std::snprintf(empresa, sizeof empresa, "%02d", num_emp);
  // The company number goes after the extension. For company 7, "CLIEee" gives "CLIE.D07" as a
  // native data file and "CLIE07" as a dBASE one, which has no extension.
  std::string texto(nombre);
  texto += ext;
  texto += empresa;
  plat::CopyFits(out, size, texto);
  return out;
}

char* BaseLib::DameNombreCompleto(char* out, const char* folder, unsigned short n, std::size_t size) {
  if (!out || size == 0) return out;
  out[0] = '\0';
  char nombre[kLongNomArch];
  // An empty name ends here, so the caller never gets the bare folder as if it were a file.
  // Nothing is put between folder and name, so folder must bring its own final separator.
  if (!*DameNomArch(nombre, n)) return out;
  std::string texto(folder ? folder : "");
  texto += nombre;
  plat::CopyFits(out, size, texto);
  return out;
}

short BaseLib::DameTipoArchInt(char* text) {
  if (!text) return kTipoOtroMotor;
  for (char* p = text; *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  // Only the beginning is compared, so "Paradox 7" is kind 3, while a leading blank makes any name
  // kind 13.
  const std::string_view t(text);
  if (t.starts_with("PARADOX")) return kTipoParadox;
  if (t.starts_with("DBASE")) return kTipoDbase;
  if (t.starts_with("INTRBASE")) return kTipoIntrbase;
  if (t.starts_with("VELKO")) return kTipoNativo;
  return kTipoOtroMotor;
}

char* BaseLib::DameTipoArchStr(short n) {
  const ARCHIVOS_SYS* e = Entrada(n);
  const int tipo = e ? e->tipo : kTipoNativo;
  switch (tipo) {
    case kTipoParadox:
      return VelStrDup("PARADOX");
    case kTipoDbase:
      return VelStrDup("DBASE");
    case kTipoIntrbase:
      return VelStrDup("INTRBASE");
    // e cannot be null here, since a missing entry was given the native kind above. The folder is
    // used as an alias: the backslash that PonCarpetaPropia adds to "VENTAS" is taken off again
    // before the engine is asked.
    case kTipoOtroMotor: {
      std::string alias(e->Carpeta());
      if (!alias.empty()) alias.pop_back();
      char driver[64];
      if (InicializaBDE() && MotorBDE().TipoAlias(alias.c_str(), driver, sizeof driver))
        return VelStrDup(std::strcmp(driver, "SYBASE") == 0 ? "SQL SERVER" : driver);
      return VelStrDup("VELKO");
    }
    default:
      return VelStrDup("VELKO");
  }
}

// ---- The company configuration ----------------------------------------------

namespace {

constexpr const char* kRuta = "ruta";
constexpr const char* kTipo = "tipo";
constexpr const char* kNombre = "nombre";
constexpr const char* kDescripcion = "descripci\xF3n";

// The entry's own folder: the value with a backslash added when it has no
// final separator.
void PonCarpetaPropia(ARCHIVOS_SYS& e, const char* valor) {
  std::string carpeta(valor);
  if (!plat::EndsWithSep(carpeta)) carpeta += '\\';
  VelFarFree(e.dirPropio);
  e.dirPropio = VelStrDup(carpeta.c_str());
  // Points dir at the entry's own field, which is also how GuardaConfig recognises a folder that
  // came from the configuration.
  e.dir = &e.dirPropio;
}

void QuitaCarpetaPropia(ARCHIVOS_SYS& e) {
  VelFarFree(e.dirPropio);
  e.dir = &BaseLib::subdir;
}

}  // namespace

bool BaseLib::NombreConfig(char* out, std::size_t size) {
  // strnlen keeps the reading inside the fixed arrays even when a program fills them to the last
  // byte. Only the part after the last point is dropped: "GEXWIN.INI" of company 7 becomes
  // "GEXWIN.07".
  std::string_view ini(ArchIni, strnlen(ArchIni, sizeof ArchIni));
  if (const std::size_t punto = ini.rfind('.'); punto != std::string_view::npos) ini = ini.substr(0, punto);
  char empresa[8];
  std::snprintf(empresa, sizeof empresa, ".%02d", num_emp);
  std::string nombre(SubdirExe, strnlen(SubdirExe, sizeof SubdirExe));
  nombre += ini;
  nombre += empresa;
  return plat::CopyFits(out, size, nombre);
}

int BaseLib::GetValEtiq(const ProfileFile& ini, const char* section, const char* key, char* out) {
  // One character more than a value may hold shows a value that would be cut.
  char valor[kLongValorIni + 1];
  const int n = ini.Get(section, key, "", valor, sizeof valor);
  out[0] = '\0';
  if (n <= 0) return 0;
  // The buffer has room for 160 characters, one above the 159 allowed, so a result of 160 means
  // the value is too long.
  if (static_cast<std::size_t>(n) > kMaxValorIni) {
    plat::Diag(std::string("Valor demasiado largo en ") + ini.Name() + " [" + section + "] " + key);
    return 0;
  }
  std::memcpy(out, valor, static_cast<std::size_t>(n) + 1);
  return n;
}

bool BaseLib::LoadConfig() {
  if (!arch_sys) return false;  // no dictionary loaded: nothing to configure
  char archivo[kLongRuta];
  if (!NombreConfig(archivo, sizeof archivo)) return true;
  // The whole configuration comes from one reading of the file.
  const ProfileFile ini(archivo);
  char valor[kLongValorIni];
  for (short i = static_cast<short>(TotArchs - 1); i >= 0; --i) {
    ARCHIVOS_SYS& e = arch_sys[i];
    // Fixed files keep all their dictionary values. DameTipoArchInt has no answer equal to
    // kTipoFijo, so the configuration cannot turn another file into a fixed one.
    if (e.tipo == kTipoFijo) continue;
    const short datos = ArchivoDe(i);
    if (datos < 0) continue;  // an index over a number outside the dictionary
    // An index reads the section of its data file, so both always get the same folder and kind.
    const char* seccion = arch_sys[datos].nombre;

    if (GetValEtiq(ini, seccion, kRuta, valor) > 0) {
      PonCarpetaPropia(e, valor);
    } else {
      QuitaCarpetaPropia(e);
    }

    // A missing key sets the native kind, so a kind from an earlier LoadConfig does not linger.
    e.tipo = GetValEtiq(ini, seccion, kTipo, valor) > 0
                 ? static_cast<unsigned char>(DameTipoArchInt(valor))
                 : static_cast<unsigned char>(kTipoNativo);

    // An index named like its data file shares the configured name and description; one with a
    // different name keeps its own.
    if (e.EsIndice() && std::strcmp(e.nombre, seccion) != 0) continue;
    VelFarFree(e.nomArch);
    if (GetValEtiq(ini, seccion, kNombre, valor) > 0) {
      e.nomArch = VelStrDup(valor);
      e.nomCambiado = 1;
    } else {
      e.nomArch = NombreBase(e.nombre, true);
      e.nomCambiado = 0;
    }
    if (GetValEtiq(ini, seccion, kDescripcion, valor) > 0) {
      VelFarFree(e.descripcion);
      e.descripcion = VelStrDup(valor);
      e.descCambiada = 1;
    }
  }
  return true;
}

bool BaseLib::GuardaConfig() {
  char archivo[kLongRuta];
  if (!NombreConfig(archivo, sizeof archivo)) return false;
  bool ok = true;
  auto escribe = [&](const char* seccion, const char* clave, const char* valor) {
    // The write stands before "&& ok" so that it is still carried out after an earlier one has
    // failed.
    ok = WritePrivateProfileString(seccion, clave, valor, archivo) && ok;
  };
  for (short i = 0; i < TotArchs; ++i) {
    ARCHIVOS_SYS& e = arch_sys[i];
    // Indexes have no section of their own to write, because LoadConfig takes their values from
    // the data file's section.
    if (e.EsIndice()) continue;
    const char* s = e.nombre;

    // A null value removes the key, so a setting that is back at its default disappears from the
    // file.
    escribe(s, kRuta, e.dir == &e.dirPropio && e.dirPropio ? e.dirPropio : nullptr);

    const std::string porOmision = std::string(e.nombre) + "ee";
    // The comparison ignores case, so "clieee" counts as the default name of CLIE and is not
    // stored.
    const bool nombrePropio =
        e.tipo != kTipoFijo && e.nomArch && !plat::EqualNoCase(e.nomArch, porOmision);
    escribe(s, kNombre, nombrePropio ? e.nomArch : nullptr);
    e.nomCambiado = nombrePropio ? 1 : 0;

    escribe(s, kDescripcion, e.descCambiada ? e.descripcion : nullptr);

    if (e.tipo != kTipoNativo && e.tipo != kTipoFijo) {
      char* tipo = DameTipoArchStr(i);
      escribe(s, kTipo, tipo);
      VelFarFree(tipo);
    } else {
      escribe(s, kTipo, nullptr);
    }
  }
  return ok;
}

// ---- The database engine ----------------------------------------------------

void BaseLib::PonMotorBDE(motor::Motor* m) {
  // Must come before the change of g_motor, because Termina goes to whatever MotorBDE answers and
  // has to reach the engine that was started. The pointer is kept without ownership, so the engine
  // must outlive its use here.
  DescargaBDE();
  g_motor = m;
}

motor::Motor& BaseLib::MotorBDE() { return g_motor ? *g_motor : motor::MotorPropio(); }

bool BaseLib::InicializaBDE() {
  // A failed start leaves the flag at 0, so the next call tries again; after a success the engine
  // is not started twice.
  if (!BDECargado && MotorBDE().Inicia(subdir, "0009")) BDECargado = 1;
  return BDECargado == 1;
}

void BaseLib::DescargaBDE() {
  if (!BDECargado) return;
  MotorBDE().Termina();
  BDECargado = 0;
}
