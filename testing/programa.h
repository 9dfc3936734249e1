// The built programs run as a person runs them, for the tests of the tools
// and of gexpalm: the folder of the programs, and one run through the shell
// with what it wrote and its exit code.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/test_dir.h"

// The folder of the built programs: GEX_BIN_DIR, or bin/ of the working
// folder (tests run in the build folder).
inline std::filesystem::path CarpetaProgramas() {
  const char* bin = std::getenv("GEX_BIN_DIR");
  return std::filesystem::absolute(bin ? bin : "bin");
}

struct Corrida {
  int code = -1;     // the exit code, -1 when it did not end normally
  std::string out;   // what it wrote on the streams asked for
};

// Which streams Corre keeps.
enum class Flujos { kAmbos, kSoloError };

// Runs program of the built programs with args (shell words); antes, when
// given, runs first in the same shell (a cd, variables of the run).
inline Corrida CorrePrograma(const std::string& programa, const std::string& args,
                             Flujos flujos = Flujos::kAmbos, const std::string& antes = "") {
  const std::string cmd = "{ " + (antes.empty() ? "" : antes + " ") + "'" +
                          (CarpetaProgramas() / programa).string() + "' " + args +
                          (flujos == Flujos::kAmbos ? " 2>&1; }" : " 2>&1 >/dev/null; }");
  Corrida r;
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int st = ::pclose(p);
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// The bytes of a file ("" when it cannot be read).
inline std::string LeeArchivo(const std::filesystem::path& p) { return ReadBytes(p); }
