// MotorConFallas: an engine for tests that puts another engine's databases
// and tables behind a switch, as the platform's fault injection does for
// files: every operation is counted by its kind, and the nth call of an
// armed kind answers the armed result instead of being done. A failed
// Confirma rolls the transaction back first, as a commit that fails does.
//
//   motor::MotorConFallas fallas(motor::MotorPropio());
//   BaseLib::PonMotorBDE(&fallas);
//   fallas.Arma(motor::Operacion::kEscritura, 1, motor::kDiscoLleno);
//   ... the code under test ...
//   BaseLib::PonMotorBDE(nullptr);
//
// Kinds: kLectura (Lee, Navega, Cuenta, Describe, ExisteTabla, AbreTabla,
// Consulta), kEscritura (Inserta, Modifica, Elimina, EliminaFila, Vacia,
// CreaTabla, CreaIndice, BorraTabla, RenombraTabla, Reindexa), kTransaccion
// (Comienza, Confirma), kBloqueo (Bloquea). Deshace and Libera are never
// failed: they are how a failure is undone.
#pragma once
#include <memory>

#include "base/motor/motor.h"

namespace motor {

enum class Operacion { kLectura, kEscritura, kTransaccion, kBloqueo };

class MotorConFallas final : public Motor {
 public:
  explicit MotorConFallas(Motor& real) : real_(real) {}

  // The nth call of op from now (1: the next) answers resultado; counts restart.
  void Arma(Operacion op, long n, short resultado);
  // Counts every call, failing none.
  void Cuenta();
  void Desarma();
  long Llamadas(Operacion op) const { return llamadas_[static_cast<int>(op)]; }
  bool Golpeo() const { return golpeo_; }
  // The armed result for this call of op, or kOk to do it.
  short Toca(Operacion op);

  bool Inicia(const char* carpeta, const char* idioma) override { return real_.Inicia(carpeta, idioma); }
  void Termina() override { real_.Termina(); }
  bool TipoAlias(const char* alias, char* out, std::size_t size) override {
    return real_.TipoAlias(alias, out, size);
  }
  std::string Alias() override { return real_.Alias(); }
  short AbreBase(std::string_view nombre, bool porCarpeta, std::shared_ptr<Base>& out) override;

 private:
  Motor& real_;
  bool armado_ = false;
  Operacion op_ = Operacion::kLectura;
  long n_ = 0;
  short resultado_ = kOk;
  bool golpeo_ = false;
  long llamadas_[4] = {};
};

}  // namespace motor
