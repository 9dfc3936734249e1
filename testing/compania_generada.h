// Test support: a sample company written by gexgen into a temporary folder
// once per test program, and cifras run there as a process, its standard
// output and error caught.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/programa.h"
#include "testing/test_dir.h"

extern char** environ;

namespace cifras_prueba {

namespace fs = std::filesystem;

inline std::string Programa(const char* nombre) { return (CarpetaProgramas() / nombre).string(); }

inline std::string Lee(const fs::path& p) { return ReadBytes(p); }

struct Resultado {
  int codigo = -1;
  std::string salida;
  std::string errores;
};

// The program run in `carpeta` with the arguments; -1 when it could not start.
inline Resultado Corre(const std::string& programa, const std::string& carpeta, const std::vector<std::string>& args) {
  Resultado r;
  const std::string out = carpeta + "/.salida", err = carpeta + "/.errores";
  posix_spawn_file_actions_t acc;
  posix_spawn_file_actions_init(&acc);
  posix_spawn_file_actions_addchdir_np(&acc, carpeta.c_str());
  posix_spawn_file_actions_addopen(&acc, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&acc, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv{const_cast<char*>(programa.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, programa.c_str(), &acc, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acc);
  if (rc != 0) return r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : 200;
  r.salida = Lee(out);
  r.errores = Lee(err);
  fs::remove(out);
  fs::remove(err);
  return r;
}

// The company of gexgen --scale 1 --seed 1, made once.
class CompaniaGenerada {
 public:
  static const CompaniaGenerada& Una() {
    static CompaniaGenerada c;
    return c;
  }
  const std::string& Carpeta() const { return dir_.path(); }
  std::string Datos() const { return dir_.path() + "/datos/"; }
  bool Lista() const { return ok_; }

  Resultado Cifras(const std::vector<std::string>& args) const { return Corre(Programa("cifras"), Carpeta(), args); }

 private:
  CompaniaGenerada() {
    const Resultado r = Corre(Programa("gexgen"), dir_.path(), {"--out", dir_.path(), "--scale", "1", "--seed", "1"});
    ok_ = r.codigo == 0;
  }
  TestDir dir_;
  bool ok_ = false;
};

}  // namespace cifras_prueba
