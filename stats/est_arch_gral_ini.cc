// The statistics engine's catalogue (see est_arch_gral_ini.h).
#include "stats/est_arch_gral_ini.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/base_lib.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "query/definition_names.h"
#include "stats/gex_lib.h"
#include "stats/tablas_fuente.h"

namespace {

constexpr const char* kSecInformacion = "Informacion";
// The two answers of RegeneraEst and RegeneraCns. Regenera goes on to look for definition files
// only after kRegenera.
constexpr short kNoRegenera = 7;
constexpr short kRegenera = 6;
constexpr unsigned char kModoSinRegenerar = 5;
constexpr int kPrimeraClaveUsuario = 9;
constexpr int kRachaRegenera = 9;     // Regenera stops when a run of missing files exceeds it
constexpr int kMaxAusentes = 100;     // Lee gives up when more keys than this are absent
constexpr int kHuecoUltClave = 100;   // Borra's scan for the new UltClave
constexpr std::size_t kLongPrueba = 10;  // Lee's test of a section reads this much

// One predefined entry. Its place in the table plus one is its key, so reordering a table
// renumbers the sections written from it.
struct Predefinida {
  const char* descripcion;
  const char* origen;
  const char* plantilla;
};

constexpr Predefinida kEstadisticas[] = {
    {"Estad\xEDstica de ventas mensuales", "Facturas", "GEX00001.E01"},
    {"Estadistica de mlientes m\xE1s importantes", "Clientes", "GEX00002.E01"},
    {"Estadistica de productos m\xE1s vendidos", "Facturas", "GEX00003.E01"},
    {"Estadistica de productos rentables", "Movs. Inve", "GEX00004.E01"},
    {"Estadistica de Periodos de mejor venta", "Facturas", "GEX00005.E01"},
    {"Estadistica de Proveedores m\xE1s importantes", "Proveedores", "GEX00006.E01"},
    {"Estadistica de Productos m\xE1s comprados", "Movs. Inve", "GEX00007.E01"},
    {"Estadistica de Compras mensuales", "Compras", "GEX00008.E01"},
};

// Keys 4-7 point to the templates numbered 5-8.
constexpr Predefinida kConsultas[] = {
    {"Consulta de Clientes", "Clientes", "GEX00001.C01"},
    {"Consulta de Proveedores", "Proveedores", "GEX00002.C01"},
    {"Consulta de Facturas", "Facturas", "GEX00003.C01"},
    {"Consulta de Compras", "Compras", "GEX00005.C01"},
    {"Consulta de Inventarios", "Inventarios", "GEX00006.C01"},
    {"Consulta de Movimientos al Inventario", "Movs. Inve", "GEX00007.C01"},
    {"Consulta de Multialmac\xE9n", "Multialmac\xE9n", "GEX00008.C01"},
};

struct Origen {
  short tabla;
  const char* nombre;
};
constexpr Origen kOrigenes[] = {
    {kTablaClie, "Clientes"},    {kTablaProv, "Proveedores"}, {kTablaFact, "Facturas"},
    {kTablaInve, "Inventarios"}, {kTablaMinv, "Movs. Inve"},  {kTablaComp, "Compras"},
    {kTablaVend, "Vendedores"},  {kTablaMult, "Multialmac\xE9n"},
};

// Takes the table number with either sign, because Esc receives a negative one for a rewrite. Null
// means that the table is not listed as a source, and Esc then stops before writing.
const char* NombreOrigen(short tabla) {
  const int t = tabla < 0 ? -tabla : tabla;
  for (const Origen& o : kOrigenes)
    if (o.tabla == t) return o.nombre;
  return nullptr;
}

void Escribe(const char* ruta, const char* seccion, const char* clave, const char* valor) {
  WritePrivateProfileString(seccion, clave, valor, ruta);
}

// The profile functions store text, so numbers go through a decimal string.
void EscribeNumero(const char* ruta, const char* seccion, const char* clave, int n) {
  char num[16];
  std::snprintf(num, sizeof num, "%d", n);
  Escribe(ruta, seccion, clave, num);
}

// The predefined entries into the catalogue at ruta.
void EscribePredefinidas(const char* ruta, const char* prefijo, const Predefinida* e, int n) {
  EscribeNumero(ruta, kSecInformacion, prefijo, n);
  for (int k = 1; k <= n; ++k, ++e) {
    char sec[20];
    std::snprintf(sec, sizeof sec, "%s%d", prefijo, k);
    char plantilla[kLongNombreDef];
    char archivo[kLongNombreDef];
    std::snprintf(plantilla, sizeof plantilla, "%s", e->plantilla);
    // The definition number comes from the template, not from the key k: the fourth query has the
    // template GEX00005.C01 and gets GEX01005.C01 when the current numbers turn GEX00001.E01 into
    // GEX01001.E01.
    ArmaNombreArch(static_cast<short>(k), 0, archivo, plantilla);
    Escribe(ruta, sec, "Descripcion", e->descripcion);
    Escribe(ruta, sec, "Origen", e->origen);
    Escribe(ruta, sec, "Archivo", archivo);
  }
}

}  // namespace

