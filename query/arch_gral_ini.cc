// The catalogue of queries or statistics (see arch_gral_ini.h).
#include "query/arch_gral_ini.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/numbers.h"
#include "base/vel_dat_txt.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "query/definition_names.h"

namespace {

constexpr const char* kSecInformacion = "Informacion";
constexpr int kMaxAusentes = 100;     // Lee gives up after 101 absent keys
constexpr int kRachaRegenera = 13;    // Regenera stops after 13 missing files
constexpr int kHuecoUltClave = 100;   // Borra's scan for the new UltClave

const char* ODosBlancos(const char* campo) { return campo[0] != '\0' ? campo : "  "; }

}  // namespace

bool EsNombreSimple(const char* archivo) {
  if (archivo == nullptr || archivo[0] == '\0') return false;
  const std::string_view a = archivo;
  if (a == "." || a == "..") return false;
  for (char c : a) {
    if (plat::IsSep(c) || c == ':') return false;
  }
  return true;
}

ArchGralIni::ArchGralIni(const char* nombre, unsigned char) { CambArch(nombre); }

// Lee and Regenera start again from key 1 after this, so SetPrimera and firstRegenKey have to be
// set after the call, not before.
void ArchGralIni::CambArch(const char* nombre) {
  status_ = PonPath(nombre) ? 1 : 0;
  isCons_ = nombre != nullptr && (nombre[0] == 'C' || nombre[0] == 'c') ? 1 : 0;
  ultLeida_ = 0;
  firstRegenKey = 0;
}

bool ArchGralIni::PonPath(const char* nombre) { return RutaDatos(nombre, path_, &nombre_); }

bool ArchGralIni::Existe(const char* path) const { return path[0] != '\0' && plat::Exists(path); }

short ArchGralIni::LeeClave(const char* seccion, const char* clave) {
  return static_cast<short>(
      GetPrivateProfileString(seccion, clave, nullptr, valor_, kLongValorCfg, path_));
}

bool ArchGralIni::EscClave(const char* seccion, const char* clave, const char* valor) {
  // A null valor deletes the key and a null clave the whole section, which is how BorraEntrada
  // removes an entry.
  return path_[0] != '\0' && WritePrivateProfileString(seccion, clave, valor, path_);
}

short ArchGralIni::LeeNumero(const char* clave) {
  // Each call overwrites status_, so it tells about the last key read only. It is 1 for any text
  // found, even one whose number is refused: "30000" gives status 1 and the answer 0.
  status_ = LeeClave(kSecInformacion, clave) > 0 ? 1 : 0;
  short n = 0;
  u_atonum(kNumI16, valor_, &n, static_cast<int16_t>(std::strlen(valor_)));
  return n >= 1 && n <= kMaxClave ? n : 0;
}

short ArchGralIni::Esc(short, char*, char*, short) { return status_; }

short ArchGralIni::RegeneraCns(const char*, unsigned char) { return 6; }

bool ArchGralIni::LeeInfGral() {
  if (!Existe(path_)) return false;
  numCons_ = LeeNumero(Prefijo());
  // This read must stay the last one, because the answer below is the status it leaves.
  ultClave_ = LeeNumero("UltClave");
  hayCons_ = numCons_ != 0 ? 1 : 0;
  return status_ != 0;
}

bool ArchGralIni::Lee(const short, const char* nombre) {
  descripcion_[0] = origen_[0] = archivo_[0] = seccion_[0] = '\0';
  // Only the path follows nombre; isCons_ and ultLeida_ keep their values, so changing to another
  // catalogue takes a CambArch first.
  PonPath(nombre);
  if (!Existe(path_)) return false;
  const int desde = ultLeida_ + 1;
  // After key 5, desde is 6 and the keys tried are 6 to 106. Skipped entries use up the same 101
  // tries, and a search that finds nothing leaves ultLeida_ as it was.
  for (int k = desde; k <= kMaxClave && k - desde <= kMaxAusentes; ++k) {
    char sec[20];
    std::snprintf(sec, sizeof sec, "%s%d", Prefijo(), k);
    // A null key lists the section's keys: empty when the section is absent.
    if (GetPrivateProfileString(sec, nullptr, "", valor_, kLongValorCfg, path_) <= 0) continue;
    const short leidos = LeeClave(sec, "Archivo");
    if (leidos > 0 && !EsNombreSimple(valor_)) continue;
    // The key is kept even when Archivo is absent: this call answers false, but the next one goes
    // on after it. GetSecc names the section then, while at the end of the catalogue it gives two
    // blanks.
    ultLeida_ = static_cast<int16_t>(k);
    // valor_ serves every read, so the file name must be copied before Descripcion overwrites it.
    CopiaCampo(archivo_, sizeof archivo_ - 1, valor_);
    CopiaCampo(seccion_, sizeof seccion_ - 1, sec);
    LeeClave(sec, "Descripcion");
    CopiaCampo(descripcion_, sizeof descripcion_ - 1, valor_);
    LeeClave(sec, "Origen");
    CopiaCampo(origen_, sizeof origen_ - 1, valor_);
    hayCons_ = leidos > 0 ? 1 : 0;
    return hayCons_ != 0;
  }
  return false;
}

