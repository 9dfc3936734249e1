// The progress line of a run on standard error, "Ventas mensuales: 43 %
// (12,345 de 28,000 registros)", redrawn at most every tenth of a second and
// cleared at the end. Only when standard error is a terminal; otherwise the
// object does nothing.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace cifras {

class Progreso {
 public:
  // titulo: Windows-1252.
  explicit Progreso(std::string titulo);
  ~Progreso();
  Progreso(const Progreso&) = delete;
  Progreso& operator=(const Progreso&) = delete;

  bool Activo() const { return activo_; }
  // leidos records of about total; total 0: unknown.
  void Muestra(std::uint32_t leidos, std::uint32_t total);
  // Clears the line.
  void Termina();

 private:
  std::string titulo_;
  bool activo_;
  bool escrito_ = false;
  std::chrono::steady_clock::time_point ultima_{};
};

}  // namespace cifras