// CambArch must come first: it sets path_, which is tested next, and isCons_, which decides what
// Regenera writes. With mode 5 Regenera is entered but returns at once, since the predefined step
// answers 7, so no catalogue appears.
EstArchGralIni::EstArchGralIni(const char* nombre, unsigned char modo) : ArchGralIni(nombre, 0) {
  CambArch(nombre);
  if (!Existe(path_) || modo == kModoSinRegenerar) {
    char ruta[kLongRutaIni];
    std::memcpy(ruta, path_, sizeof ruta);
    Regenera(ruta, modo);
  }
}

// Joins the two parts without adding a separator, so the folder must already end in one. ruta is
// emptied first, which leaves an empty string for a null or too long name.
bool EstArchGralIni::RutaEst(const char* nombre, char (&ruta)[kLongRutaIni]) {
  ruta[0] = '\0';
  if (nombre == nullptr) return false;
  const std::string_view dir = GexLib::Directorio();
  const std::string_view nom = nombre;
  // Equality is refused as well, because the closing NUL needs a byte: 12 characters of folder and
  // 12 of name take 25 bytes.
  if (dir.size() + nom.size() >= kLongRutaIni) return false;
  std::memcpy(ruta, dir.data(), dir.size());
  std::memcpy(ruta + dir.size(), nom.data(), nom.size());
  ruta[dir.size() + nom.size()] = '\0';
  return true;
}

void EstArchGralIni::CambArch(const char* nombre) {
  ultLeida_ = 0;
  isCons_ = nombre != nullptr && (nombre[0] == 'C' || nombre[0] == 'c') ? 1 : 0;
  status_ = RutaEst(nombre, path_) ? 1 : 0;
  // nombre_ points into path_, just after the folder, and owns no storage. When the path did not
  // fit it points at the start of the empty path_.
  nombre_ = path_ + (status_ != 0 ? GexLib::Directorio().size() : 0);
}

// Builds the name from the key and the kind of catalogue, so CambArch must have set isCons_
// before. It only tests that the file is there and does not read it.
bool EstArchGralIni::ExisteDefinicion(short clave) const {
  char arch[kLongNombreDef];
  char ruta[kLongRutaIni];
  ArmaNombreArch(clave, isCons_, arch, nullptr);
  return RutaEst(arch, ruta) && Existe(ruta);
}

void EstArchGralIni::ArmaNomArchCfg(unsigned char esConsulta, char* destino) {
  if (destino == nullptr) return;
  std::snprintf(destino, kLongNombreDef, "%s%2.2d.C%2.2d", esConsulta ? "CONSUL" : "ESTADI",
                GexLib::g_num_usr, BaseLib::num_emp);
}

// ---- Regeneration ---------------------------------------------------------------

