// An INI file of the company data folder (see arch_config_ini.h).
#include "query/arch_config_ini.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/numbers.h"
#include "platform/path.h"
#include "platform/profile.h"

ArchConfigIni::ArchConfigIni(const char* nombre) { status_ = PonPath(nombre) ? 1 : 0; }

// The path is emptied and parte set before the first check, so each failure leaves an empty text
// and a usable pointer. No separator is inserted: subdir has to end with one.
bool RutaDatos(const char* nombre, char (&ruta)[kLongRutaIni], char** parte) {
  ruta[0] = '\0';
  if (parte != nullptr) *parte = ruta;
  if (nombre == nullptr) return false;
  const std::string_view dir = BaseLib::subdir != nullptr ? BaseLib::subdir : "";
  const std::string_view nom = nombre;
  // Equality is refused too, because the NUL needs the last byte.
  if (dir.size() + nom.size() >= kLongRutaIni) return false;
  std::memcpy(ruta, dir.data(), dir.size());
  std::memcpy(ruta + dir.size(), nom.data(), nom.size());
  ruta[dir.size() + nom.size()] = '\0';
  if (parte != nullptr) *parte = ruta + dir.size();
  return true;
}

void CopiaCampo(char* campo, std::size_t n, const char* texto) {
  const std::size_t lon = strnlen(texto, n);
  std::memcpy(campo, texto, lon);
  campo[lon] = '\0';
}

bool ArchConfigIni::PonPath(const char* nombre) { return RutaDatos(nombre, path_, &nombre_); }

bool ArchConfigIni::Existe() const { return path_[0] != '\0' && plat::Exists(path_); }

short ArchConfigIni::LeeClave(const char* seccion, const char* clave, const char* dflt) {
  if (imagen_ != nullptr) return static_cast<short>(imagen_->Get(seccion, clave, dflt, valor_, kLongValorCfg));
  return static_cast<short>(
      GetPrivateProfileString(seccion, clave, dflt, valor_, kLongValorCfg, path_));
}

ArchConfigIni::LecturaUnica::LecturaUnica(ArchConfigIni& archivo)
    : archivo_(archivo), propia_(archivo.imagen_ == nullptr) {
  // A nested reading reuses the outer image, and the outer one alone releases it.
  if (!propia_) return;
  archivo_.imagenExiste_ = archivo_.Existe();
  archivo_.imagen_ = std::make_unique<ProfileFile>(archivo_.path_);
}

ArchConfigIni::LecturaUnica::~LecturaUnica() {
  // A write may have dropped the image already; resetting an empty pointer does nothing.
  if (propia_) archivo_.imagen_.reset();
}

short ArchConfigIni::LeeSeccion(const char* seccion, const char* clave, const char* dflt) {
  short n = 0;
  // Emptied first, so a missing file does not leave the previous key's text behind. A non-empty
  // default counts as read: status 1 does not prove that the key exists.
  valor_[0] = '\0';
  if (imagen_ != nullptr ? imagenExiste_ : Existe()) n = LeeClave(seccion, clave, dflt != nullptr ? dflt : clave);
  status_ = n > 0 ? 1 : 0;
  return n;
}

short ArchConfigIni::EscSeccion(const char* seccion, const char* clave) {
  // The image would still hold the old value after the write, so later reads go back to the file.
  imagen_.reset();
  status_ = path_[0] != '\0' && WritePrivateProfileString(seccion, clave, valor_, path_) ? 1 : 0;
  return status_;
}

void ArchConfigIni::ActFiltroIni(VarEstad*, unsigned char, char&, short) {}

void ArchConfigIni::PonValor(const char* texto, std::size_t n) {
  std::size_t lon = 0;
  if (texto != nullptr) {
    // The second bound protects the buffer when n is larger than it.
    lon = strnlen(texto, std::min(n, sizeof valor_ - 1));
    std::memcpy(valor_, texto, lon);
  }
  valor_[lon] = '\0';
}

void ArchConfigIni::PonValor(short n) { u_numtoa(kNumI16, &n, valor_); }

short ArchConfigIni::ValorNum() const {
  short n = 0;
  u_atonum(kNumI16, valor_, &n, static_cast<int16_t>(std::strlen(valor_)));
  return n;
}
