// The statistics catalogue (see catalogo.h).
#include "tools/cifras/catalogo.h"

#include <cstdlib>
#include <cstring>

#include "platform/path.h"
#include "query/definition_names.h"
#include "stats/est_arch_gral_ini.h"
#include "stats/gex_lib.h"
#include "tools/cifras/texto.h"

namespace cifras {
namespace {

// Loads the catalogue of statistics into a list and finds in it the entry that a person typed.
// LeeCatalogo walks the keys upward through EstArchGralIni and fills the vector; BuscaEstadistica
// then searches that vector, going from the most exact match to the loosest. Both return false
// with the reason in *error, and Nombra words an entry for messages.
constexpr short kUltimaClave = 29999;
// Lee answers "do not rebuild" with this mode: a missing catalogue stays
// missing.
constexpr unsigned char kSinRegenerar = 5;

// Five digits at most, so atoi cannot overflow an int; longer digit strings are looked up as
// names.
bool EsNumero(const std::string& s) {
  if (s.empty() || s.size() > 5) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool Empieza(const std::string& texto, const std::string& inicio) {
  return texto.size() >= inicio.size() && plat::EqualNoCase(texto.substr(0, inicio.size()), inicio);
}

}  // namespace

std::string Nombra(const Entrada& e) {
  if (e.clave == 0) return "estad\xEDstica " + e.archivo;
  return "estad\xEDstica " + std::to_string(e.clave) + " \xAB" + e.nombre + "\xBB (" + e.archivo + ")";
}

bool LeeCatalogo(std::vector<Entrada>* entradas, std::string* error) {
  char nombre[kLongNombreDef] = {};
  EstArchGralIni::ArmaNomArchCfg(0, nombre);
  const std::string carpeta(GexLib::Directorio());
  // Checked before the catalogue is opened, so a missing one is reported with its full path.
  if (!plat::Exists(carpeta + nombre)) {
    *error = "no se encuentra el cat\xE1logo de estad\xEDsticas " + carpeta + nombre;
    return false;
  }
  EstArchGralIni cat(nombre, kSinRegenerar);
  short k = 1;
  while (k <= kUltimaClave) {
    const bool conArchivo = cat.Lee(k, nombre);
    const std::string secc = Recorta(cat.GetSecc());
    // The section name is "Estd" and the key; none: no more entries.
    if (secc.size() <= 4) break;
    const short clave = static_cast<short>(std::atoi(secc.c_str() + 4));
    // Lee may answer with a higher key than k, never usefully with a lower one. Stopping here
    // keeps the walk moving forward, and also ends it when no number follows the prefix, as atoi
    // then gives 0.
    if (clave < k) break;
    if (conArchivo) {
      Entrada e;
      e.clave = clave;
      e.nombre = Recorta(cat.GetName());
      e.origen = Recorta(cat.GetOrigen());
      e.archivo = Recorta(cat.GetIni());
      entradas->push_back(e);
    }
    // Goes on after the key found, which skips gaps: if asking for 2 gives Estd5, the next is 6.
    // Entries without a file are passed over but do not end the walk.
    k = static_cast<short>(clave + 1);
  }
  return true;
}

bool BuscaEstadistica(const std::vector<Entrada>& entradas, const std::string& tecleado, Entrada* e,
                      std::string* error) {
  // Converted first because the entries it is compared with are in Windows-1252.
  const std::string t = Recorta(ACp1252(tecleado));
  if (EsNumero(t)) {
    // A number is final: it matches keys only, with leading zeros ignored, so 007 finds 7.
    const int n = std::atoi(t.c_str());
    for (const Entrada& x : entradas)
      if (x.clave == n) return *e = x, true;
    *error = "no hay una estad\xEDstica n\xFAmero " + t + " en el cat\xE1logo";
    return false;
  }
  // Whole matches come before starts, so a name that also begins a longer one can still be chosen.
  for (const Entrada& x : entradas)
    if (plat::EqualNoCase(x.archivo, t) || plat::EqualNoCase(x.nombre, t)) return *e = x, true;
  // A definition file of the folder that the catalogue does not list.
  if (t.find('/') == std::string::npos && t.find('\\') == std::string::npos && t.find('.') != std::string::npos &&
      plat::Exists(std::string(GexLib::Directorio()) + t)) {
    *e = Entrada{0, t, "", t};
    return true;
  }
  const Entrada* unica = nullptr;
  // Counts all matches, since unica may be used only when there is exactly one.
  int cuantas = 0;
  for (const Entrada& x : entradas)
    if (Empieza(x.nombre, t)) {
      unica = &x;
      ++cuantas;
    }
  if (cuantas == 1) return *e = *unica, true;
  *error = cuantas > 1 ? "hay varias estad\xEDsticas que empiezan con \xAB" + t + "\xBB; escriba m\xE1s del nombre"
                       : "no hay una estad\xEDstica \xAB" + t + "\xBB en el cat\xE1logo";
  return false;
}

}  // namespace cifras
