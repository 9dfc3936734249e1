// gexpalm run over a company as cron runs it, for the reliability tests of
// engine tables: its exit code and standard error, and the databases it
// queued for the handheld.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

// Starts gexpalm in empresa without waiting for it: its pid; its standard
// error goes to the file err. EsperaPrograma gives its exit code.
inline pid_t ArrancaGexpalm(const std::string& empresa, const std::string& registro, const std::string& err) {
  const std::string programa = (CarpetaProgramas() / "gexpalm").string();
  const pid_t p = ::fork();
  if (p == 0) {
    if (::chdir(empresa.c_str()) != 0) ::_exit(120);
    ::setenv("GEX_REGISTRY", registro.c_str(), 1);
    if (std::FILE* f = std::fopen(err.c_str(), "w")) ::dup2(::fileno(f), 2);
    if (std::FILE* nulo = std::fopen("/dev/null", "w")) ::dup2(::fileno(nulo), 1);
    ::execl(programa.c_str(), "gexpalm", "0", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return p;
}

inline int EsperaPrograma(pid_t p) {
  int st = 0;
  if (::waitpid(p, &st, 0) != p) return -1;
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}
