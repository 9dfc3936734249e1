// Fuzz target: instala.ini of any content as the HotSync queueing reads it.
// The database is always queued. The viewer velkodb.prc is queued too
// exactly when Se_copia of [Instala] begins with "Si"; then Se_copia reads
// "No" afterwards and every other key of the file gives what it gave before;
// otherwise the file is left byte for byte as it was.
//
// Input: the file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/profile_contents.h"
#include "fuzz/scratch_file.h"
#include "palm/pdb_writer.h"
#include "platform/path.h"
#include "platform/profile.h"

namespace {

constexpr size_t kMaxInput = 16 * 1024;

void Pon(const std::string& path, const std::string& bytes) {
  if (!fuzz::WriteWhole(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) __builtin_trap();
}

std::string Contenido(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A run folder (the working folder while the queueing runs) with a database
// and the viewer, and a Palm Desktop of one user "Ventas".
const std::string& Carpeta() {
  static const std::string dir = [] {
    const std::string d = fuzz::ScratchFolder();
    const std::string palm = d + "Palm";
    std::filesystem::create_directories(palm + "/VentasU");
    // users.dat: the count, 12 bytes, then id, name and folder of each user.
    std::string users(1, '\1');
    users += std::string(12, '\0');
    users += std::string("\xD2\x04\0\0", 4) + '\6' + "Ventas" + '\7' + "VentasU" + std::string(12, '\0');
    Pon(palm + "/users.dat", users);
    Pon(d + "registry.reg", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Palm Computing\\Pilot Desktop\\Core]\n"
                            "\"Path\"=\"" + palm + "\"\n\n"
                            "[HKEY_CURRENT_USER\\Software\\Palm Computing\\Pilot Desktop\\HotSync Manager]\n");
    ::setenv("GEX_REGISTRY", (d + "registry.reg").c_str(), 1);
    Pon(d + "Consulta.pdb", "base de datos");
    Pon(d + "velkodb.prc", "visor");
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::string& dir = Carpeta();
  const std::string ini = dir + "instala.ini";
  const std::string visor = dir + "Palm/VentasU/install/velkodb.prc";
  if (!fuzz::WriteWhole(ini, data, size)) return 0;
  std::filesystem::remove(visor);

  const std::string antes = Contenido(ini);
  const fuzz::ProfileContents claves = fuzz::ReadProfile(ini);
  char copia[4] = {};
  GetPrivateProfileString("Instala", "Se_copia", "No", copia, sizeof copia, ini.c_str());
  const bool seCopia = copia[0] == 'S' && copia[1] == 'i';

  PdbWriter w;
  std::snprintf(w.name, sizeof w.name, "Consulta");
  std::snprintf(w.palmUser, sizeof w.palmUser, "Ventas");
  {
    fuzz::InScratchFolder aqui;
    if (w.InstallForHotSync() != 1) __builtin_trap();
  }
  if (std::filesystem::exists(visor) != seCopia) __builtin_trap();
  if (!seCopia) {
    if (Contenido(ini) != antes) __builtin_trap();
    return 0;
  }
  if (fuzz::ProfileValue(ini, "Instala", "Se_copia") != "No") __builtin_trap();
  for (const auto& [nombre, valor] : claves) {
    if (plat::EqualNoCase(nombre.first, "Instala") && plat::EqualNoCase(nombre.second, "Se_copia")) continue;
    if (fuzz::ProfileValue(ini, nombre.first, nombre.second) != valor) __builtin_trap();
  }
  return 0;
}