short EstArchGralIni::RegeneraEst(const char* nombre, unsigned char modo) {
  if (modo == kModoSinRegenerar) return kNoRegenera;
  EscribePredefinidas(nombre, "Estd", kEstadisticas, static_cast<int>(std::size(kEstadisticas)));
  return kRegenera;
}

short EstArchGralIni::RegeneraCns(const char* nombre, unsigned char modo) {
  if (modo == kModoSinRegenerar) return kNoRegenera;
  EscribePredefinidas(nombre, "Cons", kConsultas, static_cast<int>(std::size(kConsultas)));
  return kRegenera;
}

// Writes the predefined entries, then walks the keys from 9 up and registers each definition file
// it finds. Files numbered below 9 are not looked at. nombre is the full path of the catalogue,
// whereas the definition files are looked for in the host's folder.
void EstArchGralIni::Regenera(const char* nombre, unsigned char modo) {
  if ((isCons_ ? RegeneraCns(nombre, modo) : RegeneraEst(nombre, modo)) != kRegenera) return;
  int encontrados = 0;
  int racha = 0;
  for (int k = kPrimeraClaveUsuario; k <= kMaxClave; ++k) {
    if (ExisteDefinicion(static_cast<short>(k))) {
      ++encontrados;
      racha = 0;
      char sec[20];
      char arch[kLongNombreDef];
      std::snprintf(sec, sizeof sec, "%s%d", Prefijo(), k);
      ArmaNombreArch(static_cast<short>(k), isCons_, arch, nullptr);
      Escribe(nombre, sec, "Descripcion",
              isCons_ ? "Consulta Regenerada" : "Estad\xEDstica Regenerada");
      Escribe(nombre, sec, "Origen", "Usuario");
      Escribe(nombre, sec, "Archivo", arch);
    } else if (++racha > kRachaRegenera) {
      // k minus the run is the key before the run. With files for 9 and 12, keys 13 to 22 are
      // absent; at 22 the run is 10 and UltClave becomes 12. With no files the scan stops at 18
      // and writes 8.
      EscribeNumero(nombre, kSecInformacion, "UltClave", k - racha);
      break;
    }
  }
  // The entries written: the predefined ones (eight statistics or seven
  // queries) and the definition files found.
  const int predefinidas = static_cast<int>(isCons_ ? std::size(kConsultas) : std::size(kEstadisticas));
  EscribeNumero(nombre, kSecInformacion, Prefijo(), encontrados + predefinidas);
}

// ---- Reading ----------------------------------------------------------------------

bool EstArchGralIni::Lee(const short inicio, const char* nombre) {
  // Emptied before anything can fail, so a false answer does not leave the texts of an earlier
  // entry behind.
  descripcion_[0] = origen_[0] = archivo_[0] = seccion_[0] = '\0';
  std::memset(valor_, 0, kLongPrueba);
  // Only the path follows nombre here. The section prefix still comes from the isCons_ set by
  // CambArch.
  RutaEst(nombre, path_);
  if (!Existe(path_)) return false;
  for (int k = inicio; k <= kMaxClave; ++k) {
    // Starting from 1, keys 1 to 101 are tried and the search gives up at 102.
    if (k - inicio > kMaxAusentes) return false;
    char sec[20];
    std::snprintf(sec, sizeof sec, "%s%d", Prefijo(), k);
    // A null key lists the section's keys: nothing when it is absent.
    status_ = GetPrivateProfileString(sec, nullptr, "", valor_, kLongPrueba, path_) > 0 ? 1 : 0;
    if (status_ == 0) continue;
    const short leidos = LeeClave(sec, "Archivo");
    // An entry without Archivo gets past this test: it ends the search with its texts filled in,
    // and Lee answers false through hayCons_.
    if (leidos > 0 && !EsNombreSimple(valor_)) continue;
    // Copied at once, because each LeeClave below reuses valor_.
    CopiaCampo(archivo_, sizeof archivo_ - 1, valor_);
    // The entry's key minus one: reading Estd8 leaves 7.
    ultLeida_ = static_cast<int16_t>(k - 1);
    LeeClave(sec, "Descripcion");
    CopiaCampo(descripcion_, sizeof descripcion_ - 1, valor_);
    LeeClave(sec, "Origen");
    CopiaCampo(origen_, sizeof origen_ - 1, valor_);
    hayCons_ = leidos > 0 ? 1 : 0;
    CopiaCampo(seccion_, sizeof seccion_ - 1, sec);
    std::snprintf(valor_, kLongValorCfg, "%s", sec);
    return hayCons_ != 0;
  }
  return false;
}

