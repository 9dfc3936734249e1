// Another process for the tests of what holds between processes (sharing
// modes, record locks, writers side by side), the same on Linux and Windows:
// this test program started again through plat::StartProgram (posix_spawn,
// CreateProcess) to play one role, and the steps of both met through marker
// files in a folder both see.
//
//   // At namespace scope: the role, run instead of the tests when this
//   // program is started for it.
//   const bool kBloquea = RegistraPapel("bloquea", [](const Papel& p) {
//     ... p.Avisa("listo"); p.Aguarda("sigue"); ... return 0;
//   });
//   TEST(...) {
//     OtroProceso otro("bloquea", dir.path());
//     ASSERT_TRUE(otro.Aguarda("listo"));
//     ... otro.Avisa("sigue"); EXPECT_EQ(otro.Fin(), 0);
//   }
//
// The role's answer (0 when all went well) is the number that Fin gives back;
// a wait that lasts more than kPlazoSegundos fails instead of hanging.
#pragma once
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/process.h"

inline constexpr int kPlazoSegundos = 60;

// What a role and the test that started it share: the folder of the markers.
class Papel {
 public:
  explicit Papel(std::string carpeta, std::string argumento = "")
      : carpeta_(std::move(carpeta)), argumento_(std::move(argumento)) {}
  // Leaves the marker name for the other side.
  void Avisa(const std::string& nombre, const std::string& texto = "") const {
    plat::ReplaceFile(Marca(nombre), texto);
  }
  // Whether the other side has left the marker.
  bool Esta(const std::string& nombre) const { return std::filesystem::exists(Marca(nombre)); }
  // Waits for the other side's marker: false after the time allowed.
  bool Aguarda(const std::string& nombre) const {
    const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(kPlazoSegundos);
    while (!Esta(nombre)) {
      if (std::chrono::steady_clock::now() > hasta) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // What the marker holds ("" when there is none).
  std::string Lee(const std::string& nombre) const {
    std::ifstream in(Marca(nombre), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  const std::string& Carpeta() const { return carpeta_; }
  // What the test gave this process besides the role (one of several
  // processes of the same role tells itself apart by it).
  const std::string& Argumento() const { return argumento_; }
  // The marker of the role's end.
  static std::string MarcaFin(const std::string& papel, const std::string& argumento) {
    return "fin." + papel + "." + argumento;
  }

 private:
  std::string Marca(const std::string& nombre) const { return carpeta_ + "/" + nombre + ".marca"; }
  std::string carpeta_;
  std::string argumento_;
};

inline constexpr const char* kVariablePapel = "GEX_PRUEBA_PAPEL";
inline constexpr const char* kVariableCarpeta = "GEX_PRUEBA_CARPETA";
inline constexpr const char* kVariableArgumento = "GEX_PRUEBA_ARGUMENTO";

// Runs the role and ends the process when this program was started for it
// (its name in GEX_PRUEBA_PAPEL); otherwise does nothing. Called from the
// initialisation of a namespace-scope constant, before the tests start.
inline bool RegistraPapel(const char* nombre, const std::function<int(const Papel&)>& papel) {
  const char* pedido = std::getenv(kVariablePapel);
  const char* carpeta = std::getenv(kVariableCarpeta);
  if (!pedido || !carpeta || std::string(pedido) != nombre) return true;
  const char* argumento = std::getenv(kVariableArgumento);
  Papel p(carpeta, argumento ? argumento : "");
  const int respuesta = papel(p);
  p.Avisa(Papel::MarcaFin(nombre, p.Argumento()), std::to_string(respuesta));
  std::_Exit(0);
}

// This program started again for role papel, with carpeta for the markers.
class OtroProceso {
 public:
  OtroProceso(const std::string& papel, const std::string& carpeta, const std::string& argumento = "")
      : fin_(Papel::MarcaFin(papel, argumento)), papel_(carpeta, argumento) {
    setenv(kVariablePapel, papel.c_str(), 1);
    setenv(kVariableCarpeta, carpeta.c_str(), 1);
    setenv(kVariableArgumento, argumento.c_str(), 1);
    pid_ = plat::StartProgram(plat::ThisProgram());
    unsetenv(kVariablePapel);
    unsetenv(kVariableCarpeta);
    unsetenv(kVariableArgumento);
  }
  ~OtroProceso() { Fin(); }
  OtroProceso(const OtroProceso&) = delete;
  OtroProceso& operator=(const OtroProceso&) = delete;

  bool Empezo() const { return pid_ != 0; }
  bool Aguarda(const std::string& marca) const { return pid_ != 0 && papel_.Aguarda(marca); }
  void Avisa(const std::string& marca) const { papel_.Avisa(marca); }
  const Papel& Marcas() const { return papel_; }

  // Waits for the role's end: its answer, or -1 when it did not start or end
  // in the time allowed.
  int Fin() {
    if (pid_ == 0) return -1;
    if (!terminado_) {
      terminado_ = true;
      respuesta_ = papel_.Aguarda(fin_) ? std::atoi(papel_.Lee(fin_).c_str()) : -1;
      // Gone, with every file it had open.
      if (!plat::WaitProgram(pid_, kPlazoSegundos * 1000)) respuesta_ = -1;
    }
    return respuesta_;
  }

 private:
  std::string fin_;
  Papel papel_;
  pid_t pid_ = 0;
  bool terminado_ = false;
  int respuesta_ = -1;
};