void ArchGralIni::Regenera(const char* nombre, unsigned char modo) {
  if (!isCons_ || RegeneraCns(nombre, modo) != 6) return;
  int encontrados = 0;
  int racha = 0;
  char num[16];
  for (int k = firstRegenKey + 1; k <= kMaxClave; ++k) {
    char arch[kLongNombreDef];
    char ruta[kLongRutaIni];
    ArmaNombreArch(static_cast<short>(k), isCons_, arch, nullptr);
    if (RutaDatos(arch, ruta) && Existe(ruta)) {
      ++encontrados;
      racha = 0;
      char sec[20];
      std::snprintf(sec, sizeof sec, "%s%d", Prefijo(), k);
      EscClave(sec, "Descripcion", "Consulta Regenerada");
      EscClave(sec, "Origen", "Usuario");
      EscClave(sec, "Archivo", arch);
    } else if (++racha == kRachaRegenera) {
      // At the 13th miss in a row, k - 13 is the last key found, or firstRegenKey when there was
      // none. Files 1, 2 and 5 end the loop at key 18 and give 5.
      EscUltClave(k - kRachaRegenera);
      break;
    }
  }
  // Keys 1 to firstRegenKey are counted without being looked at: firstRegenKey 1 and one file
  // found give 2.
  std::snprintf(num, sizeof num, "%d", firstRegenKey + encontrados);
  EscClave(kSecInformacion, Prefijo(), num);
}

bool ArchGralIni::BorraEntrada(const char* seccion, const char* definicion) {
  const int cuenta = LeeNumero(Prefijo()) - 1;
  // TeniaUltClave compares with this value afterwards. It also moves Lee to the highest key, so a
  // caller still listing entries must use SetPrimera.
  ultLeida_ = LeeNumero("UltClave");
  if (definicion != nullptr && Existe(definicion)) {
    VelDatTxt txt(definicion, 255);
    txt.Borra();
  }
  char num[16];
  std::snprintf(num, sizeof num, "%d", cuenta);
  EscClave(kSecInformacion, Prefijo(), num);
  return seccion != nullptr && EscClave(seccion, nullptr, nullptr);
}

bool ArchGralIni::TeniaUltClave(const char* seccion) const {
  // Both prefixes have four letters, so "Cons12" gives 12.
  return seccion != nullptr && std::strlen(seccion) > 4 && std::atoi(seccion + 4) == ultLeida_;
}

void ArchGralIni::EscUltClave(int clave) {
  char num[16];
  std::snprintf(num, sizeof num, "%d", clave);
  EscClave(kSecInformacion, "UltClave", num);
}

bool ArchGralIni::Borra(const char* seccion, const char* archivo) {
  char ruta[kLongRutaIni];
  // A name refused here spares the file only; the count and the section change all the same.
  const bool hay = EsNombreSimple(archivo) && RutaDatos(archivo, ruta);
  const bool borrada = BorraEntrada(seccion, hay ? ruta : nullptr);
  if (TeniaUltClave(seccion)) {
    int ult = 0;
    // The scan looks at definition files, not sections, so it must come after BorraEntrada has
    // deleted the file. It ends after 100 missing keys in a row, and ult stays 0 if none was
    // found.
    for (int k = 1; k <= kMaxClave && k - ult <= kHuecoUltClave; ++k) {
      char arch[kLongNombreDef];
      ArmaNombreArch(static_cast<short>(k), isCons_, arch, nullptr);
      if (RutaDatos(arch, ruta) && Existe(ruta)) ult = k;
    }
    EscUltClave(ult);
  }
  return borrada;
}

const char* ArchGralIni::GetName() const { return ODosBlancos(descripcion_); }
const char* ArchGralIni::GetOrigen() const { return ODosBlancos(origen_); }
const char* ArchGralIni::GetSecc() const { return ODosBlancos(seccion_); }
