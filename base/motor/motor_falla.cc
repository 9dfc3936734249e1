// An engine that fails on demand, for tests.
#include "base/motor/motor_falla.h"

namespace motor {
namespace {

// The injected result r, or what the real operation answers.
template <class F>
short O(short r, F hazlo) {
  // The caller's Toca has already counted the call when r arrives here. On an injected result
  // hazlo never runs, so the real object is untouched and the output arguments keep their values.
  return r != kOk ? r : hazlo();
}

// Wraps an open table so that its reads and writes are counted in m_ before they reach real_.
// Definicion, Id and UsaIndice pass straight through and never use up a count. m_ is a plain
// reference, so the MotorConFallas must outlive the table.
class TablaConFallas final : public Tabla {
 public:
  TablaConFallas(std::unique_ptr<Tabla> real, MotorConFallas& m) : real_(std::move(real)), m_(m) {}
  const DefTabla& Definicion() const override { return real_->Definicion(); }
  std::uint32_t Id() const override { return real_->Id(); }
  short Lee(std::uint32_t n, Fila& f) override { return O(Lectura(), [&] { return real_->Lee(n, f); }); }
  short Inserta(const Fila& f) override { return O(Escritura(), [&] { return real_->Inserta(f); }); }
  short Modifica(const Fila& f) override { return O(Escritura(), [&] { return real_->Modifica(f); }); }
  short Elimina(std::uint32_t n) override { return O(Escritura(), [&] { return real_->Elimina(n); }); }
  short EliminaFila(const Fila& f) override { return O(Escritura(), [&] { return real_->EliminaFila(f); }); }
  short Vacia() override { return O(Escritura(), [&] { return real_->Vacia(); }); }
  short UsaIndice(const std::vector<int>& partes, int& i) override { return real_->UsaIndice(partes, i); }
  short Navega(int i, Paso p, const Fila* desde, Fila& f, int lote) override {
    // Counts one read per step asked for, whatever lote is, even if the backend serves the step
    // from rows it has already fetched.
    return O(Lectura(), [&] { return real_->Navega(i, p, desde, f, lote); });
  }
  short Cuenta(std::int64_t& n) override { return O(Lectura(), [&] { return real_->Cuenta(n); }); }

 private:
  short Lectura() { return m_.Toca(Operacion::kLectura); }
  short Escritura() { return m_.Toca(Operacion::kEscritura); }
  std::unique_ptr<Tabla> real_;
  MotorConFallas& m_;
};

class BaseConFallas final : public Base {
 public:
  BaseConFallas(std::shared_ptr<Base> real, MotorConFallas& m) : real_(std::move(real)), m_(m) {}
  const std::string& TipoDriver() const override { return real_->TipoDriver(); }
  short ExisteTabla(std::string_view n, bool& e) override { return O(Lectura(), [&] { return real_->ExisteTabla(n, e); }); }
  short CreaTabla(const DefTabla& d, std::span<const DefIndice> i) override {
    return O(Escritura(), [&] { return real_->CreaTabla(d, i); });
  }
  short Describe(std::string_view n, DefTabla& d, std::vector<DefIndice>& i) override {
    return O(Lectura(), [&] { return real_->Describe(n, d, i); });
  }
  short CreaIndice(std::string_view t, const DefIndice& i) override { return O(Escritura(), [&] { return real_->CreaIndice(t, i); }); }
  short Reindexa(std::string_view t) override { return O(Escritura(), [&] { return real_->Reindexa(t); }); }
  short BorraTabla(std::string_view n) override { return O(Escritura(), [&] { return real_->BorraTabla(n); }); }
  short RenombraTabla(std::string_view n, std::string_view nuevo) override {
    return O(Escritura(), [&] { return real_->RenombraTabla(n, nuevo); });
  }
  short AbreTabla(std::string_view n, ModoTabla modo, std::unique_ptr<Tabla>& out) override {
    // Opening a table counts as a read. The real table goes into a local first, so out changes
    // only on success and then holds the wrapper, whose calls share the same counters.
    if (const short r = Lectura()) return r;
    std::unique_ptr<Tabla> t;
    const short r = real_->AbreTabla(n, modo, t);
    if (r == kOk) out = std::make_unique<TablaConFallas>(std::move(t), m_);
    return r;
  }
  short Comienza() override { return O(m_.Toca(Operacion::kTransaccion), [&] { return real_->Comienza(); }); }
  short Confirma() override {
    // A failed commit must still end the transaction. Deshace has to come first: it marks the
    // transaction for rollback, whereas a Confirma before it could commit the changes. The results
    // of both are dropped and the caller gets the injected one.
    if (const short r = m_.Toca(Operacion::kTransaccion)) {
      real_->Deshace();
      real_->Confirma();  // the outermost end, which rolls back
      return r;
    }
    return real_->Confirma();
  }
  // Neither counted nor made to fail, like Libera below, so a caller's clean-up after an injected
  // failure reaches the real database.
  short Deshace() override { return real_->Deshace(); }
  short Bloquea(std::uint32_t t, std::uint32_t n) override { return O(m_.Toca(Operacion::kBloqueo), [&] { return real_->Bloquea(t, n); }); }
  short Libera(std::uint32_t t, std::uint32_t n) override { return real_->Libera(t, n); }
  short Consulta(std::string_view sql, std::span<const Parametro> p, std::span<const TipoColumna> tipos,
                 std::unique_ptr<Resultado>& out) override {
    // Only starting the query counts; the Resultado is the real one, so reading its rows adds
    // nothing to the counters.
    return O(Lectura(), [&] { return real_->Consulta(sql, p, tipos, out); });
  }

 private:
  short Lectura() { return m_.Toca(Operacion::kLectura); }
  short Escritura() { return m_.Toca(Operacion::kEscritura); }
  std::shared_ptr<Base> real_;
  MotorConFallas& m_;
};

}  // namespace

void MotorConFallas::Arma(Operacion op, long n, short resultado) {
  // Must come first, since Cuenta also disarms. Counting restarts here: after Arma(kEscritura, 2,
  // kDiscoLleno) the first write passes, the second returns kDiscoLleno and the third passes
  // again.
  Cuenta();
  armado_ = true;
  op_ = op;
  n_ = n;
  resultado_ = resultado;
}

void MotorConFallas::Cuenta() {
  armado_ = false;
  golpeo_ = false;
  for (long& l : llamadas_) l = 0;
}

void MotorConFallas::Desarma() { Cuenta(); }

short MotorConFallas::Toca(Operacion op) {
  // Counts whether or not a failure is armed. The number is raised before the comparison, so the
  // first call is 1 and an n_ of 0 never matches.
  const long n = ++llamadas_[static_cast<int>(op)];
  if (!armado_ || op != op_ || n != n_) return kOk;
  golpeo_ = true;
  return resultado_;
}

short MotorConFallas::AbreBase(std::string_view nombre, bool porCarpeta, std::shared_ptr<Base>& out) {
  std::shared_ptr<Base> real;
  const short r = real_.AbreBase(nombre, porCarpeta, real);
  // The base keeps a reference to this engine, which must therefore outlive it. Opening a base is
  // not counted.
  if (r == kOk) out = std::make_shared<BaseConFallas>(std::move(real), *this);
  return r;
}

}  // namespace motor
