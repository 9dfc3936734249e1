// gexpalm run over a company as cron runs it, for the reliability tests of
// engine tables: its exit code and standard error, and the databases it
// queued for the handheld.
#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "testing/programa.h"

// Runs gexpalm in the company folder empresa with the registry file
// registro; out holds its standard error.
inline Corrida CorreGexpalm(const std::string& empresa, const std::string& registro) {
  return CorrePrograma("gexpalm", "0", Flujos::kSoloError, "cd '" + empresa + "' && GEX_REGISTRY='" + registro + "'");
}

// The databases queued in the company: name → bytes.
inline std::map<std::string, std::string> Encoladas(const std::string& empresa) {
  std::map<std::string, std::string> out;
  const std::filesystem::path cola = std::filesystem::path(empresa) / "Palm" / "Ventas" / "install";
  std::error_code ec;
  for (const auto& f : std::filesystem::directory_iterator(cola, ec))
    if (f.path().extension() == ".pdb") out[f.path().filename().string()] = LeeArchivo(f.path());
  return out;
}

inline void VaciaCola(const std::string& empresa) {
  const std::filesystem::path cola = std::filesystem::path(empresa) / "Palm" / "Ventas" / "install";
  std::error_code ec;
  for (const auto& f : std::filesystem::directory_iterator(cola, ec))
    if (f.path().extension() == ".pdb") std::filesystem::remove(f.path(), ec);
}