// ---- Writing ----------------------------------------------------------------------

short EstArchGralIni::Esc(short tabla, char* descripcion, char* archivo, short clave) {
  const char* origen = NombreOrigen(tabla);
  if (origen == nullptr || archivo == nullptr) return 0;
  CopiaCampo(origen_, sizeof origen_ - 1, origen);
  // Refreshes ultClave_ and numCons_ from the file before the new key and the new count are worked
  // out from them.
  LeeInfGral();
  // An UltClave of 3 gives 9, which keeps the predefined keys free; 12 gives 13.
  const short nueva = static_cast<short>(ultClave_ < kPrimeraClaveUsuario ? kPrimeraClaveUsuario
                                                                          : ultClave_ + 1);
  char sec[20];
  const char* nombreArch = archivo;
  char arch[kLongNombreDef] = {};
  bool existe = true;
  if (tabla > 0) {
    const short k = clave != 0 ? clave : nueva;
    std::snprintf(sec, sizeof sec, "%s%d", Prefijo(), k);
    // A key passed by the caller counts as existing when its section has an Origen. A key chosen
    // here is taken as new without looking.
    existe = clave != 0 && LeeClave(sec, "Origen") > 0;
    if (archivo[0] == '\0') {
      ArmaNombreArch(k, isCons_, arch, nullptr);
      // nombreArch points at this same buffer, so filling archivo also supplies the name written
      // under Archivo below.
      std::memcpy(archivo, arch, std::strlen(arch) + 1);
    }
  } else {
    // For a rewrite archivo holds the section name. existe stays true, so the file name, the count
    // and UltClave are left alone.
    CopiaCampo(sec, sizeof sec - 1, archivo);
  }
  EscClave(sec, "Descripcion", descripcion != nullptr ? descripcion : "");
  EscClave(sec, "Origen", origen);
  if (!existe) {
    EscClave(sec, "Archivo", nombreArch);
    CopiaCampo(archivo_, sizeof archivo_ - 1, nombreArch);
    char num[16];
    std::snprintf(num, sizeof num, "%d", numCons_ + 1);
    EscClave(kSecInformacion, Prefijo(), num);
    EscUltClave(clave != 0 ? ultClave_ : nueva);
  }
  // Read again so that the members match what has just been written; a second Esc then takes the
  // next key.
  LeeInfGral();
  return status_;
}

bool EstArchGralIni::Borra(const char* seccion, const char* archivo) {
  char ruta[kLongRutaIni];
  // The plain-name test comes first, so a name with a folder never becomes a path. BorraEntrada
  // then gets null and has no file to delete.
  const bool hay = EsNombreSimple(archivo) && RutaEst(archivo, ruta);
  const bool borrada = BorraEntrada(seccion, hay ? ruta : nullptr);
  // Comes after BorraEntrada, so that the file just deleted is not found again by the scan below.
  if (TeniaUltClave(seccion)) {
    int ult = ultLeida_ - 1;
    for (int k = 1; k <= kMaxClave; ++k) {
      // Each file found replaces ult, even with a lower key than the starting value. With 9 as the
      // highest file left, the scan goes on to 110, where 110 - 9 exceeds 100, and keeps 9. With
      // no file at all the starting value stays.
      if (ExisteDefinicion(static_cast<short>(k)))
        ult = k;
      else if (k - ult > kHuecoUltClave)
        break;
    }
    ultLeida_ = static_cast<int16_t>(ult);
    EscUltClave(ult);
  }
  return borrada;
}
