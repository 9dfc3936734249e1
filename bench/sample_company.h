// What the benchmarks that run over a generated company share: their command
// line (--scale N, --dir FOLDER, --keep) and the run of the gexgen program
// that lies beside them (build/bin) into a fresh folder.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

struct SampleCompany {
  long escala;
  std::string dir = "/tmp";
  bool guarda = false;      // --keep: the folder stays after the run
  std::filesystem::path out;  // the company's folder
  double segundos = 0;      // the time gexgen took

  // Reads the command line; false (after the usage line) when it is wrong.
  bool Opciones(int argc, char** argv, long escalaPorOmision) {
    escala = escalaPorOmision;
    for (int i = 1; i < argc; ++i) {
      if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) escala = std::atol(argv[++i]);
      else if (!std::strcmp(argv[i], "--dir") && i + 1 < argc) dir = argv[++i];
      else if (!std::strcmp(argv[i], "--keep")) guarda = true;
      else {
        std::fprintf(stderr, "usage: %s [--scale N] [--dir FOLDER] [--keep]\n", argv[0]);
        return false;
      }
    }
    return true;
  }

  // Writes the company into DIR/NAME_PID with gexgen; false when it fails.
  bool Genera(const char* nombre) {
    namespace fs = std::filesystem;
    const fs::path gexgen = fs::read_symlink("/proc/self/exe").parent_path() / "gexgen";
    out = fs::absolute(dir + "/" + nombre + "_" + std::to_string(::getpid()));
    const std::string cmd =
        gexgen.string() + " --out " + out.string() + " --scale " + std::to_string(escala) + " >/dev/null";
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (WIFEXITED(rc) && WEXITSTATUS(rc) == 0) return true;
    std::fprintf(stderr, "gexgen failed: %s\n", cmd.c_str());
    return false;
  }

  // Removes the folder unless --keep was given.
  void Limpia() const {
    if (!guarda) std::filesystem::remove_all(out);
  }
};
